// What the soak decides without the platform: its command line and the checks
// made on the stand-in's journal after a long run, and when to pop a window
// over the game's buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/standin/standin_journal.h"

inline constexpr int SoakPassedExitCode = 0;
inline constexpr int SoakFailedExitCode = 1;
inline constexpr int SoakBadUsageExitCode = 2;
// The late stand-in's options: every redraw 65 ms after the click, past the
// normal wait, and the first Recall of each batch 400 ms later still, as a game
// just brought forward answers.
inline constexpr char LateStandinOptions[] = "--redraw-delay 65 --recall-late-ms 400";

struct SoakOptions {
    int batches = 20;
    int stops = 500;
    int closes = 50;
    std::uint32_t seed = 1;
    int covers = 20;  // windows popped over the game's buttons; 0: none
    int lateBatches = 3;  // batches against the late stand-in (LateStandinOptions); 0: none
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
    int storesNotBeating = 0;  // Stores whose roll did not beat the one kept before
};

JournalCheck CheckJournal(const std::vector<standin::JournalRecord>& journal);

// True when the check found nothing lost, nothing extra, every Store an
// improvement and the kept roll best.
bool JournalCheckPassed(const JournalCheck& check);

// A window popped over the game's buttons, as a notice or a chat window would:
// at a random moment, for a few seconds, which Kestrane must wait out (it
// waits up to CoverWaitMs) and then go on rolling.
struct CoverMoment {
    bool fast = false;              // with the tool started --fast
    bool acrossBatchStart = false;  // shown in the pause, still up when the next batch starts
    int delayMs = 0;                // after rolling began, or after the pause began
    int lastingMs = 0;
};

inline constexpr int CoverShortestMs = 2500;
inline constexpr int CoverLongestMs = 5000;
// Within the default 2 s pause, early enough that even the shortest cover is still up
// when the next batch starts.
inline constexpr int CoverLatestInPauseMs = 1500;
inline constexpr int CoverLatestInRollingMs = 3000;

// `count` covers drawn from `seed`: the first half at the normal pace, the
// rest at the fast one; every other one across a batch start.
std::vector<CoverMoment> PlanCovers(int count, std::uint32_t seed);

// What the covers saw. Each must have been shown, received no click, and been
// waited out with rolling going on after it.
struct CoverCheck {
    int planned = 0;
    int shown = 0;
    int clicksReceived = 0;
    int countsUnread = 0;  // a cover whose count file could not be read
    int notWaitedOut = 0;  // Kestrane stopped, or rolled no more, after the cover went
};

bool CoverCheckPassed(const CoverCheck& check);
