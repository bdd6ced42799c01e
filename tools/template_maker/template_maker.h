// What the template maker decides without touching a window or a file: its
// command line, the values a player gives for the six score areas, merging
// labelled captures into the templates, and the texts it prints.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "roller/game_screen.h"
#include "templates/extra_values.h"
#include "templates/pixel_block.h"
#include "roller/file_values.h"
#include "templates/screen_layout.h"

inline constexpr char TemplateMakerName[] = "Kestrane Templates";

// What a complete file holds for the player's character: the values it shows
// below Strength that the file needs (ValuesTheFileNeeds). The default, a
// human fighter, needs the sixteen.
struct FileGoal {
    ScoreValueSet wanted = AllScoreValues;
    Character character;
    // No race or class given on the command line or saved in Kestrane's
    // Settings: the human fighter is assumed, and a complete file says so.
    bool characterAssumed = false;
};
FileGoal GoalFor(const Character& character);
inline constexpr int TemplateMakerFailureExitCode = 1;
inline constexpr int TemplateMakerUsageExitCode = 2;
inline constexpr int TemplateMakerNewLookExitCode = 3;  // collect stopped at a look not recorded yet

// collect gives up after this many rerolls unless told otherwise. How often a
// player collecting from nothing needs more depends on the character: a human
// fighter fewer than once in 60 million, an elf mage, whose 3s and 4s are
// rare below Strength, once in 41 (KESTRANE-ODDS.EXE full-files).
inline constexpr long long DefaultCollectMaxRerolls = 25000;
// A progress line on stderr every this many rerolls.
inline constexpr long long CollectProgressEvery = 100;

// The window's controls. Capture is the default button: Enter sends IDOK (1).
inline constexpr int IDC_MAKER_CAPTURE = 1;
inline constexpr int IDC_MAKER_REROLL = 201;
inline constexpr int IDC_MAKER_SAVE = 202;
inline constexpr int IDC_MAKER_STATUS = 203;
inline constexpr int IDC_MAKER_INTRO = 204;
inline constexpr int IDC_MAKER_KNOWN = 205;
inline constexpr int IDC_MAKER_AUTO = 206;  // Auto while idle, Stop while it rolls
inline constexpr int IDC_MAKER_NORMAL = 207;  // check box: Auto at the normal pace only
inline constexpr int IDC_MAKER_TEACH = 208;   // Teach layout...: the player clicks the game's three buttons
inline constexpr int IDC_MAKER_VALUE_FIRST = 210;  // the six value boxes, screen order
inline constexpr int IDC_MAKER_NAME_FIRST = 220;   // their labels
inline constexpr char TemplateMakerWindowClass[] = "KestraneTemplateMaker";

// The value a player gave for each score area in screen order: 3..18 for
// Strength, 1..25 below it (a race's adjustment can show a 19 or a 2 there),
// or SkippedArea for an area left out ("-" on the command line, an empty box).
inline constexpr int SkippedArea = 0;
using AreaValues = std::array<int, AbilityCount>;

// Thresholded captures of the six score areas, in screen order.
using AreaBlocks = std::array<PixelBlock, AbilityCount>;

enum class TemplateMakerCommand { Window, Capture, Reroll, Read, Collect, Layout };

struct TemplateMakerOptions {
    TemplateMakerCommand command = TemplateMakerCommand::Window;
    AreaValues values{};    // capture only
    bool dropDamaged = false;  // capture only: --drop-damaged, the player's word to drop a damaged section (extra values, 18/nn looks)
    std::string file;       // as given; the template file in the current folder when empty
    long long maxRerolls = DefaultCollectMaxRerolls;  // collect only
    LayoutPoint rerollPoint, storePoint, recallPoint;  // layout only: the game's buttons, client pixels
    std::string gameTitle;  // --title, with any command: the game window's own title; empty when not given
    bool normalPace = false;  // --normal, collect and the window: never the fast pace
    // --race and --class, with any command: the values the player's character
    // shows decide when collect and Auto call the file complete. What is not
    // given comes from Kestrane's Settings.
    bool raceGiven = false;
    Race race = DefaultRace;
    bool classGiven = false;
    CharacterClass characterClass = DefaultClass;
};

// The character the file is for: the race and class given on the command
// line, each in place of the one `saved` in Kestrane's Settings.
Character PlayerCharacter(const TemplateMakerOptions& options, const Character& saved);

// Parses the arguments after the program name; false and a one-line message
// when they are not one of the three forms of TemplateMakerUsage.
bool ParseTemplateMakerArgs(const std::vector<std::string>& args, TemplateMakerOptions& options, std::string& error);
extern const char TemplateMakerUsage[];

// "12,-,7,9,18,3": six entries in screen order, each 3..18 for Strength, 1..25
// below it, or "-". False and a message naming the ability when an entry is neither.
bool ParseAreaValues(const std::string& text, AreaValues& values, std::string& error);

// "X,Y", two whole numbers of pixels; false for anything else.
bool ParseLayoutPoint(const std::string& text, LayoutPoint& point);

// A value's template is known once its slot holds anything: a thresholded
// capture of a drawn digit is never all zero.
bool IsKnown(const TemplateSlots& templates, int value);

// Values whose picture another value's record holds too. Only a file from
// elsewhere holds two equal records; the screen cannot tell the two apart, so
// neither counts as known until a capture says which one the picture is.
ScoreValueSet SharedPictureValues(const TemplateSlots& templates);

// The values known: the sixteen records' and the extra values recorded that
// hold a picture of their own (not SharedPictureValues).
ScoreValueSet KnownValues(const TemplateSlots& templates);

// The known value whose template equals the block, or SkippedArea when none
// does (a shared picture is no known value's: collect asks for it).
int KnownValueOf(const PixelBlock& thresholded, const TemplateSlots& templates);

// A warrior's strength of 18 shows as 18/nn, a different look for each nn, and
// the screen cannot tell it from a plain 18. So values are learned from the
// five areas below Strength, where every value shows too: a Strength look is
// read when it is known, never asked about, and never recorded as 18.
bool MayLearnAt(int area, int value);

// What one score area shows against the known templates.
enum class AreaLook {
    Known,     // a recorded value's look
    New,       // a look not recorded yet, in an area values are learned from
    NotAsked,  // Strength showing a look not recorded: maybe a warrior's 18/nn
    Blank      // nothing drawn: not the ability screen
};
struct AreaReading {
    AreaLook look = AreaLook::Blank;
    int value = SkippedArea;  // for Known
};
using ScreenReading = std::array<AreaReading, AbilityCount>;

ScreenReading ReadScreen(const AreaBlocks& blocks, const TemplateSlots& templates);
bool ShowsNewLook(const ScreenReading& reading);
// The first blank area, or -1 when none is.
int FirstBlankArea(const ScreenReading& reading);

// The line collect prints, in the form capture takes: the recorded value of a
// known look, ? for a new one, - for an area it does not ask about: "12,?,7,9,?,3".
std::string CollectLine(const ScreenReading& reading);

// Every value the goal wants is known: the values the player's character
// shows below Strength that its file needs.
bool IsComplete(const TemplateSlots& templates, const FileGoal& goal = {});

// The missing value a roll shows least often below Strength, or SkippedArea when none is missing.
int RarestMissing(const TemplateSlots& templates, const FileGoal& goal = {});

// "a 3 shows about once in 1,395 rolls" (a human fighter), below Strength
// where collect looks, at the odds of the goal's character.
std::string RarityText(int value, const FileGoal& goal = {});

// Said when collect stops at its limit of `cap` rerolls: how often a file for
// the goal's character begun from nothing is still not full after that many.
std::string CollectLimitText(const FileGoal& goal, long long cap);

// The progress collect prints and the window shows: "300 rerolls. Known 14 of
// 16; missing: 3 4. The rarest: a 3 shows about once in 1,395 rolls."
std::string CollectProgressText(long long rerolls, const TemplateSlots& templates, const FileGoal& goal = {});

// Why a capture was refused: the area, the value given for it and, for a clash,
// the value whose picture clashes (0 when the refusal is no clash) and, when
// that picture is another area of the same capture, that area (else -1).
struct CaptureRefusal {
    int area = 0;
    int value = 0;
    int clashingValue = 0;
    int otherArea = -1;
    std::string message;
};

// A value given for a shared picture takes it as its own, and the other values
// that hold it are cleared as missing; given for another picture, the value's
// shared record was not its own, and the capture replaces it.
// Adds each labelled block to `templates` as the template of its value. All or
// nothing: when one area is refused (blank, a different look for a known value,
// or the look of another known value) nothing changes and `refusal` says why.
// `added` gets the values that became known.
bool MergeCapture(TemplateSlots& templates, const AreaBlocks& blocks, const AreaValues& values,
                  std::vector<int>& added, CaptureRefusal& refusal);

// The file: the templates of 3..18 back to back, 19,200 bytes, then the
// section of the extra values recorded, when there are any, then the size of
// the shown screen the pictures were taken from, unless it was pixel for pixel.
// A file whose extra-values section is damaged keeps it: `keptTail`, every
// byte after the records as read, follows them unchanged in place of both
// sections, so that no picture it holds is lost by a save.
// A warrior's 18/nn looks go last, in their own section; when that section
// was read damaged, `keptLooks`, its bytes as read, go there unchanged.
std::vector<std::uint8_t> TemplateFileImage(const TemplateSlots& templates, const ShownScreenSize& madeAt = {},
                                            const std::vector<std::uint8_t>& keptTail = {},
                                            const std::vector<PixelBlock>& eighteenLooks = {},
                                            const std::vector<std::uint8_t>& keptLooks = {});

// Why a warrior's Strength typed as 18 was not recorded while the file's
// damaged section of 18/nn looks is kept, with the way out; a line.
std::string DamagedLooksKeptText(const std::string& fileName);

// A warrior's Strength of 18 shows 18/nn, a look for each nn as far as the
// score area tells them apart. For a warrior's file, a Strength typed as 18
// records the look on screen as one of them, unless it is blank, a known
// value's look, or recorded already; true when it was added.
bool RecordEighteenLook(std::vector<PixelBlock>& looks, const PixelBlock& strength, const TemplateSlots& templates);
// Strength shows a look that is neither blank nor any record's.
bool ShowsUnrecordedStrength(const PixelBlock& strength, const TemplateSlots& templates);

// What a warrior's capture of a Strength typed as 18 said: recorded, or that it was already.
std::string EighteenLookText(bool added, std::size_t looksKnown);
// A warrior's Strength typed as 18 that shows another value's record is typed
// wrong, as any other score would be: the refusal, or empty when it may be 18.
std::string EighteenTypedOverOtherValueText(const PixelBlock& strength, const TemplateSlots& templates);

// The values `character`'s Strength can show: from its class minimum (or its
// race's lowest) to its race's highest, the race's adjustment added.
ScoreValueSet StrengthValuesOf(const Character& character);

// Auto and collect gather a warrior's 18/nn looks without asking: a Strength
// that matches no record is one once every value the character's Strength
// can show is known, the plain 18 among them (learned below Strength). Until
// then it may be a value the file lacks, the plain 18 too. Recorded as
// RecordEighteenLook does; true when it was added. Never for a class that
// shows no 18/nn, nor for a race whose Strength never shows 18.
bool GatherEighteenLook(std::vector<PixelBlock>& looks, const PixelBlock& strength, const TemplateSlots& templates,
                        const Character& character);

// " Strength's 18/nn looks recorded: 3 of at most 100." for a warrior, whose
// progress says how many the file holds; empty for any other class.
std::string EighteenLooksHeldText(const Character& character, std::size_t looks);

// The area of the first value beyond 3..18 given, or -1 when none is.
int FirstExtraValueGiven(const AreaValues& values);

// Why a capture giving a value beyond 3..18 is refused while the file's
// damaged section of them is kept (a file holds one such section, and
// writing a new one would drop the old one's pictures), with the way out.
std::string DamagedExtrasRefusalText(const std::string& fileName, const AreaValues& values);

// "Known (6 of 16): 3 4 5 6 7 8" and "Missing: 9 ... 18" (or that none is, and
// the file complete for the goal's character, and that nobody chose that
// character when it was assumed), one a line; the extra values known count among
// the known, and only values the goal wants among the missing. Extra values
// the file holds that the character never shows below Strength are named
// with the way to choose another character: the file may be for another race.
std::string KnownValuesText(const TemplateSlots& templates, const FileGoal& goal = {});

// Said whenever a file cut short is read: which values must be captured again.
std::string CutShortText(const std::string& fileName, ScoreValueSet cutShort);

// What a capture said of a Strength given as 18, which is not recorded; empty otherwise.
std::string StrengthNote(const AreaValues& values);

// Said whenever a file is read whose records share a picture.
std::string SharedPictureText(const std::string& fileName, ScoreValueSet shared);

// The values a capture cleared (their picture was another's), one line; empty for none.
std::string ClearedText(ScoreValueSet cleared);

// The values whose picture was there in `before` and is gone in `after`.
ScoreValueSet ClearedValues(const TemplateSlots& before, const TemplateSlots& after);

// "Recorded: 12 7" for the values a capture added, or that it added none:
// nothing new, or, after a warrior's 18/nn look was recorded, that look alone.
std::string RecordedText(const std::vector<int>& added, bool eighteenLookAdded = false);

// What `read` prints: one line per ability, "Strength 12", "?" where no
// picture matches or the one that does is of a value the file lacks (`missing`).
std::string ReadScoresText(const AbilityScores& scores, ScoreValueSet missing = 0);
