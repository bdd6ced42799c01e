/*
 * Computes the odds of rolls by exact counting of dice throws, and renders them as texts and
 * Markdown tables. Totals are built by convolution: scores are added one at a time to an array of
 * throw counts indexed by running total, skipping values that a minimum, a race's bounds or an
 * avoided set rules out. A chance is then the ratio of qualifying throws to all throws whose total
 * the game shows. Plain 3d6 tables serve rolls without race or class, and CharacterTotalWays
 * serves a character's RollRules. Inclusion–exclusion over per-set avoidance chances gives the
 * full-file odds.
 */
#include "roller/roll_odds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "roller/roller_loop.h"
#include "roller/roller_pace.h"

namespace {

constexpr int ScoresPerRoll = 6;
constexpr int DicePerScore = 3;
constexpr int DiceCount = ScoresPerRoll * DicePerScore;
constexpr int HighestTotal = DiceCount * 6;

// Ways of throwing each total with 18 six-sided dice, by repeated convolution.
// The largest count (about 1.5e12) fits a double exactly.
std::array<double, HighestTotal + 1> WaysOfEachTotal() {
    std::array<double, HighestTotal + 1> ways{};
    ways[0] = 1;
    // Each pass spreads every reachable total over six faces; after all 18 dice, ways[t] counts
    // the face sequences summing to t, for t from 18 to 108.
    for (int die = 0; die < DiceCount; ++die) {
        std::array<double, HighestTotal + 1> next{};
        for (int total = 0; total <= HighestTotal; ++total) {
            if (ways[static_cast<std::size_t>(total)] == 0) continue;
            for (int face = 1; face <= 6 && total + face <= HighestTotal; ++face) {
                next[static_cast<std::size_t>(total + face)] += ways[static_cast<std::size_t>(total)];
            }
        }
        ways = next;
    }
    return ways;
}

double WaysAtLeast(const std::array<double, HighestTotal + 1>& ways, int total) {
    double sum = 0;
    // Clamped at zero, so a negative total sums every throw.
    for (int t = std::max(total, 0); t <= HighestTotal; ++t) sum += ways[static_cast<std::size_t>(t)];
    return sum;
}

// Throws of one 3d6 score giving each value 3..18, indexed by value.
using ScoreWays = std::array<std::int64_t, 19>;
// Counts all 216 throws of three dice by their sum: a 3 or an 18 has one throw, a 10 or an 11 has
// 27, and indices 0 to 2 stay zero.
constexpr ScoreWays WaysOfOneScore() {
    ScoreWays ways{};
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b)
            for (int c = 1; c <= 6; ++c) ++ways[static_cast<std::size_t>(a + b + c)];
    return ways;
}
constexpr ScoreWays OneScore = WaysOfOneScore();

// Values as bits: bit v - 3 stands for the value v.
constexpr int ValueCount = 16;
constexpr unsigned AllValues = (1u << ValueCount) - 1;

// Totals of scores added one by one, in whole throws; 216^6 fits 64 bits.
using TotalWays = std::array<std::int64_t, HighestTotal + 1>;

// Convolves one more score into `ways`, weighting each allowed value by its throws and skipping
// each value whose bit is in `avoided`. `highest` tracks the largest reachable total, rising by 18
// per score to at most 108, so the loops stay inside the array.
void AddScore(TotalWays& ways, int& highest, unsigned avoided) {
    TotalWays next{};
    for (int total = 0; total <= highest; ++total) {
        const std::int64_t here = ways[static_cast<std::size_t>(total)];
        if (here == 0) continue;
        for (int value = 3; value <= 18; ++value) {
            if (avoided & (1u << (value - 3))) continue;
            next[static_cast<std::size_t>(total + value)] += here * OneScore[static_cast<std::size_t>(value)];
        }
    }
    ways = next;
    highest += 18;
}

// Throws of a shown roll (total at least 75) whose first `areas` scores avoid
// every value in `avoided`; the other scores may show anything.
std::int64_t ShownRollsAvoiding(unsigned avoided, int areas) {
    TotalWays ways{};
    ways[0] = 1;
    int highest = 0;
    for (int score = 0; score < ScoresPerRoll; ++score) AddScore(ways, highest, score < areas ? avoided : 0);
    std::int64_t shown = 0;
    // Only totals reaching LowestShownTotal count, since the game shows no other roll.
    for (int total = LowestShownTotal; total <= highest; ++total) shown += ways[static_cast<std::size_t>(total)];
    return shown;
}

// q(S) for every set S of values: the chance a shown roll has none of them in
// the five areas below Strength. 65,536 sets; the Strength score is added last
// through a table of its throws at or above each value.
const std::vector<double>& ChanceOfAvoidingEachSet() {
    static const std::vector<double> chances = [] {
        // Filled from the top: each entry adds the throws of exactly that value to those above it,
        // so indices 0 to 3 hold all 216 and any index above 18 holds none. The extra slot is the
        // zero that the top entry starts from.
        std::array<std::int64_t, HighestTotal + 2> strengthAtLeast{};  // throws of one score >= index
        for (int need = HighestTotal; need >= 0; --need) {
            strengthAtLeast[static_cast<std::size_t>(need)] =
                strengthAtLeast[static_cast<std::size_t>(need + 1)] +
                (need <= 18 ? OneScore[static_cast<std::size_t>(need)] : 0);
        }
        // The count over all shown rolls, so each result is a share of shown rolls.
        const double allShown = static_cast<double>(ShownRollsAvoiding(0, 0));
        std::vector<double> result(AllValues + 1);
        for (unsigned set = 0; set <= AllValues; ++set) {
            TotalWays ways{};
            ways[0] = 1;
            int highest = 0;
            // The five areas below Strength avoid the set. Strength may then show anything: for a
            // partial total t, it contributes its throws at or above LowestShownTotal - t, which
            // is all 216 once t alone reaches LowestShownTotal.
            for (int area = 0; area < AreasBelowStrength; ++area) AddScore(ways, highest, set);
            std::int64_t shown = 0;
            for (int total = 0; total <= highest; ++total) {
                const int need = std::max(LowestShownTotal - total, 0);
                shown += ways[static_cast<std::size_t>(total)] * strengthAtLeast[static_cast<std::size_t>(need)];
            }
            // The empty set gives 1, as every shown roll avoids it.
            result[set] = static_cast<double>(shown) / allShown;
        }
        return result;
    }();
    return chances;
}

int SetSize(unsigned set) {
    int size = 0;
    // Clears the lowest set bit on each pass: 0b1011 takes three passes, so its size is 3.
    for (; set != 0; set &= set - 1) ++size;
    return size;
}

// A character's shown values: 3d6 cut at the race's bounds and the class's
// minimums, then the adjustment, which can take a score from 2 to 19.
constexpr int HighestShownScore = HighestScore + 1;
using CharacterTotalWays = std::array<std::int64_t, AbilityCount * HighestShownScore + 1>;

// No value is avoided: every shown value of a score counts.
constexpr ScoreValueSet AvoidingNone = 0;

// Adds one score's throws under `rules` to `ways` (throws by total so far):
// each within the score's bounds, so every score weighs its own chance within
// them alike, and only shown values that meet `minimums` and, below Strength,
// are not in `avoidedBelowStrength`.
void AddScoreThrows(CharacterTotalWays& ways, const RollRules& rules, std::size_t score,
                    const AbilityScores& minimums, ScoreValueSet avoidedBelowStrength) {
    CharacterTotalWays next{};
    for (std::size_t sum = 0; sum < ways.size(); ++sum) {
        if (ways[sum] == 0) continue;
        for (int rolled = rules.rolled[score].lowest; rolled <= rules.rolled[score].highest; ++rolled) {
            const int shown = rolled + rules.adjustments[score];
            if (shown < minimums[score]) continue;
            // Only positive shown values are looked up in the avoided set, and Strength is never
            // held to it.
            if (score != std::size_t{Strength} && shown > 0 && HasScoreValue(avoidedBelowStrength, shown)) continue;
            // Each shown value weighs the throws of the rolled value behind it. Throws outside the
            // score's bounds are left out rather than moved, so a ratio of two such counts is a
            // chance among rolls within the bounds.
            next[sum + static_cast<std::size_t>(shown)] += ways[sum] * OneScore[static_cast<std::size_t>(rolled)];
        }
    }
    ways = next;
}

// The throws in `ways` that total at least `total`.
std::int64_t ThrowsFrom(const CharacterTotalWays& ways, int total) {
    std::int64_t throws = 0;
    for (std::size_t sum = static_cast<std::size_t>(std::max(total, 0)); sum < ways.size(); ++sum) throws += ways[sum];
    return throws;
}

// Throws of a roll under `rules` whose shown scores meet `minimums` and total
// at least `total`, and whose five scores below Strength show no value of
// `avoidedBelowStrength`. Each score counts at most 216 throws, so the six
// together at most 216^6, which fits 64 bits.
std::int64_t CharacterThrowsFrom(const RollRules& rules, const AbilityScores& minimums, int total,
                                 ScoreValueSet avoidedBelowStrength = AvoidingNone) {
    CharacterTotalWays ways{};
    ways[0] = 1;
    for (std::size_t score = 0; score < rules.rolled.size(); ++score) {
        AddScoreThrows(ways, rules, score, minimums, avoidedBelowStrength);
    }
    return ThrowsFrom(ways, total);
}

std::string Format(const char* pattern, double value) {
    char text[64];
    // Writes at most 63 characters and a terminator; a longer text is cut.
    std::snprintf(text, sizeof(text), pattern, value);
    return text;
}

constexpr double SecondsADay = 86400;
constexpr double SecondsAYear = 365.25 * SecondsADay;

// "1 roll in 28,967": every roll when the chance is one.
std::string OneRollInText(double chance) {
    if (chance >= 1) return "every roll";
    // Rounds the expected number of rolls: a chance of 1/28,967.4 reads "1 roll in 28,967".
    return "1 roll in " + CountText(std::llround(1 / chance));
}

}  // namespace

double ChanceOfRollMeeting(std::int32_t total, const AbilityScores& minimums, const RollRules& rules) {
    // The denominator counts only shown rolls, with no minimums. A goal below LowestShownTotal is
    // raised to it, since no shown roll totals less, so then only the minimums decide.
    const double shown = static_cast<double>(CharacterThrowsFrom(rules, {}, LowestShownTotal));
    const std::int64_t meeting = CharacterThrowsFrom(rules, minimums, std::max(total, LowestShownTotal));
    return static_cast<double>(meeting) / shown;
}

double ChanceRollShowsBelowStrength(int value, const RollRules& rules) {
    const std::int64_t shown = CharacterThrowsFrom(rules, {}, LowestShownTotal);
    // Checked before ScoreValueBit is built, so an out-of-range value, or a character with no
    // shown roll, gives 0.
    if (shown == 0 || value < LowestRecordableScore || value > HighestRecordableScore) return 0;
    const std::int64_t avoiding = CharacterThrowsFrom(rules, {}, LowestShownTotal, ScoreValueBit(value));
    // The rolls that show the value below Strength are those that fail to avoid it.
    return static_cast<double>(shown - avoiding) / static_cast<double>(shown);
}

double ChanceRollAvoidsBelowStrength(ScoreValueSet values, const RollRules& rules) {
    return ChancesRollAvoidsBelowStrength({values}, rules).front();
}

std::vector<double> ChancesRollAvoidsBelowStrength(const std::vector<ScoreValueSet>& sets, const RollRules& rules) {
    std::vector<double> chances(sets.size());
    const std::int64_t shown = CharacterThrowsFrom(rules, {}, LowestShownTotal);
    if (shown == 0) return chances;
    // Strength's throws are the same whatever is avoided below it: added once.
    CharacterTotalWays afterStrength{};
    afterStrength[0] = 1;
    AddScoreThrows(afterStrength, rules, std::size_t{Strength}, {}, AvoidingNone);
    for (std::size_t i = 0; i < sets.size(); ++i) {
        // Each set starts from a copy of the Strength-only counts. Adding the other scores after
        // it gives the same totals as any other order, since convolution does not depend on order.
        CharacterTotalWays ways = afterStrength;
        for (std::size_t score = 0; score < rules.rolled.size(); ++score) {
            if (score != std::size_t{Strength}) AddScoreThrows(ways, rules, score, {}, sets[i]);
        }
        chances[i] = static_cast<double>(ThrowsFrom(ways, LowestShownTotal)) / static_cast<double>(shown);
    }
    return chances;
}

double ChanceOfReachingGoal(const RollerSettings& settings) {
    return ChanceOfRollMeeting(settings.goalTotal, settings.minimums, RollRulesOf(settings.character));
}

double PaceRerollsPerSecond(bool fastPace, std::int32_t restMs) {
    const RollerWaits waits = TheWorkersWaits(restMs);
    if (!fastPace) return RerollsPerSecondBound(waits, BatchSize, 0);
    // The bench measured the default rest; a batch at another rest keeps the
    // same time per reroll beyond the bound.
    const double boundBatchSeconds = BatchSize / FastRerollsPerSecondBound(waits);
    const double measuredBeyondBound =
        BatchSize / MeasuredFastRerollsPerSecond - BatchSize / FastRerollsPerSecondBound(TheWorkersWaits());
    // The batch time by the bound at this rest, plus the measured excess at the default rest,
    // never negative: a bound of 40 s a batch and an excess of 5 s give BatchSize / 45 s.
    return BatchSize / (boundBatchSeconds + std::max(measuredBeyondBound, 0.0));
}

std::string GoalOddsText(const RollerSettings& settings) {
    // With neither a goal nor minimums, there are no odds to give.
    if (settings.goalTotal == NoGoal && !HasMinimums(settings)) return "No goal: Kestrane rolls until stopped.";
    const double chance = ChanceOfReachingGoal(settings);
    const std::string what = settings.goalTotal == NoGoal ? "the minimums" : "the goal";
    if (chance >= 1) return "Every roll meets " + what + ".";
    if (chance <= 0) return "No roll of a " + CharacterText(settings.character) + " meets " + what + ".";
    std::string text = OneRollInText(chance) + " meets " + what + ": ";
    // Expected rerolls (1 / chance) over rerolls a second: a chance of 1 in 3,600 at 2 rerolls a
    // second gives 1,800 s, shown as "30 min".
    const double seconds = 1 / chance / PaceRerollsPerSecond(settings.fastPace, settings.restMs);
    const std::string pace = settings.fastPace ? "at the fast pace" : "at the normal pace";
    if (seconds > SecondsADay) return text + "more than a day, about " + WaitText(seconds) + " " + pace + ".";
    return text + "about " + WaitText(seconds) + " " + pace + ".";
}

std::string NextBetterRollNote(double chance, double rerollsPerSecond) {
    if (chance <= 0) return " - no better roll possible";
    std::string note = " - next better roll: ";
    // The count appears only for a chance below one, and the wait only when a pace is known.
    note += chance >= 1 ? std::string("any") : "1 in " + CountText(std::llround(1 / chance));
    if (rerollsPerSecond > 0 && chance < 1) note += ", about " + WaitText(1 / chance / rerollsPerSecond);
    return note;
}

double ChanceOfTotalAtLeast(int total) {
    // Plain 3d6 for all six scores, with no race or class, built once. A total at or below the
    // lowest shown total is met by every shown roll.
    static const auto ways = WaysOfEachTotal();
    if (total <= LowestShownTotal) return 1.0;
    return WaysAtLeast(ways, total) / WaysAtLeast(ways, LowestShownTotal);
}

double ChanceOfTotalAtLeast(int total, const RollRules& rules) { return ChanceOfRollMeeting(total, {}, rules); }

double ChanceRollShows(int value, int areas) {
    if (value < 3 || value > 18) return 0;
    const double all = static_cast<double>(ShownRollsAvoiding(0, 0));
    // Uses plain 3d6, not a character's rules: the share of shown rolls whose first `areas` scores
    // include the value.
    return 1 - static_cast<double>(ShownRollsAvoiding(1u << (value - 3), areas)) / all;
}

double ChanceFullFileNotYet(long long rerolls) {
    if (rerolls < 0) return 1;
    const auto& avoid = ChanceOfAvoidingEachSet();
    double chance = 0;
    for (unsigned set = 1; set <= AllValues; ++set) {
        // The chance that some value from 3 to 18 has not yet shown below Strength after the first
        // roll and `rerolls` more. By inclusion–exclusion with n = rerolls + 1, each set S of
        // values adds q(S)^n when its size is odd and subtracts it when even.
        const double term = std::pow(avoid[set], static_cast<double>(rerolls + 1));
        chance += SetSize(set) % 2 == 1 ? term : -term;
    }
    // Clamped because rounding in the alternating sum may step just past 0 or 1.
    return std::clamp(chance, 0.0, 1.0);
}

long long RerollsLeavingChanceBelow(double chance) {
    // The chance falls as rerolls grow: double a bound, then halve the gap.
    long long low = 0;
    long long high = 1;
    while (ChanceFullFileNotYet(high) >= chance) high *= 2;
    while (high - low > 1) {
        const long long middle = low + (high - low) / 2;
        (ChanceFullFileNotYet(middle) >= chance ? low : high) = middle;
    }
    // Only a low of 0 can already be below the target, when it is met before any reroll.
    return ChanceFullFileNotYet(low) < chance ? low : high;
}

FullFileOdds RerollsToFullFile() {
    const auto& avoid = ChanceOfAvoidingEachSet();
    FullFileOdds odds;
    for (unsigned set = 1; set <= AllValues; ++set) {
        const double q = avoid[set];
        // The mean is the sum over n of the chance of the file not yet being full after n rerolls.
        // Each set's q^(n+1), summed over n from 0, is q / (1 - q), signed as above: a q of 0.5
        // adds 1.
        const double term = q / (1 - q);
        odds.meanRerolls += SetSize(set) % 2 == 1 ? term : -term;
    }
    // The fewest rerolls that leave under a 1 % chance of the file not yet being full; the tiny
    // margin lets a chance equal to 1 % within rounding count as below.
    odds.percentile99Rerolls = RerollsLeavingChanceBelow(0.01 + 1e-12);
    return odds;
}

std::string CountText(long long count) {
    std::string digits = std::to_string(count);
    // Puts commas every three digits from the right, stopping before the first digit: 1234567
    // gives "1,234,567". For a negative count the stop moves past the sign, so -123456 gives
    // "-123,456".
    for (int at = static_cast<int>(digits.size()) - 3; at > (count < 0 ? 1 : 0); at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::string PercentText(double percent) {
    // Two significant digits in plain decimals: a player reads 0.000027 % more
    // easily than 2.7e-05 %.
    const int decimals = std::max(0, 1 - static_cast<int>(std::floor(std::log10(percent))));
    char text[64];
    std::snprintf(text, sizeof(text), "%.*f %%", decimals, percent);
    return text;
}

std::string WaitText(double seconds) {
    if (seconds < 60) return Format("%.0f s", seconds);
    if (seconds < 3600) return Format("%.0f min", seconds / 60);
    // Hours run up to two days, so 36 hours reads "36.0 h" rather than 1.5 days; days then run up
    // to two years.
    if (seconds < 48 * 3600) return Format("%.1f h", seconds / 3600);
    if (seconds < 2 * SecondsAYear) return Format("%.1f days", seconds / 86400);
    return CountText(std::llround(seconds / SecondsAYear)) + " years";
}

std::string OddsTable(double rerollsPerSecond, double fastRerollsPerSecond, int shortRestMs,
                      double fastShortRestRerollsPerSecond) {
    std::string table = "| total at least | chance per roll | one roll in | expected wait at " +
                        Format("%.1f", rerollsPerSecond) + " rolls a second | at the fast pace's " +
                        Format("%.1f", fastRerollsPerSecond) + " | fast, resting " +
                        Format("%.1f", shortRestMs / 1000.0) + " s: " + Format("%.1f", fastShortRestRerollsPerSecond) +
                        " |\n|---|---|---|---|---|---|\n";
    // Plain 3d6 odds for these totals, with no race or class; each wait column divides the same
    // expected rolls by its own pace.
    for (int total : {85, 90, 95, 100}) {
        const double chance = ChanceOfTotalAtLeast(total);
        const double rolls = 1 / chance;
        table += "| " + std::to_string(total) + " | " + PercentText(chance * 100) + " | " +
                 Format("%.0f", std::round(rolls)) + " | " + WaitText(rolls / rerollsPerSecond) + " | " +
                 WaitText(rolls / fastRerollsPerSecond) + " | " + WaitText(rolls / fastShortRestRerollsPerSecond) +
                 " |\n";
    }
    return table;
}

double CollectSeconds(double rerolls, bool fastPace) {
    // The first batch always goes at the normal collect pace and only the rerolls beyond it go
    // fast: two and a half batches take one batch at the normal pace and one and a half at the
    // fast.
    if (!fastPace || rerolls <= BatchSize) return rerolls / MeasuredCollectRerollsPerSecond;
    return BatchSize / MeasuredCollectRerollsPerSecond + (rerolls - BatchSize) / MeasuredFastCollectRerollsPerSecond;
}

std::string SpeedTable() {
    constexpr std::int32_t RestsMs[] = {DefaultRestMs, 1000, 500, 0};
    std::string table = "| rerolls a second |";
    std::string rule = "|---|";
    for (const std::int32_t restMs : RestsMs) {
        table += restMs == 0 ? std::string(" no rest |") : " rest " + Format("%g", restMs / 1000.0) + " s" +
                                                               (restMs == DefaultRestMs ? " (the default) |" : " |");
        rule += "---|";
    }
    table += "\n" + rule + "\n";
    for (const bool fast : {false, true}) {
        table += fast ? "| Kestrane, fast pace (`--fast`) |" : "| Kestrane, normal pace |";
        // Kestrane's pace depends on the rest, so it is computed for each column.
        for (const std::int32_t restMs : RestsMs) table += " " + Format("%.1f", PaceRerollsPerSecond(fast, restMs)) + " |";
        table += "\n";
    }
    for (const bool fast : {false, true}) {
        table += fast ? "| template maker, fast pace |" : "| template maker, normal pace (`--normal`) |";
        const double pace = fast ? MeasuredFastCollectRerollsPerSecond : MeasuredCollectRerollsPerSecond;
        // The template maker's pace is one measured figure, repeated in every rest column.
        for (std::size_t rest = 0; rest < std::size(RestsMs); ++rest) table += " " + Format("%.1f", pace) + " |";
        table += "\n";
    }
    return table;
}

namespace {

// A named goal; NoGoal as the total leaves only the minimums to meet.
struct CommonGoal {
    const char* name;
    std::int32_t total;
    AbilityScores minimums;
};

// Strength 18 with Constitution 16: the fighter's classic, and the minimums
// Kestrane's own examples use.
constexpr AbilityScores StrongAndTough{18, 0, 16, 0, 0, 0};

// CommonGoalsTable writes all four as columns, and CharacterOddsText takes the last one, at index
// 3, as its minimums row.
constexpr CommonGoal CommonGoals[] = {
    {"total 90", 90, {}}, {"total 95", 95, {}}, {"total 100", 100, {}}, {"STR 18, CON 16", NoGoal, StrongAndTough}};

// "1 in 27,487", or "never" for a goal no roll of the character reaches (a halfling shows no Strength 18).
std::string OneInText(double chance) {
    if (chance <= 0) return "never";
    if (chance >= 1) return "every roll";
    return "1 in " + CountText(std::llround(1 / chance));
}

}  // namespace

std::string CharacterOddsText(const Character& character, double rerollsPerSecond, double fastRerollsPerSecond) {
    const RollRules rules = RollRulesOf(character);
    std::string text = CharacterText(character) + "\n\n| goal | chance per roll | one roll in | wait at " +
                       Format("%.1f", rerollsPerSecond) + " rolls a second | at the fast pace's " +
                       Format("%.1f", fastRerollsPerSecond) + " |\n|---|---|---|---|---|\n";
    std::vector<CommonGoal> goals;
    // These rows get their names from their totals below, so their own name stays empty; the
    // Strength-and-Constitution goal is added by its index.
    for (std::int32_t total : {85, 90, 95, 100, 105}) goals.push_back({"", total, {}});
    goals.push_back(CommonGoals[3]);
    for (const CommonGoal& goal : goals) {
        const double chance = ChanceOfRollMeeting(goal.total, goal.minimums, rules);
        const std::string name = goal.total != NoGoal ? "total " + std::to_string(goal.total) + "+" : goal.name;
        text += "| " + name + " | ";
        // A goal no roll can reach gets a row of its own with no wait, so 1 / chance is never
        // taken.
        if (chance <= 0) {
            text += "0 % | none | - | - |\n";
            continue;
        }
        text += PercentText(chance * 100) + " | " + CountText(std::llround(1 / chance)) + " | " +
                WaitText(1 / chance / rerollsPerSecond) + " | " + WaitText(1 / chance / fastRerollsPerSecond) + " |\n";
    }
    return text;
}

std::string CommonGoalsTable(const std::vector<Character>& characters, double fastRerollsPerSecond) {
    std::string table = "| character |";
    for (const CommonGoal& goal : CommonGoals) table += std::string(" ") + goal.name + " |";
    // Five columns: the character and the four common goals.
    table += "\n|---|---|---|---|---|\n";
    for (const Character& character : characters) {
        table += "| " + CharacterText(character) + " |";
        const RollRules rules = RollRulesOf(character);
        for (const CommonGoal& goal : CommonGoals) {
            const double chance = ChanceOfRollMeeting(goal.total, goal.minimums, rules);
            table += " " + OneInText(chance);
            // A wait is added only where the chance is neither zero nor certain, at the fast pace.
            if (chance > 0 && chance < 1) table += ", " + WaitText(1 / chance / fastRerollsPerSecond);
            table += " |";
        }
        table += "\n";
    }
    return table;
}
