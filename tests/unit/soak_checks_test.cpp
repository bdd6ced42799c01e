/*
 * Tests the soak tool's checks: journal lines are parsed into records, and CheckJournal counts
 * rerolls, improvements, Stores and Recalls along with the faults that fail a run.
 * RerollsBetweenRecalls splits a journal into the stretches of rerolls between Recalls.
 * ParseSoakOptions reads the tool's own arguments. PlanCovers builds a repeatable plan of covering
 * moments from a count and a seed, and CoverCheckPassed judges what was seen of them.
 */
#include "tools/soak/soak_checks.h"

#include <gtest/gtest.h>

namespace {

using standin::JournalRecord;

// Journal lines as the stand-in writes them.
std::vector<JournalRecord> Journal(const std::vector<std::string>& lines) {
    // A line that fails to parse is reported but still pushed, so the record count matches the
    // line count.
    std::vector<JournalRecord> records;
    for (const std::string& line : lines) {
        JournalRecord record;
        EXPECT_TRUE(standin::ParseJournalLine(line, record)) << line;
        records.push_back(record);
    }
    return records;
}

// Totals: 60, 66, 72 and 78.
const char Start60[] = "start shown 10 10 10 10 10 10 kept 10 10 10 10 10 10";
const char Reroll66[] = "reroll shown 11 11 11 11 11 11 kept 10 10 10 10 10 10";
const char Store66[] = "store shown 11 11 11 11 11 11 kept 11 11 11 11 11 11";
const char Reroll60After66[] = "reroll shown 10 10 10 10 10 10 kept 11 11 11 11 11 11";
// Totals 66 like the kept roll, but with other scores, so it does not improve on it.
const char Reroll66Same[] = "reroll shown 12 10 11 11 11 11 kept 11 11 11 11 11 11";
const char Reroll72[] = "reroll shown 12 12 12 12 12 12 kept 11 11 11 11 11 11";
const char Store72[] = "store shown 12 12 12 12 12 12 kept 12 12 12 12 12 12";
const char Recall72[] = "recall shown 12 12 12 12 12 12 kept 12 12 12 12 12 12";
const char Recall66[] = "recall shown 11 11 11 11 11 11 kept 11 11 11 11 11 11";
const char Reroll78[] = "reroll shown 13 13 13 13 13 13 kept 12 12 12 12 12 12";

// An improvement is a reroll above the best total so far. A lost Store is an improvement followed
// by another reroll or by the journal's end before being Stored. An extra Store is one that
// follows no improvement. keptNotBest counts a Recall whose kept roll is below the best shown.
TEST(CheckJournal, CountsAPlayedRunAndFindsLostExtraAndWrongKeptRolls) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        JournalCheck expected;
    };
    const Case cases[] = {
        {"every improvement stored, an equal total not",
         {Start60, Reroll66, Store66, Reroll60After66, Reroll66Same, Reroll72, Store72, Recall72},
         {.rerolls = 4, .improvements = 2, .stores = 2, .recalls = 1}},
        {"an improvement followed by another reroll",
         {Start60, Reroll66, Store66, Reroll72, Reroll60After66},
         {.rerolls = 3, .improvements = 2, .stores = 1, .lostStores = 1}},
        {"an improvement as the journal's last line",
         {Start60, Reroll66, Store66, Recall66, Reroll72},
         {.rerolls = 2, .improvements = 2, .stores = 1, .lostStores = 1, .recalls = 1}},
        {"a Store after an equal total",
         {Start60, Reroll66, Store66, Reroll66Same, "store shown 12 10 11 11 11 11 kept 12 10 11 11 11 11"},
         {.rerolls = 2, .improvements = 1, .stores = 2, .extraStores = 1, .storesNotBeating = 1}},
        {"a Store twice",
         {Start60, Reroll66, Store66, Store66},
         {.rerolls = 1, .improvements = 1, .stores = 2, .extraStores = 1, .storesNotBeating = 1}},
        {"a Store of another roll than the one shown before",
         {Start60, Reroll72, Store66},
         {.rerolls = 1, .improvements = 1, .stores = 1, .lostStores = 1, .extraStores = 1, .storesNotBeating = 1}},
        {"a recalled kept roll below the best shown",
         {Start60, Reroll66, Store66, "reroll shown 13 13 13 13 13 13 kept 13 13 13 13 13 13", Recall66},
         {.rerolls = 2, .improvements = 1, .stores = 1, .recalls = 1, .keptNotBest = 1}},
        // A Recall that went to a window over the game: the tool took the roll
        // on screen (60) for the kept one and Stored a 66 over the game's 72.
        {"a Store below the roll the game kept",
         {Start60, Reroll72, Store72, "reroll shown 11 11 11 11 11 11 kept 12 12 12 12 12 12",
          "store shown 11 11 11 11 11 11 kept 11 11 11 11 11 11"},
         {.rerolls = 2, .improvements = 1, .stores = 2, .extraStores = 1, .storesNotBeating = 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each field is compared alone so a failure names the count that differs.
        const JournalCheck check = CheckJournal(Journal(c.lines));
        EXPECT_EQ(check.rerolls, c.expected.rerolls);
        EXPECT_EQ(check.improvements, c.expected.improvements);
        EXPECT_EQ(check.stores, c.expected.stores);
        EXPECT_EQ(check.lostStores, c.expected.lostStores);
        EXPECT_EQ(check.extraStores, c.expected.extraStores);
        EXPECT_EQ(check.recalls, c.expected.recalls);
        EXPECT_EQ(check.keptNotBest, c.expected.keptNotBest);
        EXPECT_EQ(check.storesNotBeating, c.expected.storesNotBeating);
        // A run passes only when all four fault counts are zero; the other counts do not affect
        // it.
        const bool clean = c.expected.lostStores == 0 && c.expected.extraStores == 0 && c.expected.keptNotBest == 0 &&
                           c.expected.storesNotBeating == 0;
        EXPECT_EQ(JournalCheckPassed(check), clean);
    }
}

TEST(RerollsBetweenRecalls, CountsEachStretchOfRerollsBetweenRecalls) {
    // Two batches: a batch's end and the next one's start each recall; the Stores do not count.
    const auto journal = Journal({Start60, Recall66, Reroll66, Store66, Reroll72, Store72, Recall72, Recall72,
                                  Reroll60After66, Reroll66Same, Reroll78, Recall72, Recall72, Reroll66});
    EXPECT_EQ(standin::RerollsBetweenRecalls(journal), (std::vector<int>{2, 3, 1}));
    // Start60 is not a reroll, so a journal with no rerolls yields no stretches.
    EXPECT_TRUE(standin::RerollsBetweenRecalls(Journal({Start60, Recall66})).empty());
}

TEST(ParseSoakOptions, DefaultsValuesAndClearErrors) {
    SoakOptions options;
    std::string error;
    // Empty arguments leave the defaults: 20 batches, 500 stops, 50 closes, 20 covers, 3 late
    // batches.
    ASSERT_TRUE(ParseSoakOptions({}, options, error));
    EXPECT_EQ(options.batches, 20);
    EXPECT_EQ(options.stops, 500);
    EXPECT_EQ(options.closes, 50);
    EXPECT_EQ(options.covers, 20);
    EXPECT_EQ(options.lateBatches, 3);

    // Zero is taken for counts, and the seed takes the largest 32-bit unsigned value.
    ASSERT_TRUE(ParseSoakOptions({"--batches", "3", "--stops", "0", "--closes", "7", "--covers", "0", "--late-batches",
                                  "0", "--seed", "4294967295"},
                                 options, error));
    EXPECT_EQ(options.lateBatches, 0);
    EXPECT_EQ(options.batches, 3);
    EXPECT_EQ(options.stops, 0);
    EXPECT_EQ(options.closes, 7);
    EXPECT_EQ(options.covers, 0);
    EXPECT_EQ(options.seed, 4294967295u);

    struct Bad { std::vector<std::string> args; const char* error; };
    // Counts must be whole numbers from 0 to 100000; a sign, trailing letters or an unknown option
    // are refused with the text quoted.
    const Bad bad[] = {
        {{"--batches"}, "--batches needs a value"},
        {{"--stops", "-1"}, "bad value for --stops: -1 (a whole number from 0 to 100000)"},
        {{"--closes", "5x"}, "bad value for --closes: 5x (a whole number from 0 to 100000)"},
        {{"--batches", "100001"}, "bad value for --batches: 100001 (a whole number from 0 to 100000)"},
        {{"--covers", "x"}, "bad value for --covers: x (a whole number from 0 to 100000)"},
        {{"--rolls", "5"}, "unknown option: --rolls"},
    };
    for (const Bad& b : bad) {
        // batches is preset to 9 to show that a refused parse writes nothing.
        SoakOptions untouched;
        untouched.batches = 9;
        EXPECT_FALSE(ParseSoakOptions(b.args, untouched, error));
        EXPECT_EQ(error, b.error);
        EXPECT_EQ(untouched.batches, 9) << "a failed parse changes nothing";
    }
}

TEST(PlanCovers, HalfAtEachPaceHalfAcrossABatchStartAllWaitedOut) {
    // With count 7, count / 2 gives 3 fast moments and 3 across a batch start, and the plan still
    // holds 7 moments.
    for (const int count : {0, 1, 7, 20}) {
        SCOPED_TRACE(count);
        const auto plan = PlanCovers(count, 5);
        ASSERT_EQ(plan.size(), static_cast<std::size_t>(count));
        int fast = 0;
        int across = 0;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            const CoverMoment& moment = plan[i];
            fast += moment.fast;
            across += moment.acrossBatchStart;
            // Normal pace first, so the tool is started --fast once.
            if (i > 0) {
                EXPECT_GE(moment.fast, plan[i - 1].fast);
            }
            // Every moment lasts between CoverShortestMs and CoverLongestMs and starts no earlier
            // than the batch.
            EXPECT_GE(moment.lastingMs, CoverShortestMs);
            EXPECT_LE(moment.lastingMs, CoverLongestMs);
            EXPECT_GE(moment.delayMs, 0);
            // A moment across the batch start begins inside the 2000 ms pause and ends after it;
            // the others begin no later than CoverLatestInRollingMs.
            if (moment.acrossBatchStart) {
                // Still up when the 2 s pause ends and the batch starts.
                EXPECT_GT(moment.delayMs + moment.lastingMs, 2000);
                EXPECT_LT(moment.delayMs, 2000);
            } else {
                EXPECT_LE(moment.delayMs, CoverLatestInRollingMs);
            }
        }
        EXPECT_EQ(fast, count / 2);
        EXPECT_EQ(across, count / 2);
    }
    // The same seed gives the same moments, so a failing soak can be run again.
    const auto first = PlanCovers(20, 9);
    const auto again = PlanCovers(20, 9);
    const auto other = PlanCovers(20, 10);
    // At least one moment must differ between seeds 9 and 10.
    bool differs = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].delayMs, again[i].delayMs);
        EXPECT_EQ(first[i].lastingMs, again[i].lastingMs);
        differs = differs || first[i].delayMs != other[i].delayMs || first[i].lastingMs != other[i].lastingMs;
    }
    EXPECT_TRUE(differs) << "another seed, other moments";
}

TEST(CoverCheckPassed, OnlyEveryCoverShownClickFreeAndWaitedOut) {
    struct Case { const char* name; CoverCheck check; bool passed; };
    // Passing needs every planned cover shown and no clicks, unread counts or covers not waited
    // out; a check with nothing planned passes.
    const Case cases[] = {
        {"clean", {.planned = 4, .shown = 4}, true},
        {"none planned", {}, true},
        {"a cover not shown", {.planned = 4, .shown = 3}, false},
        {"a click on a cover", {.planned = 4, .shown = 4, .clicksReceived = 1}, false},
        {"a count unread", {.planned = 4, .shown = 4, .countsUnread = 1}, false},
        {"Kestrane stopped for a passing cover", {.planned = 4, .shown = 4, .notWaitedOut = 1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(CoverCheckPassed(c.check), c.passed) << c.name;
}

}  // namespace
