#include "shell/worker_control.h"

#include <chrono>
#include <string>

#include "common/process_values.h"
#include "common/win32_values.h"
#include "roller/file_values.h"
#include "roller/roll_judgement.h"
#include "roller/roller_loop.h"
#include "roller/roller_worker.h"
#include "shell/settings_store.h"
#include "shell/stop_key.h"
#include "templates/pixel_block.h"
#include "templates/layout_file.h"
#include "templates/screen_layout.h"
#include "templates/template_file.h"

namespace {

constexpr std::chrono::milliseconds WorkerPollInterval{5};

// Main thread only. A Start sent from elsewhere during a stop's wait would set
// the flag back to 0 and leave the wait polling a worker that never ends.
bool WaitUnderWay = false;

// The id of the thread behind WorkerThread, to know whose end a WorkerEndedMessage tells.
DWORD WorkerThreadId = 0;

class WaitingScope {
public:
    WaitingScope() : outer_(WaitUnderWay) { WaitUnderWay = true; }
    ~WaitingScope() { WaitUnderWay = outer_; }
    WaitingScope(const WaitingScope&) = delete;
    WaitingScope& operator=(const WaitingScope&) = delete;

private:
    bool outer_;
};

// A 5 ms pause that still carries out messages SENT to this thread's windows (the
// worker's SetWindowTextA on our labels blocks until we do), while posted input
// stays queued: PeekMessage with PM_QS_SENDMESSAGE dispatches only sent messages,
// and MsgWaitForMultipleObjectsEx wakes for them.
void PauseServingSentMessages(std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    for (;;) {
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left.count()), QS_SENDMESSAGE,
                                    MWMO_INPUTAVAILABLE);
    }
}

// A stop that stopped waiting for a worker still running; its end message finishes the stop.
bool StopOverdue = false;

bool MissingValuesNoticeShown = false;

// The values the player's character needs that the loaded file cannot read:
// a roll that shows one is skipped. A value the character never shows below
// Strength is left out, as the template maker leaves it out of a complete file.
ScoreValueSet NeededValuesNotReadable() {
    const ScoreValueSet needed = ValuesTheFileNeeds(PlayerSettings.character);
    const ScoreValueSet recordedExtras = TemplateTable ? RecordedExtraValues(*TemplateTable) : ScoreValueSet{0};
    return needed & (MissingTemplateValues | (ExtraScoreValues & ~recordedExtras));
}

// Once a process: a template file that lacks values still rolls, but the player
// learns at the first Start which rolls will be skipped.
void ShowMissingValuesNoticeOnce(HWND mainWindow) {
    if (MissingValuesNoticeShown) return;
    const ScoreValueSet lacking = NeededValuesNotReadable();
    if (lacking == 0 && !TemplateExtrasDamaged && !TemplateLooksDamaged) return;
    MissingValuesNoticeShown = true;
    // A damaged section is named whatever the character: the maker keeps
    // it, and the player may still have the copy that holds it whole.
    std::string notice = TemplateExtrasDamaged ? DamagedExtrasNoticeText() : std::string();
    if (TemplateLooksDamaged) notice += (notice.empty() ? "" : std::string(CrLf) + CrLf) + DamagedLooksNoticeText();
    if (lacking != 0) notice += (notice.empty() ? "" : std::string(CrLf) + CrLf) + MissingValuesNoticeText(lacking);
    MessageBoxA(mainWindow, notice.c_str(), WindowCaption, MB_ICONWARNING);
}

// Once a session, in the caption of the first run rather than in a box: a
// warrior's file without 18/nn looks still rolls as it always did.
std::string FirstStartCaptionNote() {
    static bool said = false;
    if (said) return "";
    said = true;
    return SayNoEighteenLooks(PlayerSettings.character, EighteenLooks, TemplateLooksDamaged, MissingTemplateValues)
               ? std::string(NoEighteenLooksStartNote)
               : "";
}

// The player's roll log, when one is set; a file that cannot be opened is
// told once, and the run rolls without it.
HANDLE OpenRollLogAtStart(HWND mainWindow) {
    if (PlayerSettings.logPath.empty()) return INVALID_HANDLE_VALUE;
    std::string error;
    const HANDLE file = OpenRollLog(PlayerSettings.logPath, error);
    if (file == INVALID_HANDLE_VALUE) MessageBoxA(mainWindow, error.c_str(), WindowCaption, MB_ICONWARNING);
    return file;
}

bool WorkerRunning() { return WorkerThread && StopRequested.load() != 1; }

// The layout the player taught the template maker, read afresh at each Start
// so that one taught meanwhile is used; none reads the 640x480 screen. A file
// that is wrong is said, naming its line, and nothing is clicked: its buttons
// and areas could lie anywhere.
bool LoadLayoutAtStart(HWND mainWindow) {
    std::string error;
    if (LoadLayoutFile(LayoutFileName, TaughtLayout, error)) return true;
    MessageBoxA(mainWindow, error.c_str(), WindowCaption, MB_ICONERROR);
    return false;
}

}  // namespace

bool WaitForWorkerExit(DWORD boundMs) {
    const WaitingScope waiting;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    DWORD exitCode = 0;
    for (;;) {
        // A failed query (no thread behind the handle) keeps the last code read.
        DWORD read = 0;
        if (GetExitCodeThread(WorkerThread, &read)) exitCode = read;
        PauseServingSentMessages(WorkerPollInterval);
        if (exitCode != STILL_ACTIVE) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
    }
}

bool WaitingForWorker() { return WaitUnderWay; }

void CloseWorkerHandle() {
    if (WorkerThread) CloseHandle(WorkerThread);
    WorkerThread = nullptr;
}

void StartRollerCommand(HWND mainWindow) {
    if (WaitUnderWay) return;
    if (WorkerRunning()) return;
    if (WorkerThread) {
        // A worker that a stop stopped waiting for may still be finishing:
        // never two at once. The stop flag stays set until it has ended, so
        // it cannot take up rolling again meanwhile.
        if (!WaitForWorkerExit()) return;
        StopOverdue = false;
        CloseWorkerHandle();
    }
    // No worker runs here, so nothing reads the layout while it changes. A
    // wrong one is said first: with it nothing is rolled at all.
    if (!LoadLayoutAtStart(mainWindow)) return;
    ShowMissingValuesNoticeOnce(mainWindow);
    // The boxes' own message loops may have let another Start, or the close, through.
    if (WorkerRunning() || !IsWindow(mainWindow)) return;
    StopIsClose.store(false);
    StopRequested.store(0);
    const HANDLE rollLog = OpenRollLogAtStart(mainWindow);
    // The message's own loop may have let another Start, or the close, through.
    if (WorkerRunning() || !IsWindow(mainWindow)) {
        if (rollLog != INVALID_HANDLE_VALUE) CloseHandle(rollLog);
        return;
    }
    // No worker runs here, so the copies cannot race its read.
    WorkerSettings = PlayerSettings;
    WorkerRollLog = rollLog;
    WorkerCaptionNote = FirstStartCaptionNote();
    WorkerThread = CreateThread(nullptr, 0, RollerWorker, mainWindow, 0, &WorkerThreadId);
    if (!WorkerThread && rollLog != INVALID_HANDLE_VALUE) {
        CloseHandle(rollLog);
        WorkerRollLog = INVALID_HANDLE_VALUE;
    }
    // Without the key (another program holds it) the button and the pause still stop it.
    if (WorkerThread) HoldStopKey(mainWindow);
}

void StopRollerCommand() {
    if (WaitUnderWay) return;
    if (StopRequested.load() != 0 || !WorkerThread) return;
    StopRequested.store(1);
    SetWindowTextA(ControlHandles[IDC_STATUS], StatusStopping);
    // The status stays "...Stopping..." until the worker's end message.
    if (!WaitForWorkerExit()) {
        StopOverdue = true;
        return;
    }
    CloseWorkerHandle();
    ReleaseStopKey();
    SetWindowTextA(ControlHandles[IDC_STATUS], StatusStopped);
}

void EndWorkerForShutdown() {
    StopIsClose.store(true);
    StopRequested.store(1);
    WaitForWorkerExit();
    CloseWorkerHandle();
    ReleaseStopKey();
}

void ReleaseStopKeyOfEndedWorker(DWORD threadId) {
    // A message from an earlier worker, or one the stop command has already
    // awaited, changes nothing: the key then belongs to the current run or to none.
    if (!WorkerThread || threadId != WorkerThreadId) return;
    ReleaseStopKey();
    if (!StopOverdue) return;
    // The stop that stopped waiting: the worker's end completes it.
    StopOverdue = false;
    if (!WaitForWorkerExit()) return;
    CloseWorkerHandle();
    SetWindowTextA(ControlHandles[IDC_STATUS], StatusStopped);
}
