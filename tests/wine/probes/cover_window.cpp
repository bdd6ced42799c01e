// A window that pops over the game as a notice or a chat window would: kept on
// top (WS_EX_TOPMOST), counting the left-button presses it receives, so a test
// or the soak can tell whether a click meant for the game went to it.
//
//   cover_window [--over buttons|reroll|strip|strength | --rect X,Y,W,H] [--after MS]
//                [--for MS] [--hidden] [--count PATH] [--title TEXT]
//
//   --over      over the stand-in's (or the game's) Store/Recall/Reroll row, its
//               Reroll alone, its six score areas, or its Strength area alone,
//               found by its title
//   --rect      at that screen rectangle instead
//   --after     shows itself MS after it starts (0)
//   --hidden    does not show itself: another program shows it
//               (ShowWindowAsync(window, SW_SHOWNOACTIVATE)), window class
//               "KestraneCoverWindow"
//   --for       hides itself and ends MS after it was shown (default: stays until
//               closed with WM_CLOSE)
//   --count     writes the number of presses received to PATH, whole, at the
//               start, at each press and at the end
//   --title     its title, also drawn inside it ("Cover"); "" for none
//
// Exits with 0, or 2 (with a message) for a command line it does not understand,
// 1 when --over finds no game window.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "roller/capture_source.h"
#include "roller/game_input.h"
#include "roller/game_screen.h"

namespace {

constexpr char CoverClass[] = "KestraneCoverWindow";
constexpr UINT_PTR ShowTimer = 1;
constexpr UINT_PTR HideTimer = 2;
constexpr int UsageExitCode = 2;
constexpr int NoGameExitCode = 1;
// Margin around the button row: wide enough for every button's whole face.
constexpr int ButtonRowMargin = 40;

constexpr char Usage[] =
    "usage: cover_window [--over buttons|reroll|strip|strength | --rect X,Y,W,H] [--after MS] [--for MS]\n"
    "                    [--hidden] [--count PATH] [--title TEXT]";

struct CoverOptions {
    std::string over;
    RECT rect{};
    bool rectGiven = false;
    unsigned after = 0;
    unsigned lasting = 0;  // 0: until closed
    bool hidden = false;
    std::string countPath;
    std::string title = "Cover";
};

CoverOptions Options;
int Presses = 0;

bool ParseNumber(const char* text, unsigned& value) {
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || parsed > 3600000UL) return false;
    value = static_cast<unsigned>(parsed);
    return true;
}

bool ParseRect(const char* text, RECT& rect) {
    long x = 0, y = 0, w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(text, "%ld,%ld,%ld,%ld%c", &x, &y, &w, &h, &tail) != 4 || w <= 0 || h <= 0) return false;
    rect = {x, y, x + w, y + h};
    return true;
}

bool ParseOptions(int argc, char** argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--hidden") {
            Options.hidden = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = option + " needs a value, or is not an option.";
            return false;
        }
        const char* value = argv[++i];
        bool ok = true;
        if (option == "--over") {
            Options.over = value;
            ok = Options.over == "buttons" || Options.over == "reroll" || Options.over == "strip" ||
                 Options.over == "strength";
        } else if (option == "--rect") {
            ok = Options.rectGiven = ParseRect(value, Options.rect);
        } else if (option == "--after") {
            ok = ParseNumber(value, Options.after);
        } else if (option == "--for") {
            ok = ParseNumber(value, Options.lasting);
        } else if (option == "--count") {
            Options.countPath = value;
        } else if (option == "--title") {
            Options.title = value;
        } else {
            error = "Unknown option " + option + ".";
            return false;
        }
        if (!ok) {
            error = "Bad value for " + option + ": " + value + ".";
            return false;
        }
    }
    if (Options.over.empty() == !Options.rectGiven) {
        error = "Give one of --over and --rect.";
        return false;
    }
    return true;
}

// Written to a new file and moved over the old in one step: a reader never
// sees half a count.
void WriteCount() {
    if (Options.countPath.empty()) return;
    const std::string temp = Options.countPath + ".new";
    FILE* file = std::fopen(temp.c_str(), "w");
    if (file == nullptr) return;
    std::fprintf(file, "%d\n", Presses);
    std::fclose(file);
    MoveFileExA(temp.c_str(), Options.countPath.c_str(), MOVEFILE_REPLACE_EXISTING);
}

bool RectOverGame(RECT& rect) {
    const HWND game = FindGameWindow();
    if (game == nullptr) return false;
    if (Options.over == "buttons" || Options.over == "reroll") {
        const ScreenPoint origin = GameWindowOrigin(game);
        // Reroll alone leaves Recall, 95 pixels to its left, clear.
        const std::int32_t left = Options.over == "reroll" ? RerollButtonX : StoreButtonX;
        rect = {origin.x + left - ButtonRowMargin, origin.y + GameButtonY - ButtonRowMargin / 2,
                origin.x + RerollButtonX + ButtonRowMargin, origin.y + GameButtonY + ButtonRowMargin / 2};
        return true;
    }
    POINT client{0, 0};
    if (!ClientToScreen(game, &client)) return false;
    PixelRect strip = ScoreStripOnScreen(client.x, client.y);
    if (Options.over == "strength") {
        // Strength's area and a little round it, short of Dexterity's.
        strip.top -= 4;
        strip.bottom = client.y + ScoreAreaTops[Strength] + ScoreAreaHeight + 4;
        strip.left -= 4;
        strip.right += 4;
    }
    rect = {strip.left, strip.top, strip.right, strip.bottom};
    return true;
}

void ShowCover(HWND window) { ShowWindow(window, SW_SHOWNOACTIVATE); }

LRESULT CALLBACK CoverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
        ++Presses;
        WriteCount();
        return 0;
    case WM_SHOWWINDOW:
        if (wParam && Options.lasting > 0) SetTimer(window, HideTimer, Options.lasting, nullptr);
        break;
    case WM_TIMER:
        KillTimer(window, wParam);
        if (wParam == ShowTimer) {
            ShowCover(window);
        } else {
            ShowWindow(window, SW_HIDE);
            DestroyWindow(window);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, Options.title.c_str(), -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    if (!ParseOptions(argc, argv, error)) {
        std::fprintf(stderr, "%s\n%s\n", error.c_str(), Usage);
        return UsageExitCode;
    }
    RECT rect = Options.rect;
    if (!Options.rectGiven && !RectOverGame(rect)) {
        std::fprintf(stderr, "No game window to cover.\n");
        return NoGameExitCode;
    }
    WriteCount();

    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = CoverProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = CoverClass;
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, CoverClass, Options.title.c_str(), WS_POPUP,
                                  rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, nullptr,
                                  nullptr, instance, nullptr);
    if (window == nullptr) {
        std::fprintf(stderr, "Windows would not create the cover window.\n");
        return NoGameExitCode;
    }
    if (!Options.hidden) {
        if (Options.after == 0) {
            ShowCover(window);
        } else {
            SetTimer(window, ShowTimer, Options.after, nullptr);
        }
    }

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    WriteCount();
    return 0;
}
