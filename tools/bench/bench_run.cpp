#include "tools/bench/bench_run.h"

#include <cstdio>

namespace bench {

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void PrintLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Ms(double milliseconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f ms", milliseconds);
    return text;
}

std::size_t RecordsSoFar(const BenchGame& game) { return standin::ReadJournal(game.journal).size(); }

bool RunningUnderWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

JournalCounts CountBetween(const std::vector<standin::JournalRecord>& journal, std::size_t from, std::size_t to) {
    JournalCounts counts;
    for (std::size_t i = from; i < to && i < journal.size(); ++i) {
        counts.stores += journal[i].event == "store";
        counts.rerolls += journal[i].event == "reroll";
    }
    return counts;
}

}  // namespace bench
