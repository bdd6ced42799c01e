// KESTRANE-TEMPLATES.EXE's window against the stand-in game, driven through its
// controls and keys as a player would: values filled in for what is known, a
// capture, a reroll, a refused clash, and a save into the current folder.
// With KESTRANE_SCREENSHOTS set, each step leaves a screenshot there.
#include <gtest/gtest.h>
#include <windows.h>

#include "support/kestrane_driver.h"
#include "support/standin_driver.h"
#include "tools/template_maker/template_maker.h"

namespace {

using wintest::Millis;

std::string TemplateMakerExe() { return wintest::ExecutableDir() + "\\KESTRANE-TEMPLATES.EXE"; }

class TemplateMakerWindow : public ::testing::Test {
protected:
    // An edit's text lives in the other process: GetWindowText would not ask it.
    std::string Box(int area) const {
        char text[16] = {};
        const LRESULT length = SendMessageA(GetDlgItem(window_, IDC_MAKER_VALUE_FIRST + area), WM_GETTEXT,
                                            sizeof(text), reinterpret_cast<LPARAM>(text));
        return std::string(text, static_cast<std::size_t>(length > 0 ? length : 0));
    }
    void Type(int area, const char* text) { SetWindowTextA(GetDlgItem(window_, IDC_MAKER_VALUE_FIRST + area), text); }
    std::string Status() const { return wintest::WindowText(GetDlgItem(window_, IDC_MAKER_STATUS)); }
    bool StatusHas(const std::string& part, Millis timeout = Millis(5000)) const {
        return wintest::WaitUntil([&] { return Status().find(part) != std::string::npos; }, timeout);
    }

    wintest::ScratchDir dir_{"template-maker-window"};
    std::string file_ = dir_.File("KESTRANE.DAT");
    HWND window_ = nullptr;
};

TEST_F(TemplateMakerWindow, CapturesFillsInKnownValuesRefusesAClashAndSaves) {
    const std::string script = dir_.File("script.txt");
    standin::WriteScript(script, {{3, 4, 5, 6, 7, 8}, {9, 3, 11, 12, 13, 14}});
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
    EXPECT_EQ(wintest::FocusedWindowOf(window_), GetDlgItem(window_, IDC_MAKER_VALUE_FIRST + Constitution));
    wintest::PumpMessagesFor(Millis(300));
    wintest::SaveScreenshot("1-start");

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
    EXPECT_EQ(wintest::FocusedWindowOf(window_), GetDlgItem(window_, IDC_MAKER_VALUE_FIRST + Strength));
    wintest::PumpMessagesFor(Millis(300));
    wintest::SaveScreenshot("4-refused");

    // Out of range, then right.
    Type(Strength, "2");
    wintest::PressButton(GetDlgItem(window_, IDC_MAKER_CAPTURE));
    ASSERT_TRUE(StatusHas("Strength: \"2\" is not a value from 3 to 18"));
    Type(Strength, "9");
    Type(Intelligence, "12");
    Type(Wisdom, "13");
    Type(Charisma, "14");
    wintest::PressButton(GetDlgItem(window_, IDC_MAKER_CAPTURE));
    ASSERT_TRUE(StatusHas("Recorded: 9 11 12 13 14"));
    EXPECT_EQ(wintest::ReadFileBytes(file_), firstFile) << "nothing written before Save";

    // Save: the current folder and KESTRANE.DAT are offered, and replacing is asked first.
    wintest::PostAltKey(window_, 's');
    HWND saveAs = wintest::WaitForMessageBox(maker.id(), Millis(10000));
    ASSERT_NE(saveAs, nullptr);
    wintest::PumpMessagesFor(Millis(1000));
    wintest::SaveScreenshot("5-save-as");
    PostMessageA(saveAs, WM_COMMAND, IDOK, 0);
    HWND replace = wintest::WaitForMessageBox(maker.id(), Millis(10000), nullptr, saveAs);
    ASSERT_NE(replace, nullptr) << "no question before replacing the file";
    wintest::PumpMessagesFor(Millis(500));
    wintest::SaveScreenshot("6-replace");
    PostMessageA(replace, WM_COMMAND, IDYES, 0);
    ASSERT_TRUE(StatusHas("Saved to "));
    EXPECT_NE(Status().find("Known (10 of 16): 3 4 5 6 8 9 11 12 13 14"), std::string::npos) << Status();
    wintest::PumpMessagesFor(Millis(300));
    wintest::SaveScreenshot("7-saved");

    // The saved records are the stand-in's own, thresholded; the others zero.
    wintest::ScratchDir standinDir("template-maker-window-standin");
    ASSERT_TRUE(standin::WriteStandinTemplates(standinDir.path()));
    const auto standinFile = wintest::ReadFileBytes(standinDir.File("KESTRANE.DAT"));
    const auto saved = wintest::ReadFileBytes(file_);
    ASSERT_EQ(saved.size(), 19200u);
    for (int value = LowestScore; value <= HighestScore; ++value) {
        const bool known = value <= 9 ? value != 7 : value <= 14 && value != 10;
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

}  // namespace
