// Prints the README's table of how long a good roll takes at Kestrane's pace.
#include <cstdio>

#include "roller/roller_pace.h"
#include "tools/odds/roll_odds.h"

int main() {
    // Kestrane's paces: whole batches at the bound their waits allow; Stores are
    // too rare to count. The fast one on a game that draws at once.
    const RollerWaits waits = TheWorkersWaits();
    std::fputs(OddsTable(RerollsPerSecondBound(waits, 100, 0), FastRerollsPerSecondBound(waits)).c_str(), stdout);
    return 0;
}
