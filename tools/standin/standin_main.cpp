// STANDIN.EXE: a window that plays the game's ability-score screen, so the
// roller can be tried and tested where the game is not installed.
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <chrono>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "roller/game_screen.h"
#include "tools/standin/standin_bitmap.h"
#include "tools/standin/standin_ddraw.h"
#include "tools/standin/standin_frames.h"
#include "tools/standin/standin_layout.h"
#include "tools/standin/standin_options.h"
#include "tools/standin/standin_popup.h"
#include "tools/standin/standin_report.h"
#include "tools/standin/standin_rolls.h"
#include "tools/standin/standin_screen.h"
#include "tools/standin/standin_view.h"

namespace {

constexpr char ScoresWindowClass[] = "KestraneStandinScores";
// What the layered scores window leaves see-through; no score field holds it.
constexpr COLORREF SeeThroughColor = RGB(255, 0, 255);
constexpr UINT_PTR RedrawTimer = 1;
// Posted by the frame clock. WM_TIMER comes late under load (and is rounded
// to 10 ms and more), which would make the frames, not the roller, the slow part.
constexpr UINT FrameMessage = WM_APP + 1;

// Whether a frame is posted and not yet handled.
std::atomic<bool> FramePending{false};

// A game busy past its frame (a slow paint on a loaded machine) skips the
// ticks it missed rather than queueing them: a posted message is taken before
// any click, so a queue of frames would hold the clicks back without end. Its
// frames, and the parts drawn a frame apart, then come further apart.
void CALLBACK PostFrame(UINT, UINT, DWORD_PTR window, DWORD_PTR, DWORD_PTR) {
    if (!FramePending.exchange(true)) PostMessageA(reinterpret_cast<HWND>(window), FrameMessage, 0, 0);
}
enum Button : int { StoreButton, RecallButton, RerollButton, NoButton = -1 };

// A button reaches a few pixels past the point the roller clicks, so the
// truncation of scaled pointer coordinates still lands inside.
constexpr int ButtonHalfWidth = 42;
constexpr int ButtonHalfHeight = 14;

// A roll, or the part of one from --split with --part-gap, waiting for
// --redraw-delay before it reaches the screen.
struct PendingRoll {
    ULONGLONG due;
    StandinRoll roll;
    int firstAbility = 0;
    int endAbility = AbilityCount;
};

// Everything the window shows and answers with; one per process.
struct StandinState {
    StandinOptions options;
    StandinGame game;
    StandinRoll displayed;
    std::deque<PendingRoll> pending;
    // With --frame-ms: the frames counted so far and the parts waiting for theirs.
    std::int64_t frameTick = 0;
    std::unique_ptr<FrameRedraw> frames;
    std::ofstream journal;
    int pressed = NoButton;
    Canvas canvas;
    // The client area's picture: the screen as it is, or scaled as a wrapper shows it.
    ScreenView view;
    bool viewLaidOut = false;
    GdiObject titleFont;
    GdiObject labelFont;
    GdiObject buttonFont;
    // --layered, --scores-popup: the six score fields, drawn by a window of their own.
    HWND scoresWindow = nullptr;
    TopDownBitmap scores;
    // --ddraw: the window's picture comes through DirectDraw, never from WM_PAINT's DC.
    std::unique_ptr<DirectDrawScreen> directDraw;
    // With --ddraw and --frame-ms: the picture changed since the last frame went out.
    bool frameChanged = false;
    // The 640x480 screen. Declared last so it goes first, letting go of the fonts selected into it.
    TopDownBitmap screen;
};

StandinState* State = nullptr;

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int WriteTemplateFile(const std::string& path) {
    const std::vector<std::uint8_t> bytes = TemplateFileBytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        ReportFailure("cannot write the template file " + path, false);
        return StandinBadUsageExitCode;
    }
    return 0;
}

void WriteJournal(const char* event) {
    if (!State->journal.is_open()) return;
    State->journal << JournalLine(event, State->game) << '\n';
    State->journal.flush();
}

// Where the three buttons stand on the screen: the roller clicks fixed offsets
// from the window's outer corner of a screen shown as it is, so the frame size decides.
void ButtonRects(HWND window, Rect rects[3]) {
    if (State->options.relaid) {
        for (int button = 0; button < 3; ++button) rects[button] = RelaidButton(button);
        return;
    }
    RECT outer{};
    GetWindowRect(window, &outer);
    POINT clientOrigin{0, 0};
    ClientToScreen(window, &clientOrigin);
    const int frameX = clientOrigin.x - outer.left;
    const int frameY = clientOrigin.y - outer.top;
    const int pointsX[3] = {StoreButtonX, RecallButtonX, RerollButtonX};
    for (int button = 0; button < 3; ++button) {
        const int x = pointsX[button] - frameX;
        const int y = GameButtonY - frameY;
        rects[button] = {x - ButtonHalfWidth, y - ButtonHalfHeight, x + ButtonHalfWidth, y + ButtonHalfHeight};
    }
}

// The button under a client point, taken back to the screen pixel it shows as a wrapper does.
int ButtonAt(HWND window, int x, int y) {
    int screenX = 0, screenY = 0;
    if (!State->view.ScreenPixelAt(x, y, screenX, screenY)) return NoButton;
    Rect rects[3];
    ButtonRects(window, rects);
    for (int button = 0; button < 3; ++button) {
        if (rects[button].Contains(screenX, screenY)) return button;
    }
    return NoButton;
}

void DrawLabel(HDC dc, HGDIOBJ font, COLORREF color, const std::string& text, RECT rect, UINT format) {
    SelectObject(dc, font);
    SetTextColor(dc, color);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_NOPREFIX);
}

void DrawButtonCaptions(HDC dc, const Rect buttons[3], COLORREF color) {
    static const char* const captions[3] = {"Store", "Recall", "Reroll"};
    for (int button = 0; button < 3; ++button) {
        const Rect& r = buttons[button];
        const int shift = State->pressed == button ? 1 : 0;
        DrawLabel(dc, State->buttonFont.get(), color, captions[button],
                  {r.left + shift, r.top + shift, r.right + shift, r.bottom + shift},
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

// The re-laid screen's texts: its title, the names beside the fields and the total's caption.
void DrawRelaidTexts(HDC dc, const Rect buttons[3]) {
    SetBkMode(dc, TRANSPARENT);
    const COLORREF light = RGB(200, 215, 230);
    DrawLabel(dc, State->titleFont.get(), light, "Character Abilities", {20, 24, 620, 70},
              DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    for (int ability = 0; ability < AbilityCount; ++ability) {
        const Rect r = RelaidLabel(ability);
        DrawLabel(dc, State->labelFont.get(), light, AbilityNames[static_cast<std::size_t>(ability)],
                  {r.left, r.top, r.right, r.bottom}, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    const Rect total = RelaidTotalField();
    DrawLabel(dc, State->labelFont.get(), light, "Total", {total.left, total.top - 26, total.right, total.top - 4},
              DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    DrawLabel(dc, State->labelFont.get(), light, StandinRaceText(State->options) + " " + StandinClassText(State->options),
              {total.left, total.bottom + 20, 620, total.bottom + 44}, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    DrawButtonCaptions(dc, buttons, light);
}

void DrawTexts(HDC dc, const Rect buttons[3]) {
    if (State->options.relaid) {
        DrawRelaidTexts(dc, buttons);
        return;
    }
    SetBkMode(dc, TRANSPARENT);
    const COLORREF gold = RGB(232, 200, 112);
    const COLORREF parchment = RGB(214, 204, 180);
    const UINT centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

    DrawLabel(dc, State->titleFont.get(), gold, "ABILITIES", {150, 14, 490, 66}, centred);

    static const char* const names[AbilityCount] = {"Strength", "Dexterity", "Constitution",
                                                    "Intelligence", "Wisdom", "Charisma"};
    for (int ability = 0; ability < AbilityCount; ++ability) {
        const Rect field = ScoreFieldRect(ScoreAreaTops[static_cast<std::size_t>(ability)]);
        DrawLabel(dc, State->labelFont.get(), parchment, names[ability],
                  {184, field.top, field.left - 14, field.bottom},
                  DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }

    DrawLabel(dc, State->labelFont.get(), gold, "CHARACTER", {24, 92, 150, 120}, centred);
    DrawLabel(dc, State->labelFont.get(), parchment, StandinRaceText(State->options), {24, 236, 150, 256}, centred);
    DrawLabel(dc, State->labelFont.get(), parchment, StandinClassText(State->options), {24, 258, 150, 278}, centred);

    DrawLabel(dc, State->labelFont.get(), gold, "TOTAL ROLL", {478, 92, 618, 124}, centred);
    DrawLabel(dc, State->titleFont.get(), RGB(240, 214, 127), std::to_string(RollTotalOf(State->displayed.scores)),
              {508, 130, 588, 162}, centred);

    DrawButtonCaptions(dc, buttons, gold);

    const char* help = State->game.rules.warrior
                           ? "Roll the abilities of your fighter. REROLL rolls six new scores, STORE keeps the roll "
                             "on screen and RECALL brings the kept roll back. A strength of 18 earns a percentile."
                           : "Roll the abilities of your new character. REROLL rolls six new scores, STORE keeps "
                             "the roll on screen and RECALL brings the kept roll back.";
    DrawLabel(dc, State->labelFont.get(), parchment, help, {44, 372, 596, 452}, DT_LEFT | DT_WORDBREAK);
}

// --layered, --scores-popup: the score fields (with --scores-popup the whole
// strip) leave the window's own picture, which keeps them black, for the
// scores window's picture; both of the client's size, scaled or not.
void MoveScoresToTheirWindow() {
    const std::uint32_t seeThrough = (SeeThroughColor & 0xFFu) << 16 | (SeeThroughColor & 0xFF00u) |
                                     (SeeThroughColor >> 16 & 0xFFu);
    const int width = State->view.clientWidth(), height = State->view.clientHeight();
    std::fill(State->scores.bits, State->scores.bits + static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
              seeThrough);
    std::uint32_t* picture = State->view.Picture(State->screen.bits);
    const auto move = [&](const Rect& screenPart) {
        const Rect part = State->view.ClientRectOf(screenPart);
        for (int y = std::max(part.top, 0); y < std::min(part.bottom, height); ++y) {
            for (int x = std::max(part.left, 0); x < std::min(part.right, width); ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(x);
                State->scores.bits[at] = picture[at];
                picture[at] = 0;
            }
        }
    };
    if (State->options.scoresPopup) {
        move(ScoresPopupRect());
        return;
    }
    for (std::int32_t top : ScoreAreaTops) move(ScoreFieldRect(top));
}

// Paints the whole screen into the memory bitmap; the window shows it on WM_PAINT.
void RenderScreen(HWND window) {
    ScreenButtons buttons;
    Rect rects[3];
    ButtonRects(window, rects);
    buttons.store = rects[StoreButton];
    buttons.recall = rects[RecallButton];
    buttons.reroll = rects[RerollButton];
    buttons.pressed = State->pressed;
    if (State->options.relaid) {
        PaintRelaidScreen(State->canvas, State->displayed, State->pressed);
    } else {
        PaintScreen(State->canvas, State->displayed, buttons);
    }

    GdiFlush();
    const std::size_t count = State->canvas.pixels.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t color = State->canvas.pixels[i];  // 0x00BBGGRR
        State->screen.bits[i] = (color & 0xFFu) << 16 | (color & 0xFF00u) | (color >> 16 & 0xFFu);
    }
    DrawTexts(State->screen.dc.get(), rects);
    GdiFlush();
    State->view.Update(State->screen.bits);
    if (State->scoresWindow) MoveScoresToTheirWindow();
}

// --paint-ms: the picture reaches the window this much later, the window
// answering nothing meanwhile, as a wrapper that takes long over each frame.
// On a frame clock every tick paints so (see FrameDrawing::wholeFrameEachTick),
// and a click waits for the paint under way.
void WaitAsASlowPaint() {
    if (State->options.paintMs > 0) Sleep(static_cast<DWORD>(State->options.paintMs));
}

void ShowDirectDrawFrame() {
    WaitAsASlowPaint();
    State->directDraw->ShowFrame(State->view.Picture(State->screen.bits));
}

void PaintGameWindow(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    WaitAsASlowPaint();
    State->view.Paint(dc, State->screen.dc.get());
    EndPaint(window, &paint);
}

// A game on a frame clock that composes its whole window on every tick
// (--paint-ms): it paints only in its frames, as its every paint is slow.
bool PaintsOnlyInFrames() { return State->frames && State->options.paintMs > 0; }

// Repaints now, before the caller returns; with --ddraw on a frame clock, or
// a frame clock painting each frame whole, in the next frame (`inFrame`: this one).
void RefreshNow(HWND window, bool inFrame = false) {
    RenderScreen(window);
    if (State->directDraw && State->frames) {
        // A game on a frame clock blits only in its frame: a pressed button shows then too.
        State->frameChanged = true;
    } else if (PaintsOnlyInFrames() && !inFrame) {
        // As with DirectDraw: the pressed button waits for the next frame's
        // paint. Painting it at once would cost the press and the release a
        // slow paint each besides the frame's, and push every roll a frame
        // or two later than a game drawing its frames so ever shows it.
    } else if (State->directDraw) {
        ShowDirectDrawFrame();
    } else {
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
    }
    if (State->scoresWindow) {
        InvalidateRect(State->scoresWindow, nullptr, FALSE);
        UpdateWindow(State->scoresWindow);
    }
}

// The layered scores window shows its picture, drawn off screen, whole.
void PaintFrom(HWND window, HDC drawn) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    BitBlt(dc, 0, 0, State->view.clientWidth(), State->view.clientHeight(), drawn, 0, 0, SRCCOPY);
    EndPaint(window, &paint);
}

// Lays the scores window exactly over the game window's client area, or the popup over its strip.
void PlaceScoresWindow(HWND window) {
    if (State->options.scoresPopup) {
        PlaceScoresPopup(State->scoresWindow, window, State->view.ClientRectOf(ScoresPopupRect()));
        return;
    }
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    SetWindowPos(State->scoresWindow, nullptr, origin.x, origin.y, State->view.clientWidth(),
                 State->view.clientHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// `lateMs` more than the redraw's own delay: a Recall answered late.
void ShowRollNowOrLater(HWND window, bool reroll, int lateMs = 0) {
    const int delayMs = State->options.redrawDelayMs + lateMs;
    if (State->frames) {
        // The pressed button still redraws at once; the scores wait for their frame.
        State->frames->Schedule(State->game.shown, State->frameTick, reroll);
    } else if (delayMs == 0) {
        State->displayed = State->game.shown;
    } else {
        const ULONGLONG now = GetTickCount64();
        const bool wasEmpty = State->pending.empty();
        const ULONGLONG due = now + static_cast<ULONGLONG>(delayMs);
        const int split = State->options.splitAfter;
        if (split > 0) {
            State->pending.push_back({due, State->game.shown, 0, split});
            State->pending.push_back(
                {due + static_cast<ULONGLONG>(State->options.partGapMs), State->game.shown, split, AbilityCount});
        } else {
            State->pending.push_back({due, State->game.shown});
        }
        if (wasEmpty) SetTimer(window, RedrawTimer, static_cast<UINT>(delayMs), nullptr);
    }
    RefreshNow(window);
}

void ShowDueRolls(HWND window) {
    KillTimer(window, RedrawTimer);
    const ULONGLONG now = GetTickCount64();
    while (!State->pending.empty() && State->pending.front().due <= now) {
        const PendingRoll& part = State->pending.front();
        for (int ability = part.firstAbility; ability < part.endAbility; ++ability) {
            const auto index = static_cast<std::size_t>(ability);
            State->displayed.scores[index] = part.roll.scores[index];
        }
        if (part.firstAbility == Strength) State->displayed.strengthPercentile = part.roll.strengthPercentile;
        State->pending.pop_front();
    }
    if (!State->pending.empty()) {
        SetTimer(window, RedrawTimer, static_cast<UINT>(State->pending.front().due - now), nullptr);
    }
    RefreshNow(window);
}

void PressButton(HWND window, int button) {
    switch (button) {
    case StoreButton:
        StoreGame(State->game);
        WriteJournal("store");
        RefreshNow(window);
        break;
    case RecallButton: {
        const bool late = FirstRecallOfBatch(State->game);
        RecallGame(State->game);
        WriteJournal("recall");
        ShowRollNowOrLater(window, false, late ? State->options.recallLateMs : 0);
        break;
    }
    case RerollButton:
        RerollGame(State->game);
        WriteJournal("reroll");
        ShowRollNowOrLater(window, true);
        break;
    default:
        break;
    }
}

LRESULT CALLBACK StandinWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN: {
        State->pressed = ButtonAt(window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        if (State->pressed != NoButton) {
            SetCapture(window);
            RefreshNow(window);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        const int pressed = State->pressed;
        if (pressed == NoButton) return 0;
        State->pressed = NoButton;
        ReleaseCapture();
        // Like any button: released over the one pressed, it acts.
        if (ButtonAt(window, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))) == pressed) {
            PressButton(window, pressed);
        } else {
            RefreshNow(window);
        }
        return 0;
    }
    case WM_TIMER:
        if (wParam == RedrawTimer) ShowDueRolls(window);
        return 0;
    case FrameMessage:
        if (State->frames && State->frames->DrawDue(++State->frameTick, State->displayed)) RefreshNow(window, true);
        if (State->directDraw && State->frameChanged) {
            State->frameChanged = false;
            ShowDirectDrawFrame();
        }
        // Only now: a click that came during this frame is taken before the next one.
        FramePending.store(false);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        if (State->directDraw) {
            ValidateRect(window, nullptr);
            ShowDirectDrawFrame();
        } else {
            PaintGameWindow(window);
        }
        return 0;
    case WM_SIZE:
        // A wrapper's window resized: the screen laid out again in the new client.
        // DirectDraw keeps the picture size it was opened with, and a scores
        // window the screen's own place.
        if (State->viewLaidOut && !State->directDraw && !State->scoresWindow && wParam != SIZE_MINIMIZED &&
            (LOWORD(lParam) != State->view.clientWidth() || HIWORD(lParam) != State->view.clientHeight()) &&
            State->view.Layout(State->options.scaling, LOWORD(lParam), HIWORD(lParam))) {
            RenderScreen(window);
            InvalidateRect(window, nullptr, FALSE);
        }
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_WINDOWPOSCHANGED:
        // The picture on the primary surface stays where it was blitted: it follows the window here.
        if (State->directDraw) ShowDirectDrawFrame();
        if (State->scoresWindow) {
            PlaceScoresWindow(window);
            // An owned window is not hidden with a minimized owner on every platform.
            ShowWindow(State->scoresWindow, IsIconic(window) ? SW_HIDE : SW_SHOWNOACTIVATE);
        }
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_DESTROY:
        // Let go of DirectDraw while the window its clipper holds still exists.
        State->directDraw.reset();
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK ScoresWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        if (State->options.scoresPopup) {
            PaintScoresPopup(window, State->scores.dc.get(), State->view.ClientRectOf(ScoresPopupRect()));
        } else {
            PaintFrom(window, State->scores.dc.get());
        }
        return 0;
    case WM_NCHITTEST:
        // Layered, clicks go to the game beneath, whatever the platform makes of
        // the styles; the popup takes its own, as any window does.
        if (State->options.scoresPopup) return DefWindowProcA(window, message, wParam, lParam);
        return HTTRANSPARENT;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool CreateScreenBitmap(StandinState& state) {
    if (!state.screen.Create(ScreenWidth, ScreenHeight)) return false;
    state.titleFont = MakeFont(26, FW_BOLD, "Tahoma");
    state.labelFont = MakeFont(15, FW_BOLD, "Tahoma");
    state.buttonFont = MakeFont(14, FW_BOLD, "Tahoma");
    return true;
}

const char* WindowTitle(const StandinOptions& options) {
    if (!options.title.empty()) return options.title.c_str();
    return options.titleAddOn ? GameTitleAddOn : GameTitle;
}

// A window whose client area is 640x480 or as --client and --scale make it, its outer corner at the given point.
HWND CreateGameWindow(HINSTANCE instance, const StandinOptions& options) {
    const HICON icon = LoadIcon(nullptr, IDI_APPLICATION);
    if (!RegisterStandinWindowClass(instance, StandinWindowClass, StandinWindowProc, icon)) return nullptr;

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    int clientWidth = 0, clientHeight = 0;
    StandinClientSize(options, clientWidth, clientHeight);
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    HWND window = CreateWindowExA(0, StandinWindowClass, WindowTitle(options), style,
                                  options.windowX, options.windowY, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (!window) return nullptr;

    // Measure rather than trust the frame metrics.
    RECT client{};
    GetClientRect(window, &client);
    if (client.right != clientWidth || client.bottom != clientHeight) {
        SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + clientWidth - client.right,
                     frame.bottom - frame.top + clientHeight - client.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return window;
}

// A click-through layered popup owned by the game window, so it stays above it
// and never takes the focus; it shows the score fields and nothing else.
HWND CreateScoresWindow(HINSTANCE instance, HWND owner) {
    if (!RegisterStandinWindowClass(instance, ScoresWindowClass, ScoresWindowProc)) return nullptr;
    HWND window = CreateWindowExA(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                  ScoresWindowClass, "", WS_POPUP, 0, 0, ScreenWidth, ScreenHeight, owner, nullptr,
                                  instance, nullptr);
    if (!window) return nullptr;
    if (!SetLayeredWindowAttributes(window, SeeThroughColor, 0, LWA_COLORKEY)) {
        DestroyWindow(window);
        return nullptr;
    }
    return window;
}

std::uint32_t SeedFromClock() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) ^ static_cast<std::uint64_t>(ticks) >> 32);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    std::vector<std::string> args;
    for (int i = 1; i < __argc; ++i) args.emplace_back(__argv[i]);

    if (StandinHelpAsked(args)) {
        Report(std::string(StandinUsage) + "\n", MB_ICONINFORMATION);
        return 0;
    }
    auto state = std::make_unique<StandinState>();
    State = state.get();
    std::string error;
    if (!ParseStandinOptions(args, state->options, error)) {
        ReportFailure(error, true);
        return StandinBadUsageExitCode;
    }
    const StandinOptions& options = state->options;
    if (!options.templatesPath.empty()) return WriteTemplateFile(options.templatesPath);

    std::vector<StandinRoll> script;
    if (!options.scriptPath.empty()) {
        std::string text;
        if (!ReadWholeFile(options.scriptPath, text)) {
            ReportFailure("cannot read the script " + options.scriptPath, false);
            return StandinBadUsageExitCode;
        }
        if (!ParseScriptText(text, script, error)) {
            ReportFailure(options.scriptPath + ": " + error, false);
            return StandinBadUsageExitCode;
        }
    }
    if (!options.journalPath.empty()) {
        state->journal.open(options.journalPath, std::ios::binary | std::ios::app);
        if (!state->journal.is_open()) {
            ReportFailure("cannot open the journal " + options.journalPath, false);
            return StandinBadUsageExitCode;
        }
    }

    StartGame(state->game, std::move(script), options.seedGiven ? options.seed : SeedFromClock(),
              StandinRollRules(options));
    if (options.startRerolled) RerollGame(state->game);
    state->displayed = state->game.shown;
    WriteJournal("start");

    if (!CreateScreenBitmap(*state)) {
        ReportFailure("cannot create the screen bitmap", false);
        return 1;
    }
    HWND window = CreateGameWindow(instance, options);
    if (!window) {
        ReportFailure("cannot create the window", false);
        return 1;
    }
    RECT client{};
    GetClientRect(window, &client);
    if (!state->view.Layout(options.scaling, client.right, client.bottom) ||
        ((options.layered || options.scoresPopup) && !state->scores.Create(client.right, client.bottom))) {
        ReportFailure("cannot create the bitmap of the scaled screen", false);
        return 1;
    }
    state->viewLaidOut = true;
    if (options.layered || options.scoresPopup) {
        HWND scores = options.layered ? CreateScoresWindow(instance, window)
                                      : CreateScoresPopup(instance, window, ScoresWindowProc);
        if (!scores) {
            ReportFailure(options.layered ? "cannot create the layered scores window" : "cannot create the scores popup",
                          false);
            return 1;
        }
        State->scoresWindow = scores;
        PlaceScoresWindow(window);
    }
    if (options.directDraw) {
        auto directDraw = std::make_unique<DirectDrawScreen>();
        if (!directDraw->Open(window, state->view.clientWidth(), state->view.clientHeight(), error)) {
            ReportFailure("cannot draw through DirectDraw: " + error, false);
            return 1;
        }
        state->directDraw = std::move(directDraw);
    }
    if (options.frameMs > 0) {
        const FrameDrawing drawing{options.lateFrames, options.splitAfter, options.lateEvery, options.paintMs > 0};
        state->frames = std::make_unique<FrameRedraw>(drawing);
        timeBeginPeriod(1);
        if (!timeSetEvent(static_cast<UINT>(options.frameMs), 1, PostFrame, reinterpret_cast<DWORD_PTR>(window),
                          TIME_PERIODIC)) {
            ReportFailure("cannot start the frame clock", false);
            return 1;
        }
    }
    RenderScreen(window);
    ShowWindow(window, showCommand == SW_HIDE ? SW_SHOWNORMAL : showCommand);
    UpdateWindow(window);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    State = nullptr;
    return static_cast<int>(message.wParam);
}
