// What every figure of kestrane_bench shares: the clock, the printed line, the
// stand-in as the bench drives it, and its journal counted.
#pragma once

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "roller/game_screen.h"
#include "support/standin_driver.h"

namespace bench {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto ShowTimeout = 2s;
constexpr auto BatchCycleTimeout = 60s;  // one batch and its pause, on a slow machine
constexpr DWORD StatusPollMs = 5;

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

double MillisecondsBetween(Clock::time_point from, Clock::time_point to);

void PrintLine(const std::string& line);

std::string Ms(double milliseconds);

// The stand-in as the bench drives it: its window, its script and its journal.
struct BenchGame {
    HWND window = nullptr;
    std::vector<unsigned char> templateFile;
    std::vector<AbilityScores> rolls;
    std::string journal;
};

// The journal holds the start and then one record per Reroll (the bench never
// stores or recalls), so its length is the script line that the next Reroll shows.
std::size_t RecordsSoFar(const BenchGame& game);

bool RunningUnderWine();

// The Store clicks and Rerolls in the journal between two batch ends.
struct JournalCounts {
    int stores = 0;
    int rerolls = 0;
};
JournalCounts CountBetween(const std::vector<standin::JournalRecord>& journal, std::size_t from, std::size_t to);

}  // namespace bench
