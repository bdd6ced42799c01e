// Prints the README's odds: without arguments the table of how long a good
// roll takes at Kestrane's pace; with "collect" the template maker's figures.
#include <cstdio>
#include <cstring>

#include "roller/roller_pace.h"
#include "roller/roll_odds.h"

int main(int argc, char** argv) {
    const RollerWaits waits = TheWorkersWaits();
    if (argc == 2 && std::strcmp(argv[1], "collect") == 0) {
        // Collect clicks and reads as the worker does, without its batch pauses.
        std::fputs(CollectOddsText(1000 / (waits.click + waits.afterRead)).c_str(), stdout);
        return 0;
    }
    if (argc != 1) {
        std::fputs("usage: kestrane_odds_table [collect]\n", stderr);
        return 2;
    }
    // Kestrane's paces: whole batches at the bound their waits allow; Stores are
    // too rare to count. The fast one on a game that draws at once.
    std::fputs(OddsTable(RerollsPerSecondBound(waits, 100, 0), FastRerollsPerSecondBound(waits)).c_str(), stdout);
    return 0;
}
