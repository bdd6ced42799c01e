#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "common/win32_values.h"
#include "roller/game_input.h"
#include "roller/game_screen.h"
#include "roller/score_reader.h"
#include "roller/screen_placement.h"
#include "templates/template_file.h"
#include "support/roller_test_window.h"
#include "support/wine_test_support.h"

namespace {

using namespace std::chrono;

// Where the fake game window saw its left button go down and up, in screen points.
struct ButtonEvent {
    UINT message;
    POINT screen;
};
std::vector<ButtonEvent> GameButtonEvents;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) {
        POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(window, &point);
        GameButtonEvents.push_back({message, point});
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A plain top-level window at the stand-in's default place, apart from the tool's.
class FakeGameWindow {
public:
    FakeGameWindow() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = "KestraneInputTestGame";
        RegisterClassA(&windowClass);
        // The game screen's own client size: Kestrane clicks no other.
        RECT frame{0, 0, GameScreenWidth, GameScreenHeight};
        AdjustWindowRect(&frame, WS_OVERLAPPED | WS_CAPTION, FALSE);
        window_ = CreateWindowExA(0, "KestraneInputTestGame", "input test game",
                                  WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 300, 60, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        wintest::PumpMessagesFor(milliseconds(200));
        GameButtonEvents.clear();
    }
    ~FakeGameWindow() { DestroyWindow(window_); }
    FakeGameWindow(const FakeGameWindow&) = delete;
    FakeGameWindow& operator=(const FakeGameWindow&) = delete;
    HWND window() const { return window_; }

private:
    HWND window_ = nullptr;
};

bool Near(POINT actual, POINT expected) {
    // Absolute pointer units map back to pixels with at most one pixel of rounding.
    return std::abs(actual.x - expected.x) <= 1 && std::abs(actual.y - expected.y) <= 1;
}

TEST(GameWindowOrigin, IsTheNormalPositionCornerEvenWhenMinimized) {
    FakeGameWindow game;
    EXPECT_EQ(GameWindowOrigin(game.window()), (ScreenPoint{300, 60}));
    ShowWindow(game.window(), SW_MINIMIZE);
    wintest::PumpMessagesFor(milliseconds(100));
    ASSERT_TRUE(IsIconic(game.window()));
    EXPECT_EQ(GameWindowOrigin(game.window()), (ScreenPoint{300, 60}));
    EXPECT_EQ(GameWindowOrigin(nullptr), (ScreenPoint{0, 0}));
}

TEST(GameButtonClicks, LandOnEachButtonAsOnePressAndReleaseWithTheirWaits) {
    FakeGameWindow game;
    GameWindow = game.window();
    struct Case { const char* name; ClickOutcome (*click)(); LONG buttonX; };
    const Case cases[] = {
        {"Store", ClickStore, StoreButtonX},
        {"Recall", ClickRecall, RecallButtonX},
        {"Reroll", ClickReroll, RerollButtonX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameButtonEvents.clear();
        const POINT button{300 + c.buttonX, 60 + GameButtonY};
        const auto started = steady_clock::now();
        ClickOutcome outcome{false, ""};
        wintest::RunOnOtherThreadPumping([&] { outcome = c.click(); });
        const auto took = duration_cast<milliseconds>(steady_clock::now() - started);
        // Pumped until the press and the release have come: each pump takes all
        // that is queued, so a third would show too.
        const auto deadline = steady_clock::now() + seconds(3);
        do {
            wintest::PumpMessagesFor(milliseconds(0));
        } while (GameButtonEvents.size() < 2 && steady_clock::now() < deadline);

        EXPECT_TRUE(outcome.made);
        ASSERT_EQ(GameButtonEvents.size(), 2u);
        EXPECT_EQ(GameButtonEvents[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
        EXPECT_EQ(GameButtonEvents[1].message, static_cast<UINT>(WM_LBUTTONUP));
        for (const ButtonEvent& event : GameButtonEvents) {
            EXPECT_TRUE(Near(event.screen, button)) << event.screen.x << "," << event.screen.y;
        }
        POINT cursor{};
        GetCursorPos(&cursor);
        EXPECT_TRUE(Near(cursor, button)) << "pointer left at " << cursor.x << "," << cursor.y;
        EXPECT_GE(took.count(), 80);
    }
    GameWindow = nullptr;
}

// What the click guard sees at a button: the game's window, or a window kept
// on top over it, named by its top-level window's title or class.
TEST(WindowAtPoint, TellsTheGameFromAWindowOverItsButton) {
    FakeGameWindow game;
    const ScreenPoint reroll{300 + RerollButtonX, 60 + GameButtonY};
    EXPECT_TRUE(WindowAtPoint(game.window(), reroll).game);
    EXPECT_TRUE(ShowsGameAt(game.window(), reroll));
    EXPECT_FALSE(ShowsGameAt(nullptr, reroll));

    // SS_NOTIFY: a plain static control answers hit tests as transparent.
    HWND cover = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "Update ready",
                                 WS_POPUP | WS_VISIBLE | SS_NOTIFY,
                                 reroll.x - 20, reroll.y - 10, 60, 30, nullptr, nullptr, GetModuleHandleA(nullptr),
                                 nullptr);
    ASSERT_NE(cover, nullptr);
    wintest::PumpMessagesFor(milliseconds(100));
    const WindowAtButton covered = WindowAtPoint(game.window(), reroll);
    EXPECT_FALSE(covered.game);
    EXPECT_EQ(covered.title, "Update ready");
    EXPECT_EQ(covered.className, "Static");
    EXPECT_FALSE(ShowsGameAt(game.window(), reroll));
    EXPECT_TRUE(WindowAtPoint(game.window(), {reroll.x - 40, reroll.y}).game) << "beside the cover";
    DestroyWindow(cover);
}

// A window the game owns over a point is the game's to show, for the strip's
// reads; for a click it is a cover all the same, since it may be the game's
// dialog. A game minimized or closed is gone, whatever shows at the point.
TEST(WindowAtPoint, TellsTheGamesOwnPopupAndTheGameGone) {
    std::optional<FakeGameWindow> game;
    game.emplace();
    const ScreenPoint strip{300 + 400, 60 + 150};
    HWND popup = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "STATIC", "Abilities",
                                 WS_POPUP | WS_VISIBLE | SS_NOTIFY, strip.x - 20, strip.y - 10, 60, 30, game->window(),
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(popup, nullptr);
    wintest::PumpMessagesFor(milliseconds(100));
    ASSERT_EQ(GetAncestor(WindowFromPoint({strip.x, strip.y}), GA_ROOT), popup) << "the popup is not at the point";
    EXPECT_TRUE(IsGameOwnWindow(game->window(), popup));
    EXPECT_TRUE(ShowsGameOrItsOwnAt(game->window(), strip));
    EXPECT_FALSE(ShowsGameAt(game->window(), strip));
    EXPECT_FALSE(WindowAtPoint(game->window(), strip).game) << "a click there is not a click on the game";
    EXPECT_FALSE(ShowsGameOrItsOwnAt(nullptr, strip));
    DestroyWindow(popup);

    EXPECT_FALSE(WindowAtPoint(game->window(), strip).gameGone);
    ShowWindow(game->window(), SW_MINIMIZE);
    wintest::PumpMessagesFor(milliseconds(100));
    ASSERT_TRUE(IsIconic(game->window()));
    const WindowAtButton minimized = WindowAtPoint(game->window(), strip);
    EXPECT_TRUE(minimized.gameGone);
    EXPECT_FALSE(minimized.game);
    EXPECT_EQ(minimized.title, "") << "nothing is named as covering a game that is not there";

    const HWND closed = game->window();
    game.reset();
    ASSERT_FALSE(IsWindow(closed));
    EXPECT_TRUE(WindowAtPoint(closed, strip).gameGone);
    EXPECT_TRUE(GameGone(nullptr));
}

TEST(PointToStopButton, LeavesThePointerOverTheStopButtonWithTheButtonUp) {
    wintest::RollerTestWindow tool;
    SetCursorPos(600, 700);
    const auto started = steady_clock::now();
    wintest::RunOnOtherThreadPumping([&] { PointToStopButton(tool.window()); });
    const auto took = duration_cast<milliseconds>(steady_clock::now() - started);

    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_TRUE(Near(cursor, POINT{130, 132})) << cursor.x << "," << cursor.y;
    EXPECT_EQ(WindowFromPoint(cursor), ControlHandles[IDC_STOP]);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
    EXPECT_GE(took.count(), 75);
}

// A game window whose wrapper shows the 640x480 screen at another size: a
// speckled backdrop that is never black, bright bars in each score area, black
// around the screen, drawn with StretchDIBits as a wrapper scales it.
struct ScaledScreen {
    std::vector<std::uint32_t> pixels;  // top-down, B G R x, 640x480
    PixelRect shown;
};
ScaledScreen Scaled;

std::vector<std::uint32_t> ScaledScreenPixels() {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(GameScreenWidth) * GameScreenHeight);
    for (std::int32_t y = 0; y < GameScreenHeight; ++y) {
        for (std::int32_t x = 0; x < GameScreenWidth; ++x) {
            const std::uint32_t speckle = (static_cast<std::uint32_t>(x) * 31u + static_cast<std::uint32_t>(y) * 17u) % 9u;
            pixels[static_cast<std::size_t>(y) * GameScreenWidth + static_cast<std::size_t>(x)] =
                (40u + speckle) << 16 | (30u + speckle) << 8 | (24u + speckle);
        }
    }
    for (std::size_t area = 0; area < ScoreAreaTops.size(); ++area) {
        for (std::int32_t row = 2; row < ScoreAreaHeight - 2; ++row) {
            for (std::int32_t column = 2 + static_cast<std::int32_t>(area); column < ScoreAreaWidth - 2; column += 3) {
                pixels[static_cast<std::size_t>(ScoreAreaTops[area] + row) * GameScreenWidth +
                       static_cast<std::size_t>(ScoreAreaLeft + column)] = 0x00F0D070u;
            }
        }
    }
    return pixels;
}

LRESULT CALLBACK ScaledProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return RecordingProc(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = GameScreenWidth;
    info.bmiHeader.biHeight = -GameScreenHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(dc, COLORONCOLOR);
    const PixelRect& shown = Scaled.shown;
    StretchDIBits(dc, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top, 0, 0, GameScreenWidth,
                  GameScreenHeight, Scaled.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    EndPaint(window, &paint);
    return 0;
}

class ScaledGameWindow {
public:
    ScaledGameWindow() {
        Scaled.pixels = ScaledScreenPixels();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = ScaledProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = "KestraneScaledTestGame";
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(0, "KestraneScaledTestGame", "scaled test game", WS_OVERLAPPED | WS_CAPTION, 20, 0,
                                  100, 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~ScaledGameWindow() { DestroyWindow(window_); }
    ScaledGameWindow(const ScaledGameWindow&) = delete;
    ScaledGameWindow& operator=(const ScaledGameWindow&) = delete;
    HWND window() const { return window_; }

    // A client of this size, the screen drawn in `shown`.
    void Show(std::int32_t clientWidth, std::int32_t clientHeight, PixelRect shown) {
        Scaled.shown = shown;
        RECT frame{0, 0, clientWidth, clientHeight};
        AdjustWindowRect(&frame, WS_OVERLAPPED | WS_CAPTION, FALSE);
        SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
        InvalidateRect(window_, nullptr, TRUE);
        wintest::PumpMessagesFor(milliseconds(300));
        GameButtonEvents.clear();
    }

private:
    HWND window_ = nullptr;
};

// Where a click on Reroll should land for a screen shown in `shown`.
POINT RerollThrough(HWND window, PixelRect shown) {
    RECT outer{};
    GetWindowRect(window, &outer);
    POINT client{0, 0};
    ClientToScreen(window, &client);
    const std::int32_t screenX = RerollButtonX - (client.x - outer.left);
    const std::int32_t screenY = GameButtonY - (client.y - outer.top);
    const std::int32_t width = shown.right - shown.left;
    const std::int32_t height = shown.bottom - shown.top;
    return {client.x + shown.left + (2 * screenX + 1) * width / (2 * GameScreenWidth),
            client.y + shown.top + (2 * screenY + 1) * height / (2 * GameScreenHeight)};
}

TEST(ScaledGameScreen, IsReadAndClickedWhereShownPlacedAgainAfterAResizeAndNeverClickedWhereNotFound) {
    ScaledGameWindow game;
    game.Show(960, 720, {0, 0, 960, 720});
    GameWindow = game.window();
    ASSERT_EQ(ChooseScoreSource(game.window()), CaptureSource::Window);
    std::optional<ScreenPlacement> placement = GameScreenPlacement(game.window());
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->shown, (PixelRect{0, 0, 960, 720}));
    EXPECT_TRUE(placement->sharp);

    // The very blocks of the 640x480 screen, so that one data file serves.
    const ScoreBlocks read = CaptureScoreBlocks(game.window());
    for (std::size_t area = 0; area < ScoreAreaTops.size(); ++area) {
        PixelBlock own{};
        for (std::int32_t row = 0; row < ScoreAreaHeight; ++row) {
            for (std::int32_t column = 0; column < ScoreAreaWidth; ++column) {
                StorePixel(own, column, row,
                           ColorValueOfCopiedPixel(
                               Scaled.pixels[static_cast<std::size_t>(ScoreAreaTops[area] + row) * GameScreenWidth +
                                             static_cast<std::size_t>(ScoreAreaLeft + column)]));
            }
        }
        EXPECT_EQ(read.blocks[area], own) << AbilityNames[area];
    }

    const auto clickReroll = [] {
        ClickOutcome outcome{false, ""};
        wintest::RunOnOtherThreadPumping([&] { outcome = ClickReroll(); });
        return outcome;
    };
    struct Case {
        const char* name;
        std::int32_t clientWidth;
        std::int32_t clientHeight;
        PixelRect shown;
        bool placed;
    };
    const Case cases[] = {
        {"1.5x filling the client", 960, 720, {0, 0, 960, 720}, true},
        // Resized while placed for 960x720: found again before the press.
        {"resized to 1.25x with bars", 840, 600, {20, 0, 820, 600}, true},
        {"resized to show it unscaled at the top-left", 900, 700, {0, 0, 640, 480}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.Show(c.clientWidth, c.clientHeight, c.shown);
        const ClickOutcome outcome = clickReroll();
        EXPECT_EQ(outcome.made, c.placed);
        if (!c.placed) {
            EXPECT_TRUE(outcome.screenUnplaced);
            EXPECT_EQ(outcome.clientWidth, c.clientWidth);
            EXPECT_EQ(outcome.clientHeight, c.clientHeight);
            EXPECT_TRUE(GameButtonEvents.empty()) << "a press where no screen was found";
            continue;
        }
        ASSERT_EQ(GameButtonEvents.size(), 2u);
        const POINT expected = RerollThrough(game.window(), c.shown);
        for (const ButtonEvent& event : GameButtonEvents) {
            EXPECT_TRUE(Near(event.screen, expected)) << event.screen.x << "," << event.screen.y << " for "
                                                      << expected.x << "," << expected.y;
        }
    }

    // A data file made from a smoothed screen of another size: no click, and why.
    game.Show(960, 720, {0, 0, 960, 720});
    TemplatesMadeAt = ShownScreenSize{1000, 750, false};
    const ClickOutcome otherLook = clickReroll();
    TemplatesMadeAt.reset();
    EXPECT_FALSE(otherLook.made);
    EXPECT_TRUE(otherLook.otherScreenSize);
    EXPECT_EQ(otherLook.madeAt, (ShownScreenSize{1000, 750, false}));
    EXPECT_EQ(otherLook.shownNow, (ShownScreenSize{960, 720, true}));
    EXPECT_TRUE(GameButtonEvents.empty()) << "a press for a file that cannot read the screen";
}

}  // namespace
