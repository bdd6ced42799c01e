#include "tools/soak/soak_checks.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <random>

#include "roller/click_guard.h"
#include "roller/roller_settings.h"

const char SoakUsage[] =
    "usage: kestrane_soak [--batches N] [--stops N] [--closes N] [--covers N] [--late-batches N] [--seed N]\n"
    "  --batches N  batches of 100 rerolls checked against the journal (default 20)\n"
    "  --stops N    stops at random moments, half while rolling, half in the pause (default 500)\n"
    "  --closes N   closes at random moments, the tool started again after each (default 50)\n"
    "  --covers N   windows popped over the game's buttons for a few seconds, half at each pace,\n"
    "               half across a batch start; 0 for none (default 20)\n"
    "  --late-batches N  batches against a stand-in that draws 65 ms after each click and answers\n"
    "               each batch's first Recall 400 ms later still; 0 for none (default 3)\n"
    "  --seed N     seed of the stand-in's dice and of the random moments (default 1)";

namespace {

constexpr int MaxCount = 100000;

bool ParseCount(const std::string& text, std::int64_t highest, std::int64_t& value) {
    const char* end = text.data() + text.size();
    const auto [last, problem] = std::from_chars(text.data(), end, value);
    return problem == std::errc{} && last == end && value >= 0 && value <= highest;
}

bool StoreFollows(const standin::JournalRecord& reroll, const standin::JournalRecord& next) {
    return next.event == "store" && next.kept == reroll.shown;
}

bool IsImprovement(const standin::JournalRecord& record) {
    return record.event == "reroll" && RollTotalOf(record.shown) > RollTotalOf(record.kept);
}

}  // namespace

bool ParseSoakOptions(const std::vector<std::string>& args, SoakOptions& options, std::string& error) {
    SoakOptions parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "-h" || name == "--help") {
            parsed.helpAsked = true;
            continue;
        }
        int* count = name == "--batches" ? &parsed.batches
                     : name == "--stops"  ? &parsed.stops
                     : name == "--closes" ? &parsed.closes
                     : name == "--covers" ? &parsed.covers
                     : name == "--late-batches" ? &parsed.lateBatches
                                          : nullptr;
        if (count == nullptr && name != "--seed") {
            error = "unknown option: " + name;
            return false;
        }
        if (i + 1 == args.size()) {
            error = name + " needs a value";
            return false;
        }
        const std::string& text = args[++i];
        std::int64_t value = 0;
        const std::int64_t highest = count ? MaxCount : std::numeric_limits<std::uint32_t>::max();
        if (!ParseCount(text, highest, value)) {
            error = "bad value for " + name + ": " + text + " (a whole number from 0 to " + std::to_string(highest) + ")";
            return false;
        }
        if (count) {
            *count = static_cast<int>(value);
        } else {
            parsed.seed = static_cast<std::uint32_t>(value);
        }
    }
    options = parsed;
    return true;
}

JournalCheck CheckJournal(const std::vector<standin::JournalRecord>& journal) {
    JournalCheck check;
    std::int32_t bestShown = 0;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        const standin::JournalRecord& record = journal[i];
        bestShown = std::max(bestShown, RollTotalOf(record.shown));
        if (record.event == "reroll") {
            ++check.rerolls;
            if (IsImprovement(record)) {
                ++check.improvements;
                if (i + 1 == journal.size() || !StoreFollows(record, journal[i + 1])) ++check.lostStores;
            }
        } else if (record.event == "store") {
            ++check.stores;
            if (i == 0 || !IsImprovement(journal[i - 1]) || !StoreFollows(journal[i - 1], record)) ++check.extraStores;
            // What the game kept just before, whatever the tool believed it was.
            if (i > 0 && RollTotalOf(record.kept) <= RollTotalOf(journal[i - 1].kept)) ++check.storesNotBeating;
        } else if (record.event == "recall") {
            ++check.recalls;
            if (RollTotalOf(record.kept) != bestShown) ++check.keptNotBest;
        }
    }
    return check;
}

bool JournalCheckPassed(const JournalCheck& check) {
    return check.lostStores == 0 && check.extraStores == 0 && check.keptNotBest == 0 && check.storesNotBeating == 0;
}

// Kestrane must wait every cover out rather than stop for it.
static_assert(CoverLongestMs <= static_cast<int>(CoverWaitMs) / 2, "a soak cover must pass well within the wait-out");
static_assert(CoverLatestInPauseMs < DefaultRestMs && DefaultRestMs < CoverShortestMs,
              "a cover shown in the pause must still be up when the next batch starts");

std::vector<CoverMoment> PlanCovers(int count, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<CoverMoment> plan;
    for (int i = 0; i < count; ++i) {
        CoverMoment moment;
        moment.fast = i >= (count + 1) / 2;
        moment.acrossBatchStart = i % 2 == 1;
        const int latest = moment.acrossBatchStart ? CoverLatestInPauseMs : CoverLatestInRollingMs;
        moment.delayMs = std::uniform_int_distribution<int>(0, latest)(random);
        moment.lastingMs = std::uniform_int_distribution<int>(CoverShortestMs, CoverLongestMs)(random);
        plan.push_back(moment);
    }
    return plan;
}

bool CoverCheckPassed(const CoverCheck& check) {
    return check.shown == check.planned && check.clicksReceived == 0 && check.countsUnread == 0 &&
           check.notWaitedOut == 0;
}
