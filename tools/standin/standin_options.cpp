#include "tools/standin/standin_options.h"

#include <charconv>
#include <limits>
#include <sstream>

#include "templates/pixel_block.h"

// The bracketed groups follow the combination checks at the end of ParseStandinOptions:
// --late-frames only inside --frame-ms, --stretch only inside --client, and --part-gap only with
// --redraw-delay and a split.
const char StandinUsage[] =
    "usage: STANDIN [--title-addon | --title TEXT] [--pos X,Y] [--seed N] [--script FILE] [--journal FILE]\n"
    "               [--fighter | --race NAME --class NAME] [--redraw-delay MS]\n"
    "               [--layered | --scores-popup] [--ddraw]\n"
    "               [--frame-ms MS [--late-frames N [--late-every K]]\n"
    "                              [--split | --split-after N]]\n"
    "               [--redraw-delay MS [--split | --split-after N] --part-gap MS]\n"
    "               [--scale S] [--client WxH [--stretch]] [--smooth] [--paint-ms MS]\n"
    "               [--recall-late-ms MS] [--start-rerolled] [--layout classic|relaid]\n"
    "               [--write-templates FILE]\n"
    "  --scale S     the 640x480 screen shown S times larger, S from 1 to 4 (1.5, 2.25...)\n"
    "  --client WxH  a client area of this size, the screen centred in it with black borders\n"
    "  --stretch     with --client, the screen stretched over the whole client area\n"
    "  --smooth      the scaled screen smoothed (bilinear) instead of sharp\n"
    "  --paint-ms MS each picture reaches the window MS milliseconds late, as a slow wrapper's;\n"
    "                with --frame-ms the whole window is painted so on every frame, and only then\n"
    "  --recall-late-ms MS  the first Recall of each batch (the first of all, and each after a\n"
    "                Reroll or a Store) shows the kept roll MS milliseconds after the click\n"
    "  --start-rerolled  the screen starts on the second roll, the first one kept\n"
    "  --layout relaid   another release's screen: the scores, the total and the buttons elsewhere, larger digits";

namespace {

// The whole text must be one decimal number within [lowest, highest].
template <typename Number>
bool ParseNumber(const std::string& text, Number lowest, Number highest, Number& value) {
    // The result goes into a local first, so that value keeps its old content on any failure.
    Number parsed{};
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars accepts no leading spaces or '+', and it reports a number too large for Number as
    // a failure, so for uint32_t both "-1" and "99999999999" fail here before the range test.
    const auto [end, failure] = std::from_chars(first, last, parsed);
    // The end != last test refuses trailing text: "12ms" stops after "12" and is rejected.
    if (text.empty() || failure != std::errc{} || end != last) return false;
    if (parsed < lowest || parsed > highest) return false;
    value = parsed;
    return true;
}

bool ParsePosition(const std::string& text, int& x, int& y) {
    // Screen coordinates: a window may stand partly off the desktop, hence negatives.
    constexpr int limit = 32767;
    // Splits at the first comma, so "100,-20" gives x 100 and y -20, while "1,2,3" leaves "2,3"
    // for y, which fails.
    const auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    return ParseNumber(text.substr(0, comma), -limit, limit, x) &&
           ParseNumber(text.substr(comma + 1), -limit, limit, y);
}

// "1280x960": a client area from 100x100 up to twice a 1920x1080 desktop.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Only a lowercase x separates the two numbers, so "1280X960" is refused.
    const auto by = text.find('x');
    if (by == std::string::npos) return false;
    return ParseNumber(text.substr(0, by), 100, 3840, width) && ParseNumber(text.substr(by + 1), 100, 2160, height);
}

// "2", "1.5", "2.125": a factor with at most three decimals, in thousandths.
bool ParseScale(const std::string& text, int& scaleMilli) {
    const auto point = text.find('.');
    // Without a point, substr(0, npos) takes the whole text as the units and the decimals stay
    // empty.
    const std::string whole = text.substr(0, point);
    std::string decimals = point == std::string::npos ? "" : text.substr(point + 1);
    // A trailing point ("2.") or a fourth decimal ("1.0625") is refused here.
    if (point != std::string::npos && (decimals.empty() || decimals.size() > 3)) return false;
    if (decimals.find_first_not_of("0123456789") != std::string::npos) return false;
    // Padding with zeros on the right turns the decimals into thousandths: "2.25" gives units 2
    // and "250", so 2250; "1.5" gives 1500.
    decimals.resize(3, '0');
    int units = 0, thousandths = 0;
    // The units may be a single digit only, so "10" fails here before the range check below.
    if (!ParseNumber(whole, 0, 9, units) || !ParseNumber(decimals, 0, 999, thousandths)) return false;
    scaleMilli = units * 1000 + thousandths;
    // The final bound is LowestScaleMilli..HighestScaleMilli, narrower than the 0..9999 that the
    // digits alone allow.
    return scaleMilli >= LowestScaleMilli && scaleMilli <= HighestScaleMilli;
}

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// How the screen is shown must fit the window it is shown in.
bool CheckScaling(const StandinOptions& options, std::string& error) {
    const ScreenScaling& scaling = options.scaling;
    // clientWidth stays 0 unless ParseSize succeeded, and ParseSize accepts no width below 100, so
    // a positive width means --client was given.
    const bool clientGiven = options.clientWidth > 0;
    if (scaling.stretch && !clientGiven) {
        error = "--stretch needs --client WxH, the size to stretch the screen to";
        return false;
    }
    if (scaling.stretch && scaling.scaleMilli != 1000) {
        error = "--stretch and --scale cannot be combined: stretched, the screen takes the size of --client";
        return false;
    }
    // Smoothing is allowed whenever the picture is resized, either by a scale other than 1000 or
    // by stretching.
    if (scaling.smooth && scaling.scaleMilli == 1000 && !scaling.stretch) {
        error = "--smooth needs --scale above 1 or --stretch: a screen shown at its own size has nothing to smooth";
        return false;
    }
    // Centred and unstretched, the scaled screen must fit wholly inside the client. A stretched
    // screen takes any client size.
    if (clientGiven && !scaling.stretch) {
        const int width = ScaledLength(ScreenWidth, scaling.scaleMilli);
        const int height = ScaledLength(ScreenHeight, scaling.scaleMilli);
        if (options.clientWidth < width || options.clientHeight < height) {
            error = "--client " + SizeText(options.clientWidth, options.clientHeight) + " cannot hold the " +
                    SizeText(width, height) + " screen; give a larger client, a smaller --scale or --stretch";
            return false;
        }
    }
    return true;
}

}  // namespace

bool StandinHelpAsked(const std::vector<std::string>& args) {
    // Only the first argument is examined, so "--pos 1,1 --help" goes on to ParseStandinOptions
    // and fails there as an unknown option.
    return !args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "/?");
}

bool ParseStandinOptions(const std::vector<std::string>& args, StandinOptions& options, std::string& error) {
    // Options may come in any order. A repeated option overwrites the earlier value, and since
    // --split and --split-after both write splitAfter, the last one given wins.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--title-addon") {
            options.titleAddOn = true;
            continue;
        }
        if (name == "--fighter") {
            options.fighter = true;
            continue;
        }
        if (name == "--layered") {
            options.layered = true;
            continue;
        }
        if (name == "--scores-popup") {
            options.scoresPopup = true;
            continue;
        }
        if (name == "--ddraw") {
            options.directDraw = true;
            continue;
        }
        if (name == "--stretch") {
            options.scaling.stretch = true;
            continue;
        }
        if (name == "--smooth") {
            options.scaling.smooth = true;
            continue;
        }
        if (name == "--split") {
            // Half of AbilityCount: with six scores, the top three are drawn first.
            options.splitAfter = AbilityCount / 2;
            continue;
        }
        if (name == "--start-rerolled") {
            options.startRerolled = true;
            continue;
        }

        // Any name that is neither a flag above nor listed here is refused, including a stray
        // value standing where a name is expected.
        const bool takesValue = name == "--pos" || name == "--seed" || name == "--script" ||
                                name == "--journal" || name == "--redraw-delay" || name == "--write-templates" ||
                                name == "--frame-ms" || name == "--late-frames" || name == "--late-every" ||
                                name == "--split-after" || name == "--title" || name == "--race" ||
                                name == "--class" || name == "--part-gap" || name == "--client" || name == "--scale" ||
                                name == "--paint-ms" || name == "--recall-late-ms" || name == "--layout";
        if (!takesValue) {
            error = "unknown option: " + name;
            return false;
        }
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return false;
        }
        // i is moved past the value, so the loop's ++i lands on the next name.
        const std::string& value = args[++i];

        bool valid = true;
        if (name == "--pos") {
            valid = ParsePosition(value, options.windowX, options.windowY);
        } else if (name == "--seed") {
            valid = ParseNumber(value, std::uint32_t{0}, std::numeric_limits<std::uint32_t>::max(), options.seed);
            options.seedGiven = valid;
        } else if (name == "--redraw-delay") {
            valid = ParseNumber(value, 0, 60000, options.redrawDelayMs);
        } else if (name == "--frame-ms") {
            // USER_TIMER_MINIMUM: a shorter timer is stretched to 10 ms.
            valid = ParseNumber(value, 10, 1000, options.frameMs);
        } else if (name == "--late-frames") {
            valid = ParseNumber(value, 0, 10, options.lateFrames);
        } else if (name == "--late-every") {
            valid = ParseNumber(value, 1, 100000, options.lateEvery);
        } else if (name == "--split-after") {
            valid = ParseNumber(value, 1, AbilityCount - 1, options.splitAfter);
        } else if (name == "--part-gap") {
            valid = ParseNumber(value, 1, 1000, options.partGapMs);
        } else if (name == "--client") {
            valid = ParseSize(value, options.clientWidth, options.clientHeight);
        } else if (name == "--scale") {
            // --scale reports its own message naming the accepted form, instead of the generic
            // bad-value message below.
            if (!ParseScale(value, options.scaling.scaleMilli)) {
                error = "--scale must be a factor from 1 to 4 with at most three decimals (1.5, 2): '" + value + "'";
                return false;
            }
        } else if (name == "--paint-ms") {
            valid = ParseNumber(value, 1, 1000, options.paintMs);
        } else if (name == "--recall-late-ms") {
            valid = ParseNumber(value, 1, 5000, options.recallLateMs);
        } else if (name == "--layout") {
            valid = value == "classic" || value == "relaid";
            options.relaid = value == "relaid";
        } else if (name == "--script") {
            options.scriptPath = value;
        } else if (name == "--journal") {
            options.journalPath = value;
        } else if (name == "--title") {
            options.title = value;
        } else if (name == "--race") {
            valid = ParseRace(value, options.character.race);
            // Either --race or --class alone marks a character as chosen; the other field keeps
            // the value it starts with in character.
            options.characterChosen = true;
        } else if (name == "--class") {
            valid = ParseClass(value, options.character.characterClass);
            options.characterChosen = true;
        } else {
            options.templatesPath = value;
        }
        // An empty value is refused for every option, including the paths and the title, whose
        // branches set no validity of their own.
        if (!valid || value.empty()) {
            error = "bad value for " + name + ": '" + value + "'";
            return false;
        }
    }
    // These checks run only after all arguments are read, so their order on the command line does
    // not matter.
    if (options.frameMs == 0 && options.lateFrames > 0) {
        error = "--late-frames needs --frame-ms";
        return false;
    }
    // --split-after counts as a split here too, since it also sets splitAfter.
    if (options.frameMs == 0 && options.splitAfter > 0 && options.redrawDelayMs == 0) {
        error = "--split needs --frame-ms or --redraw-delay";
        return false;
    }
    // A delayed redraw in two parts says how far apart they come; a frame timer draws them a frame apart.
    if ((options.partGapMs > 0) != (options.redrawDelayMs > 0 && options.splitAfter > 0)) {
        error = options.partGapMs > 0 ? "--part-gap needs --redraw-delay and --split"
                                      : "--split with --redraw-delay needs --part-gap";
        return false;
    }
    // A frame clock draws each roll in its frame: a late Recall is a delayed redraw's.
    if (options.recallLateMs > 0 && options.frameMs > 0) {
        error = "--recall-late-ms cannot be combined with --frame-ms";
        return false;
    }
    // Painting every frame, a paint as long as the frame would leave the game no time to answer a click.
    if (options.paintMs > 0 && options.frameMs > 0 && options.paintMs >= options.frameMs) {
        error = "--paint-ms must be shorter than --frame-ms";
        return false;
    }
    // lateEvery is at least 1 once parsed, so a positive value means --late-every was used.
    if (options.lateEvery > 0 && options.lateFrames == 0) {
        error = "--late-every needs --late-frames";
        return false;
    }
    if (options.fighter && options.characterChosen) {
        error = "--fighter cannot be combined with --race or --class (--class fighter rolls a fighter)";
        return false;
    }
    // The game's race screen comes first and its class screen offers only what the race may take.
    if (options.characterChosen && !GameAllows(options.character)) {
        error = NotAllowedText(options.character);
        return false;
    }
    if (options.titleAddOn && !options.title.empty()) {
        error = "--title and --title-addon cannot be combined";
        return false;
    }
    if (options.layered && options.scoresPopup) {
        error = "--layered and --scores-popup cannot be combined";
        return false;
    }
    if (options.frameMs > 0 && options.redrawDelayMs > 0) {
        error = "--frame-ms and --redraw-delay cannot be combined";
        return false;
    }
    // Those move the classic screen's own score fields into a window of their own.
    if (options.relaid && (options.layered || options.scoresPopup || !options.templatesPath.empty())) {
        error = "--layout relaid cannot be combined with --layered, --scores-popup or --write-templates";
        return false;
    }
    // Runs last, after every other combination has passed.
    return CheckScaling(options, error);
}

void StandinClientSize(const StandinOptions& options, int& width, int& height) {
    const bool clientGiven = options.clientWidth > 0;
    // With --client the given size is used; CheckScaling has already made sure it holds the scaled
    // screen unless the screen is stretched.
    width = clientGiven ? options.clientWidth : ScaledLength(ScreenWidth, options.scaling.scaleMilli);
    height = clientGiven ? options.clientHeight : ScaledLength(ScreenHeight, options.scaling.scaleMilli);
}

RollRules StandinRollRules(const StandinOptions& options) {
    // Told no character, it rolls as the one Kestrane and the template maker
    // take by default, so that its screen, its rolls and their odds agree.
    return RollRulesOf(options.characterChosen ? options.character : Character{});
}

std::string StandinRaceText(const StandinOptions& options) {
    // When only --class was given, the race shown is the one Character starts with in character,
    // not DefaultRace.
    return RulesOf(options.characterChosen ? options.character.race : DefaultRace).shownName;
}

std::string StandinClassText(const StandinOptions& options) {
    return RulesOf(options.characterChosen ? options.character.characterClass : DefaultClass).shownName;
}

namespace {

// Sets percentile to 0 for a plain score and to 1..100 for an 18 written with a percentile.
bool ParseScore(const std::string& word, bool strength, std::int32_t& score, int& percentile) {
    const auto slash = word.find('/');
    if (slash == std::string::npos) {
        percentile = 0;
        // Below Strength a race's adjustment shows anything from 1 to 25.
        return strength ? ParseNumber(word, LowestScore, HighestScore, score)
                        : ParseNumber(word, LowestRecordableScore, HighestRecordableScore, score);
    }
    // Only a strength of 18 has a percentile, always written with two digits.
    const std::string digits = word.substr(slash + 1);
    int written = 0;
    // The slash form is refused for any ability other than Strength and for any whole part other
    // than "18": "17/50", "18/5" and a Dexterity "18/20" all fail.
    if (!strength || word.substr(0, slash) != "18" || digits.size() != 2 || !ParseNumber(digits, 0, 99, written)) {
        return false;
    }
    score = 18;
    // "18/00" reads as 100 and "18/07" as 7; ScoreText writes 100 back as "00".
    percentile = written == 0 ? 100 : written;
    return true;
}

}  // namespace

bool ParseScriptText(const std::string& text, std::vector<StandinRoll>& rolls, std::string& error) {
    // All lines are parsed into a local before rolls is touched, so rolls keeps its earlier
    // content on any error.
    std::vector<StandinRoll> parsed;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        // Blank lines are skipped but still counted, so the line number in an error matches the
        // text.
        ++lineNumber;
        std::istringstream words(line);
        std::vector<std::string> scores;
        std::string word;
        while (words >> word) scores.push_back(word);
        if (scores.empty()) continue;

        const std::string where = "script line " + std::to_string(lineNumber) + ": ";
        // Exactly AbilityCount words are required: a line of five or seven scores is an error,
        // never truncated or padded.
        if (scores.size() != AbilityCount) {
            error = where + "six scores expected, found " + std::to_string(scores.size());
            return false;
        }
        StandinRoll roll;
        for (std::size_t ability = 0; ability < scores.size(); ++ability) {
            int percentile = 0;
            if (!ParseScore(scores[ability], ability == Strength, roll.scores[ability], percentile)) {
                error = where + "'" + scores[ability] + "' is not a score from " +
                        (ability == Strength ? "3 to 18 (or 18/01..18/00)" : "1 to 25");
                return false;
            }
            // Only Strength's percentile is stored; ParseScore gives 0 for every other ability.
            if (ability == Strength) roll.strengthPercentile = percentile;
        }
        parsed.push_back(roll);
    }
    // A text holding only blank lines gives no roll and is refused.
    if (parsed.empty()) {
        error = "the script holds no roll";
        return false;
    }
    rolls = std::move(parsed);
    return true;
}
