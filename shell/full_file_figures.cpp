#include "shell/full_file_figures.h"

#include <cmath>

#include "roller/roll_odds.h"

const FullFileFigures* FullFileFiguresOf(const Character& character) {
    for (std::size_t i = 0; i < FullFileFiguresCount; ++i) {
        if (FullFileFiguresTable[i].character == character) return &FullFileFiguresTable[i];
    }
    return nullptr;
}

std::string FullFileFiguresText(const Character& character) {
    const FullFileFigures* figures = FullFileFiguresOf(character);
    if (figures == nullptr) return "";
    const CharacterFileOdds& odds = figures->odds;
    // Rarer than that, the limit is a line of the odds program, not of a dialog.
    constexpr double LimitWorthSaying = 1e-3;
    std::string text = "A full data file: about " + CountText(std::llround(odds.meanRerolls)) + " rerolls (" +
                       WaitText(CollectSeconds(odds.meanRerolls, true)) + "), " +
                       CountText(odds.percentile99Rerolls) + " for one player in a hundred";
    if (odds.chanceBeyondCap >= LimitWorthSaying) {
        text += "; still not full after " + CountText(FullFileFiguresCap) + " for " + CapReachedText(odds);
    }
    return text + ".";
}
