/*
 * Checks the roller's odds and their wording against counts made apart from the code under test.
 * Exact chances come from integer convolutions of 3d6 throws, or from walks of all 16^6 score
 * combinations. Each combination is weighted by its number of throws and divided by the weight of
 * the rolls the game shows, so every chance is conditional on a shown total of at least 75. Costly
 * counts are built once in function-local statics and reused by later tests. Text helpers are
 * checked against literal strings, and the full-file odds are checked against bounds drawn from
 * single values.
 */
#include "roller/roll_odds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// Ways of throwing each total, counted exactly another way than the program:
// the 216 throws of one 3d6 score enumerated, then six scores added in integers.
std::vector<std::uint64_t> WaysOfEachTotal() {
    // Indices 0 to 108 cover every total, since six scores of at most 18 sum to at most 108.
    std::vector<std::uint64_t> ways(109, 0);
    // With no score added yet there is exactly one way to have total 0, which seeds the
    // convolution.
    ways[0] = 1;
    for (int score = 0; score < 6; ++score) {
        std::vector<std::uint64_t> next(109, 0);
        // The bound keeps total + a + b + c within 108. Before the sixth score no total exceeds
        // 90, so no nonzero entry is skipped.
        for (std::size_t total = 0; total + 18 < ways.size(); ++total) {
            // Each of the 216 ordered throws of three dice carries the ways of the current total
            // forward to the new total.
            for (int a = 1; a <= 6; ++a)
                for (int b = 1; b <= 6; ++b)
                    for (int c = 1; c <= 6; ++c) next[total + static_cast<std::size_t>(a + b + c)] += ways[total];
        }
        // After six rounds the entries sum to 216^6, about 1.0e14, which fits easily in 64 bits.
        ways = next;
    }
    return ways;
}

// Tail sum over totals from `total` up: for example WaysAtLeast(108) is 1, the eighteen sixes.
std::uint64_t WaysAtLeast(int total) {
    // Built on the first call only, then shared by every later call.
    static const auto ways = WaysOfEachTotal();
    std::uint64_t sum = 0;
    for (std::size_t t = static_cast<std::size_t>(total); t < ways.size(); ++t) sum += ways[t];
    return sum;
}

TEST(RollOdds, ChancesFollowTheGamesRuleOfRollingAgainUnder75) {
    for (int total = 75; total <= 108; ++total) {
        // Rolls under 75 are rolled again, so the reference chance is the tail divided by all
        // throws reaching 75.
        const double expected = static_cast<double>(WaysAtLeast(total)) / static_cast<double>(WaysAtLeast(75));
        // The comparison is a ratio, so the far tail near 108 is held to the same relative 1e-12
        // as the common totals.
        EXPECT_NEAR(ChanceOfTotalAtLeast(total) / expected, 1.0, 1e-12) << "total " << total;
    }
    // A goal below 75 is met by every shown roll, so the result must be exactly 1, not merely
    // close to it.
    EXPECT_EQ(ChanceOfTotalAtLeast(60), 1.0) << "no shown roll is under 75";
    // One way out of WaysAtLeast(75), so the product is 1 when the chance is that single way's
    // share.
    EXPECT_NEAR(ChanceOfTotalAtLeast(108) * static_cast<double>(WaysAtLeast(75)), 1.0, 1e-9) << "eighteen sixes: one way";
}

// Under a minute the text is whole seconds, with 4.6 rounding to 5. Then whole minutes (3137 s is
// 52.3 min), hours to one decimal below 48 h, then days. 1.6e12 s gives 50,701 years, which fits
// years of 365.25 days.
TEST(RollOdds, WaitsReadAsAPlayerWouldSayThem) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{4.6, "5 s"}, {59, "59 s"}, {60, "1 min"}, {3137, "52 min"}, {3600, "1.0 h"},
                 {47 * 3600, "47.0 h"}, {48 * 3600, "2.0 days"}, {399000, "4.6 days"},
                 {730 * 86400, "730.0 days"}, {1.6e12, "50,701 years"}};
    for (const auto& c : cases) EXPECT_EQ(WaitText(c.seconds), c.text) << c.seconds;
}

// Two significant digits at any size: 0.003452 becomes 0.0035 and 2.723e-5 becomes 0.000027, never
// 2.7e-05. At 100 no decimals appear.
TEST(RollOdds, PercentagesKeepTwoSignificantDigitsWithoutExponent) {
    const struct {
        double percent;
        const char* text;
    } cases[] = {{100, "100 %"}, {2.196, "2.2 %"}, {0.1317, "0.13 %"}, {0.003452, "0.0035 %"}, {2.723e-5, "0.000027 %"}};
    for (const auto& c : cases) EXPECT_EQ(PercentText(c.percent), c.text) << c.percent;
}

TEST(RollOdds, TableHasOneRowPerTotalWithItsExpectedWait) {
    // Three paces of 10, 20 and 40 rolls a second, the last labelled as resting 500 ms.
    const std::string table = OddsTable(10.0, 20.0, 500, 40.0);
    // 28967 rolls at 10 a second take 2897 s, about 48 min. Twice and four times the pace give 24
    // and 12 min.
    EXPECT_NE(table.find("| 95 | 0.0035 % | 28967 | 48 min | 24 min | 12 min |"), std::string::npos) << table;
    EXPECT_NE(table.find("at 10.0 rolls a second | at the fast pace's 20.0 | fast, resting 0.5 s: 40.0 |"),
              std::string::npos)
        << table;
    // Rows 85 and 100 must both be present, so the table spans at least those totals.
    EXPECT_NE(table.find("| 85 | "), std::string::npos);
    EXPECT_NE(table.find("| 100 | "), std::string::npos);
}

// Abilities not given keep a minimum of 0, which every score from 3 up meets. Ability enumerators
// serve as array indices.
AbilityScores Minimums(std::initializer_list<std::pair<Ability, int>> given) {
    AbilityScores minimums{};
    for (const auto& [ability, minimum] : given) minimums[static_cast<std::size_t>(ability)] = minimum;
    return minimums;
}

TEST(GoalOdds, MatchTheFiguresAPlayerChecksAgainst) {
    const struct {
        int total;
        AbilityScores minimums;
        long long oneRollIn;
    } cases[] = {{95, {}, 28967},
                 {0, Minimums({{Strength, 18}, {Constitution, 16}}), 417},
                 {90, Minimums({{Strength, 18}, {Constitution, 16}}), 19067},
                 {100, {}, 3671891}};
    for (const auto& c : cases) {
        // llround(1 / chance) is the "1 roll in N" figure. A goal total of 0 leaves only the
        // minimums to cut.
        EXPECT_EQ(std::llround(1 / ChanceOfRollMeeting(c.total, c.minimums)), c.oneRollIn) << c.total;
    }
}

// Every combination of six scores walked with its throw count, against the
// convolution, for goals and minimums that cut where the two could differ.
TEST(GoalOdds, MatchAWalkOfEveryRoll) {
    // one[v] counts the 3d6 throws summing to v; the entries from 3 to 18 add up to 216.
    std::array<std::uint64_t, 19> one{};
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b)
            for (int c = 1; c <= 6; ++c) ++one[static_cast<std::size_t>(a + b + c)];
    const struct {
        int total;
        AbilityScores minimums;
    } cases[] = {{0, Minimums({{Dexterity, 14}, {Wisdom, 3}})}, {88, Minimums({{Charisma, 17}, {Intelligence, 9}})},
                 {60, Minimums({{Strength, 4}, {Constitution, 18}})}, {107, {}}};
    for (const auto& c : cases) {
        std::uint64_t shown = 0;
        std::uint64_t meeting = 0;
        AbilityScores s{};
        for (s[0] = 3; s[0] <= 18; ++s[0])
            for (s[1] = 3; s[1] <= 18; ++s[1])
                for (s[2] = 3; s[2] <= 18; ++s[2])
                    for (s[3] = 3; s[3] <= 18; ++s[3])
                        for (s[4] = 3; s[4] <= 18; ++s[4])
                            for (s[5] = 3; s[5] <= 18; ++s[5]) {
                                const int total = RollTotalOf(s);
                                // Rejected rolls leave both the numerator and the denominator,
                                // just as the game rolls them again.
                                if (total < 75) continue;
                                // The six scores are thrown independently, so a combination's
                                // weight is the product of each score's throw count.
                                std::uint64_t ways = 1;
                                bool meets = total >= c.total;
                                for (std::size_t i = 0; i < 6; ++i) {
                                    ways *= one[static_cast<std::size_t>(s[i])];
                                    // Minimums compare index by index, so the abilities' order in
                                    // AbilityScores must match the enumerator values used by
                                    // Minimums.
                                    meets = meets && s[i] >= c.minimums[i];
                                }
                                shown += ways;
                                if (meets) meeting += ways;
                            }
        // Conditional on the roll being shown, as ChanceOfRollMeeting reports it.
        const double expected = static_cast<double>(meeting) / static_cast<double>(shown);
        EXPECT_NEAR(ChanceOfRollMeeting(c.total, c.minimums) / expected, 1.0, 1e-12) << c.total;
    }
}

// The chance of a total for the character a player chose, against the
// figures worked out by hand from the game's rules.
TEST(CharacterOdds, MatchTheFiguresAPlayerChecksAgainst) {
    const struct {
        Race race;
        CharacterClass characterClass;
        int total;
        long long oneRollIn;
    } cases[] = {
        {Race::Human, CharacterClass::Fighter, 95, 27487},  {Race::Human, CharacterClass::Ranger, 95, 996},
        {Race::Human, CharacterClass::Ranger, 100, 100705}, {Race::Human, CharacterClass::Paladin, 95, 1267},
        {Race::Dwarf, CharacterClass::Fighter, 95, 32315},  {Race::Elf, CharacterClass::Mage, 95, 26498},
        {Race::Halfling, CharacterClass::Thief, 95, 28938},
    };
    for (const auto& c : cases) {
        // The bounds, adjustments and class minimums follow from race and class alone.
        const RollRules rules = RollRulesOf({c.race, c.characterClass});
        EXPECT_EQ(std::llround(1 / ChanceOfTotalAtLeast(c.total, rules)), c.oneRollIn)
            << RulesOf(c.race).name << " " << RulesOf(c.characterClass).name << " " << c.total;
    }
    // Plain rules must reproduce the rule-free figure of 28967 for 95.
    EXPECT_EQ(std::llround(1 / ChanceOfTotalAtLeast(95, PlainRollRules())), 28967) << "no race and no class";
    // Every kept paladin roll already shows at least 75, so the chance is exactly 1.
    EXPECT_EQ(ChanceOfTotalAtLeast(75, RollRulesOf({Race::Human, CharacterClass::Paladin})), 1.0);
}

// Every combination of rolled values within a character's bounds walked with
// its throw count, rejected as the game rejects, adjusted, and judged as shown:
// against the convolution, for characters where the bounds, the class minimums,
// the adjustments and the player's minimums all cut.
TEST(CharacterOdds, MatchAWalkOfEveryRollTheGameKeeps) {
    std::array<std::uint64_t, 19> one{};
    for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b)
            for (int c = 1; c <= 6; ++c) ++one[static_cast<std::size_t>(a + b + c)];
    const struct {
        Character character;
        int total;
        AbilityScores minimums;
    } cases[] = {
        {{Race::Halfling, CharacterClass::Thief}, 90, Minimums({{Dexterity, 19}})},
        {{Race::Dwarf, CharacterClass::Paladin}, 0, Minimums({{Charisma, 16}, {Constitution, 19}})},
        {{Race::Elf, CharacterClass::Ranger}, 97, {}},
        {{Race::Gnome, CharacterClass::Illusionist}, 80, Minimums({{Wisdom, 2}, {Intelligence, 17}})},
    };
    for (const auto& c : cases) {
        const RollRules rules = RollRulesOf(c.character);
        std::uint64_t kept = 0;
        std::uint64_t meeting = 0;
        // Bounds apply to the rolled values, while the 75 floor and the player's minimums apply to
        // the adjusted ones, so both arrays are needed.
        AbilityScores r{};  // as rolled, before the adjustment
        for (r[0] = 3; r[0] <= 18; ++r[0])
            for (r[1] = 3; r[1] <= 18; ++r[1])
                for (r[2] = 3; r[2] <= 18; ++r[2])
                    for (r[3] = 3; r[3] <= 18; ++r[3])
                        for (r[4] = 3; r[4] <= 18; ++r[4])
                            for (r[5] = 3; r[5] <= 18; ++r[5]) {
                                std::uint64_t ways = 1;
                                bool rolledAgain = false;
                                AbilityScores shown{};
                                for (std::size_t i = 0; i < 6; ++i) {
                                    // One value outside its ability's rolled bounds rejects the
                                    // whole roll, whatever the other five are.
                                    rolledAgain = rolledAgain || r[i] < rules.rolled[i].lowest ||
                                                  r[i] > rules.rolled[i].highest;
                                    ways *= one[static_cast<std::size_t>(r[i])];
                                    // Adjusted values can pass 18 or fall below 3, which is why
                                    // minimums such as Dexterity 19 or Wisdom 2 are tested.
                                    shown[i] = r[i] + rules.adjustments[i];
                                }
                                // Both kinds of rejection drop the roll from `kept`, the
                                // denominator.
                                if (rolledAgain || RollTotalOf(shown) < 75) continue;
                                kept += ways;
                                bool meets = RollTotalOf(shown) >= c.total;
                                for (std::size_t i = 0; i < 6; ++i) meets = meets && shown[i] >= c.minimums[i];
                                if (meets) meeting += ways;
                            }
        const double expected = static_cast<double>(meeting) / static_cast<double>(kept);
        EXPECT_NEAR(ChanceOfRollMeeting(c.total, c.minimums, rules) / expected, 1.0, 1e-12)
            << CharacterText(c.character) << " " << c.total;
    }
}

TEST(GoalOdds, SettingsSayTheRollsAndTheWaitAtThePaceChosen) {
    // The default settings hold no goal, so the first text names no odds.
    RollerSettings settings;  // a human fighter
    EXPECT_EQ(GoalOddsText(settings), "No goal: Kestrane rolls until stopped.");
    settings.goalTotal = 95;
    // About 50 min for 27,487 rolls implies a normal pace of about 9 rolls a second.
    EXPECT_EQ(GoalOddsText(settings), "1 roll in 27,487 meets the goal: about 50 min at the normal pace.");
    settings.fastPace = true;
    // At the 27 rerolls a second the bench measures, not the 35 the fast waits alone allow.
    EXPECT_EQ(PaceRerollsPerSecond(true, DefaultRestMs), 27.0);
    // 27,487 rolls at 27 a second take 1018 s, about 17 min.
    EXPECT_EQ(GoalOddsText(settings), "1 roll in 27,487 meets the goal: about 17 min at the fast pace.");
    settings.character = {Race::Human, CharacterClass::Ranger};
    // 996 rolls at 27 a second take 36.9 s, shown as 37 s.
    EXPECT_EQ(GoalOddsText(settings), "1 roll in 996 meets the goal: about 37 s at the fast pace.");
    // A shorter rest is a faster pace: the wait follows it.
    EXPECT_GT(PaceRerollsPerSecond(true, 500), PaceRerollsPerSecond(true, DefaultRestMs) * 1.5);
    RollerSettings noRest = settings;
    noRest.restMs = 0;
    EXPECT_LT(PaceRerollsPerSecond(false, DefaultRestMs), PaceRerollsPerSecond(false, 0));
    // The rest changes the pace, so it must change the shown wait.
    EXPECT_NE(GoalOddsText(noRest), GoalOddsText(settings));
    settings = RollerSettings{};
    settings.minimums = Minimums({{Strength, 18}, {Constitution, 16}});
    // 396 rather than the 417 of plain rules, because the default character's rules shift the odds
    // of Strength 18 with Constitution 16.
    EXPECT_EQ(GoalOddsText(settings), "1 roll in 396 meets the minimums: about 43 s at the normal pace.");
    settings.goalTotal = 100;
    // For very long waits the phrase follows the colon rather than opening the text.
    EXPECT_EQ(GoalOddsText(settings).rfind("More than a day", 0), std::string::npos);
    EXPECT_NE(GoalOddsText(settings).find(": more than a day, about "), std::string::npos)
        << GoalOddsText(settings);
    settings = RollerSettings{};
    settings.goalTotal = 60;
    // A goal under 75 is met by every shown roll, so no count or wait is given.
    EXPECT_EQ(GoalOddsText(settings), "Every roll meets the goal.");
    // A dwarf shows at most 106: Dexterity and Charisma stop at 17 and 16.
    settings.character = {Race::Dwarf, CharacterClass::Fighter};
    settings.goalTotal = 107;
    // A goal above the character's highest showable total gets its own wording, naming race and
    // class.
    EXPECT_EQ(GoalOddsText(settings), "No roll of a Dwarf Fighter meets the goal.");
    settings.goalTotal = 106;
    // 106 is reachable for the dwarf, so the usual odds text appears.
    EXPECT_EQ(GoalOddsText(settings).rfind("1 roll in ", 0), 0u) << GoalOddsText(settings);
}

TEST(GoalOdds, CaptionNoteNamesTheNextBetterRollAndItsWaitOnceMeasured) {
    const double chance = ChanceOfRollMeeting(95, {});
    // A rate of 0 means no pace has been measured yet, so the wait is left out.
    EXPECT_EQ(NextBetterRollNote(chance, 0), " - next better roll: 1 in 28,967");
    // 28,967 rolls at 9.23 a second take 3138 s, about 52 min.
    EXPECT_EQ(NextBetterRollNote(chance, 9.23), " - next better roll: 1 in 28,967, about 52 min");
    // 109 is above the largest total of 108, so no roll can beat it.
    EXPECT_EQ(NextBetterRollNote(ChanceOfRollMeeting(109, {}), 9.23), " - no better roll possible");
}

// Per value, the chance that a shown roll has it among its first five scores
// and among all six, counted by walking all 16^6 score combinations with their
// throw counts.
struct EnumeratedChances {
    // Indexed by value, 3 to 18; entries 0 to 2 stay zero.
    std::array<double, 19> belowStrength{};
    std::array<double, 19> anywhere{};
};
const EnumeratedChances& ChancesByEnumeration() {
    // About 16.7 million combinations are walked, so the result is built once and shared by both
    // CollectOdds tests.
    static const EnumeratedChances chances = [] {
        std::array<std::uint64_t, 19> one{};
        for (int a = 1; a <= 6; ++a)
            for (int b = 1; b <= 6; ++b)
                for (int c = 1; c <= 6; ++c) ++one[static_cast<std::size_t>(a + b + c)];
        std::uint64_t shown = 0;
        std::array<std::uint64_t, 19> inFive{};
        std::array<std::uint64_t, 19> inSix{};
        for (int s0 = 3; s0 <= 18; ++s0)
            for (int s1 = 3; s1 <= 18; ++s1)
                for (int s2 = 3; s2 <= 18; ++s2)
                    for (int s3 = 3; s3 <= 18; ++s3)
                        for (int s4 = 3; s4 <= 18; ++s4)
                            for (int s5 = 3; s5 <= 18; ++s5) {
                                // The walk holds scores in plain ints, so the shown-roll check is
                                // the sum itself rather than RollTotalOf.
                                if (s0 + s1 + s2 + s3 + s4 + s5 < 75) continue;
                                const int scores[6] = {s1, s2, s3, s4, s5, s0};  // Strength last
                                std::uint64_t ways = 1;
                                unsigned five = 0;
                                for (int i = 0; i < 6; ++i) {
                                    ways *= one[static_cast<std::size_t>(scores[i])];
                                    // Bit v marks value v among the five areas below Strength.
                                    // Values up to 18 fit easily in an unsigned mask.
                                    if (i < 5) five |= 1u << scores[i];
                                }
                                shown += ways;
                                for (int v = 3; v <= 18; ++v) {
                                    const bool below = (five >> v) & 1u;
                                    if (below) inFive[static_cast<std::size_t>(v)] += ways;
                                    // A value is anywhere if it lies below Strength or is
                                    // Strength's own score s0.
                                    if (below || s0 == v) inSix[static_cast<std::size_t>(v)] += ways;
                                }
                            }
        EnumeratedChances result;
        for (std::size_t v = 3; v <= 18; ++v) {
            // Both chances are conditional on a shown roll.
            result.belowStrength[v] = static_cast<double>(inFive[v]) / static_cast<double>(shown);
            result.anywhere[v] = static_cast<double>(inSix[v]) / static_cast<double>(shown);
        }
        return result;
    }();
    return chances;
}

TEST(CollectOdds, EachValuesChanceMatchesAnEnumerationOfEveryRoll) {
    const EnumeratedChances& counted = ChancesByEnumeration();
    for (int value = 3; value <= 18; ++value) {
        const auto v = static_cast<std::size_t>(value);
        // Every value from 3 to 18 is checked in both area sets, at a relative 1e-12.
        EXPECT_NEAR(ChanceRollShows(value, AllSixAreas) / counted.anywhere[v], 1.0, 1e-12) << value;
        EXPECT_NEAR(ChanceRollShows(value, AreasBelowStrength) / counted.belowStrength[v], 1.0, 1e-12) << value;
    }
    // The figures: a 3 shows in about 1 roll in 1,220, a 4 in 242.
    EXPECT_EQ(std::llround(1 / ChanceRollShows(3)), 1220);
    EXPECT_EQ(std::llround(1 / ChanceRollShows(4)), 242);
}

// The full-file figures come from an inclusion-exclusion sum over 65,536 sets
// of values; they are checked against what single values alone bound them by.
TEST(CollectOdds, RerollsToAFullFileKeepWithinWhatSingleValuesBound) {
    std::array<double, 19> missed{};  // per value: the chance a roll does not show it below Strength
    // The chance that value v is missing from the five areas below Strength on one roll.
    for (std::size_t v = 3; v <= 18; ++v) missed[v] = 1 - ChancesByEnumeration().belowStrength[v];

    // Sixteen values need four screens of five scores: three never do.
    EXPECT_NEAR(ChanceFullFileNotYet(2), 1.0, 1e-9);
    // Between the chance that the rarest is missing and the sum over all values;
    // from 5,000 rerolls on the two lie so close that one reroll more or less
    // (the first screen forgotten or counted twice) falls outside.
    for (long long n : {100LL, 1000LL, 5000LL, 20000LL}) {
        double any = 0;
        // The exponent n + 1 counts the first screen together with n rerolls. The sum over values
        // is the union bound on some value still missing.
        for (std::size_t v = 3; v <= 18; ++v) any += std::pow(missed[v], static_cast<double>(n + 1));
        // Lacking the rarest value alone already leaves the file incomplete, so its chance bounds
        // the result from below.
        EXPECT_GE(ChanceFullFileNotYet(n), std::pow(missed[3], static_cast<double>(n + 1)) * (1 - 1e-9)) << n;
        // The union bound is capped at 1, since a chance cannot exceed it.
        EXPECT_LE(ChanceFullFileNotYet(n), std::min(1.0, any) * (1 + 1e-9)) << n;
    }
    const FullFileOdds odds = RerollsToFullFile();
    double waitsSummed = 0;
    // With a miss chance q, the expected number of rerolls before a value first shows is q / (1 −
    // q).
    for (std::size_t v = 3; v <= 18; ++v) waitsSummed += missed[v] / (1 - missed[v]);
    // The wait for all values exceeds the wait for the rarest, value 3, alone.
    EXPECT_GT(odds.meanRerolls, missed[3] / (1 - missed[3]));
    // It also stays below the sum of every value's own wait.
    EXPECT_LT(odds.meanRerolls, waitsSummed);

    // percentile99Rerolls must be the smallest count whose remaining chance is at most 1%.
    EXPECT_GT(ChanceFullFileNotYet(odds.percentile99Rerolls - 1), 0.01);
    EXPECT_LE(ChanceFullFileNotYet(odds.percentile99Rerolls), 0.01);
    // Unlike the percentile, this count must leave the chance strictly below the limit.
    const long long millionth = RerollsLeavingChanceBelow(1e-6);
    EXPECT_LT(ChanceFullFileNotYet(millionth), 1e-6);
    EXPECT_GE(ChanceFullFileNotYet(millionth - 1), 1e-6);
}

TEST(CollectOdds, CountsReadWithThousandsSeparated) {
    const struct {
        long long count;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1220, "1,220"}, {20215, "20,215"}, {1234567, "1,234,567"}};
    // Commas every three digits from the right; 0 and numbers under 1000 have none.
    for (const auto& c : cases) EXPECT_EQ(CountText(c.count), c.text);
}

}  // namespace
