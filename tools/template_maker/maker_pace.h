// How collect and Auto reroll: through Kestrane's own reroll pace, so that
// they learn the game's redraws in a first batch and go fast where the game
// allows it, and fall back as Kestrane does. A picture the maker may record
// or report comes only from a quiet, whole read.
#pragma once

#include <cstdint>
#include <string>

#include "roller/reroll_pace.h"
#include "tools/template_maker/template_maker.h"

// How long a reroll may take to reach the screen.
inline constexpr double RerollRedrawTimeoutMs = 3000;
// A reroll may show the very roll it replaced: about once in 295,000 rolls
// (counted exactly under the game's rule), so once in some 200 collections
// from nothing. A second click tells that apart from a game that does not answer.
inline constexpr int RerollClicksBeforeGivingUp = 2;
// How often the strip is copied while the maker waits for a change that did not come in time.
inline constexpr double UnchangedPollMs = 5;

// Why a reroll gave no roll: the same screen after every click.
std::string UnchangedAfterRerollText();

// Why a read gave nothing: the scores never stayed the same for
// QuietBeforeStoreMs within RerollRedrawTimeoutMs.
std::string NeverQuietText();

// What collect and Auto say of the pace they roll at.
std::string MakerPaceText(PaceShown pace);

// The steps the pace takes, handed on to the game's, with every read of the
// scores judged against the maker's own templates (a look not known counts as
// unmatched, so the pace reads it again as it does a glyph half drawn) and its
// raw pixels kept: those are what the maker shows and records.
// The maker runs no roller loop: the steps that speak to the player never come.
class MakerPaceActions final : public RollerActionsShowingNothing {
public:
    MakerPaceActions(RollerActions& game, const TemplateSlots& templates) : game_(game), templates_(templates) {}

    const RollPixels& LastRead() const { return lastRead_; }
    PaceShown PaceNow() const { return pace_; }

    WindowId FindWindowByTitle(const char* title) override { return game_.FindWindowByTitle(title); }
    void UseGameWindow(WindowId window) override { game_.UseGameWindow(window); }
    bool IsMinimized(WindowId window) override { return game_.IsMinimized(window); }
    bool BringToForeground(WindowId window) override { return game_.BringToForeground(window); }
    void Wait(std::uint32_t milliseconds) override { game_.Wait(milliseconds); }
    ClickOutcome ClickRecall() override { return game_.ClickRecall(); }
    ClickOutcome ClickReroll(double moveNotBeforeMs) override { return game_.ClickReroll(moveNotBeforeMs); }
    ClickOutcome ClickStore() override { return game_.ClickStore(); }
    void ReadScores(AbilityScores& scores) override;
    double NowMs() override { return game_.NowMs(); }
    void WaitUntilMs(double deadlineMs) override { game_.WaitUntilMs(deadlineMs); }
    ClickOutcome PressReroll(std::uint32_t moveGapMs, std::uint32_t pressGapMs) override {
        return game_.PressReroll(moveGapMs, pressGapMs);
    }
    void ReleaseReroll() override { game_.ReleaseReroll(); }
    void CopyRollPixels(RollPixels& pixels) override { game_.CopyRollPixels(pixels); }
    void ScoresOfPixels(const RollPixels& pixels, AbilityScores& scores) override;
    void ShowPace(PaceShown pace) override { pace_ = pace; }

private:
    RollerActions& game_;
    const TemplateSlots& templates_;
    RollPixels lastRead_{};
    PaceShown pace_ = PaceShown::Normal;
};

// The thresholded blocks of a copy of the strip, as the maker judges them.
AreaBlocks ThresholdedAreas(const RollPixels& pixels);

// What one reroll of collect or Auto came to.
struct MakerReroll {
    enum class Result {
        Rolled,      // `shown` holds the roll on screen
        Refused,     // a window stayed over the game's Reroll: no click was made
        Unchanged,   // the screen stayed the same after every click
        NeverQuiet,  // the scores never stayed still long enough to be read whole
        Stopped      // StopRequested came during a wait
    };
    Result result = Result::Rolled;
    ClickOutcome click;  // for Refused
};

// Rerolls for collect and Auto at the pace asked for: the fast pace learns in
// its first batch, as Kestrane's does; the normal pace clicks and waits as
// Kestrane does. `templates` may grow between rerolls.
class MakerRoller {
public:
    MakerRoller(RollerActions& game, const TemplateSlots& templates, bool fastAsked);

    // The roll on screen now, read once quiet, in `shown`: where rolling starts
    // from. Rolled, NeverQuiet or Stopped, `shown` untouched but when Rolled.
    MakerReroll::Result ReadStart(AreaBlocks& shown);
    // Clicks Reroll and puts the roll the game drew in `shown`. A screen still
    // showing the roll before is watched until it changes, and clicked once
    // more when it does not. A roll with a look that is new or blank is read
    // again once the game has drawn it whole and the strip is quiet: a picture
    // torn between two rolls is never given as one, and a strip that never
    // goes quiet gives nothing. Every wait ends once StopRequested is 1
    // (Stopped); `shown` changes only with Rolled.
    MakerReroll Reroll(AreaBlocks& shown);
    // After each batch of CollectProgressEvery rerolls, when the game is brought forward again.
    void BatchEnded() { pace_.BatchEnded(); }
    PaceShown PaceNow() const { return actions_.PaceNow(); }
    bool Fast() const { return pace_.Fast(); }

private:
    // True once the strip differs from `before`; false after RerollRedrawTimeoutMs without a change.
    bool WatchForChange(const RollPixels& before);
    // Reads once the strip has stayed the same for QuietBeforeStoreMs; false
    // when it did not within RerollRedrawTimeoutMs, or a stop came first.
    bool ReadOnceQuiet(AbilityScores& scores);

    MakerPaceActions actions_;
    const TemplateSlots& templates_;
    RerollPace pace_;
    RollPixels lastRaw_{};
};
