#include "roller/roller_worker.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "common/process_values.h"
#include "common/win32_values.h"
#include "roller/game_actions.h"
#include "roller/game_input.h"
#include "roller/roll_odds.h"
#include "roller/roller_loop.h"
#include "roller/score_reader.h"

RollerSettings WorkerSettings;
HANDLE WorkerRollLog = INVALID_HANDLE_VALUE;
std::string WorkerCaptionNote;

namespace {

// The caption the worker last gave the main window; empty while it is still
// the one the window was made with. Outlives a worker, so that the next run
// puts the plain caption back when it reads the window's DC again.
std::string ShownCaption;

// Writes a whole line in one call: a reader of the file, or a crash, never
// sees half of one, and nothing waits in a buffer for a batch end.
bool WriteLine(HANDLE file, std::string line) {
    line += "\r\n";
    DWORD written = 0;
    return WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) &&
           written == line.size();
}

// The roll log a worker took at its start, closed however the worker ends.
// Each line names the character rolled for, which the check of the log judges by.
class RollLogFile {
public:
    RollLogFile(HANDLE file, const Character& character) : file_(file), character_(character) {}
    ~RollLogFile() {
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    }
    RollLogFile(const RollLogFile&) = delete;
    RollLogFile& operator=(const RollLogFile&) = delete;

    void Write(const JudgedRoll& roll, RollOutcome outcome) {
        if (file_ == INVALID_HANDLE_VALUE) return;
        SYSTEMTIME now{};
        GetLocalTime(&now);
        char time[32];
        std::snprintf(time, sizeof(time), "%04u-%02u-%02u %02u:%02u:%02u.%03u", now.wYear, now.wMonth, now.wDay,
                      now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
        // A failed write (a full disk) ends the log, never the rolling.
        if (!WriteLine(file_, RollLogLine(time, roll, outcome, character_))) {
            CloseHandle(file_);
            file_ = INVALID_HANDLE_VALUE;
        }
    }

private:
    HANDLE file_;
    Character character_;
};

// The loop's actions: the game's steps as every roller takes them, and the main window's.
class WorkerActions final : public GameActions {
public:
    WorkerActions(HWND mainWindow, HANDLE rollLog, const Character& character)
        : mainWindow_(mainWindow), rollLog_(rollLog, character), startMs_(NowMs()) {}

    // A batch start: the first read after it chooses where the batch reads from.
    void UseGameWindow(WindowId window) override {
        GameActions::UseGameWindow(window);
        sourceChosen_ = false;
    }
    void ReadScores(AbilityScores& scores) override {
        ChooseSourceOnce();
        GameActions::ReadScores(scores);
    }
    void PointToStopButton() override { ::PointToStopButton(mainWindow_); }
    // The first copy of a batch may come before its first read.
    void CopyRollPixels(RollPixels& pixels) override {
        ChooseSourceOnce();
        GameActions::CopyRollPixels(pixels);
    }
    void ShowPace(PaceShown pace) override {
        pace_ = pace;
        ShowCaption();
    }
    void ForgetPace() {
        pace_.reset();
        ShowCaption();
    }
    void SetLabelText(int controlId, const std::string& text) override {
        SetWindowTextA(ControlHandles[controlId], text.c_str());
    }
    void ShowUnreadableRolls(std::int32_t count) override {
        unreadableRolls_ = count;
        ShowCaption();
    }
    void LogRoll(const JudgedRoll& roll, RollOutcome outcome) override { rollLog_.Write(roll, outcome); }
    // The pace is measured over this run once a whole batch, rest included, lies behind it.
    void ShowNextBetterRoll(double chance, std::int64_t rerollsThisRun) override {
        const double seconds = (NowMs() - startMs_) / 1000;
        const double pace =
            rerollsThisRun >= BatchSize && seconds > 0 ? static_cast<double>(rerollsThisRun) / seconds : 0;
        nextBetterNote_ = NextBetterRollNote(chance, pace);
        ShowCaption();
    }
    // The next better roll and the start's note are told only while rolling.
    void ForgetNextBetterRoll() {
        nextBetterNote_.clear();
        startNote_.clear();
        ShowCaption();
    }
    // Each stays in the caption after the worker ends, until the next Start's caption replaces it.
    void ShowKeptRollNotRecalled(std::int32_t keptTotal) override {
        keptRollNote_ = KeptRollNotRecalledNote(keptTotal);
        ShowCaption();
    }
    void ShowBetterRollNotStored(const AbilityScores& scores) override {
        keptRollNote_ = BetterRollNotStoredNote(scores);
        ShowCaption();
    }
    void ShowErrorMessage(const std::string& message) override {
        SetForegroundWindow(mainWindow_);
        MessageBoxA(mainWindow_, message.c_str(), WindowCaption, MB_ICONERROR);
        SetForegroundWindow(ControlHandles[IDC_START]);
    }
    void AnnounceGoalReached() override {
        SetForegroundWindow(mainWindow_);
        // Flashes until the player brings the window up, should the foreground be refused.
        FLASHWINFO flash{};
        flash.cbSize = sizeof(flash);
        flash.hwnd = mainWindow_;
        flash.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;
        flash.uCount = GoalFlashCount;
        FlashWindowEx(&flash);
        MessageBeep(MB_ICONASTERISK);
    }

private:
    static constexpr UINT GoalFlashCount = 5;

    // The first look at the strip in a batch chooses where the batch reads from.
    void ChooseSourceOnce() {
        if (sourceChosen_) return;
        ChooseSourceForBatch();
        sourceChosen_ = true;
    }

    // When the game's DC shows no picture, the screen is looked at, so first
    // Kestrane moves off the strip: a game that did not come forward would
    // otherwise be judged, and read, through Kestrane's own pixels.
    void ChooseSourceForBatch() {
        coversScores_ = false;
        if (ShowsOneColour(CaptureScoreBlocksFrom(GameWindow, CaptureSource::Window).blocks)) {
            coversScores_ = !MoveClearOfScores();
        }
        source_ = ChooseScoreSource(GameWindow);
        ShowCaption();
    }

    // The caption says where the scores are read from and how many rolls were
    // skipped; it is written only when that changes.
    void ShowCaption() {
        std::string caption = CaptionForSource(WindowCaption, source_, coversScores_);
        // First, where a narrow window still shows some of it.
        caption += startNote_;
        if (pace_) caption += PaceNote(*pace_);
        if (unreadableRolls_ > 0) caption += UnreadableRollsNote(unreadableRolls_);
        caption += nextBetterNote_;
        caption += keptRollNote_;
        if (caption != (ShownCaption.empty() ? std::string(WindowCaption) : ShownCaption)) {
            SetWindowTextA(mainWindow_, caption.c_str());
            ShownCaption = caption;
        }
    }

    // Moves the main window off the game's score strip, within the work area
    // of the game's monitor; false when there is no room for that.
    bool MoveClearOfScores() {
        RECT own{};
        RECT game{};
        POINT client{0, 0};
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        if (!GetWindowRect(mainWindow_, &own) || !GetWindowRect(GameWindow, &game) ||
            !ClientToScreen(GameWindow, &client) ||
            !GetMonitorInfoA(MonitorFromWindow(GameWindow, MONITOR_DEFAULTTONEAREST), &monitor)) {
            return false;
        }
        const auto asRect = [](const RECT& r) { return PixelRect{r.left, r.top, r.right, r.bottom}; };
        // Where the window's DC shows the screen; a DC with no picture places
        // nothing, and the strip is taken where a 640x480 client shows it.
        const ScreenPlacement placement = GameScreenPlacement(GameWindow).value_or(ScreenPlacement{});
        const auto spot = PlaceClearOf(asRect(own), ScoreStripOnScreen(client.x, client.y, placement), asRect(game),
                                       asRect(monitor.rcWork));
        if (!spot) return false;
        if (spot->x == own.left && spot->y == own.top) return true;
        if (!SetWindowPos(mainWindow_, nullptr, spot->x, spot->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)) {
            return false;
        }
        // What the move uncovers is drawn by the game's own thread, a moment later.
        Sleep(BatchStartWaitMs);
        return true;
    }

    HWND mainWindow_;
    bool sourceChosen_ = false;
    CaptureSource source_ = CaptureSource::Window;
    bool coversScores_ = false;
    std::int32_t unreadableRolls_ = UnreadableRolls;
    std::optional<PaceShown> pace_;
    RollLogFile rollLog_;
    double startMs_;
    std::string nextBetterNote_;
    std::string keptRollNote_;
    std::string startNote_ = WorkerCaptionNote;  // copied at the worker's start
};

}  // namespace

HANDLE OpenRollLog(const std::string& path, std::string& error) {
    // Appending only: the file is the player's, and nothing in it is replaced.
    // Its last byte is read, so that a line a crash or a copy cut short is
    // ended before the first new one, and the log still reads line by line.
    const HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA | FILE_READ_DATA, FILE_SHARE_READ, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = "Kestrane cannot open the roll log '" + path + "' (Windows error " + std::to_string(GetLastError()) +
                "): its folder may not exist, or the file is read-only or in use." + CrLf + CrLf +
                "Kestrane rolls on without a log.";
        return INVALID_HANDLE_VALUE;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) return file;
    if (size.QuadPart == 0) {
        WriteLine(file, RollLogHeader);
        return file;
    }
    LARGE_INTEGER last{};
    last.QuadPart = size.QuadPart - 1;
    char lastByte = '\n';
    DWORD read = 0;
    if (SetFilePointerEx(file, last, nullptr, FILE_BEGIN) && ReadFile(file, &lastByte, 1, &read, nullptr) &&
        read == 1 && !EndsLogLine(lastByte)) {
        WriteLine(file, "");
    }
    return file;
}

DWORD WINAPI RollerWorker(LPVOID mainWindow) {
    const HWND window = static_cast<HWND>(mainWindow);
    const RollerSettings settings = WorkerSettings;
    DWORD exitCode = 0;
    {
        FineTimerResolution timer;
        WorkerActions actions(window, WorkerRollLog, settings.character);
        WorkerRollLog = INVALID_HANDLE_VALUE;
        exitCode = static_cast<DWORD>(RunRollerLoop(actions, settings));
        // The caption names the pace, the next better roll and the start's note only while rolling.
        actions.ForgetNextBetterRoll();
        if (settings.fastPace) actions.ForgetPace();
    }
    PostMessageA(window, WorkerEndedMessage, GetCurrentThreadId(), 0);
    return exitCode;
}
