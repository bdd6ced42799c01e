// KESTRANE-TEMPLATES.EXE's window against the stand-in game, driven through its
// controls and keys as a player would: values filled in for what is known, a
// capture, a reroll, a refused clash, and a save into the current folder.
// With KESTRANE_SCREENSHOTS set, each step leaves a screenshot there.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "common/process_values.h"
#include "roller/click_guard.h"
#include "support/cover_driver.h"
#include "support/kestrane_driver.h"
#include "support/standin_driver.h"
#include "tools/template_maker/template_maker.h"

namespace {

using wintest::Millis;

std::string TemplateMakerExe() { return wintest::ExecutableDir() + "\\KESTRANE-TEMPLATES.EXE"; }

class TemplateMakerWindow : public ::testing::Test {
protected:
    std::string Box(int area) const { return wintest::ControlText(GetDlgItem(window_, IDC_MAKER_VALUE_FIRST + area)); }
    void Type(int area, const char* text) { SetWindowTextA(GetDlgItem(window_, IDC_MAKER_VALUE_FIRST + area), text); }
    std::string Status() const { return wintest::ControlText(GetDlgItem(window_, IDC_MAKER_STATUS)); }
    bool StatusHas(const std::string& part, Millis timeout = Millis(5000)) const {
        return wintest::WaitUntil([&] { return Status().find(part) != std::string::npos; }, timeout);
    }
    // The maker moves the keyboard to a box after it writes the status.
    bool FocusGoesTo(int area) const {
        return wintest::WaitUntil(
            [&] { return wintest::FocusedWindowOf(window_) == GetDlgItem(window_, IDC_MAKER_VALUE_FIRST + area); },
            Millis(3000));
    }

    // The stand-in's own file without its 3: only the 3 left to find.
    bool WriteStandinFileWithoutThree() const {
        if (!standin::WriteStandinTemplates(dir_.path())) return false;
        auto bytes = standin::Thresholded(wintest::ReadFileBytes(file_));
        std::fill(bytes.begin(), bytes.begin() + PixelBlockSize, 0);
        wintest::WriteFileBytes(file_, bytes);
        return true;
    }

    wintest::ScratchDir dir_{"template-maker-window"};
    std::string file_ = dir_.File("KESTRANE.DAT");
    HWND window_ = nullptr;
};

TEST_F(TemplateMakerWindow, CapturesFillsInKnownValuesRefusesAClashAndSaves) {
    const std::string script = dir_.File("script.txt");
    standin::WriteScript(script, {{3, 4, 5, 6, 7, 8}, {9, 3, 11, 12, 11, 14}});
    standin::StandinGame game("--script " + standin::Quoted(script), dir_.path());
    ASSERT_TRUE(game.ready());
    // A file that already knows 3 and 4, made from the command line.
    ASSERT_EQ(wintest::RunToExitCapturingOutput(standin::Quoted(TemplateMakerExe()) + " capture 3,4,-,-,-,-",
                                                dir_.path())
                  .exitCode,
              0u);
    const auto firstFile = wintest::ReadFileBytes(file_);

    wintest::ChildProcess maker(standin::Quoted(TemplateMakerExe()), dir_.path());
    window_ = wintest::WaitForTopLevelWindow(TemplateMakerWindowClass, TemplateMakerName, maker.id(), Millis(15000));
    ASSERT_NE(window_, nullptr);

    // The file's 3 and 4 are filled in; the keyboard waits in the first empty box.
    ASSERT_TRUE(StatusHas("Known (2 of 16)"));
    EXPECT_EQ(Box(Strength), "3");
    EXPECT_EQ(Box(Dexterity), "4");
    EXPECT_EQ(Box(Constitution), "");
    ASSERT_TRUE(FocusGoesTo(Constitution));
    wintest::SaveScreenshot("1-start", Millis(300));

    // A key typed goes into that box; Enter is Capture. Wisdom is left empty.
    PostMessageA(wintest::FocusedWindowOf(window_), WM_CHAR, '5', 0);
    Type(Intelligence, "6");
    Type(Charisma, "8");
    wintest::PostKey(window_, VK_RETURN);
    ASSERT_TRUE(StatusHas("Recorded: 5 6 8"));
    EXPECT_NE(Status().find("Left empty, so not recorded: Wisdom"), std::string::npos) << Status();
    EXPECT_NE(Status().find("Known (5 of 16): 3 4 5 6 8"), std::string::npos) << Status();
    wintest::SaveScreenshot("2-captured");

    // Alt+R rerolls: the new roll's 3 is filled in, the rest wait for the player.
    wintest::PostAltKey(window_, 'r');
    ASSERT_TRUE(wintest::WaitUntil([&] { return Box(Dexterity) == "3" && Box(Strength).empty(); }, Millis(10000)))
        << Status();
    EXPECT_TRUE(StatusHas("1 filled in"));
    wintest::SaveScreenshot("3-rerolled");

    // A 9 typed as 4, which is known and looks different: refused, nothing recorded.
    Type(Strength, "4");
    Type(Constitution, "11");
    wintest::PressButton(GetDlgItem(window_, IDC_MAKER_CAPTURE));
    ASSERT_TRUE(StatusHas("Strength does not look like the 4 already recorded"));
    EXPECT_NE(Status().find("Both are shown in red"), std::string::npos);
    EXPECT_TRUE(FocusGoesTo(Strength));
    wintest::SaveScreenshot("4-refused", Millis(300));

    // One picture typed as two values in one capture, neither recorded yet:
    // both boxes are named with what each was given, and neither is blamed.
    Type(Strength, "9");
    Type(Constitution, "16");
    Type(Wisdom, "11");
    wintest::PressButton(GetDlgItem(window_, IDC_MAKER_CAPTURE));
    ASSERT_TRUE(StatusHas("Constitution and Wisdom show the same picture, typed as 16 and 11")) << Status();
    EXPECT_EQ(Status().find("recorded as"), std::string::npos) << Status();
    wintest::SaveScreenshot("4-same-picture", Millis(300));

    // Out of range, then right.
    Type(Strength, "2");
    wintest::PressButton(GetDlgItem(window_, IDC_MAKER_CAPTURE));
    ASSERT_TRUE(StatusHas("Strength: \"2\" is not a value from 3 to 18"));
    Type(Strength, "9");
    Type(Constitution, "11");
    Type(Intelligence, "12");
    Type(Charisma, "14");
    wintest::PressButton(GetDlgItem(window_, IDC_MAKER_CAPTURE));
    ASSERT_TRUE(StatusHas("Recorded: 9 11 12 14"));
    EXPECT_EQ(wintest::ReadFileBytes(file_), firstFile) << "nothing written before Save";

    // Save: the current folder and KESTRANE.DAT are offered, and replacing is asked first.
    wintest::PostAltKey(window_, 's');
    HWND saveAs = wintest::WaitForMessageBox(maker.id(), Millis(10000));
    ASSERT_NE(saveAs, nullptr);
    wintest::SaveScreenshot("5-save-as", Millis(1000));
    PostMessageA(saveAs, WM_COMMAND, IDOK, 0);
    HWND replace = wintest::WaitForMessageBox(maker.id(), Millis(10000), nullptr, saveAs);
    ASSERT_NE(replace, nullptr) << "no question before replacing the file";
    wintest::SaveScreenshot("6-replace", Millis(500));
    PostMessageA(replace, WM_COMMAND, IDYES, 0);
    ASSERT_TRUE(StatusHas("Saved to "));
    EXPECT_NE(Status().find("Known (9 of 16): 3 4 5 6 8 9 11 12 14"), std::string::npos) << Status();
    wintest::SaveScreenshot("7-saved", Millis(300));

    // The saved records are the stand-in's own, thresholded; the others zero.
    wintest::ScratchDir standinDir("template-maker-window-standin");
    ASSERT_TRUE(standin::WriteStandinTemplates(standinDir.path()));
    const auto standinFile = wintest::ReadFileBytes(standinDir.File("KESTRANE.DAT"));
    const auto saved = wintest::ReadFileBytes(file_);
    ASSERT_EQ(saved.size(), 19200u);
    for (int value = LowestScore; value <= HighestScore; ++value) {
        const bool known = value <= 9 ? value != 7 : value == 11 || value == 12 || value == 14;
        for (std::size_t i = TemplateRecordOffset(value); i < TemplateRecordOffset(value) + PixelBlockSize; ++i) {
            const unsigned char expected = known && standinFile[i] >= ThresholdFloor ? standinFile[i] : 0;
            if (saved[i] != expected) {
                ADD_FAILURE() << "value " << value << " differs at byte " << i;
                break;
            }
        }
    }

    // Saved: closing asks nothing.
    PostMessageA(window_, WM_CLOSE, 0, 0);
    EXPECT_EQ(maker.WaitForExit(Millis(10000)), 0u);
    EXPECT_EQ(game.Close(), DWORD(0));
}

// Auto rolls by itself, stops at each new look with the known boxes filled in
// and the new ones marked and focused, goes on after each Capture, and asks
// where to save once all sixteen are known.
TEST_F(TemplateMakerWindow, AutoStopsAtEachNewLookAndGoesOnAfterCaptureUntilTheFileIsFull) {
    const std::string script = dir_.File("script.txt");
    {
        std::ofstream out(script);
        for (const char* roll : {"12 12 13 14 15 16", "13 13 14 15 16 12", "18/50 14 13 12 16 15", "14 3 12 13 4 16",
                                 "12 12 13 14 15 16", "5 5 6 7 8 9", "10 10 11 17 18 12"}) {
            out << roll << '\n';
        }
    }
    const std::string journal = dir_.File("journal.txt");
    standin::StandinGame game("--fighter --script " + standin::Quoted(script) + " --journal " + standin::Quoted(journal),
                              dir_.path());
    ASSERT_TRUE(game.ready());
    ASSERT_EQ(wintest::RunToExitCapturingOutput(standin::Quoted(TemplateMakerExe()) + " capture 12,12,13,14,15,16",
                                                dir_.path())
                  .exitCode,
              0u);

    wintest::ChildProcess maker(standin::Quoted(TemplateMakerExe()), dir_.path());
    window_ = wintest::WaitForTopLevelWindow(TemplateMakerWindowClass, TemplateMakerName, maker.id(), Millis(15000));
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(StatusHas("Known (5 of 16)"));

    struct Stop {
        const char* boxes[AbilityCount];  // "" for an empty box
        int focused;
        const char* typed[AbilityCount];  // what the player types into the marked boxes
        std::size_t rerolls;
    };
    const Stop stops[] = {
        {{"14", "", "12", "13", "", "16"}, Dexterity, {nullptr, "3", nullptr, nullptr, "4", nullptr}, 3},
        {{"", "", "", "", "", ""}, Dexterity, {nullptr, "5", "6", "7", "8", "9"}, 5},
        {{"", "", "", "", "", "12"}, Dexterity, {nullptr, "10", "11", "17", "18", nullptr}, 6},
    };
    wintest::PostAltKey(window_, 'a');
    for (std::size_t i = 0; i < std::size(stops); ++i) {
        const Stop& stop = stops[i];
        ASSERT_TRUE(StatusHas("New looks after " + std::to_string(stop.rerolls) + " rerolls", Millis(20000)))
            << "stop " << i << ": " << Status();
        for (int area = 0; area < AbilityCount; ++area) EXPECT_EQ(Box(area), stop.boxes[area]) << "stop " << i;
        // Enter below goes to the focused box: it must be the marked one.
        ASSERT_TRUE(FocusGoesTo(stop.focused)) << "stop " << i;
        EXPECT_EQ(standin::ReadJournal(journal).size() - 1, stop.rerolls) << "rolled on past a new look";
        if (i == 0) wintest::SaveScreenshot("8-auto-new-looks", Millis(300));
        for (int area = 0; area < AbilityCount; ++area) {
            if (stop.typed[area] != nullptr) Type(area, stop.typed[area]);
        }
        wintest::PostKey(window_, VK_RETURN);  // Capture; Auto goes on by itself
    }

    // All sixteen known: it asks where to save.
    HWND saveAs = wintest::WaitForMessageBox(maker.id(), Millis(20000));
    ASSERT_NE(saveAs, nullptr) << Status();
    PostMessageA(saveAs, WM_COMMAND, IDOK, 0);
    HWND replace = wintest::WaitForMessageBox(maker.id(), Millis(10000), nullptr, saveAs);
    ASSERT_NE(replace, nullptr);
    PostMessageA(replace, WM_COMMAND, IDYES, 0);
    ASSERT_TRUE(StatusHas("Saved to "));
    EXPECT_EQ(standin::ReadJournal(journal).size() - 1, 6u);

    wintest::ScratchDir standinDir("template-maker-auto-standin");
    ASSERT_TRUE(standin::WriteStandinTemplates(standinDir.path()));
    const auto standinFile = wintest::ReadFileBytes(standinDir.File("KESTRANE.DAT"));
    EXPECT_TRUE(wintest::ReadFileBytes(file_) == standin::Thresholded(standinFile))
        << "an 18/nn was recorded, or a value under the wrong number";

    PostMessageA(window_, WM_CLOSE, 0, 0);
    EXPECT_EQ(maker.WaitForExit(Millis(10000)), 0u);
    EXPECT_EQ(game.Close(), DWORD(0));
}

// With only 3 missing, Auto rolls on and on: the window answers and repaints
// while it does, and Esc or Stop ends it at once.
TEST_F(TemplateMakerWindow, AutoAnswersWhileItRollsAndEscOrStopEndsIt) {
    const std::string journal = dir_.File("journal.txt");
    standin::StandinGame game("--journal " + standin::Quoted(journal), dir_.path());
    ASSERT_TRUE(game.ready());
    ASSERT_TRUE(WriteStandinFileWithoutThree());

    wintest::ChildProcess maker(standin::Quoted(TemplateMakerExe()), dir_.path());
    window_ = wintest::WaitForTopLevelWindow(TemplateMakerWindowClass, TemplateMakerName, maker.id(), Millis(15000));
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(StatusHas("Known (15 of 16)"));
    HWND autoButton = GetDlgItem(window_, IDC_MAKER_AUTO);

    for (const char* how : {"Esc", "Stop"}) {
        if (standin::ReadJournal(journal).back().shown[Dexterity] == 3) GTEST_SKIP() << "a 3 came up: nothing to roll for";
        wintest::PressButton(autoButton);
        // Rolling: the progress shows, the button says Stop, Capture waits. Its
        // count of rerolls is in the plural from the second on.
        const std::size_t before = standin::ReadJournal(journal).size();
        ASSERT_TRUE(wintest::WaitUntil([&] { return standin::ReadJournal(journal).size() >= before + 3; }, Millis(30000)))
            << how << ": it does not roll. " << Status();
        EXPECT_TRUE(StatusHas("rerolls. Known 15 of 16; missing: 3. The rarest: a 3 shows about once in 1,395 rolls. "
                              "The rest takes about 1,394 more rerolls, 6,423 for one player in a hundred.\r\n"
                              "Esc or Stop ends it."))
            << Status();
        // A message sent to one of its boxes is answered between rerolls.
        char text[16] = {};
        DWORD_PTR length = 0;
        ASSERT_NE(SendMessageTimeoutA(GetDlgItem(window_, IDC_MAKER_VALUE_FIRST + Dexterity), WM_GETTEXT, sizeof(text),
                                      reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 10000, &length),
                  0)
            << how << ": the window did not answer while it rolled";
        EXPECT_GE(std::atoi(text), 4) << "the known Dexterity is filled in while it rolls: " << text;
        EXPECT_EQ(wintest::WindowText(autoButton), "Sto&p");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window_, IDC_MAKER_CAPTURE)));
        if (std::string(how) == "Esc") {
            wintest::SaveScreenshot("9-auto-rolling", Millis(300));
            wintest::PostKey(window_, VK_ESCAPE);
        } else {
            wintest::PressButton(autoButton);
        }
        ASSERT_TRUE(StatusHas("Auto stopped after", Millis(10000))) << how << ": " << Status();
        EXPECT_EQ(wintest::WindowText(autoButton), "&Auto");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window_, IDC_MAKER_CAPTURE)));
        const std::size_t atStop = standin::ReadJournal(journal).size();
        wintest::PumpMessagesFor(Millis(1000));
        EXPECT_EQ(standin::ReadJournal(journal).size(), atStop) << how << ": it rolled on after it said it stopped";
    }
    // Auto kept any 18/nn look it met for a save: then the close asks first.
    const bool looksKept = Status().find("18/nn looks recorded: ") != std::string::npos &&
                           Status().find("18/nn looks recorded: 0 ") == std::string::npos;
    PostMessageA(window_, WM_CLOSE, 0, 0);
    if (looksKept) {
        HWND box = wintest::WaitForMessageBox(maker.id(), Millis(5000));
        ASSERT_NE(box, nullptr) << Status();
        PostMessageA(box, WM_COMMAND, IDNO, 0);
    }
    EXPECT_EQ(maker.WaitForExit(Millis(10000)), 0u);
    EXPECT_EQ(game.Close(), DWORD(0));
}

// A window that comes over the game's Reroll while Auto rolls: Auto's click
// waits for it to pass, on the window's thread, for up to 10 seconds. The
// window still answers meanwhile, and Esc ends Auto there at once, with no
// click on the cover.
TEST_F(TemplateMakerWindow, EscEndsAutoWhileItWaitsForAWindowOverReroll) {
    const std::string journal = dir_.File("journal.txt");
    standin::StandinGame game("--journal " + standin::Quoted(journal), dir_.path());
    ASSERT_TRUE(game.ready());
    ASSERT_TRUE(WriteStandinFileWithoutThree());
    if (standin::ReadJournal(journal).back().shown[Dexterity] == 3) GTEST_SKIP() << "a 3 on show: nothing to roll for";
    cover::CoverWindow notice("--over reroll --hidden --title Notice", dir_.File("count.txt"));
    ASSERT_NE(notice.window(), nullptr);

    wintest::ChildProcess maker(standin::Quoted(TemplateMakerExe()), dir_.path());
    window_ = wintest::WaitForTopLevelWindow(TemplateMakerWindowClass, TemplateMakerName, maker.id(), Millis(15000));
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(StatusHas("Known (15 of 16)"));
    wintest::PressButton(GetDlgItem(window_, IDC_MAKER_AUTO));
    const std::size_t before = standin::ReadJournal(journal).size();
    ASSERT_TRUE(wintest::WaitUntil([&] { return standin::ReadJournal(journal).size() >= before + 3; }, Millis(30000)))
        << "it does not roll. " << Status();
    notice.Show();
    ASSERT_TRUE(wintest::WaitUntil([&] { return notice.Visible(); }, Millis(2000)));
    // The reroll under way ends; the next one's click waits for the cover.
    wintest::PumpMessagesFor(Millis(1000));
    const std::size_t underCover = standin::ReadJournal(journal).size();
    char text[64] = {};
    DWORD_PTR length = 0;
    ASSERT_NE(SendMessageTimeoutA(GetDlgItem(window_, IDC_MAKER_STATUS), WM_GETTEXT, sizeof(text),
                                  reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 1000, &length),
              0)
        << "the window did not answer while Auto waited for the cover";
    EXPECT_EQ(std::string(text).rfind("Auto: ", 0), 0u) << text;

    wintest::PostKey(window_, VK_ESCAPE);
    // The cover would hold the click for 10 seconds: well within that.
    ASSERT_TRUE(StatusHas("Auto stopped after", Millis(3000))) << Status();
    EXPECT_EQ(wintest::WindowText(GetDlgItem(window_, IDC_MAKER_AUTO)), "&Auto");
    EXPECT_TRUE(notice.Visible());
    EXPECT_EQ(standin::ReadJournal(journal).size(), underCover) << "a click under the cover";
    EXPECT_EQ(notice.Presses(), 0);

    PostMessageA(window_, WM_CLOSE, 0, 0);
    // A fighter's 18/nn Auto met on its way is kept for a save: the close asks first.
    if (HWND box = wintest::WaitForMessageBox(maker.id(), Millis(3000))) PostMessageA(box, WM_COMMAND, IDNO, 0);
    EXPECT_EQ(maker.WaitForExit(Millis(10000)), 0u);
    EXPECT_EQ(notice.Close(), DWORD(0));
    EXPECT_EQ(game.Close(), DWORD(0));
}

// The Reroll button's click waits for a window over the game's Reroll as
// Auto's does: the window answers meanwhile, and Esc, or Stop (the Auto
// button while it waits), ends the wait at once, with no click on the cover
// and no old roll left to capture.
TEST_F(TemplateMakerWindow, EscOrStopEndsTheRerollButtonsWaitForAWindowOverReroll) {
    const std::string journal = dir_.File("journal.txt");
    standin::StandinGame game("--journal " + standin::Quoted(journal), dir_.path());
    ASSERT_TRUE(game.ready());
    ASSERT_TRUE(WriteStandinFileWithoutThree());
    cover::CoverWindow notice("--over reroll --hidden --title Notice", dir_.File("count.txt"));
    ASSERT_NE(notice.window(), nullptr);

    wintest::ChildProcess maker(standin::Quoted(TemplateMakerExe()), dir_.path());
    window_ = wintest::WaitForTopLevelWindow(TemplateMakerWindowClass, TemplateMakerName, maker.id(), Millis(15000));
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(StatusHas("Known (15 of 16)"));
    notice.Show();
    ASSERT_TRUE(wintest::WaitUntil([&] { return notice.Visible(); }, Millis(2000)));
    const std::size_t underCover = standin::ReadJournal(journal).size();
    for (const bool byEsc : {true, false}) {
        SCOPED_TRACE(byEsc ? "Esc" : "Stop");
        wintest::PressButton(GetDlgItem(window_, IDC_MAKER_REROLL));
        ASSERT_TRUE(StatusHas("Rerolling")) << Status();
        // Past the game brought forward: the click is waiting for the cover now.
        wintest::PumpMessagesFor(Millis(1500));
        char text[64] = {};
        DWORD_PTR length = 0;
        ASSERT_NE(SendMessageTimeoutA(GetDlgItem(window_, IDC_MAKER_AUTO), WM_GETTEXT, sizeof(text),
                                      reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 1000, &length),
                  0)
            << "the window did not answer while Reroll waited for the cover";
        EXPECT_EQ(std::string(text), "Sto&p");
        if (byEsc) {
            wintest::PostKey(window_, VK_ESCAPE);
        } else {
            wintest::PressButton(GetDlgItem(window_, IDC_MAKER_AUTO));
        }
        // The cover would hold the click for 10 seconds: well within that.
        ASSERT_TRUE(StatusHas("Reroll stopped", Millis(3000))) << Status();
        EXPECT_EQ(wintest::WindowText(GetDlgItem(window_, IDC_MAKER_AUTO)), "&Auto");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window_, IDC_MAKER_REROLL)));
        EXPECT_EQ(Box(Strength), "") << "the old roll's values stay no longer";
    }
    EXPECT_EQ(standin::ReadJournal(journal).size(), underCover) << "a click under the cover";
    EXPECT_EQ(notice.Presses(), 0);

    PostMessageA(window_, WM_CLOSE, 0, 0);
    EXPECT_EQ(maker.WaitForExit(Millis(10000)), 0u);
    EXPECT_EQ(notice.Close(), DWORD(0));
    EXPECT_EQ(game.Close(), DWORD(0));
}

// For a half-elf druid, who never shows a 3 below Strength, the same file
// without its 3 is complete: the window says so, greys the 3, and Auto has
// nothing to roll for.
TEST_F(TemplateMakerWindow, AFileWithoutAThreeIsCompleteForAHalfElfDruid) {
    const std::string journal = dir_.File("journal.txt");
    standin::StandinGame game("--race half-elf --class druid --journal " + standin::Quoted(journal), dir_.path());
    ASSERT_TRUE(game.ready());
    ASSERT_TRUE(WriteStandinFileWithoutThree());

    wintest::ChildProcess maker(standin::Quoted(TemplateMakerExe()) + " --race half-elf --class druid", dir_.path());
    window_ = wintest::WaitForTopLevelWindow(TemplateMakerWindowClass, TemplateMakerName, maker.id(), Millis(15000));
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(StatusHas("Known (15 of 15)")) << Status();
    EXPECT_TRUE(StatusHas("Missing: none. The file is complete for a Half-elf Druid.")) << Status();
    EXPECT_EQ(wintest::WindowText(GetDlgItem(window_, IDC_MAKER_KNOWN)), "Known (green), missing, not needed (grey):");

    const std::size_t before = standin::ReadJournal(journal).size();
    wintest::PressButton(GetDlgItem(window_, IDC_MAKER_AUTO));
    EXPECT_TRUE(StatusHas("Nothing left to collect: press Save.")) << Status();
    EXPECT_EQ(standin::ReadJournal(journal).size(), before) << "Auto rerolled for a 3 the druid never shows";
    PostMessageA(window_, WM_CLOSE, 0, 0);
    EXPECT_EQ(maker.WaitForExit(Millis(10000)), 0u);
    EXPECT_EQ(game.Close(), DWORD(0));
}

// A fighter's whole file without 18/nn looks: the caption says so once, as
// the window opens, where the status has no room; a mage's says nothing.
TEST_F(TemplateMakerWindow, AWarriorsFileWithout18LooksIsNamedInTheCaption) {
    standin::StandinGame game("--seed 5", dir_.path());
    ASSERT_TRUE(game.ready());
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    for (const char* character : {" --class fighter", " --class mage"}) {
        SCOPED_TRACE(character);
        wintest::ChildProcess maker(standin::Quoted(TemplateMakerExe()) + character, dir_.path());
        // Found by its class: the caption is the one under test.
        window_ = wintest::WaitForTopLevelWindow(TemplateMakerWindowClass, nullptr, maker.id(), Millis(15000));
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(StatusHas("Known (16 of 16)")) << Status();
        const bool fighter = std::string(character) == " --class fighter";
        EXPECT_TRUE(wintest::WaitUntil(
            [&] {
                return wintest::WindowText(window_) ==
                       std::string(TemplateMakerName) + (fighter ? " - no 18/nn Strength look recorded" : "");
            },
            Millis(3000)))
            << wintest::WindowText(window_);
        PostMessageA(window_, WM_CLOSE, 0, 0);
        EXPECT_EQ(maker.WaitForExit(Millis(10000)), 0u);
    }
    EXPECT_EQ(game.Close(), DWORD(0));
}

// A game window the maker finds but whose screen it cannot place (smoothed at
// 1.5x): Capture names the size in its message and its status, and says the
// window is there; nothing is recorded.
TEST_F(TemplateMakerWindow, AScreenItCannotPlaceIsNamedNotCalledMissing) {
    standin::StandinGame game("--scale 1.5 --smooth", dir_.path());
    ASSERT_TRUE(game.ready());
    wintest::ChildProcess maker(standin::Quoted(TemplateMakerExe()), dir_.path());
    window_ = wintest::WaitForTopLevelWindow(TemplateMakerWindowClass, TemplateMakerName, maker.id(), Millis(15000));
    ASSERT_NE(window_, nullptr);

    // The maker reads the game as it starts, and says so in a box of its own;
    // a Capture pressed while that box is up would open a second box nested
    // under it, so each box is closed before the next press.
    CrLf = "\n";  // as the maker writes its messages
    for (const bool pressCapture : {false, true}) {
        SCOPED_TRACE(pressCapture ? "after Capture" : "at start");
        if (pressCapture) wintest::PressButton(GetDlgItem(window_, IDC_MAKER_CAPTURE));
        wintest::MessageBoxSeen seen;
        ASSERT_TRUE(wintest::CloseNextMessageBox(maker.id(), Millis(10000), &seen)) << Status();
        EXPECT_EQ(seen.text, UnplacedScreenText(960, 720));
        ASSERT_TRUE(StatusHas("The game's window shows its screen at 960x720 pixels")) << Status();
        EXPECT_EQ(Status().find("not found"), std::string::npos) << Status();
        SetWindowTextW(GetDlgItem(window_, IDC_MAKER_STATUS), L"");
    }
    EXPECT_EQ(GetFileAttributesA(file_.c_str()), INVALID_FILE_ATTRIBUTES) << "nothing recorded";
    PostMessageA(window_, WM_CLOSE, 0, 0);
    EXPECT_EQ(maker.WaitForExit(Millis(10000)), 0u);
    EXPECT_EQ(game.Close(), DWORD(0));
}

}  // namespace
