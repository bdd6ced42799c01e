#include "tools/odds/log_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>

#ifdef _WIN32
#include <windows.h>
#endif

#include "roller/roll_log.h"
#include "roller/roll_odds.h"

namespace {

constexpr std::int32_t HighestTotal = 108;

double ChanceOfTotal(std::int32_t total, const RollRules& rules) {
    if (total < LowestShownTotal) return 0;
    return ChanceOfTotalAtLeast(total, rules) - (total < HighestTotal ? ChanceOfTotalAtLeast(total + 1, rules) : 0);
}

void Merge(TotalsBin& into, const TotalsBin& from) {
    into.low = std::min(into.low, from.low);
    into.high = std::max(into.high, from.high);
    into.seen += from.seen;
    into.expected += from.expected;
}

// Pools the tails inwards until each end expects enough, then any total
// between them that still expects too few (a character's rolls need not fall
// off evenly) with its smaller neighbour, until every bin expects at least
// MinimumExpectedCount; the rest stays per total.
std::vector<TotalsBin> Pooled(std::vector<TotalsBin> bins) {
    while (bins.size() > 1 && bins.front().expected < MinimumExpectedCount) {
        Merge(bins[1], bins[0]);
        bins.erase(bins.begin());
    }
    while (bins.size() > 1 && bins.back().expected < MinimumExpectedCount) {
        Merge(bins[bins.size() - 2], bins.back());
        bins.pop_back();
    }
    while (bins.size() > 1) {
        const auto fewest = std::min_element(bins.begin(), bins.end(), [](const TotalsBin& a, const TotalsBin& b) {
            return a.expected < b.expected;
        });
        if (fewest->expected >= MinimumExpectedCount) break;
        const auto at = static_cast<std::size_t>(fewest - bins.begin());
        std::size_t other = at == 0 ? 1 : at - 1;
        if (at > 0 && at + 1 < bins.size() && bins[at + 1].expected < bins[at - 1].expected) other = at + 1;
        const std::size_t kept = std::min(at, other);
        Merge(bins[kept], bins[std::max(at, other)]);
        bins.erase(bins.begin() + static_cast<std::ptrdiff_t>(std::max(at, other)));
    }
    return bins;
}

// The regularized upper incomplete gamma Q(a, x): a series below a + 1, a
// continued fraction (modified Lentz) above, each to double precision.
double UpperGamma(double a, double x) {
    if (x <= 0) return 1;
    const double logFront = a * std::log(x) - x - std::lgamma(a);
    if (x < a + 1) {
        double term = 1 / a;
        double sum = term;
        for (int n = 1; n < 1000 && std::fabs(term) > std::fabs(sum) * 1e-16; ++n) {
            term *= x / (a + n);
            sum += term;
        }
        return std::max(0.0, 1 - sum * std::exp(logFront));
    }
    constexpr double Tiny = 1e-300;
    double b = x + 1 - a;
    double c = 1 / Tiny;
    double d = 1 / b;
    double h = d;
    for (int n = 1; n < 1000; ++n) {
        const double an = -n * (n - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < Tiny) d = Tiny;
        c = b + an / c;
        if (std::fabs(c) < Tiny) c = Tiny;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1) < 1e-16) break;
    }
    return std::exp(logFront) * h;
}

std::string Format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof(text), pattern, value);
    return text;
}

std::string TotalsText(const TotalsBin& bin) {
    if (bin.low == bin.high) return std::to_string(bin.low);
    return std::to_string(bin.low) + "-" + std::to_string(bin.high);
}

// Puts `from` in the place of `to`, replacing it in one step. On Windows the C
// library's rename refuses an existing target, so the system's own move is
// used; it also keeps std::filesystem, and the many imports it brings, out of
// KESTRANE-ODDS.EXE.
bool ReplaceWith(const std::string& from, const std::string& to) {
#ifdef _WIN32
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

// Written beside the target, then put in its place in one step.
bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            error = "cannot write '" + temporary + "'.";
            return false;
        }
    }
    if (!ReplaceWith(temporary, path)) {
        std::remove(temporary.c_str());
        error = "cannot put the chart in place at '" + path + "'.";
        return false;
    }
    return true;
}

}  // namespace

double ChiSquareTail(double x, int degrees) { return UpperGamma(degrees / 2.0, x / 2); }

namespace {

// Rolls to judge and the rules each was rolled under: `rolls` rolls under each rule set.
struct RulesWeight {
    RollRules rules;
    long long rolls;
};

TotalsCheck JudgeTotals(const std::vector<std::int32_t>& totals, const std::vector<RulesWeight>& weights) {
    TotalsCheck check;
    check.rolls = static_cast<long long>(totals.size());
    std::int32_t lowest = LowestShownTotal;
    for (std::int32_t total : totals) lowest = std::min(lowest, total);
    for (std::int32_t total = lowest; total <= HighestTotal; ++total) {
        double expected = 0;
        for (const RulesWeight& weight : weights) {
            expected += ChanceOfTotal(total, weight.rules) * static_cast<double>(weight.rolls);
        }
        check.perTotal.push_back({total, total, 0, expected});
    }
    for (std::int32_t total : totals) {
        if (total >= lowest && total <= HighestTotal) ++check.perTotal[static_cast<std::size_t>(total - lowest)].seen;
    }
    check.bins = Pooled(check.perTotal);
    for (const TotalsBin& bin : check.bins) {
        const double gap = static_cast<double>(bin.seen) - bin.expected;
        check.chiSquare += gap * gap / bin.expected;
    }
    check.degreesOfFreedom = static_cast<int>(check.bins.size()) - 1;
    check.chance = check.degreesOfFreedom > 0 ? ChiSquareTail(check.chiSquare, check.degreesOfFreedom) : 1;
    for (std::int32_t total : totals) check.belowShown += total < LowestShownTotal ? 1 : 0;
    check.fits = check.chance >= FitLevel && check.belowShown == 0;
    return check;
}

// "a Human Paladin", "an Elf Fighter".
std::string OneCharacterText(const Character& character) {
    const std::string text = CharacterText(character);
    return (std::string("AEIOU").find(text[0]) != std::string::npos ? "an " : "a ") + text;
}

}  // namespace

TotalsCheck CheckTotals(const std::vector<std::int32_t>& totals, const RollRules& rules) {
    return JudgeTotals(totals, {{rules, static_cast<long long>(totals.size())}});
}

TotalsCheck CheckRolls(const std::vector<CharacterRolls>& characters) {
    std::vector<std::int32_t> totals;
    std::vector<RulesWeight> weights;
    long long beyond = 0;
    std::string firstBeyond;
    std::string rolledFor;
    for (const CharacterRolls& group : characters) {
        if (group.rolls.empty()) continue;
        weights.push_back({RollRulesOf(group.character), static_cast<long long>(group.rolls.size())});
        if (!rolledFor.empty()) rolledFor += " and ";
        rolledFor += CharacterText(group.character) + " (" + CountText(static_cast<long long>(group.rolls.size())) + ")";
        const std::array<int, AbilityCount> floors = ShownFloors(group.character);
        for (const AbilityScores& scores : group.rolls) {
            totals.push_back(RollTotalOf(scores));
            bool shown = true;
            for (int a = 0; a < AbilityCount && shown; ++a) {
                const auto i = static_cast<std::size_t>(a);
                const int highest = ShownRange(group.character.race, static_cast<Ability>(a)).highest;
                if (scores[i] >= floors[i] && scores[i] <= highest) continue;
                shown = false;
                if (firstBeyond.empty()) {
                    firstBeyond = std::string(AbilityNames[i]) + " " + std::to_string(scores[i]) + " for " +
                                  OneCharacterText(group.character) + ", who shows " + std::to_string(floors[i]) +
                                  " to " + std::to_string(highest);
                }
            }
            beyond += shown ? 0 : 1;
        }
    }
    TotalsCheck check = JudgeTotals(totals, weights);
    check.beyondCharacter = beyond;
    check.firstBeyondCharacter = firstBeyond;
    check.rolledFor = rolledFor;
    if (weights.size() == 1) {
        for (const CharacterRolls& group : characters) {
            if (!group.rolls.empty()) check.rolledFor = OneCharacterText(group.character);
        }
    }
    check.fits = check.fits && beyond == 0;
    return check;
}

std::string CheckReport(const TotalsCheck& check) {
    std::string report = "| total | seen | expected |\n|---|---|---|\n";
    for (const TotalsBin& bin : check.bins) {
        report += "| " + TotalsText(bin) + " | " + std::to_string(bin.seen) + " | " + Format("%.1f", bin.expected) +
                  " |\n";
    }
    report += "\n" + CountText(check.rolls) + " rolls read" +
              (check.rolledFor.empty() ? std::string() : " for " + check.rolledFor) + ": chi-square " + Format("%.1f", check.chiSquare) +
              " with " + std::to_string(check.degreesOfFreedom) + " degrees of freedom; the game's rule gives one " +
              "at least this large " +
              (check.chance < 1e-5 ? std::string("less than 0.001 %") : Format("%.3g", check.chance * 100) + " %") +
              " of the time.\n";
    if (check.belowShown > 0) {
        report += CountText(check.belowShown) + " totals below " + std::to_string(LowestShownTotal) +
                  ", which the game never shows.\n";
    }
    if (check.beyondCharacter > 0) {
        report += CountText(check.beyondCharacter) + (check.beyondCharacter == 1 ? " roll shows" : " rolls show") +
                  " a score the character never shows, the first " + check.firstBeyondCharacter + ".\n";
    }
    report += std::string(check.fits ? FitVerdict : MisfitVerdict) + "\n";
    return report;
}

std::string CheckSvg(const TotalsCheck& check) {
    constexpr double Width = 760;
    constexpr double Height = 380;
    constexpr double Left = 60;
    constexpr double Right = 20;
    constexpr double Top = 80;
    constexpr double Bottom = 50;
    double highest = 1;
    for (const TotalsBin& bin : check.perTotal) {
        highest = std::max({highest, static_cast<double>(bin.seen), bin.expected});
    }
    const double slot = (Width - Left - Right) / static_cast<double>(check.perTotal.size());
    const double plotHeight = Height - Top - Bottom;
    const auto y = [&](double count) { return Top + plotHeight * (1 - count / highest); };
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Format("%.0f", Width) + "\" height=\"" +
                      Format("%.0f", Height) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += "<text x=\"" + Format("%.0f", Left) + "\" y=\"22\" font-size=\"15\">Totals read in " +
           CountText(check.rolls) + " rolls" + (check.rolledFor.empty() ? std::string() : " for " + check.rolledFor) +
           ", and as the game's rule expects them</text>\n";
    svg += "<text x=\"" + Format("%.0f", Left) + "\" y=\"42\">" + (check.fits ? FitVerdict : MisfitVerdict) +
           "</text>\n";
    svg += "<rect x=\"" + Format("%.0f", Width - 250) + "\" y=\"56\" width=\"10\" height=\"10\" fill=\"#3a6ea5\"/>"
           "<text x=\"" + Format("%.0f", Width - 235) + "\" y=\"65\">seen</text>\n";
    svg += "<rect x=\"" + Format("%.0f", Width - 180) + "\" y=\"56\" width=\"10\" height=\"10\" fill=\"#c8c8c8\"/>"
           "<text x=\"" + Format("%.0f", Width - 165) + "\" y=\"65\">expected</text>\n";
    for (const TotalsBin& bin : check.perTotal) {
        const double x = Left + slot * static_cast<double>(bin.low - check.perTotal.front().low);
        const double bar = slot * 0.42;
        const double seen = static_cast<double>(bin.seen);
        svg += "<rect x=\"" + Format("%.1f", x + slot * 0.08) + "\" y=\"" + Format("%.1f", y(seen)) + "\" width=\"" +
               Format("%.1f", bar) + "\" height=\"" + Format("%.1f", Top + plotHeight - y(seen)) +
               "\" fill=\"#3a6ea5\"/>\n";
        svg += "<rect x=\"" + Format("%.1f", x + slot * 0.5) + "\" y=\"" + Format("%.1f", y(bin.expected)) +
               "\" width=\"" + Format("%.1f", bar) + "\" height=\"" +
               Format("%.1f", Top + plotHeight - y(bin.expected)) + "\" fill=\"#c8c8c8\"/>\n";
        if (bin.low % 5 == 0) {
            svg += "<text x=\"" + Format("%.1f", x + slot / 2) + "\" y=\"" + Format("%.0f", Height - Bottom + 16) +
                   "\" text-anchor=\"middle\">" + std::to_string(bin.low) + "</text>\n";
        }
    }
    svg += "<line x1=\"" + Format("%.0f", Left) + "\" y1=\"" + Format("%.0f", Top + plotHeight) + "\" x2=\"" +
           Format("%.0f", Width - Right) + "\" y2=\"" + Format("%.0f", Top + plotHeight) + "\" stroke=\"black\"/>\n";
    svg += "<text x=\"" + Format("%.0f", Left - 8) + "\" y=\"" + Format("%.0f", Top + 4) + "\" text-anchor=\"end\">" +
           Format("%.0f", highest) + "</text>\n";
    svg += "<text x=\"" + Format("%.0f", Left - 8) + "\" y=\"" + Format("%.0f", Top + plotHeight + 4) +
           "\" text-anchor=\"end\">0</text>\n";
    svg += "<text x=\"" + Format("%.0f", Width / 2) + "\" y=\"" + Format("%.0f", Height - 12) +
           "\" text-anchor=\"middle\">total of the six scores</text>\n";
    svg += "</svg>\n";
    return svg;
}

int CheckLogFile(const std::string& logPath, const std::string& svgPath, std::string& report, std::string& error,
                 const std::optional<Character>& character) {
    std::ifstream in(logPath, std::ios::binary);
    if (!in) {
        error = "cannot open the roll log '" + logPath + "'.";
        return BadLogExitCode;
    }
    // In the order each character first appears.
    std::vector<CharacterRolls> groups;
    long long readable = 0;
    long long unnamed = 0;
    std::string line;
    long long number = 0;
    while (std::getline(in, line)) {
        ++number;
        LoggedRoll roll;
        std::string problem;
        switch (ParseRollLogLine(line, roll, problem)) {
        case LogLineKind::Roll: {
            unnamed += roll.character ? 0 : 1;
            const Character rolledFor = character.value_or(roll.character.value_or(Character{}));
            auto group = std::find_if(groups.begin(), groups.end(),
                                      [&](const CharacterRolls& g) { return g.character == rolledFor; });
            if (group == groups.end()) group = groups.insert(groups.end(), {rolledFor, {}});
            group->rolls.push_back(roll.scores);
            ++readable;
            break;
        }
        case LogLineKind::Skip:
            break;
        case LogLineKind::Malformed:
            error = logPath + " line " + std::to_string(number) + " " + problem + "; a roll log's lines are " +
                    RollLogHeader + ".";
            return BadLogExitCode;
        }
    }
    if (readable < FewestRollsToJudge) {
        error = logPath + " has " + std::to_string(readable) + " readable rolls; at least " +
                std::to_string(FewestRollsToJudge) + " are needed to judge them.";
        return BadLogExitCode;
    }
    const TotalsCheck check = CheckRolls(groups);
    report.clear();
    if (!character && unnamed > 0) {
        // A log of a version that did not name the character.
        report = CountText(unnamed) + " rolls name no character and are judged as " + OneCharacterText(Character{}) +
                 ", Kestrane's default; give --race and --class for the character they were rolled for.\n\n";
    }
    report += CheckReport(check);
    if (!svgPath.empty() && !WriteWhole(svgPath, CheckSvg(check), error)) return BadLogExitCode;
    return check.fits ? TotalsFitExitCode : TotalsMisfitExitCode;
}
