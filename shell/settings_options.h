// The player's settings as text: the command line's options and the Settings
// dialog's fields, checked against the same ranges. Parsing only.
#pragma once

#include <cstdint>
#include <string>

#include "roller/roller_settings.h"

inline constexpr int BadCommandLineExitCode = 2;

inline constexpr char GoalOption[] = "--goal";
inline constexpr char MinimumsOption[] = "--min";
inline constexpr char FastPaceOption[] = "--fast";
inline constexpr char RestOption[] = "--rest";
inline constexpr char GameTitleOption[] = "--title";
inline constexpr char LogOption[] = "--log";
inline constexpr char RaceOption[] = "--race";
inline constexpr char ClassOption[] = "--class";

// The abilities by their three-letter names, in the order of AbilityScores.
inline constexpr const char* AbilityShortNames[AbilityCount] = {"STR", "DEX", "CON", "INT", "WIS", "CHA"};

// Whole decimal numbers only, blanks around them allowed; false for anything
// else or a number outside low..high.
bool ParseNumberInRange(const std::string& text, std::int32_t low, std::int32_t high, std::int32_t& value);

// A dialog field: empty (or blanks) means none (0), else a number in its range.
// On failure `error` holds the sentence to show.
bool ParseGoalField(const std::string& text, std::int32_t& goal, std::string& error);
bool ParseMinimumField(const std::string& text, Ability ability, std::int32_t& minimum, std::string& error);

// Seconds from 0 to 10 in tenths at the finest: "2", "0.5" (or "0,5"), "10.0";
// blanks around them allowed. Gives milliseconds.
bool ParseRestSeconds(const std::string& text, std::int32_t& restMs);
// The dialog's field: a rest is always set, so an empty field is refused too.
bool ParseRestField(const std::string& text, std::int32_t& restMs, std::string& error);
// What the field shows for a rest: "2", "0.5".
std::string RestFieldText(std::int32_t restMs);

// Longer than any caption a game shows; a longer stored title reads as none.
inline constexpr std::size_t LongestGameTitle = 255;

// The game window title as typed, blanks around it dropped; all blanks is none.
std::string GameTitleFieldValue(const std::string& text);

// "STR=18,CON=16": each ability at most once, names in any case (CHR is taken
// for CHA, as the panel writes it). Abilities not named keep their minimum.
bool ParseMinimumsList(const std::string& text, AbilityScores& minimums, std::string& error);

// --help, -h or /? where an option may stand asks for the options, not a run.
bool AsksForHelp(const std::string& tail);
// What --help shows: the options and their ranges, as a refusal names them.
std::string HelpText();

// Applies the options of the command line's tail (after the program name) on
// top of `settings`: --goal N, --min LIST, --fast, --rest S, --title TEXT,
// --log FILE (in double quotes when they hold blanks), --race NAME and --class NAME. Every word must belong to an
// option. On failure `error` names the option and what is wrong, and
// `settings` is left as it was. A tail with any option is refused as a whole
// when the game does not allow the resulting race and class (NotAllowedText),
// or when no roll of that character meets its goal or minimums (see
// UnreachableSetting); an empty tail takes the stored settings as they are.
bool ApplyCommandLineOptions(const std::string& tail, RollerSettings& settings, std::string& error);

// Which of the goal and the minimums no roll of the player's character can
// meet: the first ability whose minimum alone is beyond what the character
// shows (an index of AbilityScores), else UnreachableGoal when the goal, or
// the minimums together, are; NoUnreachableSetting when a roll can meet them.
// The command line refuses such settings, as the Settings dialog does, with
// the sentence the dialog shows (GoalOddsText: "No roll of a Dwarf Fighter
// meets the goal.").
inline constexpr int UnreachableGoal = AbilityCount;
inline constexpr int NoUnreachableSetting = -1;
int UnreachableSetting(const RollerSettings& settings);

// The sentence that refuses an UnreachableSetting: for a minimum beyond what
// the character shows there, that range ("No roll of a Human Fighter meets the
// minimum Dexterity of 19: a Human Fighter's Dexterity is 3 to 18."); for the
// goal, or the minimums together, the odds' own (GoalOddsText).
std::string UnreachableSettingText(const RollerSettings& settings);

// A setting read back from storage that is out of range becomes none, so a
// hand-edited value cannot reach the worker; a class the race may not take
// becomes a fighter.
RollerSettings WithinRanges(const RollerSettings& stored);

// What the dialog's fields show for a value: empty for none.
std::string FieldText(std::int32_t value);

// The class's minimums as the Minimum scores boxes show them: where the class
// asks more of a score than the race's own bounds, the lowest value the game
// can show there (the race's adjustment added); elsewhere none. Every roll
// already meets them, so they cost nothing.
AbilityScores ClassFloors(const Character& character);

// A box shows the player's minimum or the class's floor, whichever is higher.
std::int32_t MinimumBoxValue(std::int32_t minimum, std::int32_t classFloor);
// And a value typed at or below the floor is no minimum of the player's own:
// it stays with the class, so choosing another class leaves no stale minimum.
std::int32_t MinimumOfBoxValue(std::int32_t typed, std::int32_t classFloor);

// What the dialog says beside the goal: "18 to 106", the highest the race can show.
std::string GoalRangeText(const Character& character);
