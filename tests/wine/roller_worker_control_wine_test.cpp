#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "common/control_ids.h"
#include "common/process_values.h"
#include "common/win32_values.h"
#include "roller/roller_loop.h"
#include "shell/worker_control.h"
#include "support/roller_test_window.h"
#include "support/wine_test_support.h"
#include "templates/pixel_block.h"

namespace {

using namespace std::chrono;

class WorkerControlTest : public ::testing::Test {
protected:
    // One window for all tests: a closed window takes Wine seconds to vanish.
    static void SetUpTestSuite() { toolWindow_ = new wintest::RollerTestWindow; }
    static void TearDownTestSuite() {
        delete toolWindow_;
        toolWindow_ = nullptr;
    }

    void SetUp() override {
        StopRequested.store(0);
        WorkerThread = nullptr;
        // As after loading a complete KESTRANE.DAT: Start shows no notice first.
        MissingTemplateValues = 0;
    }
    void TearDown() override {
        EndWorkerForShutdown();
        StopRequested.store(0);
    }

    // Pumps until the held worker thread has ended; false on timeout.
    static bool PumpUntilWorkerEnds(milliseconds timeout) {
        const auto deadline = steady_clock::now() + timeout;
        while (WaitForSingleObject(WorkerThread, 0) == WAIT_TIMEOUT) {
            if (steady_clock::now() > deadline) return false;
            wintest::PumpMessagesFor(milliseconds(10));
        }
        return true;
    }

    static wintest::RollerTestWindow* toolWindow_;
    wintest::RollerTestWindow& tool = *toolWindow_;
};

wintest::RollerTestWindow* WorkerControlTest::toolWindow_ = nullptr;

// The status line as the worker saw it once it had noticed the stop.
std::string StatusSeenByWorker;

// Writes a label over and over, as a worker between two checks of the stop
// flag does, and once more after it has seen the flag.
DWORD WINAPI LabelWritingWorker(LPVOID) {
    for (int n = 0; StopRequested.load() != 1; ++n) {
        SetWindowTextA(ControlHandles[IDC_BEST], ("write " + std::to_string(n)).c_str());
    }
    StatusSeenByWorker = wintest::WindowText(ControlHandles[IDC_STATUS]);
    SetWindowTextA(ControlHandles[IDC_TOTAL], "written after the stop");
    return 1;
}

TEST_F(WorkerControlTest, WaitWithoutAThreadEndsAfterOnePoll) {
    const auto started = steady_clock::now();
    WaitForWorkerExit();
    const auto took = duration_cast<milliseconds>(steady_clock::now() - started).count();
    EXPECT_GE(took, 5) << "one poll waits its 5 ms";
    EXPECT_LT(took, 5000) << "the wait hangs";
}

TEST_F(WorkerControlTest, StopServesTheWorkersLabelWritesAndLeavesPostedInputQueued) {
    WorkerThread = CreateThread(nullptr, 0, LabelWritingWorker, nullptr, 0, nullptr);
    ASSERT_TRUE(WorkerThread);
    // Serve nothing until the worker is blocked inside a label write: its
    // message waits in this thread's queue.
    const auto writeWaits = [] { return (HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) != 0; };
    const auto deadline = steady_clock::now() + seconds(5);
    while (!writeWaits() && steady_clock::now() < deadline) Sleep(1);
    ASSERT_TRUE(writeWaits()) << "the worker never wrote a label";
    PostMessageA(tool.window(), WM_APP, 7, 0);

    StatusSeenByWorker.clear();
    // A label write the stop command never serves hangs it.
    wintest::StopRollerWithWatchdog();

    EXPECT_EQ(WorkerThread, nullptr);
    EXPECT_EQ(StopRequested.load(), 1);
    EXPECT_EQ(StatusSeenByWorker, "...Stopping...") << "what the player reads while the worker winds down";
    EXPECT_EQ(tool.Text(IDC_STATUS), "...Stopped...");
    EXPECT_EQ(tool.Text(IDC_TOTAL), "written after the stop");
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, tool.window(), WM_APP, WM_APP, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
}

TEST_F(WorkerControlTest, StopWithoutARunningWorkerDoesNothing) {
    SetWindowTextA(ControlHandles[IDC_STATUS], "untouched");
    StopRollerCommand();
    EXPECT_EQ(StopRequested.load(), 0);
    EXPECT_EQ(tool.Text(IDC_STATUS), "untouched");

    // A worker that gave up by itself: the flag is 1 and its handle still held.
    WorkerThread = CreateThread(nullptr, 0, LabelWritingWorker, nullptr, 0, nullptr);
    StopRequested.store(1);
    ASSERT_TRUE(PumpUntilWorkerEnds(seconds(5)));
    const HANDLE held = WorkerThread;
    StopRollerCommand();
    EXPECT_EQ(WorkerThread, held);
    EXPECT_EQ(tool.Text(IDC_STATUS), "untouched");
}

TEST_F(WorkerControlTest, MissingGameGivesTheSetupBoxAndANewStartTriesAgain) {
    SetCursorPos(600, 700);
    StartRollerCommand(tool.window());
    ASSERT_TRUE(WorkerThread);
    const HANDLE first = WorkerThread;

    // While the box is open the worker still runs: a second start changes nothing.
    HWND box = wintest::WaitForTopLevelWindow("#32770", nullptr, GetCurrentProcessId(), seconds(10));
    ASSERT_TRUE(box);
    StartRollerCommand(tool.window());
    EXPECT_EQ(WorkerThread, first);
    EXPECT_EQ(tool.Text(IDC_STATUS), "...Stopped...");

    wintest::MessageBoxSeen seen;
    ASSERT_TRUE(wintest::CloseNextMessageBox(GetCurrentProcessId(), seconds(5), &seen));
    EXPECT_EQ(seen.caption, "Kestrane");
    EXPECT_EQ(seen.text, SetupMessageText());
    ASSERT_TRUE(PumpUntilWorkerEnds(seconds(5)));
    DWORD exitCode = 0;
    GetExitCodeThread(WorkerThread, &exitCode);
    EXPECT_EQ(exitCode, 1u);
    EXPECT_EQ(StopRequested.load(), 1);
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 600);  // no click was made
    EXPECT_EQ(cursor.y, 700);

    // Start after the worker gave up: the old handle is closed and a new worker runs.
    StartRollerCommand(tool.window());
    EXPECT_EQ(StopRequested.load(), 0);
    ASSERT_TRUE(WorkerThread);
    ASSERT_TRUE(wintest::CloseNextMessageBox(GetCurrentProcessId(), seconds(10), &seen));
    EXPECT_EQ(seen.text, SetupMessageText());
    ASSERT_TRUE(PumpUntilWorkerEnds(seconds(5)));
}

}  // namespace
