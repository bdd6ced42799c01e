#include "roller/roller_loop.h"

#include "common/control_ids.h"
#include "common/process_values.h"
#include "roller/number_text.h"
#include "roller/reroll_pace.h"

std::int64_t TotalRolls = 0;
std::int32_t ImprovementCount = 0;

namespace {

// Score labels in their order on screen, which is not the order of AbilityScores.
struct ScoreLabel {
    int controlId;
    const char* name;
    Ability ability;
};
constexpr ScoreLabel ScoreLabels[] = {
    {IDC_STR, "Str:", Strength},     {IDC_INT, "Int:", Intelligence}, {IDC_WIS, "Wis:", Wisdom},
    {IDC_DEX, "Dex:", Dexterity},    {IDC_CON, "Con:", Constitution}, {IDC_CHR, "Chr:", Charisma},
};

void WriteResultLabels(RollerActions& actions, const AbilityScores& scores) {
    actions.SetLabelText(IDC_BEST, BestRollText(RollTotalOf(scores), ImprovementCount));
    for (const ScoreLabel& label : ScoreLabels) {
        actions.SetLabelText(label.controlId,
                             label.name + TabChar + NumberText(scores[static_cast<std::size_t>(label.ability)]));
    }
    actions.SetLabelText(IDC_TOTAL, TotalRollsText(TotalRolls));
}

// Finds and raises the game, then recalls the kept roll. False when the game is
// missing, minimized or refuses the foreground; no click has been made then.
bool StartBatch(RollerActions& actions, AbilityScores& scores) {
    const WindowId game = FindGameWindowWith([&](const char* title) { return actions.FindWindowByTitle(title); });
    actions.UseGameWindow(game);
    actions.Wait(BatchStartWaitMs);
    // A missing window is not tested by itself: the foreground request fails for it.
    if (actions.IsMinimized(game)) return false;
    if (!actions.BringToForeground(game)) return false;
    actions.Wait(BatchStartWaitMs);
    actions.ClickRecall();
    actions.ReadScores(scores);
    return true;
}

void TakeErrorExit(RollerActions& actions) {
    actions.SetLabelText(IDC_STATUS, StatusStopped);
    actions.ShowSetupError(SetupMessageText());
    StopRequested.store(1);
}

void EndBatch(RollerActions& actions, AbilityScores& scores) {
    TotalRolls += BatchSize;
    actions.ClickRecall();
    actions.ReadScores(scores);
    actions.PointToStopButton();
    WriteResultLabels(actions, scores);
}

// Two seconds with the pointer on the stop button; a stop ends it within a tick.
void Pause(RollerActions& actions) {
    for (std::int32_t second = PauseSeconds; second >= 1; --second) {
        actions.SetLabelText(IDC_STATUS, PausingStatusText(second));
        for (std::int32_t tick = 0; tick < PauseTicksPerSecond; ++tick) {
            actions.Wait(PauseTickMs);
            if (StopSeen()) return;
        }
    }
}

}  // namespace

std::int32_t RunRollerLoop(RollerActions& actions, const RollerSettings& settings) {
    RerollPace pace(actions, settings.fastPace);
    AbilityScores scores{};
    std::int32_t bestTotal = 0;
    std::int32_t rollIndex = 1;
    for (;;) {
        if (StopSeen()) return WorkerExitCode;
        if (rollIndex == 1) {
            if (!StartBatch(actions, scores)) {
                TakeErrorExit(actions);
                return WorkerExitCode;
            }
            // The total to beat comes afresh from the game at every batch start.
            bestTotal = RollTotalOf(scores);
        }

        actions.SetLabelText(IDC_STATUS, RunningStatusText(BatchSize - rollIndex));
        pace.RerollAndRead(scores);
        if (RollTotalOf(scores) > bestTotal) pace.ConfirmBeforeStore(scores);
        const std::int32_t rollTotal = RollTotalOf(scores);
        if (rollTotal > bestTotal) {
            ++ImprovementCount;
            actions.ClickStore();
            bestTotal = rollTotal;
            WriteResultLabels(actions, scores);
        }

        if (++rollIndex <= BatchSize) continue;
        rollIndex = 1;
        EndBatch(actions, scores);
        pace.BatchEnded();
        Pause(actions);
    }
}

std::string RunningStatusText(std::int32_t rollsLeft) {
    return "...Running (" + NumberText(rollsLeft) + " rolls)...";
}

std::string PausingStatusText(std::int32_t secondsLeft) {
    return "...Pausing for" + NumberText(secondsLeft) + " seconds...";
}

std::string BestRollText(std::int32_t total, std::int32_t improvements) {
    return "BEST ROLL ..." + NumberText(total) + " (#" + NumberText(improvements) + ")";
}

std::string PaceCaptionText(PaceShown pace) {
    switch (pace) {
    case PaceShown::Learning:
        return std::string(ProgramName) + " - learning the game's redraw";
    case PaceShown::Fast:
        return std::string(ProgramName) + " - fast pace";
    case PaceShown::Normal:
        break;
    }
    return std::string(ProgramName) + " - normal pace";
}

std::string TotalRollsText(std::int64_t totalRolls) { return "Total Rolls:" + NumberText(totalRolls); }

std::string SetupMessageText() {
    return std::string("Cannot find a window with the title ") + "'Baldur's Gate - Tales of the Sword Coast'" +
           " or the window is minimized." + CrLf + CrLf + "For this program to work properly you must have" +
           " your Windows Desktop sized to 1024x768," + " be runnning BG in a window, and have BG set to it's" +
           " default brightness levels." + CrLf + CrLf + "To run BG in windowed mode start the game and " +
           "press 'Alt+Enter'.";
}
