// KESTRANE.EXE seen from outside, without a game: its window, its controls, the
// keyboard, the about box, the missing template file and the single-instance rule.
#include <gtest/gtest.h>

#include <vector>

#include "common/control_ids.h"
#include "support/kestrane_driver.h"

namespace {

using wintest::KestraneProcess;
using wintest::Millis;

// One expected child control: its numeric id, window class, window text, the whole GWL_STYLE value
// (compared exactly, so any extra bit fails) and its rectangle.
struct ExpectedControl {
    int id;
    const char* className;
    const char* text;
    LONG style;
    // Corners, not width and height: the start button's {15, 10, 205, 35} is 190 wide and 25 high.
    RECT rect;  // in the main window's client area
};

// The panel as a user sees it; the background is larger than the client area on purpose.
const ExpectedControl Panel[] = {
    {3096, "Static", "", 0x50000000, {0, 0, 225, 400}},
    {3076, "Button", "&Start Dice Rolling", 0x50010000, {15, 10, 205, 35}},
    {3075, "Button", "S&top Dice Rolling", 0x50010000, {15, 45, 205, 70}},
    {3074, "Button", "&About Kestrane", 0x50010000, {15, 330, 205, 355}},
    {3090, "Static", "...Stopped...", 0x50000000, {25, 85, 195, 104}},
    {3095, "Static", "", 0x50000007, {15, 110, 205, 310}},
    {3091, "Static", "BEST ROLL TO DATE", 0x50000000, {25, 120, 195, 139}},
    {3080, "Static", "Str:", 0x50000000, {25, 150, 195, 169}},
    {3081, "Static", "Int:", 0x50000000, {25, 170, 195, 189}},
    {3082, "Static", "Wis:", 0x50000000, {25, 190, 195, 209}},
    {3083, "Static", "Dex:", 0x50000000, {25, 210, 195, 229}},
    {3084, "Static", "Con:", 0x50000000, {25, 230, 195, 249}},
    {3085, "Static", "Chr:", 0x50000000, {25, 250, 195, 269}},
    {3089, "Static", "Total Rolls:", 0x50000000, {25, 280, 195, 299}},
};

// The zeroed 64-byte buffer makes a failed GetClassNameA yield an empty string; longer class names
// come back cut to 63 characters.
std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
}

// EnumChildWindows callback: the LPARAM carries a pointer to the caller's int, and returning TRUE
// keeps the enumeration going. EnumChildWindows also visits children of children, so the count
// covers every descendant.
BOOL CALLBACK CountChild(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// EnumWindows callback counting top-level windows of class "Kestrane" from any process, hidden
// ones included.
BOOL CALLBACK CountKestraneWindow(HWND window, LPARAM count) {
    if (ClassOf(window) == "Kestrane") ++*reinterpret_cast<int*>(count);
    return TRUE;
}

// Counts over the whole desktop, so a window of that class registered by this test process counts
// as well.
int KestraneWindowCount() {
    int count = 0;
    EnumWindows(CountKestraneWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Each test gets its own scratch folder holding a blank template file, which the program is
// started in so that it finds its data file.
class KestraneWindow : public ::testing::Test {
protected:
    void SetUp() override { wintest::WriteBlankTemplateFile(dir_.path()); }
    // Built before SetUp runs, so the folder exists when the template file is written.
    wintest::ScratchDir dir_{"e2e-window"};
};

TEST_F(KestraneWindow, MainWindowHasItsPlaceSizeAndStyles) {
    KestraneProcess kestrane(dir_.path());
    HWND window = kestrane.window();
    ASSERT_NE(window, nullptr);
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, 20);
    EXPECT_EQ(outer.top, 50);
    // Outer size, frame included: 225 by 400, the same as the background control, which is why
    // that control overhangs the smaller client area.
    EXPECT_EQ(outer.right - outer.left, 225);
    EXPECT_EQ(outer.bottom - outer.top, 400);

    const auto style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    // All three of caption, system menu and minimize box must be set; any one missing changes the
    // masked value.
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX), DWORD(0xCA0000));
    // Neither resizing, maximizing, child nor popup styles may appear; the whole style is printed
    // in hex when this fails.
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_CHILD | WS_POPUP), DWORD(0)) << std::hex << style;
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    EXPECT_EQ(kestrane.Close(), DWORD(0));
}

TEST_F(KestraneWindow, FourteenControlsWithTheirIdsClassesTextsStylesAndRectangles) {
    KestraneProcess kestrane(dir_.path());
    HWND window = kestrane.window();
    ASSERT_NE(window, nullptr);
    int children = 0;
    // Exactly 14 descendants means the panel has no hidden extra windows and its controls have no
    // children.
    EnumChildWindows(window, CountChild, reinterpret_cast<LPARAM>(&children));
    EXPECT_EQ(children, 14) << "no other child windows";
    // The children's order is the creation order, the background first, so that
    // every other control paints over it; a background moved in the order shows here.
    std::vector<int> stacked;
    // GW_CHILD returns the first child in the z-order and GW_HWNDNEXT walks downward, so this
    // lists the children from top to bottom.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        stacked.push_back(GetDlgCtrlID(child));
    }
    std::vector<int> created;
    for (const ExpectedControl& expected : Panel) created.push_back(expected.id);
    // The vectors are compared whole, so a control missing, added or out of place fails here.
    EXPECT_EQ(stacked, created);

    for (const ExpectedControl& expected : Panel) {
        SCOPED_TRACE("control " + std::to_string(expected.id));
        HWND control = kestrane.Control(expected.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(GetDlgCtrlID(control), expected.id);
        EXPECT_STREQ(ClassOf(control).c_str(), expected.className);
        EXPECT_EQ(wintest::WindowText(control), expected.text);
        EXPECT_EQ(GetWindowLongA(control, GWL_STYLE), expected.style);
        EXPECT_EQ(GetWindowLongA(control, GWL_EXSTYLE), 0);
        RECT rect{};
        GetWindowRect(control, &rect);
        // Converts from screen coordinates to the main window's client coordinates, treating the
        // RECT as two POINTs.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_EQ(rect.left, expected.rect.left);
        EXPECT_EQ(rect.top, expected.rect.top);
        EXPECT_EQ(rect.right, expected.rect.right);
        EXPECT_EQ(rect.bottom, expected.rect.bottom);
        RECT client{};
        GetClientRect(control, &client);
        // Client size equals the outer size only when the control has no border or other
        // non-client area.
        EXPECT_EQ(client.right, expected.rect.right - expected.rect.left) << "no border";
        EXPECT_EQ(client.bottom, expected.rect.bottom - expected.rect.top);
    }
    EXPECT_EQ(kestrane.Close(), DWORD(0));
}

TEST_F(KestraneWindow, TabCyclesTheThreeButtonsAndAltAOpensTheAboutBox) {
    KestraneProcess kestrane(dir_.path());
    HWND window = kestrane.window();
    ASSERT_NE(window, nullptr);
    HWND start = kestrane.Control(IDC_START);
    HWND stop = kestrane.Control(IDC_STOP);
    HWND about = kestrane.Control(IDC_ABOUT);
    // Focus changes only after the posted keys are handled by the other process, so each check
    // polls for up to three seconds instead of reading once.
    const auto focusIs = [&](HWND expected) {
        return wintest::WaitUntil([&] { return wintest::FocusedWindowOf(window) == expected; }, Millis(3000));
    };
    EXPECT_TRUE(focusIs(start)) << "the first activation puts the focus on the start button";
    // Four TABs from the start button: the static controls are skipped and the cycle wraps from
    // the about button back to start.
    for (HWND next : {stop, about, start, stop}) {
        wintest::PostKey(window, VK_TAB);
        EXPECT_TRUE(focusIs(next)) << "TAB moves among the buttons only";
    }

    // Alt+A: the about box, and the focus on the about button after it.
    wintest::PostAltKey(window, 'a');
    wintest::MessageBoxSeen box;
    // Fills box with the caption and text as shown, so they can be checked after the box is
    // closed.
    HWND aboutBox = wintest::WaitForMessageBox(kestrane.id(), Millis(5000), &box);
    ASSERT_NE(aboutBox, nullptr);
    EXPECT_TRUE(wintest::CloseMessageBox(aboutBox));
    EXPECT_EQ(box.caption, "Kestrane");
    // Exact match: the double space and the \r\n pairs are part of the expected text.
    EXPECT_EQ(box.text,
              "This program rolls awesome characters for Baldur's Gate and  the TotSC add-on. Instead of "
              "spending hours manually clicking to get some good stats for your characters, this program "
              "does the work for you.\r\n\r\nKestrane 1.10\r\n\r\nWhile it rolls, press Pause/Break to stop it "
              "at any moment.\r\n");
    // After the box closes, focus goes back to the about button rather than to the start button.
    EXPECT_TRUE(focusIs(about));

    EXPECT_EQ(kestrane.Close(), DWORD(0));
}

TEST_F(KestraneWindow, MissingTemplateFileShowsOneBoxAndExitsWithNine) {
    // A separate empty folder, so no template file is in the current directory.
    wintest::ScratchDir empty("e2e-nodat");
    // The file beside the program does not count; only the current directory does.
    wintest::ChildProcess kestrane("\"" + wintest::KestraneExe() + "\"", empty.path());
    ASSERT_TRUE(kestrane.started());
    wintest::MessageBoxSeen seen;
    HWND box = wintest::WaitForMessageBox(kestrane.id(), Millis(15000), &seen);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(seen.caption, "Kestrane");
    EXPECT_EQ(seen.text, "Cannot Find Data File KESTRANE.DAT.");
    // Closing the box activates the main window again: that must not load a
    // second time. A second box would come before the exit, which ends the look.
    EXPECT_TRUE(wintest::CloseMessageBox(box));
    HWND second = nullptr;
    EXPECT_TRUE(wintest::WaitUntil(
        [&] {
            // "#32770" is the dialog window class; the box already closed and hidden windows are
            // excluded.
            second = wintest::FindTopLevelWindow("#32770", nullptr, kestrane.id(),
                                                 [box](HWND window) { return window != box && IsWindowVisible(window); });
            // WaitForExit with zero wait returns STILL_ACTIVE while the program runs, so polling
            // ends on either a second box or the exit.
            return second != nullptr || kestrane.WaitForExit(Millis(0)) != STILL_ACTIVE;
        },
        Millis(10000)));
    EXPECT_EQ(second, nullptr) << "a second box";
    // Exit code 9 is the missing-template-file outcome.
    EXPECT_EQ(kestrane.WaitForExit(Millis(10000)), DWORD(9));
}

TEST_F(KestraneWindow, ClosedBeforeAnyStartExitsWithZero) {
    KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);
    EXPECT_EQ(kestrane.Close(), DWORD(0));
}

// A window of this test's own, apart from the tool's, that takes the foreground.
HWND ForegroundDecoy() {
    // A popup of this test process, 200 by 100 at 600,500, created on the test thread.
    HWND decoy = CreateWindowExA(0, "STATIC", "in front", WS_POPUP | WS_VISIBLE | WS_BORDER, 600, 500, 200, 100,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(decoy);
    // The result is ignored here; the caller asserts the foreground itself.
    wintest::WaitUntil([decoy] { return GetForegroundWindow() == decoy; }, Millis(3000));
    return decoy;
}

// Exit code of KESTRANE.EXE started without arguments, pumping meanwhile: the
// hand-over takes the foreground from this process's window, which must answer.
DWORD SecondStartExitCode(const std::string& dir) {
    // The trailing spaces make the command line carry only blanks, which must still count as no
    // arguments.
    wintest::ChildProcess second("\"" + wintest::KestraneExe() + "\"   ", dir);
    DWORD code = STILL_ACTIVE;
    // The code is taken anew at each poll; after 15 seconds without exit it stays STILL_ACTIVE, so
    // the caller's comparison with 0 fails.
    wintest::WaitUntil([&] { return (code = second.WaitForExit(Millis(0))) != STILL_ACTIVE; }, Millis(15000));
    return code;
}

TEST_F(KestraneWindow, SecondStartWithoutArgumentsHandsOverWithOneArgumentRuns) {
    // Started minimized as a shortcut would: the show command comes from the start-up information.
    KestraneProcess first(dir_.path(), "", Millis(15000), SW_SHOWMINNOACTIVE);
    ASSERT_NE(first.window(), nullptr);
    EXPECT_TRUE(IsIconic(first.window())) << "the start-up show command was not used";
    // Asserted, since the later counts only mean something if exactly one window exists at this
    // point.
    ASSERT_EQ(KestraneWindowCount(), 1);
    EXPECT_EQ(SecondStartExitCode(dir_.path()), DWORD(0)) << "a minimized first instance counts as running";
    EXPECT_EQ(KestraneWindowCount(), 1) << "the second start created a window";

    // Restored first, so that bringing the first instance forward can be observed with
    // GetForegroundWindow.
    ShowWindow(first.window(), SW_RESTORE);
    HWND decoy = ForegroundDecoy();
    ASSERT_EQ(GetForegroundWindow(), decoy) << "the first instance must start behind another window";
    EXPECT_EQ(SecondStartExitCode(dir_.path()), DWORD(0));
    EXPECT_EQ(KestraneWindowCount(), 1) << "the second start created a window";
    EXPECT_TRUE(wintest::WaitUntil([&] { return GetForegroundWindow() == first.window(); }, Millis(3000)))
        << "the first instance is brought forward";
    DestroyWindow(decoy);
    {
        // Scoped so the second instance is closed and destroyed before the first is closed.
        KestraneProcess second(dir_.path(), "--goal 108");
        ASSERT_NE(second.window(), nullptr) << "an argument turns the hand-over off";
        EXPECT_NE(second.window(), first.window());
        EXPECT_EQ(KestraneWindowCount(), 2);
        EXPECT_EQ(second.Close(), DWORD(0));
    }
    EXPECT_EQ(first.Close(), DWORD(0));
}

// Default handling only; the window exists just to be found by class.
LRESULT CALLBACK PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(KestraneWindow, AnyWindowOfClassKestraneCountsAsAFirstInstanceEvenHidden) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = PlainProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "Kestrane";
    // Registered in the test process, so the second start finds a window that is not the tool's.
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    // Hidden, with another title: FindWindow by class alone still finds it.
    HWND decoy = CreateWindowExA(0, "Kestrane", "not the tool", WS_OVERLAPPEDWINDOW, 600, 500, 200, 100,
                                 nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(decoy, nullptr);

    wintest::ChildProcess second("\"" + wintest::KestraneExe() + "\"", dir_.path());
    DWORD code = STILL_ACTIVE;
    // Pump meanwhile: the hand-over activates our window.
    wintest::WaitUntil([&] { return (code = second.WaitForExit(Millis(0))) != STILL_ACTIVE; }, Millis(15000));
    EXPECT_EQ(code, DWORD(0));
    // The one window counted is this test's own, so the second start created none.
    EXPECT_EQ(KestraneWindowCount(), 1);
    DestroyWindow(decoy);
    // Unregistered after the window is destroyed, so the class can be registered again in the same
    // process.
    UnregisterClassA("Kestrane", windowClass.hInstance);
}

}  // namespace
