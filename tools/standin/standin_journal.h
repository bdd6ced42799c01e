// Reading the stand-in's journal back: the line format that JournalLine writes.
// Portable, so the checks made on a journal are unit-tested natively.
#pragma once

#include <string>
#include <vector>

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

// The rerolls the game made between one Recall and the next, for each stretch
// that has any: Kestrane recalls the kept roll at each batch's end and start,
// so a whole batch shows as one count, which must be Kestrane's own batch size.
// The last count is of the stretch after the last Recall.
std::vector<int> RerollsBetweenRecalls(const std::vector<JournalRecord>& journal);

}  // namespace standin
