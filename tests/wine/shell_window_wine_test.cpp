// The shell's pieces in this process: the handle table and the font on the
// controls (a font handle cannot be asked for across processes). The start and
// stop commands are tested in roller_worker_control_wine_test and end to end.
#include <gtest/gtest.h>

#include "common/control_ids.h"
#include "common/process_values.h"
#include "common/win32_values.h"
#include "shell/startup.h"
#include "shell/window_procedure.h"
#include "support/kestrane_driver.h"

namespace {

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

}  // namespace
