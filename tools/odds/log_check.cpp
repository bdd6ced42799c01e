#include "tools/odds/log_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "roller/roll_log.h"
#include "roller/roll_odds.h"

namespace {

constexpr std::int32_t HighestTotal = 108;

double ChanceOfTotal(std::int32_t total, const RollRules& rules) {
    if (total < LowestShownTotal) return 0;
    return ChanceOfTotalAtLeast(total, rules) - (total < HighestTotal ? ChanceOfTotalAtLeast(total + 1, rules) : 0);
}

// Pools the tails inwards until each end expects enough; the middle stays per total.
std::vector<TotalsBin> Pooled(std::vector<TotalsBin> bins) {
    const auto merge = [](TotalsBin& into, const TotalsBin& from) {
        into.low = std::min(into.low, from.low);
        into.high = std::max(into.high, from.high);
        into.seen += from.seen;
        into.expected += from.expected;
    };
    while (bins.size() > 1 && bins.front().expected < MinimumExpectedCount) {
        merge(bins[1], bins[0]);
        bins.erase(bins.begin());
    }
    while (bins.size() > 1 && bins.back().expected < MinimumExpectedCount) {
        merge(bins[bins.size() - 2], bins.back());
        bins.pop_back();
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
    std::error_code failed;
    std::filesystem::rename(temporary, path, failed);
    if (failed) {
        std::filesystem::remove(temporary, failed);
        error = "cannot put the chart in place at '" + path + "'.";
        return false;
    }
    return true;
}

}  // namespace

double ChiSquareTail(double x, int degrees) { return UpperGamma(degrees / 2.0, x / 2); }

TotalsCheck CheckTotals(const std::vector<std::int32_t>& totals, const RollRules& rules) {
    TotalsCheck check;
    check.rolls = static_cast<long long>(totals.size());
    std::int32_t lowest = LowestShownTotal;
    for (std::int32_t total : totals) lowest = std::min(lowest, total);
    for (std::int32_t total = lowest; total <= HighestTotal; ++total) {
        check.perTotal.push_back({total, total, 0, ChanceOfTotal(total, rules) * static_cast<double>(check.rolls)});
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

std::string CheckReport(const TotalsCheck& check) {
    std::string report = "| total | seen | expected |\n|---|---|---|\n";
    for (const TotalsBin& bin : check.bins) {
        report += "| " + TotalsText(bin) + " | " + std::to_string(bin.seen) + " | " + Format("%.1f", bin.expected) +
                  " |\n";
    }
    report += "\n" + CountText(check.rolls) + " rolls read: chi-square " + Format("%.1f", check.chiSquare) +
              " with " + std::to_string(check.degreesOfFreedom) + " degrees of freedom; the game's rule gives one " +
              "at least this large " +
              (check.chance < 1e-5 ? std::string("less than 0.001 %") : Format("%.3g", check.chance * 100) + " %") +
              " of the time.\n";
    if (check.belowShown > 0) {
        report += CountText(check.belowShown) + " totals below " + std::to_string(LowestShownTotal) +
                  ", which the game never shows.\n";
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
           CountText(check.rolls) + " rolls, and as the game's rule expects them</text>\n";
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

int CheckLogFile(const std::string& logPath, const std::string& svgPath, std::string& report, std::string& error) {
    std::ifstream in(logPath, std::ios::binary);
    if (!in) {
        error = "cannot open the roll log '" + logPath + "'.";
        return BadLogExitCode;
    }
    std::vector<std::int32_t> totals;
    std::string line;
    long long number = 0;
    while (std::getline(in, line)) {
        ++number;
        LoggedRoll roll;
        std::string problem;
        switch (ParseRollLogLine(line, roll, problem)) {
        case LogLineKind::Roll:
            totals.push_back(roll.total);
            break;
        case LogLineKind::Skip:
            break;
        case LogLineKind::Malformed:
            error = logPath + " line " + std::to_string(number) + " " + problem + "; a roll log's lines are " +
                    RollLogHeader + ".";
            return BadLogExitCode;
        }
    }
    if (static_cast<long long>(totals.size()) < FewestRollsToJudge) {
        error = logPath + " has " + std::to_string(totals.size()) + " readable rolls; at least " +
                std::to_string(FewestRollsToJudge) + " are needed to judge them.";
        return BadLogExitCode;
    }
    const TotalsCheck check = CheckTotals(totals);
    report = CheckReport(check);
    if (!svgPath.empty() && !WriteWhole(svgPath, CheckSvg(check), error)) return BadLogExitCode;
    return check.fits ? TotalsFitExitCode : TotalsMisfitExitCode;
}
