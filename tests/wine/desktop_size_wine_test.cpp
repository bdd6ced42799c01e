// One batch of the real KESTRANE.EXE against the stand-in game on whatever
// desktop the display has: scripts/test runs it on 1024x768, 1280x1024 and
// 1920x1080. Both windows stand away from the origin, where a click scaled for
// another desktop size would miss.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "common/control_ids.h"
#include "roller/game_input.h"
#include "support/kestrane_driver.h"
#include "support/standin_driver.h"

namespace {

using wintest::KestraneProcess;
using wintest::Millis;

// Room the stand-in's window takes (640x480 client plus its frame), with a margin.
constexpr int StandinRoomWidth = 700;
constexpr int StandinRoomHeight = 560;
// Kestrane's window (225 wide) goes left of that room.
constexpr int KestraneRoomWidth = 240;

TEST(DesktopSize, BatchStoresAndParksThePointerOnTheStopButton) {
    // Laid out from the system's own answer, not from the code under test.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    std::printf("desktop %dx%d\n", width, height);
    ASSERT_GE(width, 1024);
    ASSERT_GE(height, 768);

    wintest::ScratchDir dir("desktop-size");
    ASSERT_TRUE(standin::WriteStandinTemplates(dir.path()));
    const std::string journal = dir.File("journal.txt");

    // The game in the bottom-right corner, Kestrane left of it near the top.
    const int gameLeft = width - StandinRoomWidth;
    const int gameTop = height - StandinRoomHeight;
    standin::StandinGame game("--seed 31 --pos " + std::to_string(gameLeft) + "," + std::to_string(gameTop) +
                                  " --journal " + standin::Quoted(journal),
                              dir.path());
    ASSERT_TRUE(game.ready());
    KestraneProcess kestrane(dir.path());
    ASSERT_NE(kestrane.window(), nullptr);
    const int toolLeft = std::max(0, gameLeft - KestraneRoomWidth);
    ASSERT_TRUE(SetWindowPos(kestrane.window(), nullptr, toolLeft, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    ASSERT_TRUE(wintest::WaitUntil([&] { return GameWindowOrigin(kestrane.window()) == ScreenPoint{toolLeft, 40}; },
                                   Millis(3000)));

    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(wintest::WaitUntil(
        [&] { return kestrane.Text(IDC_STATUS) == "...Pausing for 2 seconds..."; }, Millis(120000)))
        << "status: " << kestrane.Text(IDC_STATUS);

    // The pointer rests on the stop button: on the pixel the system makes of
    // the planned position, which the stop button covers.
    POINT cursor{};
    ASSERT_TRUE(GetCursorPos(&cursor));
    const ScreenPoint stopPoint = {toolLeft + StopButtonPointX, 40 + StopButtonPointY};
    const DesktopMetrics desktop = CurrentDesktopMetrics();
    const ScreenPoint expected = PointerLandingPixel(AbsolutePointerPosition(stopPoint, desktop), desktop);
    std::printf("pointer parked at %ld,%ld for the stop point %d,%d\n", cursor.x, cursor.y, stopPoint.x, stopPoint.y);
    EXPECT_EQ(cursor.x, expected.x);
    EXPECT_EQ(cursor.y, expected.y);
    RECT stopButton{};
    ASSERT_TRUE(GetWindowRect(kestrane.Control(IDC_STOP), &stopButton));
    EXPECT_TRUE(PtInRect(&stopButton, cursor)) << "stop button " << stopButton.left << "," << stopButton.top << " to "
                                               << stopButton.right << "," << stopButton.bottom;

    // Every Reroll landed (100 of them), the Recalls opened and closed the
    // batch, and each Store the game took followed a better roll.
    // The closing Recall reaches the game after the status.
    const std::vector<standin::JournalRecord> records = standin::WaitForJournalEndingWith(journal, "recall", 2);
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records[0].event, "start");
    EXPECT_EQ(records[1].event, "recall");
    EXPECT_EQ(records.back().event, "recall");
    int rerolls = 0;
    int stores = 0;
    std::int32_t best = RollTotalOf(records[1].kept);
    for (std::size_t i = standin::FirstBatchBegins(records); i + 1 < records.size(); ++i) {
        if (records[i].event == "reroll") {
            ++rerolls;
            const bool stored = records[i + 1].event == "store";
            EXPECT_EQ(stored, RollTotalOf(records[i].shown) > best) << "reroll " << rerolls;
            if (stored) best = RollTotalOf(records[i].shown);
        } else if (records[i].event == "store") {
            ++stores;
        } else {
            ADD_FAILURE() << "record " << i << " is a " << records[i].event;
        }
    }
    EXPECT_EQ(rerolls, 100);
    EXPECT_GT(stores, 0);
    EXPECT_EQ(RollTotalOf(records.back().kept), best);
    EXPECT_EQ(kestrane.Text(IDC_TOTAL), "Total Rolls: 100");
    std::printf("%d rerolls, %d stores, best %d\n", rerolls, stores, best);

    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(game.Close(), DWORD(0));
}

}  // namespace
