// The score reader against a real window: known pixels painted through WM_PAINT,
// read back with GetPixel, matched against templates loaded from a real file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "common/process_values.h"
#include "common/win32_values.h"
#include "roller/game_input.h"
#include "roller/score_reader.h"
#include "support/wine_test_support.h"
#include "templates/pixel_block.h"
#include "templates/template_file.h"

namespace {

using namespace std::chrono_literals;

// Pixel (x, y) of a block as its four bytes: red, green, blue, top byte.
struct Rgb {
    std::uint8_t red, green, blue;
};
void SetPixelBytes(PixelBlock& block, int x, int y, Rgb colour) {
    const std::size_t at = static_cast<std::size_t>(4 * (25 * y + x));
    block[at] = colour.red;
    block[at + 1] = colour.green;
    block[at + 2] = colour.blue;
    block[at + 3] = 0;
}

// Every pixel a different colour, so a swapped channel, row or column shows.
PixelBlock DistinctPixels(int seed) {
    PixelBlock block{};
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 25; ++x) {
            SetPixelBytes(block, x, y,
                          {static_cast<std::uint8_t>(x * 10 + seed), static_cast<std::uint8_t>(y * 20 + seed),
                           static_cast<std::uint8_t>((x * y * 3 + seed * 11) & 0xFF)});
        }
    }
    return block;
}

// A stand-in for the digits of `value`: bright "ink" where the value's bits say,
// on dark "paper" whose noise (all below 127) depends on `salt`. Two glyphs of
// one value with different salt are equal only after the threshold.
PixelBlock Glyph(int value, int salt) {
    PixelBlock block{};
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 25; ++x) {
            const bool ink = ((value >> ((x + 2 * y) % 5)) & 1) != 0;
            const Rgb paper{static_cast<std::uint8_t>((x * 5 + y * 3 + salt * 17) % 127), 126,
                            static_cast<std::uint8_t>((x * y + salt * 29) % 100)};
            const Rgb inkColour{static_cast<std::uint8_t>(200 + value), 127, 255};
            SetPixelBytes(block, x, y, ink ? inkColour : paper);
        }
    }
    return block;
}

PixelBlock Thresholded(PixelBlock block) {
    ThresholdBlock(block);
    return block;
}

// A frameless top-level window that shows a fixed image: black, with blocks
// painted where the score areas are. Kept apart from other windows on screen.
// One serves the whole program: under Wine on a bare X server every window
// destruction waits two seconds, and the process's end takes it down anyway.
class ScoreCanvas {
public:
    static ScoreCanvas& Shared(int width, int height) {
        static ScoreCanvas* canvas = new ScoreCanvas();
        canvas->Reset(width, height);
        return *canvas;
    }

    HWND window() const { return window_; }

    // Puts the block's pixels at client (381, top); what falls outside the window is dropped.
    void PaintArea(int top, const PixelBlock& block) {
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 25; ++x) {
                const int cx = ScoreAreaLeft + x;
                const int cy = top + y;
                if (cx >= width_ || cy >= height_) continue;
                const std::size_t at = static_cast<std::size_t>(4 * (25 * y + x));
                // A 32-bit DIB pixel is blue, green, red, unused from the low byte up.
                pixels_[static_cast<std::size_t>(cy * width_ + cx)] =
                    std::uint32_t{block[at + 2]} | std::uint32_t{block[at + 1]} << 8 | std::uint32_t{block[at]} << 16;
            }
        }
    }

    // Repaints through WM_PAINT and lets it reach the screen.
    void Show() {
        InvalidateRect(window_, nullptr, FALSE);
        UpdateWindow(window_);
        wintest::PumpMessagesFor(100ms);
    }

private:
    static constexpr int CanvasLeft = 580;
    static constexpr int CanvasTop = 40;

    ScoreCanvas() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "KestraneScoreCanvas";
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(WS_EX_TOOLWINDOW, windowClass.lpszClassName, "score canvas", WS_POPUP | WS_VISIBLE,
                                  CanvasLeft, CanvasTop, 1, 1, nullptr, nullptr, windowClass.hInstance, this);
    }

    // A black client area of the given size.
    void Reset(int width, int height) {
        width_ = width;
        height_ = height;
        pixels_.assign(static_cast<std::size_t>(width * height), 0);
        SetWindowPos(window_, nullptr, CanvasLeft, CanvasTop, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        RECT client{};
        GetClientRect(window_, &client);
        EXPECT_EQ(client.right, width);
        EXPECT_EQ(client.bottom, height);
        Show();
    }

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            SetWindowLongPtrA(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        }
        auto* canvas = reinterpret_cast<ScoreCanvas*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (message == WM_ERASEBKGND) return 1;
        if (message == WM_PAINT && canvas && !canvas->pixels_.empty()) {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof(info.bmiHeader);
            info.bmiHeader.biWidth = canvas->width_;
            info.bmiHeader.biHeight = -canvas->height_;  // top-down rows
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(canvas->width_), static_cast<DWORD>(canvas->height_), 0, 0,
                              0, static_cast<UINT>(canvas->height_), canvas->pixels_.data(), &info, DIB_RGB_COLORS);
            EndPaint(window, &paint);
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    HWND window_ = nullptr;
};

// Big enough for all six areas: columns to 405, rows to 276.
constexpr int FullWidth = 420;
constexpr int FullHeight = 290;

TEST(CaptureScoreBlock, ReadsExactlyThePaintedBytesOfEachArea) {
    ScoreCanvas& canvas = ScoreCanvas::Shared(FullWidth, FullHeight);
    GameWindow = canvas.window();
    for (int i = 0; i < AbilityCount; ++i) canvas.PaintArea(ScoreAreaTops[static_cast<std::size_t>(i)], DistinctPixels(i));
    canvas.Show();
    for (int i = 0; i < AbilityCount; ++i) {
        EXPECT_EQ(CaptureScoreBlock(GameWindow, ScoreAreaTops[static_cast<std::size_t>(i)]), DistinctPixels(i)) << "area " << i;
    }
}

TEST(CaptureScoreBlock, PixelsOutsideTheClientAreaReadAsFourBytesOf255) {
    // The charisma area (top 265) keeps 14 columns and 5 rows inside this window.
    constexpr int InsideColumns = 14;
    constexpr int InsideRows = 5;
    ScoreCanvas& canvas = ScoreCanvas::Shared(ScoreAreaLeft + InsideColumns, 265 + InsideRows);
    GameWindow = canvas.window();
    const PixelBlock painted = DistinctPixels(7);
    canvas.PaintArea(265, painted);
    canvas.Show();

    PixelBlock expected = painted;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 25; ++x) {
            if (x < InsideColumns && y < InsideRows) continue;
            for (int b = 0; b < 4; ++b) expected[static_cast<std::size_t>(4 * (25 * y + x) + b)] = 255;
        }
    }
    const PixelBlock captured = CaptureScoreBlock(GameWindow, 265);
    EXPECT_EQ(captured, expected);

    // Such a block matches only a template holding the same 255 bytes.
    TemplateTable = std::make_unique<TemplateSlots>();
    EXPECT_EQ(ReadScoreAt(GameWindow, 265), UnmatchedScore);
    (*TemplateTable)[7] = Thresholded(expected);
    EXPECT_EQ(ReadScoreAt(GameWindow, 265), 7);
}

// Templates written to a real KESTRANE.DAT as raw glyphs and loaded the way the
// program loads them; the window then shows the same glyphs on other paper.
class ScoreReaderOnScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        wintest::ScratchDir dir("score-templates");
        std::vector<unsigned char> file;
        for (int v = LowestScore; v <= HighestScore; ++v) {
            const PixelBlock record = Glyph(v, 1);
            file.insert(file.end(), record.begin(), record.end());
        }
        wintest::WriteFileBytes(dir.File(TemplateFileName), file);
        char previous[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, previous);
        SetCurrentDirectoryA(dir.path().c_str());
        LoadTemplates(nullptr, ProgramName);
        SetCurrentDirectoryA(previous);
        loaded_ = std::move(TemplateTable);
    }
    static void TearDownTestSuite() { loaded_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(loaded_);
        TemplateTable = std::make_unique<TemplateSlots>(*loaded_);
        GameWindow = canvas_.window();
    }

    void PaintScores(const AbilityScores& values) {
        for (int i = 0; i < AbilityCount; ++i) {
            canvas_.PaintArea(ScoreAreaTops[static_cast<std::size_t>(i)], Glyph(values[static_cast<std::size_t>(i)], 2));
        }
        canvas_.Show();
    }

    static std::unique_ptr<TemplateSlots> loaded_;
    ScoreCanvas& canvas_ = ScoreCanvas::Shared(FullWidth, FullHeight);
};
std::unique_ptr<TemplateSlots> ScoreReaderOnScreen::loaded_;

TEST_F(ScoreReaderOnScreen, OneBrightByteOffMatchesNothing) {
    PaintScores({9, 9, 9, 9, 9, 9});
    PixelBlock almost = Glyph(9, 2);
    almost[4 * (25 * 11 + 24) + 1] = 250;  // green of the last pixel, bright where no ink is
    canvas_.PaintArea(ScoreAreaTops[Wisdom], almost);
    canvas_.Show();
    EXPECT_EQ(ReadScoreAt(GameWindow, ScoreAreaTops[Dexterity]), 9);
    EXPECT_EQ(ReadScoreAt(GameWindow, ScoreAreaTops[Wisdom]), UnmatchedScore);
}

TEST_F(ScoreReaderOnScreen, AbilityScoresComeInScreenOrderAndAnUnmatchedStrengthIs18) {
    const AbilityScores shown = {12, 3, 17, 9, 5, 18};
    PaintScores(shown);
    AbilityScores read{};
    ReadAbilityScores(GameWindow, read);
    EXPECT_EQ(read, shown);

    canvas_.PaintArea(ScoreAreaTops[Strength], DistinctPixels(1));
    canvas_.PaintArea(ScoreAreaTops[Dexterity], DistinctPixels(2));
    canvas_.Show();
    ReadAbilityScores(GameWindow, read);
    EXPECT_EQ(read, (AbilityScores{18, UnmatchedScore, 17, 9, 5, 18}));
}

}  // namespace
