// The roll log a player can ask for: one CSV line per roll the worker reads,
// and the reading of those lines back, for the check of the totals.
#pragma once

#include <cstdint>
#include <string>

#include <optional>

#include "roller/character_rules.h"
#include "roller/game_screen.h"
#include "roller/roll_judgement.h"

// What the worker did with a roll it read.
enum class RollOutcome { Stored, Unreadable, NotBetter, BelowMinimums };

// The first line of a new log; a log appended to already has it. Every line
// names the character rolled for, since one log gathers the runs of any
// character the player chose in Settings; logs of the versions before it have
// no such column and are still read.
inline constexpr char RollLogHeader[] = "time,STR,DEX,CON,INT,WIS,CHA,total,action,character";
inline constexpr char OlderRollLogHeader[] = "time,STR,DEX,CON,INT,WIS,CHA,total,action";

// True when a log whose last byte is this ends with a whole line; a log cut
// short gets a line break before the next run appends to it.
constexpr bool EndsLogLine(char lastByte) { return lastByte == '\n'; }

// "stored", "unreadable", "not better", "below minimums".
const char* RollOutcomeText(RollOutcome outcome);

// "2026-12-13 14:53:05.120,18,10,12,9,11,13,73,not better,Human Fighter" with
// `time` as given; an unreadable score is written "?" and such a roll has no
// total. Without a line break.
std::string RollLogLine(const std::string& time, const JudgedRoll& roll, RollOutcome outcome,
                        const Character& character);

// One line of a log read back: the header, blank lines and a roll's line cut
// short (the start of one, the last field perhaps only begun) are none.
struct LoggedRoll {
    AbilityScores scores{};
    std::int32_t total = 0;
    RollOutcome outcome = RollOutcome::NotBetter;
    std::optional<Character> character;  // none on a line of an older log
};
enum class LogLineKind { Roll, Skip, Malformed };
// A readable roll's six scores must add up to its total, and its character
// must be one the game allows; `error` says what is wrong with a malformed line.
LogLineKind ParseRollLogLine(const std::string& line, LoggedRoll& roll, std::string& error);
