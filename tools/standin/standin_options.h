// Command line of the stand-in game and the script of rolls it can be told to
// show. Parsing only: nothing here touches a file or a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/standin/standin_rolls.h"
#include "tools/standin/standin_scale.h"

inline constexpr int StandinBadUsageExitCode = 2;
inline constexpr char StandinWindowClass[] = "KestraneStandinGame";

struct StandinOptions {
    bool titleAddOn = false;
    std::string title;  // --title: a caption of its own, as another release or language shows

    int windowX = 300;  // outer top-left corner: clear of the tool at 20,50 (225x400)
    int windowY = 60;
    bool seedGiven = false;
    std::uint32_t seed = 0;
    std::string scriptPath;
    std::string journalPath;
    bool fighter = false;  // --fighter: a human fighter, as without --race and --class (older command lines)
    // --race, --class: roll as the game does for this character (a human
    // fighter when only one of them is given); without either, a human fighter.
    bool characterChosen = false;
    Character character;
    int redrawDelayMs = 0;
    // --layered: the scores are drawn in a click-through layered window laid
    // over the client area, as a game drawn with Direct3D or OpenGL shows them;
    // the window's own DC holds black fields there.
    bool layered = false;
    // --scores-popup: the six scores are drawn in a popup window owned by the
    // game window, over the score strip only and taking clicks like any window;
    // the window's own DC holds black there. A game's own window, not a cover.
    bool scoresPopup = false;
    // --ddraw: each frame is drawn into an offscreen DirectDraw surface and
    // blitted to the primary surface through a clipper holding the window, as
    // a windowed DirectDraw game shows its screen; the window is never painted with GDI.
    bool directDraw = false;
    int frameMs = 0;      // --frame-ms: redraw only on a frame timer of this period; 0 at once
    int lateFrames = 0;   // --late-frames: frames more before a roll is drawn
    int lateEvery = 0;    // --late-every: only every this many-th reroll is drawn late; 0 every roll
    // --split: the bottom three scores a frame after the top three; --split-after N:
    // the scores after the first N (Strength first) a frame after them. 0: at once.
    // With --redraw-delay instead of --frame-ms, --part-gap MS after them.
    int splitAfter = 0;
    int partGapMs = 0;  // --part-gap: with --redraw-delay and a split, the later scores this long after the first
    // --client: a client area of this size, the screen centred in it with
    // black borders (or filling it with --stretch), as a wrapper boxes the
    // game; 0 for the size of the screen at its scale.
    int clientWidth = 0;
    int clientHeight = 0;
    ScreenScaling scaling;  // --scale, --stretch, --smooth
    // --paint-ms: each picture reaches the window this much later, as a slow
    // wrapper's; with --frame-ms every frame is painted whole so.
    int paintMs = 0;
    // --recall-late-ms: the first Recall of each batch (FirstRecallOfBatch)
    // shows the kept roll this much after the click, as a game just brought
    // forward answers late; 0 at once.
    int recallLateMs = 0;
    // --start-rerolled: the screen starts on the second roll with the first
    // kept, as a game rerolled since its last Store.
    bool startRerolled = false;
    // --layout relaid: the ability screen of another release, laid out
    // otherwise (tools/standin/standin_layout.h); --layout classic, the default, the 640x480 one.
    bool relaid = false;
    std::string templatesPath;  // --write-templates: write the file and show no window
};

// --help, -h or /? as the first argument: the usage, and no game.
bool StandinHelpAsked(const std::vector<std::string>& args);

// Parses the arguments after the program name. On failure gives false and a
// message naming the offending argument.
bool ParseStandinOptions(const std::vector<std::string>& args, StandinOptions& options, std::string& error);

// The window's client area: --client, else the screen at its scale.
void StandinClientSize(const StandinOptions& options, int& width, int& height);

// What the stand-in rolls: the chosen character's rules, else a human
// fighter's, the character Kestrane takes when told none.
RollRules StandinRollRules(const StandinOptions& options);

// The game's screen names the character it rolls for: "Elf" and
// "Fighter/Mage"; "Human" and "Fighter" when told none.
std::string StandinRaceText(const StandinOptions& options);
std::string StandinClassText(const StandinOptions& options);

// One roll per non-empty line: six scores in screen order, 3..18 each; the
// strength may be written 18/nn (01..99, or 00 for a hundred).
bool ParseScriptText(const std::string& text, std::vector<StandinRoll>& rolls, std::string& error);

// Shown with every option error.
extern const char StandinUsage[];
