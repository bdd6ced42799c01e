#include "roller/roller_loop.h"

#include "common/control_ids.h"
#include "common/process_values.h"
#include "roller/number_text.h"
#include "roller/reroll_pace.h"
#include "roller/roll_judgement.h"
#include "roller/roll_odds.h"

std::int64_t TotalRolls = 0;
std::int32_t ImprovementCount = 0;
std::int32_t UnreadableRolls = 0;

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

// A roll as read, against the loaded file and the player's character.
JudgedRoll Judge(const AbilityScores& scores, const RollerSettings& settings) {
    return JudgeRoll(scores, MissingTemplateValues, UnmatchedStrengthCounts18(settings.character, EighteenLooks));
}

// A score that could not be read (UnmatchedScore, as JudgeRoll leaves it)
// shows as "?" and is counted in no total: the heading then shows none.
void WriteResultLabels(RollerActions& actions, const AbilityScores& scores, const RollerSettings& settings) {
    int unread = 0;
    for (std::int32_t score : scores) unread += score == UnmatchedScore;
    // A kept roll recalled at a batch end may still miss the minimums: it gets the plain heading.
    const bool meetsSetMinimums = unread == 0 && HasMinimums(settings) && MeetsMinimums(scores, settings);
    const std::int32_t total = RollTotalOf(scores);
    actions.SetLabelText(IDC_BEST, unread > 0         ? BestRollUnreadableText(ImprovementCount)
                                   : meetsSetMinimums ? BestRollMeetingMinimumsText(total, ImprovementCount)
                                                      : BestRollText(total, ImprovementCount));
    for (const ScoreLabel& label : ScoreLabels) {
        actions.SetLabelText(label.controlId,
                             label.name + TabChar + ScoreLabelText(scores[static_cast<std::size_t>(label.ability)]));
    }
    actions.SetLabelText(IDC_TOTAL, TotalRollsText(TotalRolls));
}

// Why a batch could not start.
enum class BatchStart { Started, NoGame, RecallRefused };

// Finds and raises the game, then recalls the kept roll. NoGame when the game
// is missing, minimized or refuses the foreground; no click has been made
// then. A refused Recall reads nothing: the roll on screen may be any roll.
BatchStart StartBatch(RollerActions& actions, RerollPace& pace, AbilityScores& scores, const std::string& ownTitle,
                      WindowId& game, ClickOutcome& recall) {
    game = FindGameWindowWith([&](const char* title) { return actions.FindWindowByTitle(title); }, ownTitle);
    actions.UseGameWindow(game);
    actions.Wait(BatchStartWaitMs);
    // A missing window is not tested by itself: the foreground request fails for it.
    if (actions.IsMinimized(game)) return BatchStart::NoGame;
    if (!actions.BringToForeground(game)) return BatchStart::NoGame;
    actions.Wait(BatchStartWaitMs);
    // Read once the game has drawn the kept roll: never the roll before it.
    recall = pace.RecallAndRead(scores);
    if (!recall.made) return BatchStart::RecallRefused;
    return BatchStart::Started;
}

// The panel shows the kept roll as the Recall brings it back, or as an earlier
// Recall or Store told it when the game did not answer; a refused Recall
// leaves the panel as it was, since the screen shows the last roll instead.
ClickOutcome EndBatch(RollerActions& actions, RerollPace& pace, AbilityScores& scores,
                      const RollerSettings& settings) {
    TotalRolls += BatchSize;
    ClickOutcome recall = pace.RecallAndRead(scores);
    if (!recall.made) return recall;
    actions.PointToStopButton();
    WriteResultLabels(actions, Judge(scores, settings).scores, settings);
    return recall;
}

// The rest with the pointer on the stop button, the status counting down each
// second left; a stop ends it within a tick. A rest of 0 goes straight on.
void Pause(RollerActions& actions, std::int32_t restMs) {
    std::int32_t secondsShown = 0;
    for (std::int32_t leftMs = restMs; leftMs > 0; leftMs -= static_cast<std::int32_t>(PauseTickMs)) {
        const std::int32_t seconds = PauseSecondsShown(leftMs);
        if (seconds != secondsShown) {
            actions.SetLabelText(IDC_STATUS, PausingStatusText(seconds));
            secondsShown = seconds;
        }
        actions.Wait(PauseTickMs);
        if (StopSeen()) return;
    }
}

// The total a new roll must beat, from the kept roll recalled at a batch start:
// a kept roll that misses a minimum sets none, so the first candidate replaces
// it. An unreadable score counts at its highest, so it may meet any minimum.
std::int32_t TotalToBeat(const JudgedRoll& kept, const RollerSettings& settings) {
    return MeetsMinimums(kept.scores, settings) ? CautiousTotalOf(kept, settings.character.race) : 0;
}

// Every score read, the minimums met and the goal reached: a kept roll that
// is the goal. A score that could not be read may be anything, so never.
bool KeptRollReachesGoal(const JudgedRoll& kept, const RollerSettings& settings) {
    return kept.readable && MeetsMinimums(kept.scores, settings) && ReachesGoal(RollTotalOf(kept.scores), settings);
}

// A roll the player would want kept: readable, better than the best, and meeting the minimums.
bool IsCandidate(const JudgedRoll& roll, std::int32_t bestTotal, const RollerSettings& settings) {
    return roll.readable && RollTotalOf(roll.scores) > bestTotal && MeetsMinimums(roll.scores, settings);
}

// What a read roll came to: the reason it was not stored, or that it was.
RollOutcome OutcomeOf(const JudgedRoll& roll, std::int32_t bestTotal, const RollerSettings& settings) {
    if (!roll.readable) return RollOutcome::Unreadable;
    if (IsCandidate(roll, bestTotal, settings)) return RollOutcome::Stored;
    return RollTotalOf(roll.scores) > bestTotal ? RollOutcome::BelowMinimums : RollOutcome::NotBetter;
}

void ShowNextBetterRoll(RollerActions& actions, std::int32_t bestTotal, const RollerSettings& settings,
                        std::int64_t rerolls) {
    const double chance = ChanceOfRollMeeting(bestTotal + 1, settings.minimums, RollRulesOf(settings.character));
    actions.ShowNextBetterRoll(chance, rerolls);
}

// The kept roll's total as the loop knows it: the recalled roll's, or the last Store's.
// A kept roll with a score that could not be read has no total to tell.
std::int32_t KeptTotalOf(const AbilityScores& recalled, const RollerSettings& settings) {
    const JudgedRoll kept = Judge(recalled, settings);
    return kept.readable ? RollTotalOf(kept.scores) : UnknownKeptTotal;
}

// What the game's screen shows, as the loop knows it, for the stop's last Recall.
struct GameScreen {
    WindowId window = 0;
    // Whether the game shows a roll other than the kept one, and that one's total.
    bool rerolledSinceRecall = false;
    std::int32_t keptTotal = 0;
};

// How the stop's last Recall went.
enum class StopRecall { NotNeeded, Made, NotMade };

// What the kept roll needs when Kestrane stops: nothing (the game shows it),
// a Recall, or none more, since the Recall itself was just refused.
enum class KeptRoll { OnScreen, Recall, RecallRefused };

// A player who stopped mid-batch and then accepts the roll on the game's
// screen must get the kept roll, not the last reroll: one Recall brings it
// back. The player's click on Stop left Kestrane in front, perhaps over the
// game's Recall, so the game comes forward first, as at a batch start. With
// the stop already asked, a covered Recall is refused at the guard's first
// look rather than waited out (see ClearButtonForPress): the player asked
// Kestrane to stop, not to stand ten seconds longer over the game, so the
// caption tells them to click Recall themselves, unless the game has gone
// (a closed game shows no roll at all; a minimized one shows the reroll
// again once restored). A close makes no click, since no one is left to read
// that caption. A game already seen gone, or whose Recall was just refused,
// is not clicked again.
StopRecall RecallKeptAfterStop(RollerActions& actions, const GameScreen& screen, KeptRoll kept = KeptRoll::Recall,
                               bool gameGone = false) {
    if (kept == KeptRoll::OnScreen || !screen.rerolledSinceRecall || StopIsClose.load()) {
        return StopRecall::NotNeeded;
    }
    if (kept == KeptRoll::Recall && !gameGone) {
        actions.BringToForeground(screen.window);
        actions.Wait(BatchStartWaitMs);
        const ClickOutcome recall = actions.ClickRecall();
        if (recall.made) return StopRecall::Made;
        gameGone = recall.gameGone;
    }
    if (gameGone && (screen.window == 0 || !actions.IsMinimized(screen.window))) return StopRecall::NotNeeded;
    actions.ShowKeptRollNotRecalled(screen.keptTotal);
    return StopRecall::NotMade;
}

// Kestrane's own stop, told in a message. A game that shows a reroll then
// would give a player who accepts what it shows a worse roll than the kept
// one, so, as after the player's stop, one Recall brings the kept roll back
// first, the stop flag already up: a window that covered a button for ten
// seconds is not waited out a second time, and the game shows the kept roll
// while the message waits to be read. A Recall that cannot be made is told in
// the message too, which the player reads, not only in the caption.
void StopWithMessage(RollerActions& actions, const std::string& message, const GameScreen& screen,
                     KeptRoll kept = KeptRoll::Recall, bool gameGone = false) {
    actions.SetLabelText(IDC_STATUS, StatusStopped);
    const bool stopAsked = StopSeen();
    StopRequested.store(1);
    const bool notRecalled = RecallKeptAfterStop(actions, screen, kept, gameGone) == StopRecall::NotMade;
    // While the message waits to be read the worker has not ended: a Stop
    // pressed then waits for it ("...Stopping..."), and a close ends the
    // process only after it, as they would without the Recall.
    if (!stopAsked) StopRequested.store(0);
    actions.ShowErrorMessage(notRecalled ? message + CrLf + CrLf + KeptRollNotRecalledText(screen.keptTotal)
                                         : message);
    StopRequested.store(1);
}

// A refused click ends the worker. For a game closed or minimized while
// Kestrane waited, with the message for a missing game, since nothing covers
// a game that is not there; for a window that stayed over the button, with
// its name. A player who asked to stop meanwhile gets no message, only the
// stop's last Recall.
void EndForRefusedClick(RollerActions& actions, const ClickOutcome& refused, const GameScreen& screen,
                        const std::string& ownTitle, KeptRoll kept) {
    if (refused.stopAsked) {
        if (kept != KeptRoll::OnScreen) RecallKeptAfterStop(actions, screen);
        return;
    }
    if (StopSeen()) return;
    StopWithMessage(actions, RefusedClickText(refused, SetupMessageText(ownTitle)), screen, kept, refused.gameGone);
}

// A refused Store leaves the better roll on the game's screen, where one click
// on Store still keeps it: no Recall brings the older kept roll back over it,
// and the caption names the roll and asks the player for that click.
void EndForRefusedStore(RollerActions& actions, const ClickOutcome& refused, const JudgedRoll& roll,
                        const GameScreen& screen, const std::string& ownTitle) {
    if (!refused.gameGone) actions.ShowBetterRollNotStored(roll.scores);
    EndForRefusedClick(actions, refused, screen, ownTitle, KeptRoll::OnScreen);
}

void StopAtGoal(RollerActions& actions, const std::string& status) {
    actions.SetLabelText(IDC_STATUS, status);
    actions.AnnounceGoalReached();
    // The worker ends by itself, as after the setup error: Start may run it again.
    StopRequested.store(1);
}

// What the loop knows while it rolls.
struct Rolling {
    std::int32_t bestTotal = 0;
    std::int32_t readableInBatch = 0;
    std::int64_t rerolls = 0;
    GameScreen screen;
};

// Judges a roll read after a reroll and Stores it when it is a candidate;
// false when the worker ends there (a refused Store, the goal reached).
bool JudgeAndStore(RollerActions& actions, RerollPace& pace, AbilityScores& scores, const RollerSettings& settings,
                   Rolling& rolling) {
    JudgedRoll roll = Judge(scores, settings);
    if (IsCandidate(roll, rolling.bestTotal, settings)) {
        // Every Store rests on a read of the whole roll, quiet: the later read decides.
        pace.ConfirmBeforeStore(scores);
        roll = Judge(scores, settings);
    }
    const RollOutcome outcome = OutcomeOf(roll, rolling.bestTotal, settings);
    if (outcome == RollOutcome::Unreadable) {
        actions.LogRoll(roll, outcome);
        ++UnreadableRolls;
        actions.ShowUnreadableRolls(UnreadableRolls);
        return true;
    }
    ++rolling.readableInBatch;
    if (outcome != RollOutcome::Stored) {
        actions.LogRoll(roll, outcome);
        return true;
    }
    const std::int32_t rollTotal = RollTotalOf(roll.scores);
    // A refused Store kept nothing: the best and its count stay as they were.
    if (const ClickOutcome store = actions.ClickStore(); !store.made) {
        EndForRefusedStore(actions, store, roll, rolling.screen, settings.gameTitle);
        return false;
    }
    rolling.screen.keptTotal = rollTotal;
    pace.RollStored();
    ++ImprovementCount;
    actions.LogRoll(roll, outcome);
    rolling.bestTotal = rollTotal;
    WriteResultLabels(actions, roll.scores, settings);
    if (ReachesGoal(rollTotal, settings)) {
        StopAtGoal(actions, GoalReachedStatusText(rollTotal));
        return false;
    }
    ShowNextBetterRoll(actions, rolling.bestTotal, settings, rolling.rerolls);
    return true;
}

}  // namespace

std::int32_t RunRollerLoop(RollerActions& actions, const RollerSettings& settings) {
    RerollPace pace(actions, settings.fastPace);
    AbilityScores scores{};
    std::int32_t rollIndex = 1;
    Rolling rolling;
    GameScreen& screen = rolling.screen;
    bool firstBatch = true;
    for (;;) {
        if (StopSeen()) {
            RecallKeptAfterStop(actions, screen);
            return WorkerExitCode;
        }
        if (rollIndex == 1) {
            ClickOutcome recall;
            switch (StartBatch(actions, pace, scores, settings.gameTitle, screen.window, recall)) {
            case BatchStart::Started:
                break;
            case BatchStart::NoGame:
                // Missing, minimized or kept behind: no Recall would reach it.
                StopWithMessage(actions, SetupMessageText(settings.gameTitle), screen, KeptRoll::RecallRefused,
                                true);
                return WorkerExitCode;
            case BatchStart::RecallRefused:
                EndForRefusedClick(actions, recall, screen, settings.gameTitle, KeptRoll::RecallRefused);
                return WorkerExitCode;
            }
            screen.rerolledSinceRecall = !pace.KeptOnScreen();
            screen.keptTotal = KeptTotalOf(scores, settings);
            const JudgedRoll kept = Judge(scores, settings);
            // The panel shows what there is to beat from the run's first
            // Recall, not only from the first batch's end or Store.
            if (firstBatch) WriteResultLabels(actions, kept.scores, settings);
            firstBatch = false;
            // A kept roll that already reaches the goal is what the player
            // asked for: no reroll can do more than beat it. A game that did
            // not answer this Recall is asked once more to show it.
            if (KeptRollReachesGoal(kept, settings)) {
                RecallKeptAfterStop(actions, screen);
                StopAtGoal(actions, KeptRollMeetsGoalStatusText(RollTotalOf(kept.scores)));
                return WorkerExitCode;
            }
            // The total to beat comes afresh from the game at every batch start.
            rolling.bestTotal = TotalToBeat(kept, settings);
            rolling.readableInBatch = 0;
            ShowNextBetterRoll(actions, rolling.bestTotal, settings, rolling.rerolls);
        }

        actions.SetLabelText(IDC_STATUS, RunningStatusText(BatchSize - rollIndex));
        // The last click's roll drawn only after its read: it is the game's
        // roll, judged (and Stored when better) before the next click.
        if (pace.LateRollSeen(scores) && !JudgeAndStore(actions, pace, scores, settings, rolling)) {
            return WorkerExitCode;
        }
        // A refused Reroll brought no roll: nothing is counted or judged.
        if (const ClickOutcome reroll = pace.RerollAndRead(scores); !reroll.made) {
            EndForRefusedClick(actions, reroll, screen, settings.gameTitle, KeptRoll::Recall);
            return WorkerExitCode;
        }
        screen.rerolledSinceRecall = true;
        ++rolling.rerolls;
        if (!JudgeAndStore(actions, pace, scores, settings, rolling)) return WorkerExitCode;

        if (++rollIndex <= BatchSize) continue;
        rollIndex = 1;
        if (pace.LateRollSeen(scores) && !JudgeAndStore(actions, pace, scores, settings, rolling)) {
            return WorkerExitCode;
        }
        if (const ClickOutcome recall = EndBatch(actions, pace, scores, settings); !recall.made) {
            EndForRefusedClick(actions, recall, screen, settings.gameTitle, KeptRoll::RecallRefused);
            return WorkerExitCode;
        }
        screen.rerolledSinceRecall = !pace.KeptOnScreen();
        pace.BatchEnded();
        // A batch with nothing readable means the file does not fit the screen:
        // rolling on would only wear out the player's patience.
        if (rolling.readableInBatch == 0) {
            StopWithMessage(actions, UnreadableBatchText(), screen);
            return WorkerExitCode;
        }
        Pause(actions, settings.restMs);
    }
}

std::string RunningStatusText(std::int32_t rollsLeft) {
    return "...Running (" + NumberText(rollsLeft) + " rolls)...";
}

std::string PausingStatusText(std::int32_t secondsLeft) {
    return "...Pausing for" + NumberText(secondsLeft) + " seconds...";
}

std::int32_t PauseSecondsShown(std::int32_t restLeftMs) { return (restLeftMs + 999) / 1000; }

std::string BestRollText(std::int32_t total, std::int32_t improvements) {
    return "BEST ROLL ..." + NumberText(total) + " (#" + NumberText(improvements) + ")";
}

std::string BestRollMeetingMinimumsText(std::int32_t total, std::int32_t improvements) {
    return "BEST ROLL MEETING MINIMUMS ..." + NumberText(total) + " (#" + NumberText(improvements) + ")";
}

std::string BestRollUnreadableText(std::int32_t improvements) {
    return "BEST ROLL ... unreadable (#" + NumberText(improvements) + ")";
}

std::string ScoreLabelText(std::int32_t score) { return score == UnmatchedScore ? " ?" : NumberText(score); }

std::string GoalReachedStatusText(std::int32_t total) { return "...Goal reached:" + NumberText(total) + "..."; }

std::string KeptRollMeetsGoalStatusText(std::int32_t total) {
    return "...Kept roll meets goal:" + NumberText(total) + "...";
}

std::string PaceNote(PaceShown pace) {
    switch (pace) {
    case PaceShown::Learning:
        return " - learning the game's redraw";
    case PaceShown::Fast:
        return " - fast pace";
    case PaceShown::Normal:
        break;
    }
    return " - normal pace";
}

std::string PaceCaptionText(PaceShown pace) { return ProgramName + PaceNote(pace); }

std::string TotalRollsText(std::int64_t totalRolls) { return "Total Rolls:" + NumberText(totalRolls); }

std::string SetupMessageText(const std::string& ownTitle) {
    const std::string title = ownTitle.empty() ? "Baldur's Gate - Tales of the Sword Coast" : ownTitle;
    return std::string("Cannot find a window with the title ") + "'" + title + "'" +
           " or the window is minimized." + CrLf + CrLf + "For this program to work properly you must have" +
           " your Windows Desktop sized to 1024x768," + " be runnning BG in a window, and have BG set to it's" +
           " default brightness levels." + CrLf + CrLf + "To run BG in windowed mode start the game and " +
           "press 'Alt+Enter'.";
}

std::string UnreadableBatchText() {
    return std::string("Kestrane has stopped: none of the last 100 rolls could be read.") + CrLf + CrLf +
           "KESTRANE.DAT does not fit what the game's screen shows: the game's brightness or its" +
           " screen is not the one the file was made from, or a window covers the scores." + CrLf + CrLf +
           "With the game's scores on the screen, check the file with 'KESTRANE-TEMPLATES.EXE read'," +
           " and make it again with the template maker, KESTRANE-TEMPLATES.EXE.";
}

std::string KeptRollNotRecalledNote(std::int32_t keptTotal) {
    if (keptTotal == UnknownKeptTotal) return " - click Recall in the game to see the kept roll";
    return " - click Recall in the game to see the kept roll (total" + NumberText(keptTotal) + ")";
}

std::string KeptRollNotRecalledText(std::int32_t keptTotal) {
    const std::string total = keptTotal == UnknownKeptTotal ? "" : " (total" + NumberText(keptTotal) + ")";
    return "The game still shows the last reroll, not the roll it keeps: click Recall in the game to bring back "
           "the kept roll" + total + " before you go on.";
}

std::string BetterRollNotStoredNote(const AbilityScores& scores) {
    // In the game's screen order, top to bottom, as the player finds them there.
    constexpr const char* ScreenNames[AbilityCount] = {"Str", "Dex", "Con", "Int", "Wis", "Chr"};
    std::string shown;
    for (std::size_t ability = 0; ability < scores.size(); ++ability) {
        shown += (ability == 0 ? "" : ",") + std::string(" ") + ScreenNames[ability] + NumberText(scores[ability]);
    }
    return " - not stored: the game shows a better roll," + shown + " (total" + NumberText(RollTotalOf(scores)) +
           "); click Store in the game to keep it";
}

std::string UnreadableRollsNote(std::int32_t unreadableRolls) {
    return " -" + NumberText(unreadableRolls) +
           (unreadableRolls == 1 ? " roll" : " rolls") + " unreadable, skipped";
}
