#include "tools/soak/soak_checks.h"

#include <algorithm>
#include <charconv>
#include <limits>

const char SoakUsage[] =
    "usage: kestrane_soak [--batches N] [--stops N] [--closes N] [--seed N]\n"
    "  --batches N  batches of 100 rerolls checked against the journal (default 20)\n"
    "  --stops N    stops at random moments, half while rolling, half in the pause (default 500)\n"
    "  --closes N   closes at random moments, the tool started again after each (default 50)\n"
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
        } else if (record.event == "recall") {
            ++check.recalls;
            if (RollTotalOf(record.kept) != bestShown) ++check.keptNotBest;
        }
    }
    return check;
}

bool JournalCheckPassed(const JournalCheck& check) {
    return check.lostStores == 0 && check.extraStores == 0 && check.keptNotBest == 0;
}
