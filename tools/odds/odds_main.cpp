// Prints the README's odds: without arguments the table of how long a good
// roll takes at Kestrane's pace; with "collect" the template maker's figures;
// with "--check FILE [--svg PATH]" the check of a roll log's totals.
#include <cstdio>
#include <cstring>

#include "roller/roller_pace.h"
#include "roller/roll_odds.h"
#include "tools/odds/log_check.h"

int main(int argc, char** argv) {
    const RollerWaits waits = TheWorkersWaits();
    if (argc == 2 && std::strcmp(argv[1], "collect") == 0) {
        // Collect clicks and reads as the worker does, without its batch pauses.
        std::fputs(CollectOddsText(1000 / (waits.click + waits.afterRead)).c_str(), stdout);
        return 0;
    }
    if ((argc == 3 || argc == 5) && std::strcmp(argv[1], "--check") == 0 &&
        (argc == 3 || std::strcmp(argv[3], "--svg") == 0)) {
        std::string report;
        std::string error;
        const int status = CheckLogFile(argv[2], argc == 5 ? argv[4] : "", report, error);
        std::fputs(report.c_str(), stdout);
        if (!error.empty()) std::fprintf(stderr, "odds: %s\n", error.c_str());
        return status;
    }
    if (argc != 1) {
        std::fputs("usage: kestrane_odds_table [collect | --check ROLL-LOG [--svg CHART.svg]]\n", stderr);
        return BadLogExitCode;
    }
    // Kestrane's paces: whole batches at the bound their waits allow; Stores are
    // too rare to count. The fast one on a game that draws at once, with the
    // default rest and with the short one the bench also times.
    constexpr int ShortRestMs = 500;
    std::fputs(OddsTable(RerollsPerSecondBound(waits, 100, 0), FastRerollsPerSecondBound(waits), ShortRestMs,
                         FastRerollsPerSecondBound(TheWorkersWaits(ShortRestMs)))
                   .c_str(),
               stdout);
    return 0;
}
