/*
 * Builds and drives the scores popup. ScoresPopupRect gives the strip in client coordinates, and
 * CreateScoresPopup registers a class and makes the hidden owned popup at that size.
 * PlaceScoresPopup moves the popup over the strip in screen coordinates, and PaintScoresPopup
 * copies the strip out of a picture of the whole client area. Placing and painting both read the
 * rect's left and top, so they need the same rect.
 */
#include "tools/standin/standin_popup.h"

#include "roller/game_screen.h"

namespace {
constexpr char ScoresPopupClass[] = "KestraneStandinScoresPopup";
}  // namespace

Rect ScoresPopupRect() {
    const Rect first = ScoreFieldRect(ScoreAreaTops.front());
    const Rect last = ScoreFieldRect(ScoreAreaTops.back());
    return {first.left, first.top, last.right, last.bottom};
}

bool RegisterStandinWindowClass(HINSTANCE instance, const char* className, WNDPROC procedure, HICON icon) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hIcon = icon;
    windowClass.lpszClassName = className;
    return RegisterClassExA(&windowClass) != 0;
}

HWND CreateScoresPopup(HINSTANCE instance, HWND owner, WNDPROC procedure) {
    if (!RegisterStandinWindowClass(instance, ScoresPopupClass, procedure)) return nullptr;
    const Rect rect = ScoresPopupRect();
    // Created at 0,0 and not visible; WS_EX_NOACTIVATE keeps clicks on it from activating it, and
    // WS_EX_TOOLWINDOW keeps it off the taskbar.
    return CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, ScoresPopupClass, "Abilities", WS_POPUP, 0, 0,
                           rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, instance, nullptr);
}

void PlaceScoresPopup(HWND popup, HWND game, const Rect& rect) {
    POINT origin{rect.left, rect.top};
    ClientToScreen(game, &origin);
    SetWindowPos(popup, nullptr, origin.x, origin.y, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void PaintScoresPopup(HWND popup, HDC drawn, const Rect& rect) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(popup, &paint);
    // The source offset rect.left, rect.top maps the strip in the client picture onto the popup's
    // own origin.
    BitBlt(dc, 0, 0, rect.right - rect.left, rect.bottom - rect.top, drawn, rect.left, rect.top, SRCCOPY);
    EndPaint(popup, &paint);
}
