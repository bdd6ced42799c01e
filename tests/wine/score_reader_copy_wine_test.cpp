// The score reader's two ways of reading, side by side on the stand-in game's
// window: the copy must give exactly the bytes of GetPixel, pixel by pixel, in
// every case that the platform can put the window in.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/process_values.h"
#include "roller/game_input.h"
#include "roller/score_reader.h"
#include "support/standin_driver.h"
#include "templates/template_file.h"

namespace {

using namespace std::chrono_literals;

// Tops that put an area partly above, partly below and wholly below the
// stand-in's 640x480 client area, besides the six score areas.
constexpr std::int32_t TopsBeyondTheClient[] = {-6, 474, 480};
constexpr std::int32_t ClientHeight = 480;

bool HasUnreadablePixel(const PixelBlock& block) {
    for (std::size_t at = 0; at < block.size(); at += 4) {
        if (block[at] == 255 && block[at + 1] == 255 && block[at + 2] == 255 && block[at + 3] == 255) return true;
    }
    return false;
}

PixelBlock AllUnreadable() {
    PixelBlock block;
    block.fill(255);
    return block;
}

// Both ways at the six areas and the tops beyond the client; gives how many of
// the six the copy had to read pixel by pixel.
// Always through the window's DC: on a busy machine the first read may come
// before the stand-in has painted, and a source chosen then would be the screen.
int ExpectBothWaysAlike(HWND window, const std::string& name) {
    const ScoreBlocks copied = CaptureScoreBlocksFrom(window, CaptureSource::Window, PixelReadWay::Copy);
    const ScoreBlocks pixelByPixel = CaptureScoreBlocksFrom(window, CaptureSource::Window, PixelReadWay::PixelByPixel);
    EXPECT_EQ(pixelByPixel.areasReadPixelByPixel, AbilityCount) << name;
    for (std::size_t area = 0; area < copied.blocks.size(); ++area) {
        EXPECT_EQ(copied.blocks[area], pixelByPixel.blocks[area]) << name << ": area " << area;
    }
    for (std::int32_t top : TopsBeyondTheClient) {
        EXPECT_EQ(CaptureScoreBlockFrom(window, top, CaptureSource::Window, PixelReadWay::Copy),
                  CaptureScoreBlockFrom(window, top, CaptureSource::Window, PixelReadWay::PixelByPixel))
            << name << ": top " << top;
    }
    return copied.areasReadPixelByPixel;
}

// Where the window's client area starts on the screen.
POINT ClientOrigin(HWND window) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return origin;
}

// True when each of the six areas that lies wholly on the desktop shows `shown`
// on the screen, as the player sees it. Read through the window's DC, a window
// partly above the desktop can give black for all of it under Wine.
bool ShowsOnTheDesktop(HWND window, const std::array<PixelBlock, AbilityCount>& shown) {
    const POINT client = ClientOrigin(window);
    const RECT desktop{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    for (std::size_t area = 0; area < AbilityCount; ++area) {
        const RECT on{client.x + ScoreAreaLeft, client.y + ScoreAreaTops[area],
                      client.x + ScoreAreaLeft + ScoreAreaWidth, client.y + ScoreAreaTops[area] + ScoreAreaHeight};
        const bool wholly = on.left >= desktop.left && on.top >= desktop.top && on.right <= desktop.right &&
                            on.bottom <= desktop.bottom;
        if (wholly && CaptureScoreBlockFrom(window, ScoreAreaTops[area], CaptureSource::Screen,
                                            PixelReadWay::PixelByPixel) != shown[area]) {
            return false;
        }
    }
    return true;
}

// Moves the window so that its client area starts at `client` on the screen,
// and waits until it shows `shown` again. Under Wine what comes back into view
// reads black until the stand-in has repainted it, and a busy machine can put
// that off for longer than any fixed wait.
void MoveClientTo(HWND window, POINT client, const std::array<PixelBlock, AbilityCount>& shown) {
    RECT outer{};
    GetWindowRect(window, &outer);
    const POINT now = ClientOrigin(window);
    SetWindowPos(window, nullptr, outer.left + client.x - now.x, outer.top + client.y - now.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    do {
        wintest::PumpMessagesFor(50ms);
    } while (!ShowsOnTheDesktop(window, shown) && std::chrono::steady_clock::now() < deadline);
    // Two reads apart, in case the first caught a repaint half done.
    wintest::PumpMessagesFor(50ms);
}

// A plain window of this process laid over a piece of the score strip.
class Cover {
public:
    explicit Cover(RECT screen) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = "KestraneCopyTestCover";
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, windowClass.lpszClassName,
                                  "cover", WS_POPUP | WS_VISIBLE, screen.left, screen.top,
                                  screen.right - screen.left, screen.bottom - screen.top, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
        wintest::PumpMessagesFor(300ms);
    }
    ~Cover() {
        // Hidden rather than destroyed: a destroyed window lingers for seconds here.
        ShowWindow(window_, SW_HIDE);
        wintest::PumpMessagesFor(300ms);
    }
    Cover(const Cover&) = delete;
    Cover& operator=(const Cover&) = delete;
    HWND window() const { return window_; }

private:
    HWND window_ = nullptr;
};

class ScoreReaderCopy : public ::testing::Test {
protected:
    // Sixteen rolls that between them put every value in every area.
    static std::vector<AbilityScores> EveryValueRolls() {
        std::vector<AbilityScores> rolls(16);
        for (std::size_t line = 0; line < rolls.size(); ++line) {
            for (std::size_t area = 0; area < AbilityCount; ++area) {
                rolls[line][area] = LowestScore + static_cast<std::int32_t>((line + area) % 16);
            }
        }
        return rolls;
    }

    void SetUp() override {
        ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
        templates_ = wintest::ReadFileBytes(dir_.File(TemplateFileName));
        ASSERT_EQ(templates_.size(), TemplateFileSize);
        standin::LoadTemplatesFrom(dir_.path());
        standin::WriteScript(dir_.File("rolls.txt"), rolls_);
        game_ = std::make_unique<standin::StandinGame>("--script " + standin::Quoted(dir_.File("rolls.txt")) +
                                                       " --journal " + standin::Quoted(journal_));
        ASSERT_TRUE(game_->ready());
        GameWindow = game_->window();
        ASSERT_TRUE(standin::WaitForScoresShown(rolls_[0], 5s));
    }
    void TearDown() override { GameWindow = nullptr; }

    PixelBlock RecordOf(std::int32_t value) const {
        PixelBlock block{};
        std::copy_n(templates_.begin() + static_cast<std::ptrdiff_t>(TemplateRecordOffset(value)), PixelBlockSize,
                    block.begin());
        return block;
    }

    wintest::ScratchDir dir_{"score-copy"};
    std::string journal_ = dir_.File("journal.txt");
    std::vector<AbilityScores> rolls_ = EveryValueRolls();
    std::vector<unsigned char> templates_;
    std::unique_ptr<standin::StandinGame> game_;
};

TEST_F(ScoreReaderCopy, GivesTheBytesOfGetPixelInEveryCase) {
    HWND window = game_->window();

    // Every value in every area, read by the copy alone.
    for (std::size_t line = 0; line < rolls_.size(); ++line) {
        if (line > 0) {
            standin::ClickAtWindowOffset(window, RerollButtonX, GameButtonY);
            ASSERT_EQ(standin::WaitForJournal(journal_, line + 1).size(), line + 1);
            ASSERT_TRUE(standin::WaitForScoresShown(rolls_[line], 2s)) << "line " << line;
        }
        const std::string name = "roll " + std::to_string(line);
        EXPECT_EQ(ExpectBothWaysAlike(window, name), 0) << name << ": the copy served every area";
        const ScoreBlocks copied = CaptureScoreBlocks(window);
        for (std::size_t area = 0; area < AbilityCount; ++area) {
            EXPECT_EQ(copied.blocks[area], RecordOf(rolls_[line][area])) << name << ": area " << area;
        }
    }

    // The window moved and covered; each case is checked to hold before both ways are compared.
    std::array<PixelBlock, AbilityCount> lastRoll{};
    for (std::size_t area = 0; area < AbilityCount; ++area) lastRoll[area] = RecordOf(rolls_.back()[area]);
    const POINT home = ClientOrigin(window);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        std::string name;
        std::function<std::unique_ptr<Cover>()> arrange;
        std::function<bool()> holds;
    };
    // Column 390 of the client area on the screen's last column, row 150 on its first, and so on.
    const Case cases[] = {
        {"in place, areas partly and wholly outside the client area", [] { return nullptr; },
         [&] { return HasUnreadablePixel(CaptureScoreBlock(window, 474, PixelReadWay::PixelByPixel)); }},
        {"partly off the desktop's right edge",
         [&] {
             MoveClientTo(window, {screenWidth - 390, home.y}, lastRoll);
             return nullptr;
         },
         [&] { return ClientOrigin(window).x + ScoreAreaLeft + ScoreAreaWidth > screenWidth; }},
        {"partly off the desktop's left edge",
         [&] {
             MoveClientTo(window, {-390, home.y}, lastRoll);
             return nullptr;
         },
         [&] { return ClientOrigin(window).x + ScoreAreaLeft < 0; }},
        {"partly off the desktop's top edge",
         [&] {
             MoveClientTo(window, {home.x, -150}, lastRoll);
             return nullptr;
         },
         [&] { return ClientOrigin(window).y + ScoreAreaTops[Dexterity] < 0; }},
        {"partly off the desktop's bottom edge",
         [&] {
             MoveClientTo(window, {home.x, screenHeight - 200}, lastRoll);
             return nullptr;
         },
         [&] { return ClientOrigin(window).y + ScoreAreaTops[Charisma] + ScoreAreaHeight > screenHeight; }},
        {"covered in part by another window",
         [&] {
             MoveClientTo(window, home, lastRoll);
             const POINT client = ClientOrigin(window);
             // Over the right half of the strip from the middle of dexterity to wisdom.
             return std::make_unique<Cover>(RECT{client.x + 393, client.y + 146, client.x + 460, client.y + 240});
         },
         [&] {
             const POINT client = ClientOrigin(window);
             const HWND top = WindowFromPoint({client.x + 400, client.y + 200});
             return top != window && top != nullptr;
         }},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<Cover> cover = c.arrange();
        ASSERT_TRUE(c.holds()) << c.name << ": the case was not brought about";
        const int pixelByPixel = ExpectBothWaysAlike(window, c.name);
        std::printf("%s: the copy served %d of 6 areas\n", c.name.c_str(), AbilityCount - pixelByPixel);
    }
    MoveClientTo(window, home, lastRoll);

    // The window closed: at once, and once it has gone.
    ASSERT_EQ(game_->Close(), 0u);
    ExpectBothWaysAlike(window, "just closed");
    for (int wait = 0; wait < 100 && IsWindow(window); ++wait) Sleep(50);
    ASSERT_FALSE(IsWindow(window)) << "the closed window did not go within 5 s";
    ExpectBothWaysAlike(window, "gone");
    for (const PixelBlock& block : CaptureScoreBlocks(window).blocks) EXPECT_EQ(block, AllUnreadable());
}

}  // namespace
