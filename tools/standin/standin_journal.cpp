#include "tools/standin/standin_journal.h"

#include <sstream>

namespace standin {

namespace {

bool ParseScoreWord(const std::string& word, std::int32_t& score, int& percentile) {
    std::istringstream in(word);
    if (!(in >> score)) return false;
    percentile = 0;
    char slash = 0;
    if (in >> slash) {
        std::string digits;
        if (slash != '/' || !(in >> digits) || digits.size() != 2) return false;
        percentile = std::stoi(digits);
        if (percentile == 0) percentile = 100;
    }
    return true;
}

bool ParseSix(std::istringstream& in, const char* heading, AbilityScores& scores, int& percentile) {
    std::string word;
    if (!(in >> word) || word != heading) return false;
    for (std::size_t ability = 0; ability < scores.size(); ++ability) {
        int ownPercentile = 0;
        if (!(in >> word) || !ParseScoreWord(word, scores[ability], ownPercentile)) return false;
        if (ability == Strength) percentile = ownPercentile;
    }
    return true;
}

}  // namespace

bool ParseJournalLine(const std::string& line, JournalRecord& record) {
    std::istringstream in(line);
    JournalRecord parsed;
    std::string rest;
    if (!(in >> parsed.event) || !ParseSix(in, "shown", parsed.shown, parsed.shownPercentile) ||
        !ParseSix(in, "kept", parsed.kept, parsed.keptPercentile) || (in >> rest)) {
        return false;
    }
    record = parsed;
    return true;
}

std::vector<int> RerollsBetweenRecalls(const std::vector<JournalRecord>& journal) {
    std::vector<int> counts;
    int rerolls = 0;
    for (const JournalRecord& record : journal) {
        if (record.event == "reroll") ++rerolls;
        if (record.event == "recall" && rerolls > 0) {
            counts.push_back(rerolls);
            rerolls = 0;
        }
    }
    if (rerolls > 0) counts.push_back(rerolls);
    return counts;
}

}  // namespace standin
