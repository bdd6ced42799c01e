// Messages SENT to KESTRANE.EXE from another process while a stop waits for the
// worker, as automation and accessibility tools send them: they run inside that
// wait. The worker is held there by its setup box (no game window yet), so the
// stop waits until the test closes the box.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "common/control_ids.h"
#include "common/process_values.h"
#include "support/kestrane_driver.h"
#include "support/standin_driver.h"

namespace {

using wintest::KestraneProcess;
using wintest::Millis;

class NestedInAStop : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path())); }

    // Starts a worker that stops at the setup box, then presses Stop, which
    // waits for it; gives the box.
    HWND StopWaitingForTheWorker(const KestraneProcess& kestrane) {
        wintest::PressButton(kestrane.Control(IDC_START));
        HWND box = wintest::WaitForMessageBox(kestrane.id(), Millis(10000));
        if (!box) return nullptr;
        // The box disables its owner, the main window: the command as its button sends it.
        PostMessageA(kestrane.window(), WM_COMMAND, MAKEWPARAM(IDC_STOP, BN_CLICKED),
                     reinterpret_cast<LPARAM>(kestrane.Control(IDC_STOP)));
        if (!wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS) == StatusStopping; }, Millis(5000))) {
            return nullptr;
        }
        return box;
    }

    // Sends, and says whether the tool answered within the watchdog.
    static bool Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        DWORD_PTR ignored = 0;
        return SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, 5000, &ignored) != 0;
    }

    static bool SendCommand(const KestraneProcess& kestrane, int id) {
        return Send(kestrane.window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                    reinterpret_cast<LPARAM>(kestrane.Control(id)));
    }

    wintest::ScratchDir dir_{"e2e-nested"};
};

TEST_F(NestedInAStop, StartAndStopSentDuringTheWaitDoNothingAndLaterOnesWork) {
    KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);
    HWND box = StopWaitingForTheWorker(kestrane);
    ASSERT_NE(box, nullptr);

    ASSERT_TRUE(SendCommand(kestrane, IDC_START)) << "the window stopped answering";
    ASSERT_TRUE(SendCommand(kestrane, IDC_STOP));
    EXPECT_EQ(kestrane.Text(IDC_STATUS), StatusStopping) << "the stop's wait goes on";

    // The worker ends once its box is closed, and with it the stop; the Start
    // sent meanwhile made no second worker, which would show a second box.
    ASSERT_TRUE(wintest::CloseMessageBox(box));
    ASSERT_TRUE(wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS) == StatusStopped; }, Millis(5000)));
    wintest::PumpMessagesFor(Millis(1500));
    EXPECT_EQ(wintest::FindMessageBox(kestrane.id()), nullptr);
    EXPECT_EQ(kestrane.Text(IDC_STATUS), StatusStopped);

    // Later a Start rolls, a sent Stop ends it, and the window closes with 0.
    const std::string journal = dir_.File("journal.txt");
    standin::StandinGame game("--seed 21 --journal " + standin::Quoted(journal), dir_.path());
    ASSERT_TRUE(game.ready());
    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS).rfind("...Running (", 0) == 0; },
                                   Millis(10000)));
    ASSERT_TRUE(Send(kestrane.Control(IDC_STOP), BM_CLICK));
    EXPECT_EQ(kestrane.Text(IDC_STATUS), StatusStopped);
    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(game.Close(), DWORD(0));
}

TEST_F(NestedInAStop, CloseOrDestroySentDuringTheWaitEndsTheProcessWithZeroAfterTheStop) {
    for (const UINT message : {UINT(WM_CLOSE), UINT(WM_DESTROY)}) {
        SCOPED_TRACE(message == WM_CLOSE ? "WM_CLOSE" : "WM_DESTROY");
        KestraneProcess kestrane(dir_.path());
        ASSERT_NE(kestrane.window(), nullptr);
        HWND box = StopWaitingForTheWorker(kestrane);
        ASSERT_NE(box, nullptr);

        ASSERT_TRUE(Send(kestrane.window(), message)) << "the window stopped answering";
        EXPECT_EQ(kestrane.process().WaitForExit(Millis(500)), DWORD(STILL_ACTIVE)) << "ended under the wait";
        EXPECT_EQ(kestrane.Text(IDC_STATUS), StatusStopping);

        ASSERT_TRUE(wintest::CloseMessageBox(box));
        EXPECT_EQ(kestrane.process().WaitForExit(Millis(10000)), DWORD(0));
    }
}

}  // namespace
