#include "tools/template_maker/maker_pace.h"

#include "common/process_values.h"

namespace {

// A roll the maker would stop at: a look not recorded yet, or an area left blank.
bool NeedsWholeRead(const ScreenReading& reading) {
    return ShowsNewLook(reading) || FirstBlankArea(reading) >= 0;
}

}  // namespace

std::string UnchangedAfterRerollText() {
    return "The scores on screen did not change after Reroll, clicked " + std::to_string(RerollClicksBeforeGivingUp) +
           " times. Is the game's ability screen on show, with nothing covering it?";
}

std::string NeverQuietText() {
    return "The scores on screen never stayed still for " + std::to_string(static_cast<int>(QuietBeforeStoreMs)) +
           " ms within " + std::to_string(static_cast<int>(RerollRedrawTimeoutMs / 1000)) +
           " seconds, so nothing was read or recorded. Is something moving over the game's ability screen?";
}

std::string MakerPaceText(PaceShown pace) {
    switch (pace) {
    case PaceShown::Learning:
        return "Learning how the game redraws over the first " + std::to_string(CollectProgressEvery) +
               " rerolls, at the normal pace.";
    case PaceShown::Fast:
        return "The game redraws in time: rolling at the fast pace.";
    case PaceShown::Normal:
        break;
    }
    return "The game redraws late: rolling at the normal pace.";
}

AreaBlocks ThresholdedAreas(const RollPixels& pixels) {
    AreaBlocks blocks = pixels;
    for (PixelBlock& block : blocks) ThresholdBlock(block);
    return blocks;
}

void MakerPaceActions::ReadScores(AbilityScores& scores) {
    RollPixels pixels{};
    game_.CopyRollPixels(pixels);
    ScoresOfPixels(pixels, scores);
}

void MakerPaceActions::ScoresOfPixels(const RollPixels& pixels, AbilityScores& scores) {
    lastRead_ = pixels;
    const ScreenReading reading = ReadScreen(ThresholdedAreas(pixels), templates_);
    for (std::size_t area = 0; area < scores.size(); ++area) {
        scores[area] = reading[area].look == AreaLook::Known ? reading[area].value : UnmatchedScore;
    }
}

MakerRoller::MakerRoller(RollerActions& game, const TemplateSlots& templates, bool fastAsked)
    : actions_(game, templates), templates_(templates), pace_(actions_, fastAsked) {}

MakerReroll::Result MakerRoller::ReadStart(AreaBlocks& shown) {
    AbilityScores scores{};
    if (!ReadOnceQuiet(scores)) return StopSeen() ? MakerReroll::Result::Stopped : MakerReroll::Result::NeverQuiet;
    lastRaw_ = actions_.LastRead();
    shown = ThresholdedAreas(lastRaw_);
    return MakerReroll::Result::Rolled;
}

MakerReroll MakerRoller::Reroll(AreaBlocks& shown) {
    const RollPixels before = lastRaw_;
    AbilityScores scores{};
    // A read that did not end quiet tells why: a stop, or a strip that never settled.
    const auto notQuiet = [] {
        return MakerReroll{StopSeen() ? MakerReroll::Result::Stopped : MakerReroll::Result::NeverQuiet, {}};
    };
    for (int click = 0; click < RerollClicksBeforeGivingUp; ++click) {
        const ClickOutcome reroll = pace_.RerollAndRead(scores);
        if (reroll.stopAsked) return {MakerReroll::Result::Stopped, reroll};
        if (!reroll.made) return {MakerReroll::Result::Refused, reroll};
        if (StopSeen()) return {MakerReroll::Result::Stopped, {}};
        if (actions_.LastRead() == before) {
            // The roll before, still: a game that answers late, or one roll
            // the same as the last. What comes later is this click's roll,
            // never the next one's.
            if (!WatchForChange(before)) {
                if (StopSeen()) return {MakerReroll::Result::Stopped, {}};
                continue;
            }
            if (!ReadOnceQuiet(scores)) return notQuiet();
        }
        if (NeedsWholeRead(ReadScreen(ThresholdedAreas(actions_.LastRead()), templates_))) {
            // The pace's own check before a Store, then a quiet read of the
            // maker's: a late part has come by then, and the later read decides.
            pace_.ConfirmBeforeStore(scores);
            if (!ReadOnceQuiet(scores)) return notQuiet();
        }
        lastRaw_ = actions_.LastRead();
        shown = ThresholdedAreas(lastRaw_);
        return {};
    }
    return {MakerReroll::Result::Unchanged, {}};
}

bool MakerRoller::WatchForChange(const RollPixels& before) {
    RollPixels now{};
    const double startMs = actions_.NowMs();
    for (;;) {
        actions_.CopyRollPixels(now);
        if (now != before) return true;
        if (StopSeen() || actions_.NowMs() - startMs >= RerollRedrawTimeoutMs) return false;
        actions_.WaitUntilMs(actions_.NowMs() + UnchangedPollMs);
    }
}

bool MakerRoller::ReadOnceQuiet(AbilityScores& scores) {
    RollPixels last{};
    RollPixels current{};
    actions_.CopyRollPixels(last);
    const double startMs = actions_.NowMs();
    double quietSinceMs = startMs;
    while (actions_.NowMs() - quietSinceMs < QuietBeforeStoreMs) {
        // A copy that was still changing is no picture of one roll: none is given.
        if (StopSeen() || actions_.NowMs() - startMs >= RerollRedrawTimeoutMs) return false;
        actions_.WaitUntilMs(actions_.NowMs() + StripPollMs);
        actions_.CopyRollPixels(current);
        if (current != last) {
            last = current;
            quietSinceMs = actions_.NowMs();
        }
    }
    actions_.ScoresOfPixels(last, scores);
    return true;
}
