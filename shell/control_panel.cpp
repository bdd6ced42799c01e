#include "shell/control_panel.h"

#include "common/control_ids.h"
#include "common/process_values.h"
#include "common/win32_values.h"

namespace {

constexpr DWORD LabelStyle = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr DWORD ButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD FrameStyle = WS_CHILD | WS_VISIBLE | SS_BLACKFRAME;

struct ControlRow {
    int id;
    const char* className;
    const char* text;  // null: no window name
    DWORD style;
    int x, y, width, height;
    bool takesFont;
};

// Creation order is also the stacking order: the background comes first so
// everything created after it paints over it.
constexpr ControlRow PanelRows[] = {
    {IDC_BACKGROUND, "STATIC", nullptr, LabelStyle, 0, 0, 225, 400, false},
    {IDC_START, "BUTTON", "&Start Dice Rolling", ButtonStyle, 15, 10, 190, 25, true},
    {IDC_STOP, "BUTTON", "S&top Dice Rolling", ButtonStyle, 15, 45, 190, 25, true},
    {IDC_ABOUT, "BUTTON", "&About Kestrane", ButtonStyle, 15, 330, 190, 25, true},
    {IDC_STATUS, "STATIC", StatusStopped, LabelStyle, 25, 85, 170, 19, true},
    {IDC_FRAME, "STATIC", nullptr, FrameStyle, 15, 110, 190, 200, false},
    {IDC_BEST, "STATIC", "BEST ROLL TO DATE", LabelStyle, 25, 120, 170, 19, true},
    {IDC_STR, "STATIC", "Str:", LabelStyle, 25, 150, 170, 19, true},
    {IDC_INT, "STATIC", "Int:", LabelStyle, 25, 170, 170, 19, true},
    {IDC_WIS, "STATIC", "Wis:", LabelStyle, 25, 190, 170, 19, true},
    {IDC_DEX, "STATIC", "Dex:", LabelStyle, 25, 210, 170, 19, true},
    {IDC_CON, "STATIC", "Con:", LabelStyle, 25, 230, 170, 19, true},
    {IDC_CHR, "STATIC", "Chr:", LabelStyle, 25, 250, 170, 19, true},
    {IDC_TOTAL, "STATIC", "Total Rolls:", LabelStyle, 25, 280, 170, 19, true},
};

}  // namespace

void BuildControlPanel(HWND parent) {
    for (const ControlRow& row : PanelRows) {
        // The child identifier travels in the menu argument.
        const auto childId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id));
        HWND control = CreateWindowExA(0, row.className, row.text, row.style, row.x, row.y, row.width,
                                       row.height, parent, childId, AppInstance, nullptr);
        ControlHandles[row.id] = control;
        // lParam 0: no redraw now; the controls paint when the window is first shown.
        if (row.takesFont) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(ControlFont), 0);
    }
    SetForegroundWindow(ControlHandles[IDC_START]);
}
