// Prints the README's table of how long a good roll takes at Kestrane's pace.
#include <cstdio>

#include "tools/odds/roll_odds.h"

int main() {
    std::fputs(OddsTable(9.2).c_str(), stdout);
    return 0;
}
