/*
 * Turns the template maker's command line into TemplateMakerOptions, judges each roll's
 * thresholded areas against the template slots, and merges a typed capture into those slots or
 * refuses it whole. KnownValues (filled slots minus those sharing a picture) is the set almost
 * everything else is measured by: ReadScreen and KnownValueOf accept only matches in it, and
 * IsComplete, RarestMissing and the progress texts subtract it from the goal's wanted values. A
 * capture is settled and checked on a copy of the slots, and only a fully accepted one replaces
 * them. TemplateFileImage then lays the slots and the kept or rebuilt tail sections out as the
 * file's bytes.
 */
#include "tools/template_maker/template_maker.h"

#include <algorithm>
#include <cmath>

#include "roller/file_values.h"
#include "roller/roll_odds.h"
#include "templates/extra_values.h"

// The help text. The option rules it states are the ones ParseTemplateMakerArgs enforces: --normal
// only with collect or with no command, and --file with every command except reroll.
const char TemplateMakerUsage[] =
    "Usage:\n"
    "  KESTRANE-TEMPLATES.EXE                              the window\n"
    "  KESTRANE-TEMPLATES.EXE capture VALUES [--file PATH] [--drop-damaged]\n"
    "      record the roll on screen; --drop-damaged drops a damaged section of\n"
    "      values beyond 3 to 18 or of 18/nn looks (its pictures are then lost)\n"
    "  KESTRANE-TEMPLATES.EXE reroll                       click the game's Reroll\n"
    "  KESTRANE-TEMPLATES.EXE read [--file PATH]           the scores Kestrane would read\n"
    "  KESTRANE-TEMPLATES.EXE layout --reroll X,Y --store X,Y --recall X,Y [--file PATH]\n"
    "      teach a screen laid out otherwise than the 640x480 one: its buttons at\n"
    "      these points of the game window's client area; the score areas are found\n"
    "      by rerolling, and KESTRANE.LAY is written beside the data file\n"
    "  KESTRANE-TEMPLATES.EXE collect [--file PATH] [--max-rerolls N]\n"
    "      reroll until the screen shows a look not recorded yet; print it as\n"
    "      VALUES with ? for each new look (exit 3), or exit 0 once all are known;\n"
    "      for a warrior it writes each 18/nn Strength look it meets to the file\n"
    "collect and the window roll at the fast pace where the game redraws in time;\n"
    "--normal keeps them at the normal pace.\n"
    "Each form also takes --title TEXT: the game window's title, when it is not the\n"
    "game's own (Kestrane's Settings keep one for both programs), and --race NAME\n"
    "and --class NAME: the character you roll for (Kestrane's saved Race and Class\n"
    "by default, else a human fighter), so that collect and the window wait for the\n"
    "values that character shows below Strength: human, dwarf, elf, gnome, half-elf\n"
    "or halfling; a class as the game names it, e.g. fighter, druid, fighter/mage.\n"
    "VALUES: the six values on screen from Strength down to Charisma, comma-separated,\n"
    "Strength 3 to 18, the others 1 to 25 (an elf's Dexterity may show 19), or - to\n"
    "skip one, e.g. 12,-,7,9,18,3. PATH: KESTRANE.DAT by default.";

namespace {

std::string ValueText(int value) { return std::to_string(value); }

// The block sits wholly in the dark: nothing of a digit survived the threshold.
bool IsBlank(const PixelBlock& thresholded) { return IsBlankBlock(thresholded); }

// Strength never shows beyond 3..18 (an 18/nn is not an 18), the others may.
int LowestValueAt(std::size_t area) { return area == Strength ? LowestScore : LowestRecordableScore; }
int HighestValueAt(std::size_t area) { return area == Strength ? HighestScore : HighestRecordableScore; }

// Used both when parsing typed VALUES and when MergeCapture refuses a value, so the two messages
// name the same range for an area.
std::string ValueRangeText(std::size_t area) {
    return "a value from " + ValueText(LowestValueAt(area)) + " to " + ValueText(HighestValueAt(area));
}

// "-" gives SkippedArea. Otherwise only one or two plain digits are taken, so "007", "+5" and
// "12a" fail before std::stoi runs, and stoi can never throw or overflow here. The number must
// then lie in the area's range, so "18" passes for Strength and "19" does not.
bool ParseOneValue(const std::string& entry, std::size_t area, int& value) {
    if (entry == "-") {
        value = SkippedArea;
        return true;
    }
    if (entry.empty() || entry.size() > 2) return false;
    if (!std::all_of(entry.begin(), entry.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    value = std::stoi(entry);
    return value >= LowestValueAt(area) && value <= HighestValueAt(area);
}


// Walks the recordable range upward, so the list is always in ascending order, whichever bits are
// set.
std::vector<int> ValuesOf(ScoreValueSet set) {
    std::vector<int> values;
    for (int value = LowestRecordableScore; value <= HighestRecordableScore; ++value) {
        if (HasScoreValue(set, value)) values.push_back(value);
    }
    return values;
}

int CountOf(ScoreValueSet set) { return static_cast<int>(ValuesOf(set).size()); }

// The chance that one roll shows the value in any area below Strength, for the goal's character.
double ChanceShown(int value, const FileGoal& goal) { return ChanceRollShowsBelowStrength(goal.character, value); }

// Strips spaces and tabs at both ends only; "  12 " becomes "12", and an all-blank or empty string
// becomes "".
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Each value gets a leading space, so callers write "missing:" + ValueList and get "missing: 4 7";
// KnownValuesText drops the first space with substr(1) where it needs none.
std::string ValueList(const std::vector<int>& values) {
    std::string text;
    for (int value : values) text += " " + ValueText(value);
    return text;
}

// "a Half-elf Druid", "an Elf Fighter".
std::string CharacterWithArticle(const Character& character) {
    return std::string(character.race == Race::Elf ? "an " : "a ") + CharacterText(character);
}

// Longer than any caption a game shows.
constexpr std::size_t LongestTitle = 255;

// Takes `option NAME` out of `args`, wherever it stands, and parses NAME with
// `parse`; false with a message when the name is none it takes (`names` lists
// them), or the option stands twice.
template <class Value, class Parse>
bool TakeNamedOption(std::vector<std::string>& args, const std::string& option, Parse parse,
                     const std::string& names, bool& given, Value& value, std::string& error) {
    // An erased pair is followed by --i, so the element that slid into place i is looked at next;
    // at i == 0 the unsigned wrap and the loop's ++i bring i back to 0.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != option) continue;
        // A missing NAME after the option is handed to `parse` as "" and left to it to reject.
        const std::string name = i + 1 < args.size() ? Trimmed(args[i + 1]) : "";
        // The twice check comes first, so a repeated option is refused even when its second NAME
        // would parse.
        if (given) {
            error = option + " is given twice.";
            return false;
        }
        if (!parse(name, value)) {
            error = option + " needs " + names + ", not \"" + name + "\".";
            return false;
        }
        given = true;
        // Erases the option and its NAME, or only the option when it stands last.
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(std::min(i + 2, args.size())));
        --i;
    }
    return true;
}

// Race is taken before class; a failure in --race leaves --class unparsed and still in `args`.
bool TakeCharacter(std::vector<std::string>& args, TemplateMakerOptions& options, std::string& error) {
    const auto race = [](const std::string& name, Race& parsed) { return ParseRace(name, parsed); };
    const auto characterClass = [](const std::string& name, CharacterClass& parsed) {
        return ParseClass(name, parsed);
    };
    return TakeNamedOption(args, "--race", race, "a race of the game (" + RaceNamesText() + ")", options.raceGiven,
                           options.race, error) &&
           TakeNamedOption(args, "--class", characterClass, "a class of the game (" + ClassNamesText() + ")",
                           options.classGiven, options.characterClass, error);
}

// Takes `--title TEXT` out of `args`, wherever it stands; false with a message
// when it has no title, or stands twice.
bool TakeGameTitle(std::vector<std::string>& args, std::string& title, std::string& error) {
    // Title removal must run before the command is read, so that "--title X" may stand before the
    // command word and X is never taken for a command.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--title") continue;
        const std::string value = i + 1 < args.size() ? Trimmed(args[i + 1]) : "";
        // A title already taken makes any second --title an error; otherwise the value must be
        // non-empty and at most LongestTitle characters, which the message's 255 states.
        if (!title.empty() || value.empty() || value.size() > LongestTitle) {
            error = title.empty() ? "--title needs the game window's title, of at most 255 characters."
                                  : "--title is given twice.";
            return false;
        }
        title = value;
        // value is non-empty here, so i + 1 exists and erasing two elements stays in range.
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        --i;
    }
    return true;
}

}  // namespace

namespace {

// Every value whose slot holds a picture, shared or not.
ScoreValueSet FilledValues(const TemplateSlots& templates) {
    // Counts a slot whatever it holds, including a shared or no-digit picture; SharedPictureValues
    // and KnownValues narrow this down.
    ScoreValueSet filled = 0;
    for (int value = LowestRecordableScore; value <= HighestRecordableScore; ++value) {
        if (!IsBlank(templates[static_cast<std::size_t>(value)])) filled |= ScoreValueBit(value);
    }
    return filled;
}

}  // namespace

// The result is the filled values that UnusableTemplates flags, minus the ones NoDigitTemplates
// flags; KnownValues removes exactly these from the filled values.
ScoreValueSet SharedPictureValues(const TemplateSlots& templates) {
    // A record that looks like no digit is unusable too, but shares nothing:
    // it is named as such, not as a picture two values hold.
    return UnusableTemplates(templates) & FilledValues(templates) & ~NoDigitTemplates(templates);
}

// A filled record that looks like no digit stays in this set, since SharedPictureValues leaves it
// out; KnownValuesText reports such records separately.
ScoreValueSet KnownValues(const TemplateSlots& templates) {
    return FilledValues(templates) & ~SharedPictureValues(templates);
}

FileGoal GoalFor(const Character& character) { return {ValuesTheFileNeeds(character), character}; }

// Race and class are replaced independently: "--race elf" alone keeps the saved class and takes
// the elf race.
Character PlayerCharacter(const TemplateMakerOptions& options, const Character& saved) {
    Character character = saved;
    if (options.raceGiven) character.race = options.race;
    if (options.classGiven) character.characterClass = options.characterClass;
    return character;
}

bool ParseTemplateMakerArgs(const std::vector<std::string>& allArgs, TemplateMakerOptions& options,
                            std::string& error) {
    // Options start from defaults on every call, so a failed parse never leaves values from an
    // earlier one.
    options = TemplateMakerOptions{};
    std::vector<std::string> args = allArgs;
    // --title, --race and --class are taken out of the whole line wherever they stand, before the
    // command word is looked for at args[0].
    if (!TakeGameTitle(args, options.gameTitle, error) || !TakeCharacter(args, options, error)) return false;
    // Only the first --normal is removed; a second one is left in `args` and falls to the
    // "Unexpected" error below.
    if (const auto normal = std::find(args.begin(), args.end(), "--normal"); normal != args.end()) {
        options.normalPace = true;
        args.erase(normal);
    }
    // No command left means the window. The check just below is reached only with a command, so
    // --normal with no command is accepted.
    if (args.empty()) return true;
    if (options.normalPace && args[0] != "collect") {
        error = "--normal is for collect and the window, which roll at a pace.";
        return false;
    }

    const std::string& command = args[0];
    std::size_t next = 1;
    if (command == "capture") {
        options.command = TemplateMakerCommand::Capture;
        if (args.size() < 2) {
            error = "capture needs VALUES: the six values on screen, e.g. 12,-,7,9,18,3.";
            return false;
        }
        if (!ParseAreaValues(args[1], options.values, error)) return false;
        next = 2;
    } else if (command == "reroll") {
        options.command = TemplateMakerCommand::Reroll;
    } else if (command == "read") {
        options.command = TemplateMakerCommand::Read;
    } else if (command == "collect") {
        options.command = TemplateMakerCommand::Collect;
    } else if (command == "layout") {
        options.command = TemplateMakerCommand::Layout;
    } else {
        error = "Unknown command \"" + command + "\".";
        return false;
    }

    // Every command but reroll accepts --file.
    const bool takesFile = options.command != TemplateMakerCommand::Reroll;
    bool maxGiven = false;
    // layout: each button once.
    std::array<bool, 3> pointGiven{};
    // Each option below is accepted once: a repeat fails its own "not given yet" test and ends at
    // the "Unexpected" error after the chain.
    while (next < args.size()) {
        if (options.command == TemplateMakerCommand::Layout) {
            // The order of `names` matches `points` and `pointGiven`, so the index found in
            // `names` picks the field to fill.
            static const std::array<const char*, 3> names = {"--reroll", "--store", "--recall"};
            LayoutPoint* points[] = {&options.rerollPoint, &options.storePoint, &options.recallPoint};
            const auto named = std::find_if(names.begin(), names.end(), [&](const char* n) { return args[next] == n; });
            if (named != names.end() && !pointGiven[static_cast<std::size_t>(named - names.begin())]) {
                const std::size_t which = static_cast<std::size_t>(named - names.begin());
                // A missing X,Y after the option is parsed as "", which ParseLayoutPoint rejects.
                const std::string point = next + 1 < args.size() ? args[next + 1] : "";
                if (!ParseLayoutPoint(point, *points[which])) {
                    error = std::string(*named) + " needs a point of the game window's client area, X,Y in pixels, not \"" +
                            point + "\".";
                    return false;
                }
                pointGiven[which] = true;
                next += 2;
                continue;
            }
        }
        if (options.command == TemplateMakerCommand::Collect && args[next] == "--max-rerolls" && !maxGiven) {
            const std::string number = next + 1 < args.size() ? args[next + 1] : "";
            // At most nine digits keeps std::stoll within 999999999, the bound the message names.
            // "0" passes the digit test and is refused by the < 1 check.
            const bool digits = !number.empty() && number.size() <= 9 &&
                                std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (!digits || std::stoll(number) < 1) {
                error = "--max-rerolls needs a whole number of rerolls from 1 to 999999999, not \"" + number + "\".";
                return false;
            }
            options.maxRerolls = std::stoll(number);
            maxGiven = true;
            next += 2;
            continue;
        }
        if (options.command == TemplateMakerCommand::Capture && args[next] == "--drop-damaged" &&
            !options.dropDamaged) {
            options.dropDamaged = true;
            ++next;
            continue;
        }
        // A --file with an empty or missing path, or a second --file, is not taken here and so
        // ends as "Unexpected".
        if (takesFile && args[next] == "--file" && next + 1 < args.size() && options.file.empty() &&
            !args[next + 1].empty()) {
            options.file = args[next + 1];
            next += 2;
            continue;
        }
        error = "Unexpected \"" + args[next] + "\" after " + command + ".";
        return false;
    }
    // Each button is required; a layout command that lacks any of the three is refused after every
    // argument has been read.
    if (options.command == TemplateMakerCommand::Layout &&
        std::find(pointGiven.begin(), pointGiven.end(), false) != pointGiven.end()) {
        error = "layout needs the three buttons: --reroll X,Y --store X,Y --recall X,Y.";
        return false;
    }
    return true;
}

// The text is split at the first comma. A second comma leaves it in y, which then fails the digit
// test. Up to five plain digits per coordinate keeps std::stoi in range and rules out negative
// values; "640, 480" gives {640, 480}. No check against a client size is made here.
bool ParseLayoutPoint(const std::string& text, LayoutPoint& point) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    const std::string x = Trimmed(text.substr(0, comma));
    const std::string y = Trimmed(text.substr(comma + 1));
    const auto digits = [](const std::string& word) {
        return !word.empty() && word.size() <= 5 &&
               std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(x) || !digits(y)) return false;
    point = {std::stoi(x), std::stoi(y)};
    return true;
}

// Splits at every comma, so "12,-,7,9,18,3" gives six trimmed entries, and a trailing comma adds
// an empty seventh entry, which fails the count test.
bool ParseAreaValues(const std::string& text, AreaValues& values, std::string& error) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    for (;;) {
        const auto comma = text.find(',', start);
        entries.push_back(Trimmed(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // The count is checked before any value, so a short list reports how many entries it has
    // rather than a range error.
    if (entries.size() != values.size()) {
        error = "VALUES needs six entries separated by commas, one for each ability from Strength down to "
                "Charisma; \"" + text + "\" has " + std::to_string(entries.size()) + ".";
        return false;
    }
    // Values are written in place as they parse; on failure `values` may already hold the entries
    // before the failing one.
    for (std::size_t area = 0; area < values.size(); ++area) {
        if (!ParseOneValue(entries[area], area, values[area])) {
            error = std::string(AbilityNames[area]) + ": \"" + entries[area] + "\" is not " + ValueRangeText(area) +
                    " (or - to skip it).";
            return false;
        }
    }
    return true;
}

// True for any filled slot, shared pictures included, unlike KnownValues.
bool IsKnown(const TemplateSlots& templates, int value) {
    return !IsBlank(templates[static_cast<std::size_t>(value)]);
}

// A match is taken only when its value is in KnownValues, so a match on a shared picture gives
// SkippedArea, exactly like no match.
int KnownValueOf(const PixelBlock& thresholded, const TemplateSlots& templates) {
    const int match = MatchScore(thresholded, templates);
    return match != UnmatchedScore && HasScoreValue(KnownValues(templates), match) ? match : SkippedArea;
}

bool MayLearnAt(int area, int value) { return area != Strength || value != HighestScore; }

ScreenReading ReadScreen(const AreaBlocks& blocks, const TemplateSlots& templates) {
    ScreenReading reading{};
    for (std::size_t area = 0; area < blocks.size(); ++area) {
        AreaReading& here = reading[area];
        if (IsBlank(blocks[area])) {
            here.look = AreaLook::Blank;
        } else if ((here.value = KnownValueOf(blocks[area], templates)) != SkippedArea) {
            here.look = AreaLook::Known;
        } else {
            // An unmatched Strength is never New, so ShowsNewLook and CollectLine never count
            // Strength as a look to collect.
            here.look = area == Strength ? AreaLook::NotAsked : AreaLook::New;
        }
    }
    return reading;
}

bool ShowsNewLook(const ScreenReading& reading) {
    return std::any_of(reading.begin(), reading.end(), [](const AreaReading& r) { return r.look == AreaLook::New; });
}

int FirstBlankArea(const ScreenReading& reading) {
    for (std::size_t area = 0; area < reading.size(); ++area) {
        if (reading[area].look == AreaLook::Blank) return static_cast<int>(area);
    }
    return -1;
}

// Known values print as numbers, New looks as "?", and Strength's NotAsked or a blank area as "-".
// For example, Known 12, a blank area, then New gives "12,-,?".
std::string CollectLine(const ScreenReading& reading) {
    std::string line;
    for (std::size_t area = 0; area < reading.size(); ++area) {
        if (area > 0) line += ",";
        switch (reading[area].look) {
        case AreaLook::Known:
            line += ValueText(reading[area].value);
            break;
        case AreaLook::New:
            line += "?";
            break;
        case AreaLook::NotAsked:
        case AreaLook::Blank:
            line += "-";
            break;
        }
    }
    return line;
}

// Known values outside the goal do not matter; only wanted values still unknown keep the file
// incomplete.
bool IsComplete(const TemplateSlots& templates, const FileGoal& goal) {
    return (goal.wanted & ~KnownValues(templates)) == 0;
}

int RarestMissing(const TemplateSlots& templates, const FileGoal& goal) {
    int rarest = SkippedArea;
    // 2 is above any chance, so the first missing value is always taken. The strict < keeps the
    // lowest value when chances tie, since ValuesOf ascends. With nothing missing, SkippedArea is
    // returned.
    double rarestChance = 2;
    for (int value : ValuesOf(goal.wanted & ~KnownValues(templates))) {
        const double chance = ChanceShown(value, goal);
        if (chance < rarestChance) {
            rarest = value;
            rarestChance = chance;
        }
    }
    return rarest;
}

std::string RarityText(int value, const FileGoal& goal) {
    // "an" is used for 8, 11 and 18 (eight, eleven, eighteen).
    const std::string named = std::string(value == 8 || value == 11 || value == 18 ? "an " : "a ") + ValueText(value);
    const double chance = ChanceShown(value, goal);
    if (chance <= 0) return named + " does not show below Strength";
    // The rolls are round(1/chance): a chance of 0.004 gives 250. Any chance above 2/3 rounds to 1
    // and reads "shows in most rolls".
    const long long rolls = std::llround(1 / chance);
    const std::string where = IsExtraValue(value) ? " (" + WhereCharacterShows(goal.character, value) + ")" : "";
    return named + where + (rolls <= 1 ? " shows in most rolls" : " shows about once in " + CountText(rolls) + " rolls");
}

namespace {

// The rerolls until every missing value has shown, under the character's
// rules. Counting takes a moment for many missing values, and the progress
// line asks every 100 rerolls while the set changes only at a capture: the
// last answer is kept, on each thread that asks.
CharacterFileOdds RerollsLeftOdds(ScoreValueSet missing, const Character& character) {
    // The cache starts at an empty set, but CollectProgressText returns before asking when nothing
    // is missing, so that starting state never answers a real query.
    thread_local ScoreValueSet lastMissing = 0;
    thread_local Character lastCharacter;
    thread_local CharacterFileOdds lastOdds;
    if (missing != lastMissing || !(character == lastCharacter)) {
        lastOdds = FullFileOddsOf(RollRulesOf(character), missing, DefaultCollectMaxRerolls);
        lastMissing = missing;
        lastCharacter = character;
    }
    return lastOdds;
}

}  // namespace

// `total` counts the wanted values together with every known one. With 16 wanted, 14 of them known
// and one known value outside the goal, total is 17, missing is 2, and the line reads "Known 15 of
// 17".
std::string CollectProgressText(long long rerolls, const TemplateSlots& templates, const FileGoal& goal) {
    const ScoreValueSet known = KnownValues(templates);
    const std::vector<int> missing = ValuesOf(goal.wanted & ~known);
    const int total = CountOf(goal.wanted | known);
    std::string text = CountText(rerolls) + (rerolls == 1 ? " reroll. " : " rerolls. ") + "Known " +
                       std::to_string(total - static_cast<int>(missing.size())) + " of " + std::to_string(total);
    if (missing.empty()) return text + "; none missing.";
    const CharacterFileOdds left = RerollsLeftOdds(goal.wanted & ~known, goal.character);
    return text + "; missing:" + ValueList(missing) + ". The rarest: " +
           RarityText(RarestMissing(templates, goal), goal) + ". The rest takes about " +
           CountText(std::llround(left.meanRerolls)) + " more rerolls, " + CountText(left.percentile99Rerolls) +
           " for one player in a hundred.";
}

std::string CollectLimitText(const FileGoal& goal, long long cap) {
    return "For " + CharacterWithArticle(goal.character) + ", a file begun from nothing is still not full after " +
           CountText(cap) + " rerolls for " + CapReachedText(FullFileOddsOf(goal.character, cap)) + ".";
}

std::string StrengthNote(const AreaValues& values) {
    // Returns a note only when Strength was typed as 18, the single case MayLearnAt refuses.
    if (MayLearnAt(Strength, values[Strength])) return "";
    return "Strength's 18 was not recorded: a warrior's 18/nn looks different from an 18, so 18 is learned "
           "from the scores below Strength.\n";
}

namespace {

// What a capture tells of pictures two records share: the value given for
// one owns it and the other values that hold it lose it; a value whose shared
// record the screen shows otherwise loses that record, which was not its own.
void SettleSharedPictures(TemplateSlots& templates, const AreaBlocks& blocks, const AreaValues& values) {
    // Areas that MergeCapture would skip or refuse are passed over here, so only values that could
    // be recorded clear anything.
    for (std::size_t area = 0; area < values.size(); ++area) {
        const int value = values[area];
        if (value == SkippedArea || value < LowestValueAt(area) || value > HighestValueAt(area) ||
            !MayLearnAt(static_cast<int>(area), value) || IsBlank(blocks[area])) {
            continue;
        }
        const PixelBlock& block = blocks[area];
        // Recomputed for each area, because clearing slots for an earlier area can change which
        // values still share a picture.
        const ScoreValueSet shared = SharedPictureValues(templates);
        // A shared record that differs from what the screen shows for this value is cleared, so
        // MergeCapture then records the screen's picture as new for it.
        if (HasScoreValue(shared, value) && templates[static_cast<std::size_t>(value)] != block) {
            templates[static_cast<std::size_t>(value)] = PixelBlock{};
        }
        for (int other = LowestRecordableScore; other <= HighestRecordableScore; ++other) {
            if (other != value && HasScoreValue(shared, other) && templates[static_cast<std::size_t>(other)] == block) {
                templates[static_cast<std::size_t>(other)] = PixelBlock{};
            }
        }
    }
}

}  // namespace

bool MergeCapture(TemplateSlots& templates, const AreaBlocks& blocks, const AreaValues& values,
                  std::vector<int>& added, CaptureRefusal& refusal) {
    // All work is done on a copy; `templates` and `added` change only on success, so a refused
    // capture records nothing, as its messages say.
    TemplateSlots merged = templates;
    SettleSharedPictures(merged, blocks, values);
    std::array<std::size_t, TemplateSlotCount> givenBy{};  // area + 1 that gave a value in this capture, 0 for none
    std::vector<int> newlyKnown;
    for (std::size_t area = 0; area < values.size(); ++area) {
        const int value = values[area];
        if (value == SkippedArea) continue;
        const std::string name = AbilityNames[area];
        // Refusal is preset with this area and value before each check, so every early return
        // carries them; refusal is reset to empty on success.
        refusal = CaptureRefusal{static_cast<int>(area), value, 0, -1, ""};
        if (value < LowestValueAt(area) || value > HighestValueAt(area)) {
            refusal.message = name + ": " + ValueText(value) + " is not " + ValueRangeText(area) + ".";
            return false;
        }
        // Strength's 18 is passed over without being checked for blankness or clashes.
        if (!MayLearnAt(static_cast<int>(area), value)) continue;
        const PixelBlock& block = blocks[area];
        if (IsBlank(block)) {
            refusal.message = "The " + name + " area is blank. Is the game's ability screen on show? Nothing was recorded.";
            return false;
        }
        const auto slot = static_cast<std::size_t>(value);
        // For example, two areas both typed 9 with different pictures: the first fills slot 9 and
        // sets givenBy, and the second finds slot 9 known, differing and given by this capture, so
        // both areas are named.
        if (IsKnown(merged, value) && merged[slot] != block) {
            refusal.clashingValue = value;
            if (givenBy[slot] != 0) {
                // Both pictures are this capture's: neither box is more to blame.
                const std::size_t other = givenBy[slot] - 1;
                refusal.otherArea = static_cast<int>(other);
                refusal.message = std::string(AbilityNames[other]) + " and " + name + " are both typed as " +
                                  ValueText(value) + " but show different pictures. Check the values typed for "
                                  "them. Nothing was recorded.";
                return false;
            }
            refusal.message = name + " does not look like the " + ValueText(value) +
                              " already recorded. Either the value was typed wrong, or the screen was misread (has "
                              "the game's brightness changed?). Nothing was recorded.";
            return false;
        }
        // A picture already known as a different value is refused, so one picture never ends up
        // under two values through a capture.
        const int lookalike = KnownValueOf(block, merged);
        if (lookalike != SkippedArea && lookalike != value) {
            refusal.clashingValue = lookalike;
            const auto lookalikeSlot = static_cast<std::size_t>(lookalike);
            if (givenBy[lookalikeSlot] != 0) {
                // The picture was typed as another value a box earlier in this
                // same capture: nothing was recorded as either yet.
                const std::size_t other = givenBy[lookalikeSlot] - 1;
                refusal.otherArea = static_cast<int>(other);
                refusal.message = std::string(AbilityNames[other]) + " and " + name +
                                  " show the same picture, typed as " + ValueText(lookalike) + " and " +
                                  ValueText(value) + ". Check the values typed for them. Nothing was recorded.";
                return false;
            }
            refusal.message = name + " shows what was recorded as " + ValueText(lookalike) + ", not " +
                              ValueText(value) + ". Check the value typed for " + name + ". Nothing was recorded.";
            return false;
        }
        // A value already known with this same picture adds nothing and is not reported as added.
        if (!IsKnown(merged, value)) {
            merged[slot] = block;
            givenBy[slot] = area + 1;
            newlyKnown.push_back(value);
        }
    }
    refusal = CaptureRefusal{};
    // Sorted so RecordedText lists the added values in ascending order, whatever the area order.
    std::sort(newlyKnown.begin(), newlyKnown.end());
    templates = merged;
    added = newlyKnown;
    return true;
}

std::vector<std::uint8_t> TemplateFileImage(const TemplateSlots& templates, const ShownScreenSize& madeAt,
                                            const std::vector<std::uint8_t>& keptTail,
                                            const std::vector<PixelBlock>& eighteenLooks,
                                            const std::vector<std::uint8_t>& keptLooks) {
    // The base image holds the records for LowestScore to HighestScore at their record offsets;
    // values beyond that range are carried by ExtraValuesSection.
    std::vector<std::uint8_t> image(TemplateFileSize);
    for (int value = LowestScore; value <= HighestScore; ++value) {
        const PixelBlock& slot = templates[static_cast<std::size_t>(value)];
        std::copy(slot.begin(), slot.end(), image.begin() + static_cast<std::ptrdiff_t>(TemplateRecordOffset(value)));
    }
    // A kept tail is appended verbatim in place of every section below, so neither the extras, the
    // size nor the 18/nn looks are rebuilt then.
    if (!keptTail.empty()) {
        image.insert(image.end(), keptTail.begin(), keptTail.end());
        return image;
    }
    // Kept look bytes take priority over the gathered looks; the sections then follow in the order
    // extras, shown size, looks.
    const std::vector<std::uint8_t> looks = keptLooks.empty() ? EighteenLooksSection(eighteenLooks) : keptLooks;
    const std::vector<std::uint8_t> extras = ExtraValuesSection(templates);
    image.insert(image.end(), extras.begin(), extras.end());
    const std::vector<std::uint8_t> size = ShownSizeSection(madeAt);
    image.insert(image.end(), size.begin(), size.end());
    image.insert(image.end(), looks.begin(), looks.end());
    return image;
}

bool ShowsUnrecordedStrength(const PixelBlock& strength, const TemplateSlots& templates) {
    return !IsBlank(strength) && MatchScore(strength, templates) == UnmatchedScore;
}

// Refused (false) when the picture is blank or matches a record, is already held, or the list has
// reached MostEighteenLooks.
bool RecordEighteenLook(std::vector<PixelBlock>& looks, const PixelBlock& strength, const TemplateSlots& templates) {
    if (!ShowsUnrecordedStrength(strength, templates)) return false;
    if (std::find(looks.begin(), looks.end(), strength) != looks.end()) return false;
    if (looks.size() >= static_cast<std::size_t>(MostEighteenLooks)) return false;
    looks.push_back(strength);
    return true;
}

std::string EighteenLookText(bool added, std::size_t looksKnown) {
    return std::string(added ? "Strength's 18/nn look was recorded as 18" : "Strength's look was recorded already") +
           " (" + std::to_string(looksKnown) + (looksKnown == 1 ? " look" : " looks") +
           " of a warrior's 18/nn known).\n";
}

// Empty when Strength is blank, unmatched, or matches 18; otherwise the picture is a recorded
// lower value and the typed 18 is refused.
std::string EighteenTypedOverOtherValueText(const PixelBlock& strength, const TemplateSlots& templates) {
    const int shown = IsBlank(strength) ? UnmatchedScore : MatchScore(strength, templates);
    if (shown == UnmatchedScore || shown == HighestScore) return "";
    return "Strength shows what was recorded as " + ValueText(shown) + ", not 18. Check the value typed for "
           "Strength. Nothing was recorded.";
}

ScoreValueSet StrengthValuesOf(const Character& character) {
    // Runs from the character's shown floor (never below the lowest recordable score) up to the
    // race's highest shown Strength.
    const int lowest = ShownFloors(character)[Strength];
    const int highest = ShownRange(character.race, Strength).highest;
    ScoreValueSet values = 0;
    for (int value = std::max(lowest, LowestRecordableScore); value <= highest; ++value) values |= ScoreValueBit(value);
    return values;
}

bool GatherEighteenLook(std::vector<PixelBlock>& looks, const PixelBlock& strength, const TemplateSlots& templates,
                        const Character& character) {
    const ScoreValueSet shown = StrengthValuesOf(character);
    // Only a warrior whose Strength can show 18 has 18/nn looks to gather.
    if (!RulesOf(character.characterClass).warrior || !HasScoreValue(shown, HighestScore)) return false;
    // Only once every Strength value this character shows is known, so an unmatched Strength
    // picture is none of those plain values.
    if ((shown & ~KnownValues(templates)) != 0) return false;
    return RecordEighteenLook(looks, strength, templates);
}

std::string EighteenLooksHeldText(const Character& character, std::size_t looks) {
    if (!RulesOf(character.characterClass).warrior) return "";
    return " Strength's 18/nn looks recorded: " + std::to_string(looks) + " of at most " +
           std::to_string(MostEighteenLooks) + ".";
}

std::string DamagedLooksKeptText(const std::string& fileName) {
    return "Strength's 18/nn look was not recorded: " + fileName +
           "'s section of them is damaged, and it is kept as it is so that no look it holds is lost. To drop it and "
           "gather them afresh, capture with --drop-damaged (or put back a copy of the file made before the "
           "damage).\n";
}

// The first area, top down, holding a typed value beyond 3 to 18, or -1 when there is none.
int FirstExtraValueGiven(const AreaValues& values) {
    for (std::size_t area = 0; area < values.size(); ++area) {
        if (values[area] != SkippedArea && IsExtraValue(values[area])) return static_cast<int>(area);
    }
    return -1;
}

std::string DamagedExtrasRefusalText(const std::string& fileName, const AreaValues& values) {
    const int area = FirstExtraValueGiven(values);
    // With no such value among those typed, the message speaks of such values in general.
    const std::string given = area < 0 ? std::string("A value beyond 3 to 18")
                                       : std::string(AbilityNames[static_cast<std::size_t>(area)]) + "'s " +
                                             ValueText(values[static_cast<std::size_t>(area)]);
    return given + " cannot be recorded: " + fileName +
           "'s section of values beyond 3 to 18 is damaged, and it is kept as it is so that no picture it holds is "
           "lost. Nothing was recorded. To drop it and record such values afresh, capture with --drop-damaged (or "
           "put back a copy of the file made before the damage).";
}

std::string KnownValuesText(const TemplateSlots& templates, const FileGoal& goal) {
    const ScoreValueSet knownSet = KnownValues(templates);
    const std::vector<int> known = ValuesOf(knownSet);
    const std::vector<int> missing = ValuesOf(goal.wanted & ~knownSet);
    const int total = CountOf(goal.wanted | knownSet);
    std::string text = "Known (" + std::to_string(known.size()) + " of " + std::to_string(total) + "):" +
                       (known.empty() ? " none" : ValueList(known)) + "\n";
    // These records are counted as known, since KnownValues keeps them, so they are reported here
    // even when nothing is missing by count.
    const ScoreValueSet noDigit = NoDigitTemplates(templates) & knownSet;
    if (noDigit != 0) {
        // Records filled with what the game never draws, such as random bytes:
        // counted as known, but Kestrane can never match them, so the file is
        // called complete by no one.
        const bool one = (noDigit & (noDigit - 1)) == 0;
        text += "Missing: " +
                (missing.empty() ? std::string("none by count, but ") : ValueList(missing).substr(1) + "; and ");
        text += std::string("the ") + (one ? "picture" : "pictures") + " of " + ScoreValueListText(noDigit) +
                (one ? " looks" : " look") +
                " like no digit on the game's screen (a digit's picture is mostly one dark colour, and no colour "
                "covers a quarter of " + (one ? "this one" : "these") +
                "): this file was not made from the game's screen. Make it again with the template maker, starting "
                "from an empty folder.\n";
        // Returns early, so neither the completeness claim nor the note about values the character
        // never shows is given for such a file.
        return text;
    }
    const std::string character = CharacterWithArticle(goal.character);
    text += missing.empty() ? "Missing: none. The file is complete for " + character + ".\n"
                            : "Missing:" + ValueList(missing) + "\n";
    // Said with the claim it qualifies: a file called complete for a character nobody chose.
    if (goal.characterAssumed && missing.empty()) {
        text += "Counted for " + character + ": no race or class was given (--race, --class) or saved in "
                "Kestrane's Settings.\n";
    }
    // Known values beyond 3 to 18 that this character never shows below Strength, which hints that
    // the file was made for another character.
    const ScoreValueSet foreign = knownSet & ExtraScoreValues & ~ValuesShownBelowStrength(goal.character);
    if (foreign != 0) {
        const bool one = (foreign & (foreign - 1)) == 0;
        text += "The file also holds " + ScoreValueListText(foreign) + ", which " + character +
                (one ? " never shows" : " shows none of") + " below Strength: if yours is another character, give "
                "--race and --class (or choose them in Kestrane's Settings).\n";
    }
    return text;
}

std::string CutShortText(const std::string& fileName, ScoreValueSet cutShort) {
    if (cutShort == 0) return "";
    const bool one = (cutShort & (cutShort - 1)) == 0;
    return fileName + " was cut short: it lacks the whole picture of " + (one ? "the value " : "the values ") +
           ScoreValueListText(cutShort) + ", so " + (one ? "that value is" : "those values are") +
           " missing and must be captured again.\n";
}

std::string SharedPictureText(const std::string& fileName, ScoreValueSet shared) {
    if (shared == 0) return "";
    return fileName + " holds the same picture for the values " + ScoreValueListText(shared) +
           ", so none of them is known. Capture the value the screen shows with that picture: it keeps the picture, "
           "and the other values are cleared as missing and captured again.\n";
}

// Values whose slots were filled before and are blank after, such as those SettleSharedPictures
// cleared during a capture.
ScoreValueSet ClearedValues(const TemplateSlots& before, const TemplateSlots& after) {
    return FilledValues(before) & ~FilledValues(after);
}

std::string ClearedText(ScoreValueSet cleared) {
    if (cleared == 0) return "";
    return "Cleared as missing, as the picture was another value's:" + ValueList(ValuesOf(cleared)) + "\n";
}

std::string RecordedText(const std::vector<int>& added, bool eighteenLookAdded) {
    // After the line that a look was recorded, "nothing new" would deny it.
    if (added.empty() && eighteenLookAdded) return "Recorded: that look, and no value.\n";
    return added.empty() ? "Recorded: nothing new.\n" : "Recorded:" + ValueList(added) + "\n";
}

std::string ReadScoresText(const AbilityScores& scores, ScoreValueSet missing) {
    std::string text;
    for (std::size_t area = 0; area < scores.size(); ++area) {
        const int score = scores[area];
        // A score that matched a value in `missing` is printed as "?" as well, the same as no
        // match.
        const bool read = score != UnmatchedScore && !HasScoreValue(missing, score);
        text += std::string(AbilityNames[area]) + " " + (read ? ValueText(score) : "?") + "\n";
    }
    return text;
}
