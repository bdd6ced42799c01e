// What the soak decides without the platform: its command line and the checks
// made on the stand-in's journal after a long run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/standin/standin_journal.h"

inline constexpr int SoakPassedExitCode = 0;
inline constexpr int SoakFailedExitCode = 1;
inline constexpr int SoakBadUsageExitCode = 2;

struct SoakOptions {
    int batches = 20;
    int stops = 500;
    int closes = 50;
    std::uint32_t seed = 1;
    bool helpAsked = false;
};

// Parses the arguments after the program name; on failure gives false and a
// message naming the offending argument.
bool ParseSoakOptions(const std::vector<std::string>& args, SoakOptions& options, std::string& error);

extern const char SoakUsage[];

// The journal judged as the roller must have played it: a Store right after
// every reroll that beat the kept roll and after no other record, and the kept
// roll always the best ever shown.
struct JournalCheck {
    int rerolls = 0;
    int improvements = 0;  // rerolls that beat the kept roll
    int stores = 0;
    int lostStores = 0;   // an improvement not followed by its Store
    int extraStores = 0;  // a Store after anything but an improvement
    int recalls = 0;
    int keptNotBest = 0;  // recalls of a kept roll below the best ever shown
};

JournalCheck CheckJournal(const std::vector<standin::JournalRecord>& journal);

// True when the check found nothing lost, nothing extra and the kept roll best.
bool JournalCheckPassed(const JournalCheck& check);
