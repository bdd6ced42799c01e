// The shell's pieces in this process: the handle table and the font on the
// controls (a font handle cannot be asked for across processes), and the start
// and stop commands of the window procedure when no game is on screen.
#include <gtest/gtest.h>

#include "common/control_ids.h"
#include "common/process_values.h"
#include "common/win32_values.h"
#include "shell/startup.h"
#include "shell/window_procedure.h"
#include "support/kestrane_driver.h"

namespace {

using wintest::Millis;

constexpr int TextControls[] = {IDC_START, IDC_STOP,  IDC_ABOUT, IDC_STATUS, IDC_BEST, IDC_STR,
                                IDC_INT,   IDC_WIS,   IDC_DEX,   IDC_CON,    IDC_CHR,  IDC_TOTAL};
constexpr int PlainControls[] = {IDC_BACKGROUND, IDC_FRAME};

class ShellInProcess : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetProcessTexts();
        AppInstance = GetModuleHandleA(nullptr);
        ASSERT_NE(RegisterMainWindowClass(AppInstance), 0);
    }

    void SetUp() override {
        // The first activation loads the templates from the current directory.
        wintest::WriteBlankTemplateFile(dir_.path());
        GetCurrentDirectoryA(MAX_PATH, previousDir_);
        SetCurrentDirectoryA(dir_.path().c_str());
        ControlHandles = ControlHandleTable{};
        StopRequested = 0;
        ControlFont = CreateControlFont();
        ASSERT_NE(ControlFont, nullptr);
        window_ = CreateMainWindow(AppInstance);
        ASSERT_NE(window_, nullptr);
    }

    void TearDown() override {
        if (IsWindow(window_)) DestroyWindow(window_);
        MSG quit;
        while (PeekMessageA(&quit, nullptr, 0, 0, PM_REMOVE)) {}
        SetCurrentDirectoryA(previousDir_);
    }

    void Command(int id) { SendMessageA(window_, WM_COMMAND, static_cast<WPARAM>(id), 0); }
    std::string Status() const { return wintest::WindowText(ControlHandles[IDC_STATUS]); }

    wintest::ScratchDir dir_{"shell-in-process"};
    char previousDir_[MAX_PATH] = {};
    HWND window_ = nullptr;
};

TEST_F(ShellInProcess, PanelFillsTheHandleTableAndGivesTheFontToTextControlsOnly) {
    for (int id = IDC_FIRST; id <= IDC_LAST; ++id) {
        HWND control = GetDlgItem(window_, id);
        EXPECT_EQ(ControlHandles[id], control) << "identifier " << id;
    }
    int filled = 0;
    for (HWND handle : ControlHandles.handles) filled += handle != nullptr;
    EXPECT_EQ(filled, 14) << "the twelve identifiers without a control stay null";

    for (int id : TextControls) {
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(ControlHandles[id], WM_GETFONT, 0, 0)), ControlFont)
            << "identifier " << id;
    }
    for (int id : PlainControls) {
        EXPECT_EQ(SendMessageA(ControlHandles[id], WM_GETFONT, 0, 0), 0) << "identifier " << id;
    }

    LOGFONTA font{};
    ASSERT_EQ(GetObjectA(ControlFont, sizeof(font), &font), static_cast<int>(sizeof(font)));
    EXPECT_EQ(font.lfHeight, 16);
    EXPECT_EQ(font.lfWidth, 3);
    EXPECT_EQ(font.lfWeight, FW_DONTCARE);
    EXPECT_EQ(font.lfCharSet, 0);
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
}

TEST_F(ShellInProcess, ClosingDeletesTheFontAndPostsQuitWithZero) {
    HFONT font = ControlFont;
    DestroyWindow(window_);
    EXPECT_EQ(GetObjectType(font), DWORD(0)) << "the font outlived the window";
    MSG message{};
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, WPARAM(0));
}

TEST_F(ShellInProcess, StartMakesOneWorkerAndStopWithoutAWorkerDoesNothing) {
    // Stop before any start: no texts written.
    SetWindowTextA(ControlHandles[IDC_STATUS], "untouched");
    Command(IDC_STOP);
    EXPECT_EQ(Status(), "untouched");
    EXPECT_EQ(StopRequested.load(), 0);

    // No game window: the worker opens the setup box and waits in it.
    Command(IDC_START);
    HANDLE first = WorkerThread;
    ASSERT_NE(first, nullptr);
    wintest::MessageBoxSeen seen;
    HWND box = wintest::WaitForMessageBox(GetCurrentProcessId(), Millis(10000), &seen);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(seen.caption, "Kestrane");

    // Pressed again while that worker runs: the same worker, no second one.
    Command(IDC_START);
    EXPECT_EQ(WorkerThread, first);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(first, &code));
    EXPECT_EQ(code, DWORD(STILL_ACTIVE));

    // The worker gives up once its box is closed; the stop command then has nothing to stop.
    ASSERT_TRUE(wintest::CloseMessageBox(box));
    ASSERT_TRUE(wintest::WaitUntil([&] { return GetExitCodeThread(first, &code) && code != STILL_ACTIVE; },
                                   Millis(5000)));
    EXPECT_EQ(StopRequested.load(), 1);
    SetWindowTextA(ControlHandles[IDC_STATUS], "untouched");
    Command(IDC_STOP);
    EXPECT_EQ(Status(), "untouched");
    EXPECT_EQ(WorkerThread, first) << "only the start command collects a worker that gave up";

    // Start after giving up: the old handle is closed and a new worker runs (and gives up again).
    Command(IDC_START);
    ASSERT_NE(WorkerThread, nullptr);
    EXPECT_EQ(StopRequested.load(), 0);
    HWND secondBox = wintest::WaitForMessageBox(GetCurrentProcessId(), Millis(10000), nullptr, box);
    ASSERT_NE(secondBox, nullptr) << "no new worker";
    EXPECT_TRUE(wintest::CloseMessageBox(secondBox));
}

}  // namespace
