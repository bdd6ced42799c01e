// Prints the README's table of how long a good roll takes at Kestrane's pace.
#include <cstdio>

#include "roller/roller_pace.h"
#include "tools/odds/roll_odds.h"

int main() {
    // Kestrane's pace: whole batches at the bound their waits allow; Stores are
    // too rare to count.
    std::fputs(OddsTable(RerollsPerSecondBound(TheWorkersWaits(), 100, 0)).c_str(), stdout);
    return 0;
}
