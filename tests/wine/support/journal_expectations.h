// What every end-to-end roll against the stand-in must show in the game's own
// record, however the game was drawn or Kestrane paced.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "tools/soak/soak_checks.h"
#include "tools/standin/standin_journal.h"

// Every Store right after a roll that beat the kept one and nowhere else, and
// the game left keeping the best roll it showed.
inline void ExpectStoresExactlyAtImprovements(const JournalCheck& check) {
    EXPECT_EQ(check.lostStores, 0) << "an improvement went unstored";
    EXPECT_EQ(check.extraStores, 0) << "a roll that did not beat the best was stored";
    EXPECT_EQ(check.storesNotBeating, 0) << "a Store of a roll no better than the kept one";
    EXPECT_EQ(check.keptNotBest, 0) << "the game keeps a roll below the best it showed";
}

// The rolls of a run stopped in its third batch: the first two whole at
// Kestrane's batch size, and some Stores, each exact.
inline void ExpectTwoWholeBatchesByTheRules(const std::vector<standin::JournalRecord>& rolled, int batchSize) {
    const std::vector<int> batches = standin::RerollsBetweenRecalls(rolled);
    ASSERT_GE(batches.size(), 3u);
    EXPECT_EQ(batches[0], batchSize);
    EXPECT_EQ(batches[1], batchSize);
    const JournalCheck check = CheckJournal(rolled);
    EXPECT_GE(check.stores, 1);
    ExpectStoresExactlyAtImprovements(check);
}
