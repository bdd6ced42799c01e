// Reading the stand-in's journal back: the line format that JournalLine writes.
// Portable, so the checks made on a journal are unit-tested natively.
#pragma once

#include <string>

#include "roller/game_screen.h"

namespace standin {

// One journal line: "<event> shown s d c i w ch kept s d c i w ch". A strength
// written 18/nn is 18 here, with nn (00 as 100) kept aside.
struct JournalRecord {
    std::string event;  // start, reroll, store or recall
    AbilityScores shown{};
    AbilityScores kept{};
    int shownPercentile = 0;  // 0 when the strength has none
    int keptPercentile = 0;
};

bool ParseJournalLine(const std::string& line, JournalRecord& record);

}  // namespace standin
