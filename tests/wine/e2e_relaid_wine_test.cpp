// Another release's ability screen, laid out otherwise (the stand-in's
// --layout relaid in a larger client): the template maker's `layout` finds
// its six scores and tells its total apart, collect and capture make a full
// file from it, and Kestrane rolls two batches with it by the rules, the game
// keeping the best roll Kestrane shows. Wrong buttons, and a wrong layout
// file, are named and nothing is clicked for them.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "common/control_ids.h"
#include "roller/game_input.h"
#include "roller/roller_loop.h"
#include "support/kestrane_driver.h"
#include "support/standin_driver.h"
#include "templates/layout_file.h"
#include "templates/screen_layout.h"
#include "support/journal_expectations.h"
#include "tools/soak/soak_checks.h"
#include "tools/template_maker/template_maker.h"

namespace {

using wintest::Millis;
using wintest::ProgramRun;

std::string TemplateMakerExe() { return wintest::ExecutableDir() + "\\KESTRANE-TEMPLATES.EXE"; }

// The re-laid screen is centred in the 800x600 client, at (80, 60); its
// buttons' centres (tools/standin/standin_layout.cpp) in client pixels.
constexpr char RelaidOptions[] = "--layout relaid --client 800x600";
constexpr char RerollPoint[] = "598,485";
constexpr char StorePoint[] = "378,485";
constexpr char RecallPoint[] = "488,485";

class RelaidGameScreen : public ::testing::Test {
protected:
    ProgramRun RunMaker(const std::string& arguments) {
        ProgramRun run = wintest::RunToExitCapturingOutput(standin::Quoted(TemplateMakerExe()) + " " + arguments,
                                                           dir_.path());
        run.out = wintest::WithoutCarriageReturns(run.out);
        run.err = wintest::WithoutCarriageReturns(run.err);
        return run;
    }
    std::string Layout() const { return dir_.File("KESTRANE.LAY"); }
    void WriteLayout(const std::string& text) const { std::ofstream(Layout(), std::ios::binary) << text; }
    std::string LayoutText() const {
        std::ifstream in(Layout(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    wintest::ScratchDir dir_{"e2e-relaid"};
    std::string journal_ = dir_.File("journal.txt");
};

TEST_F(RelaidGameScreen, TaughtOnceTheMakerFillsTheFileAndKestraneRollsTwoBatchesByTheRules) {
    standin::StandinGame game(std::string(RelaidOptions) + " --seed 23 --journal " + standin::Quoted(journal_),
                              dir_.path());
    ASSERT_TRUE(game.ready());

    const ProgramRun taught = RunMaker(std::string("layout --reroll ") + RerollPoint + " --store " + StorePoint +
                                       " --recall " + RecallPoint);
    ASSERT_EQ(taught.exitCode, 0u) << taught.out << taught.err;
    EXPECT_NE(taught.out.find("A total changes beside them"), std::string::npos) << taught.out;
    std::optional<ScreenLayout> layout;
    std::string error;
    ASSERT_TRUE(LoadLayoutFile(Layout(), layout, error)) << error;
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->clientWidth, 800);
    EXPECT_EQ(layout->clientHeight, 600);
    // The fields' digits, found where the stand-in draws them: the column at
    // client x 80 + 168, one field every 44 pixels; the total at 80 + 420.
    for (std::size_t area = 0; area < layout->areas.size(); ++area) {
        const LayoutRect& found = layout->areas[area];
        const std::int32_t fieldTop = 60 + 112 + static_cast<std::int32_t>(area) * 44;
        EXPECT_GE(found.left, 248) << area;
        EXPECT_LE(found.right, 248 + 96) << area;
        EXPECT_GE(found.top, fieldTop) << area;
        EXPECT_LE(found.bottom, fieldTop + 30) << area;
    }
    ASSERT_TRUE(layout->total.has_value());
    EXPECT_GE(layout->total->left, 500);

    // The file, made from the re-laid screen through the layout.
    int captures = 0;
    for (;;) {
        const ProgramRun collect = RunMaker("collect --max-rerolls 3000");
        if (collect.exitCode == 0) break;
        ASSERT_EQ(collect.exitCode, 3u) << collect.out << collect.err;
        ASSERT_LE(++captures, 40) << "collect stopped more often than sixteen values need: " << collect.out;
        const auto journal = standin::ReadJournal(journal_);
        ASSERT_FALSE(journal.empty());
        const ProgramRun capture = RunMaker("capture " + standin::ValuesOfNewLooks(collect.out, journal.back().shown));
        ASSERT_EQ(capture.exitCode, 0u) << capture.out << capture.err;
    }
    const ProgramRun read = RunMaker("read");
    ASSERT_EQ(read.exitCode, 0u) << read.err;
    EXPECT_EQ(read.out, ReadScoresText(standin::ReadJournal(journal_).back().shown)) << "read through the layout";

    // The maker's own reroll clicks where the layout puts Reroll.
    const std::size_t beforeReroll = standin::ReadJournal(journal_).size();
    const ProgramRun reroll = RunMaker("reroll");
    EXPECT_EQ(reroll.exitCode, 0u) << reroll.err;
    EXPECT_EQ(standin::ReadJournal(journal_).size(), beforeReroll + 1) << "one Reroll through the layout";

    // Taught again where the file's pictures came through other areas: they
    // would match nothing, so the layout is kept and the player told.
    ScreenLayout other = *layout;
    other.areas[Strength].right += 1;
    WriteLayout(LayoutFileText(other));
    const ProgramRun retaught = RunMaker(std::string("layout --reroll ") + RerollPoint + " --store " + StorePoint +
                                         " --recall " + RecallPoint);
    EXPECT_EQ(retaught.exitCode, 1u) << retaught.out;
    EXPECT_NE(retaught.err.find("holds pictures taken through other score areas"), std::string::npos)
        << retaught.err;
    EXPECT_EQ(LayoutText(), LayoutFileText(other)) << "the layout file as it was";
    WriteLayout(LayoutFileText(*layout));

    // Two whole batches, stopped in the third, at the fast pace: the first
    // batch learns the redraws through the layout's areas.
    const std::size_t before = standin::ReadJournal(journal_).size();
    wintest::KestraneProcess kestrane(dir_.path(), "--fast");
    ASSERT_NE(kestrane.window(), nullptr);
    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(wintest::WaitUntil(
        [&] {
            const auto journal = standin::ReadJournal(journal_);
            return standin::RerollsBetweenRecalls({journal.begin() + static_cast<std::ptrdiff_t>(before),
                                                   journal.end()})
                       .size() >= 3;
        },
        Millis(120000)))
        << "status: " << kestrane.Text(IDC_STATUS);
    // Whether it went fast depends on the machine's load; that the learning
    // ended in a choice shows the redraw watch saw the layout's areas change.
    const std::string pace = wintest::CaptionBeforeOdds(kestrane.window());
    EXPECT_TRUE(pace == PaceCaptionText(PaceShown::Fast) || pace == PaceCaptionText(PaceShown::Normal)) << pace;
    std::printf("Kestrane's pace on the taught layout: %s\n", pace.c_str());
    wintest::PressButton(kestrane.Control(IDC_STOP));
    ASSERT_TRUE(wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS) == "...Stopped..."; }, Millis(10000)));

    const auto all = standin::ReadJournal(journal_);
    const std::vector<standin::JournalRecord> rolled(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    ExpectTwoWholeBatchesByTheRules(rolled, BatchSize);
    EXPECT_EQ(wintest::PanelScores(kestrane), all.back().kept) << "the panel shows the roll the game keeps";
    wintest::SaveScreenshot("relaid");
    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(game.Close(), DWORD(0));
}

// Points that are not the game's buttons: named, and no layout written.
TEST_F(RelaidGameScreen, PointsOffTheButtonsAreRefusedAndWriteNothing) {
    standin::StandinGame game(std::string(RelaidOptions) + " --seed 5 --journal " + standin::Quoted(journal_),
                              dir_.path());
    ASSERT_TRUE(game.ready());
    struct Case {
        const char* what;
        std::string arguments;
        const char* said;
    };
    const Case cases[] = {
        {"Reroll on the backdrop", std::string("layout --reroll 700,100 --store ") + StorePoint + " --recall " +
                                       RecallPoint,
         "Nothing changed in the game's window after a click at the Reroll point 700,100"},
        {"Store and Recall swapped for Reroll's neighbours", std::string("layout --reroll ") + RerollPoint +
                                                                 " --store 700,100 --recall 710,100",
         "did not show the stored roll again"},
        {"a point outside the client", std::string("layout --reroll 900,10 --store ") + StorePoint + " --recall " +
                                           RecallPoint,
         "lies outside the game window's client area of 800x600 pixels"},
        // Clicked in the order given, the real Store would come last and keep another roll.
        {"Store and Recall swapped", std::string("layout --reroll ") + RerollPoint + " --store " + RecallPoint +
                                         " --recall " + StorePoint,
         "A click at the Store point 488,485 changed the scores"},
    };
    for (const Case& c : cases) {
        const AbilityScores keptBefore = standin::ReadJournal(journal_).back().kept;
        const ProgramRun run = RunMaker(c.arguments);
        EXPECT_EQ(run.exitCode, 1u) << c.what << ": " << run.out;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(GetFileAttributesA(Layout().c_str()), INVALID_FILE_ATTRIBUTES) << c.what;
        EXPECT_EQ(standin::ReadJournal(journal_).back().kept, keptBefore) << c.what << ": the game keeps another roll";
    }
    EXPECT_EQ(game.Close(), DWORD(0));
}

// The maker's window, driven as a player would: Teach layout, then a click on
// the game's Reroll, Store and Recall. Its KESTRANE.LAY is the one `layout`
// writes for the same screen and the same rolls (two games of one seed, each
// rerolled once by hand first), and the game ends showing the roll it keeps.
class TeachingWindow : public RelaidGameScreen {
protected:
    HWND Maker(const wintest::ChildProcess& maker) {
        window_ = wintest::WaitForTopLevelWindow(TemplateMakerWindowClass, nullptr, maker.id(), Millis(15000));
        if (window_ == nullptr) return nullptr;
        // No layout yet: the window may say it finds no 640x480 screen in the
        // game's (the re-laid screen sits in the middle of the client, as a
        // boxed one would), or read the screen as if it were one.
        HWND box = nullptr;
        wintest::WaitUntil(
            [&] {
                box = wintest::FindTopLevelWindow("#32770", nullptr, maker.id());
                return box != nullptr || !Status().empty();
            },
            Millis(10000));
        if (box != nullptr) wintest::CloseMessageBox(box);
        // Its start done: the window waits for input in its message loop.
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, maker.id());
        if (process != nullptr) {
            WaitForInputIdle(process, 10000);
            CloseHandle(process);
        }
        return window_;
    }
    // As the button tells its window: a BM_CLICK would first move the focus,
    // which Wine refuses a window that is not the active one, as the maker's
    // is not once it has read the game.
    void PressTeach() const {
        PostMessageA(window_, WM_COMMAND, MAKEWPARAM(IDC_MAKER_TEACH, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window_, IDC_MAKER_TEACH)));
    }
    std::string Status() const { return wintest::ControlText(GetDlgItem(window_, IDC_MAKER_STATUS)); }
    bool StatusHas(const std::string& part, Millis timeout = Millis(5000)) const {
        return wintest::WaitUntil([&] { return Status().find(part) != std::string::npos; }, timeout);
    }
    static void ClickClient(HWND game, const char* point) {
        POINT at{};
        ASSERT_EQ(std::sscanf(point, "%ld,%ld", &at.x, &at.y), 2);
        ClientToScreen(game, &at);
        const ScreenPoint origin = GameWindowOrigin(game);
        standin::ClickAtWindowOffset(game, at.x - origin.x, at.y - origin.y);
    }
    void CloseMaker(wintest::ChildProcess& maker) {
        PostMessageA(window_, WM_CLOSE, 0, 0);
        EXPECT_EQ(maker.WaitForExit(Millis(10000)), 0u);
    }

    HWND window_ = nullptr;
};

TEST_F(TeachingWindow, ThreeClicksOnTheGameTeachTheLayoutTheCommandWouldWrite) {
    std::string taughtText;
    std::optional<ScreenLayout> taught;
    {
        standin::StandinGame game(std::string(RelaidOptions) + " --seed 31 --journal " + standin::Quoted(journal_),
                                  dir_.path());
        ASSERT_TRUE(game.ready());
        wintest::ChildProcess maker(standin::Quoted(TemplateMakerExe()), dir_.path());
        ASSERT_NE(Maker(maker), nullptr);
        PressTeach();
        ASSERT_TRUE(StatusHas("(1 of 3): click the game's Reroll button")) << Status();
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window_, IDC_MAKER_CAPTURE)));
        // A click on the maker's own window is no button of the game's.
        RECT own{};
        GetWindowRect(window_, &own);
        standin::ClickAtWindowOffset(window_, 20, (own.bottom - own.top) / 2);
        ClickClient(game.window(), RerollPoint);
        ASSERT_TRUE(StatusHas("(2 of 3): click the game's Store button once. Got Reroll at ")) << Status();
        ClickClient(game.window(), StorePoint);
        ASSERT_TRUE(StatusHas("(3 of 3)")) << Status();
        ClickClient(game.window(), RecallPoint);
        ASSERT_TRUE(StatusHas("Wrote KESTRANE.LAY: six scores found", Millis(30000))) << Status();
        EXPECT_NE(Status().find("and a total beside them, not read."), std::string::npos) << Status();
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window_, IDC_MAKER_CAPTURE)));
        taughtText = LayoutText();
        std::string error;
        ASSERT_TRUE(LoadLayoutFile(Layout(), taught, error)) << error;
        ASSERT_TRUE(taught.has_value());

        const auto journal = standin::ReadJournal(journal_);
        ASSERT_GE(journal.size(), 4u);
        EXPECT_EQ(journal[1].event, "reroll") << "the player's own clicks reach the game";
        EXPECT_EQ(journal[2].event, "store");
        EXPECT_EQ(journal[3].event, "recall");
        EXPECT_EQ(journal.back().event, "recall");
        EXPECT_EQ(journal.back().shown, journal.back().kept) << "the game shows the roll it keeps";
        wintest::SaveScreenshot("teach-layout");
        CloseMaker(maker);
        EXPECT_EQ(game.Close(), DWORD(0));
    }

    // The command, on a game of the same seed rerolled once by hand, given
    // the points the window took (where the synthesized clicks landed).
    const std::string byCommand = dir_.File("command");
    CreateDirectoryA(byCommand.c_str(), nullptr);
    standin::StandinGame game(std::string(RelaidOptions) + " --seed 31", dir_.path());
    ASSERT_TRUE(game.ready());
    ClickClient(game.window(), RerollPoint);
    const auto pointText = [](const LayoutPoint& point) {
        return std::to_string(point.x) + "," + std::to_string(point.y);
    };
    const ProgramRun command = RunMaker("layout --reroll " + pointText(taught->reroll) + " --store " +
                                        pointText(taught->store) + " --recall " + pointText(taught->recall) +
                                        " --file command\\KESTRANE.DAT");
    ASSERT_EQ(command.exitCode, 0u) << command.out << command.err;
    std::ifstream in(byCommand + "\\KESTRANE.LAY", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), taughtText);
    EXPECT_EQ(game.Close(), DWORD(0));
}

// Esc after the first click, or Stop after the second: nothing written, and
// the maker clicks nothing more.
TEST_F(TeachingWindow, EscOrStopMidwayWritesNothing) {
    standin::StandinGame game(std::string(RelaidOptions) + " --seed 5 --journal " + standin::Quoted(journal_),
                              dir_.path());
    ASSERT_TRUE(game.ready());
    wintest::ChildProcess maker(standin::Quoted(TemplateMakerExe()), dir_.path());
    ASSERT_NE(Maker(maker), nullptr);
    for (const bool escape : {true, false}) {
        const std::size_t before = standin::ReadJournal(journal_).size();
        const std::size_t clicks = before + (escape ? 1 : 2);
        PressTeach();
        ASSERT_TRUE(StatusHas("(1 of 3)")) << Status();
        ClickClient(game.window(), RerollPoint);
        ASSERT_TRUE(StatusHas("(2 of 3)")) << Status();
        if (!escape) {
            ClickClient(game.window(), StorePoint);
            ASSERT_TRUE(StatusHas("(3 of 3)")) << Status();
        }
        ASSERT_TRUE(wintest::WaitUntil([&] { return standin::ReadJournal(journal_).size() == clicks; }, Millis(5000)));
        if (escape) {
            wintest::PostKey(window_, VK_ESCAPE);
        } else {
            wintest::PressButton(GetDlgItem(window_, IDC_MAKER_AUTO));
        }
        ASSERT_TRUE(StatusHas("Teaching the layout stopped: nothing was written.")) << Status();
        // A click on the game now is the player's alone: the maker clicks nothing after it.
        ClickClient(game.window(), RecallPoint);
        ASSERT_TRUE(wintest::WaitUntil([&] { return standin::ReadJournal(journal_).size() == clicks + 1; },
                                       Millis(5000)));
        wintest::PumpMessagesFor(Millis(300));
        EXPECT_EQ(standin::ReadJournal(journal_).size(), clicks + 1) << (escape ? "Esc" : "Stop");
        EXPECT_NE(Status().find("stopped"), std::string::npos) << Status();
        EXPECT_EQ(GetFileAttributesA(Layout().c_str()), INVALID_FILE_ATTRIBUTES) << (escape ? "Esc" : "Stop");
    }
    CloseMaker(maker);
    EXPECT_EQ(game.Close(), DWORD(0));
}

// A layout file a player broke: Kestrane's Start names its line and clicks nothing.
TEST_F(RelaidGameScreen, ABrokenLayoutFileIsNamedAtStartAndNothingIsClicked) {
    standin::StandinGame game(std::string(RelaidOptions) + " --seed 5 --journal " + standin::Quoted(journal_),
                              dir_.path());
    ASSERT_TRUE(game.ready());
    wintest::WriteBlankTemplateFile(dir_.path());
    {
        std::ofstream out(Layout(), std::ios::binary);
        out << "client 800 600\nreroll 598 485\nstore 378\nrecall 488 485\n";
    }
    wintest::KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);
    wintest::PressButton(kestrane.Control(IDC_START));
    wintest::MessageBoxSeen seen;
    HWND box = wintest::WaitForMessageBox(kestrane.id(), Millis(10000), &seen);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(seen.text.find("KESTRANE.LAY: line 3: store takes a point"), std::string::npos) << seen.text;
    EXPECT_TRUE(wintest::CloseMessageBox(box));
    wintest::PumpMessagesFor(Millis(500));
    EXPECT_EQ(standin::ReadJournal(journal_).size(), 1u) << "a click with a broken layout";
    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(game.Close(), DWORD(0));
}

}  // namespace
