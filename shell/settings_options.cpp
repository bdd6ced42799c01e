/*
 * Turns the text of the Settings dialog's boxes and of the command line's tail into
 * RollerSettings, and turns settings back into box text. ParseNumberInRange is the number reader
 * they all share. The goal, minimum and rest parsers add the empty-box cases and build their
 * refusal sentences from the same range helpers that the help text uses. ApplyCommandLineOptions
 * parses each option into a copy and writes the settings back only once every option, the
 * character's legality and reachability have passed. WithinRanges resets stored values that are
 * out of range. ClassFloors, MinimumBoxValue and MinimumOfBoxValue convert between a stored
 * minimum and what a box shows under the class's own floor.
 */
#include "shell/settings_options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "roller/roll_odds.h"

namespace {

// Only space and tab count as blanks, so any other character, a newline included, stays inside a
// word or a number and makes it fail to parse.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// When the text is all blanks, the first loop meets `last` and the result is empty, which the
// field parsers read as an empty box.
std::string Trimmed(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

std::string Upper(std::string text) {
    // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values,
    // which it does not accept.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string GoalRangeSentence() {
    return "a total of " + std::to_string(LowestGoalTotal) + " to " + std::to_string(HighestGoalTotal);
}

std::string ScoreRangeSentence(Ability ability) {
    return "a score of " + std::to_string(LowestScore) + " to " + std::to_string(HighestShownOfAnyRace(ability));
}

std::string RestRangeSentence() {
    return "0 to " + std::to_string(LongestRestMs / 1000) + " seconds, in tenths at the finest (0.5)";
}

// Words split at blanks; a double quote groups blanks into a word and is dropped.
std::vector<std::string> SplitWords(const std::string& tail) {
    // A quote toggles quoting and marks a word begun, so `--title "My Game" x` gives three words,
    // `""` gives one empty word, and an unclosed quote runs to the end of the tail.
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : tail) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (IsBlank(c) && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

int AbilityByShortName(const std::string& name) {
    // The name is trimmed and upper-cased, so " str " matches STR; CHR is taken for Charisma
    // besides the table's names, and -1 means no match.
    const std::string upper = Upper(Trimmed(name));
    if (upper == "CHR") return Charisma;
    for (int i = 0; i < AbilityCount; ++i) {
        if (upper == AbilityShortNames[i]) return i;
    }
    return -1;
}

}  // namespace

bool ParseNumberInRange(const std::string& text, std::int32_t low, std::int32_t high, std::int32_t& value) {
    // Only unsigned decimal digits pass: a sign, a point or an inner blank fails, and `value` is
    // left untouched on any failure. For example, " 018 " reads as 18.
    const std::string digits = Trimmed(text);
    // Three digits hold every value in range; more would only risk overflow.
    if (digits.empty() || digits.size() > 3) return false;
    std::int32_t number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
    }
    if (number < low || number > high) return false;
    value = number;
    return true;
}

bool ParseGoalField(const std::string& text, std::int32_t& goal, std::string& error) {
    // An empty or all-blank box means no goal; any other text must be a number in range, and
    // `error` is set only on refusal.
    if (Trimmed(text).empty()) {
        goal = NoGoal;
        return true;
    }
    if (ParseNumberInRange(text, LowestGoalTotal, HighestGoalTotal, goal)) return true;
    error = "The goal must be " + GoalRangeSentence() + ", or empty for none.";
    return false;
}

bool ParseMinimumField(const std::string& text, Ability ability, std::int32_t& minimum, std::string& error) {
    if (Trimmed(text).empty()) {
        minimum = NoMinimum;
        return true;
    }
    // The upper bound is the highest score any race shows, not the chosen race's; a minimum that
    // the chosen character cannot reach is caught later by UnreachableSetting.
    if (ParseNumberInRange(text, LowestScore, HighestShownOfAnyRace(ability), minimum)) return true;
    error = std::string("The minimum for ") + AbilityNames[ability] + " must be " + ScoreRangeSentence(ability) +
            ", or empty for none.";
    return false;
}

bool ParseRestSeconds(const std::string& text, std::int32_t& restMs) {
    // For example, "2,5" and "2.5" both give 2 seconds and 5 tenths. Empty text and ".5" fail
    // because the whole part is empty, so the rest box, unlike the goal box, cannot be left empty.
    const std::string number = Trimmed(text);
    // Whole seconds, then at most a point (or a comma, as many players write it) and one digit.
    const std::size_t point = number.find_first_of(".,");
    const std::string whole = number.substr(0, point);
    // Without this test, "2 .5" would pass, because ParseNumberInRange trims the trailing blank
    // from the whole part.
    if (whole.find_first_of(" \t") != std::string::npos) return false;
    std::int32_t seconds = 0;
    if (!ParseNumberInRange(whole, 0, LongestRestMs / 1000, seconds)) return false;
    std::int32_t tenths = 0;
    if (point != std::string::npos) {
        const std::string fraction = number.substr(point + 1);
        // Exactly one digit after the point: "3." and "3.25" are refused.
        if (fraction.size() != 1 || fraction[0] < '0' || fraction[0] > '9') return false;
        tenths = fraction[0] - '0';
    }
    const std::int32_t ms = seconds * 1000 + tenths * RestStepMs;
    // The seconds can be at the top of the range while the tenths push the total past
    // LongestRestMs, as with the most seconds plus ".5".
    if (ms > LongestRestMs) return false;
    restMs = ms;
    return true;
}

bool ParseRestField(const std::string& text, std::int32_t& restMs, std::string& error) {
    if (ParseRestSeconds(text, restMs)) return true;
    error = "The rest between batches must be " + RestRangeSentence() + ".";
    return false;
}

std::string RestFieldText(std::int32_t restMs) {
    const std::string whole = std::to_string(restMs / 1000);
    // A restMs that is not a multiple of RestStepMs loses its remainder here; WithinRanges resets
    // such stored values.
    const std::int32_t tenths = restMs % 1000 / RestStepMs;
    return tenths == 0 ? whole : whole + "." + std::to_string(tenths);
}

// The title is only trimmed; an empty result stays empty, which the dialog's label offers as the
// game's own title.
std::string GameTitleFieldValue(const std::string& text) { return Trimmed(text); }

bool ParseMinimumsList(const std::string& text, AbilityScores& minimums, std::string& error) {
    // Parsing goes into a copy, so a refusal leaves `minimums` as it was; abilities the list does
    // not name keep their earlier minimums.
    AbilityScores parsed = minimums;
    bool given[AbilityCount] = {};
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        // Empty text or a trailing comma yields an empty item; with no '=' in it, that item is
        // refused by the check below.
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const std::size_t equals = item.find('=');
        const int ability = equals == std::string::npos ? -1 : AbilityByShortName(item.substr(0, equals));
        if (ability < 0) {
            error = "'" + Trimmed(item) +
                    "' is not an ability with its minimum; write them as STR=18,CON=16 with the names STR, DEX, "
                    "CON, INT, WIS and CHA.";
            return false;
        }
        if (given[ability]) {
            error = std::string(AbilityShortNames[ability]) + " is given twice.";
            return false;
        }
        given[ability] = true;
        // The text after '=' is trimmed by ParseNumberInRange, so "STR= 18" is accepted.
        if (!ParseNumberInRange(item.substr(equals + 1), LowestScore, HighestShownOfAnyRace(static_cast<Ability>(ability)),
                                parsed[static_cast<std::size_t>(ability)])) {
            error = std::string("the minimum for ") + AbilityShortNames[ability] + " must be " +
                    ScoreRangeSentence(static_cast<Ability>(ability)) +
                    ", not '" + Trimmed(item.substr(equals + 1)) + "'.";
            return false;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    minimums = parsed;
    return true;
}

namespace {

std::string OptionsSentence() {
    return std::string("Its options are ") + GoalOption + " N (" + GoalRangeSentence() + "), " + MinimumsOption +
           " STR=18,CON=16, " + FastPaceOption + ", " + RestOption + " S (" + RestRangeSentence() + "), " +
           GameTitleOption + " \"TEXT\", " + LogOption + " FILE, " + RaceOption + " NAME and " + ClassOption +
           " NAME.";
}

}  // namespace

bool AsksForHelp(const std::string& tail) {
    // A help word counts wherever it stands, even after an unknown option. Fast pace takes no
    // value, so the word after it is still examined.
    const std::vector<std::string> words = SplitWords(tail);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--help" || word == "-h" || word == "/?") return true;
        // An option's value is the player's text, whatever it reads: --title "-h".
        if (word == GoalOption || word == MinimumsOption || word == RestOption || word == GameTitleOption ||
            word == LogOption || word == RaceOption || word == ClassOption) {
            ++i;
        }
    }
    return false;
}

std::string HelpText() {
    // One option a line: a message box breaks a long sentence inside option names.
    return std::string("KESTRANE.EXE [options]\n\nFor this run only (Settings, on the window's system menu, keeps "
                       "them):\n") +
           GoalOption + " N - the total to stop at: " + GoalRangeSentence() + "\n" + MinimumsOption +
           " STR=18,CON=16 - the least for a score (STR, DEX, CON, INT, WIS, CHA)\n" + FastPaceOption +
           " - the fast pace\n" + RestOption + " S - the rest after each batch: " + RestRangeSentence() + "\n" +
           GameTitleOption + " \"TEXT\" - the game window's title\n" + LogOption +
           " FILE - a line for every roll in FILE\n" + RaceOption + " NAME, " + ClassOption +
           " NAME - your character, by the game's names";
}

bool ApplyCommandLineOptions(const std::string& tail, RollerSettings& settings, std::string& error) {
    const std::vector<std::string> words = SplitWords(tail);
    // Every option writes into this copy, so `settings` changes only when the whole line is
    // accepted.
    RollerSettings parsed = settings;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& option = words[i];
        if (option == FastPaceOption) {
            parsed.fastPace = true;
            continue;
        }
        if (option != GoalOption && option != MinimumsOption && option != RestOption && option != GameTitleOption &&
            option != LogOption && option != RaceOption && option != ClassOption) {
            error = "'" + option + "' is not an option of Kestrane. " + OptionsSentence();
            return false;
        }
        if (i + 1 == words.size()) {
            error = option + " needs a value.";
            return false;
        }
        // The next word is taken whatever it reads: `--log --fast` logs to a file named "--fast"
        // and does not set the fast pace.
        const std::string& value = words[++i];
        if (option == LogOption) {
            parsed.logPath = value;
        } else if (option == RaceOption) {
            if (!ParseRace(value, parsed.character.race)) {
                error = option + ": '" + value + "' is not a race of the game; they are " + RaceNamesText() + ".";
                return false;
            }
        } else if (option == ClassOption) {
            if (!ParseClass(value, parsed.character.characterClass)) {
                error = option + ": '" + value + "' is not a class of the game; they are " + ClassNamesText() + ".";
                return false;
            }
        } else if (option == GoalOption) {
            if (!ParseNumberInRange(value, LowestGoalTotal, HighestGoalTotal, parsed.goalTotal)) {
                error = option + ": the goal must be " + GoalRangeSentence() + ", not '" + value + "'.";
                return false;
            }
        } else if (option == RestOption) {
            if (!ParseRestSeconds(value, parsed.restMs)) {
                error = option + ": the rest must be " + RestRangeSentence() + ", not '" + value + "'.";
                return false;
            }
        } else if (option == GameTitleOption) {
            parsed.gameTitle = GameTitleFieldValue(value);
            if (parsed.gameTitle.empty()) {
                error = option + " needs the game window's title, in double quotes when it holds blanks.";
                return false;
            }
            if (parsed.gameTitle.size() > LongestGameTitle) {
                error = option + ": the title may have at most " + std::to_string(LongestGameTitle) + " characters.";
                return false;
            }
        } else if (!ParseMinimumsList(value, parsed.minimums, error)) {
            error = option + ": " + error;
            return false;
        }
    }
    // Judged once every option is in: --class may come before --race, and the
    // stored character, goal and minimums count as much as those given here.
    // A line with no option leaves the stored settings to the Settings dialog,
    // which a refusal here would leave no way to open.
    if (words.empty()) {
        settings = parsed;
        return true;
    }
    if (!GameAllows(parsed.character)) {
        error = NotAllowedText(parsed.character);
        return false;
    }
    if (UnreachableSetting(parsed) != NoUnreachableSetting) {
        error = UnreachableSettingText(parsed);
        return false;
    }
    settings = parsed;
    return true;
}

int UnreachableSetting(const RollerSettings& settings) {
    // Each minimum is first tried alone, so the first ability that no roll of the character can
    // reach is the one reported, before the goal is looked at.
    const RollRules rules = RollRulesOf(settings.character);
    for (std::size_t i = 0; i < settings.minimums.size(); ++i) {
        if (settings.minimums[i] == NoMinimum) continue;
        AbilityScores alone{};
        alone[i] = settings.minimums[i];
        if (ChanceOfRollMeeting(NoGoal, alone, rules) <= 0) return static_cast<int>(i);
    }
    // A goal and minimums that are each reachable alone can still be impossible together; this
    // combined chance runs only when a goal or a minimum is set.
    if ((settings.goalTotal != NoGoal || HasMinimums(settings)) && ChanceOfReachingGoal(settings) <= 0) {
        return UnreachableGoal;
    }
    return NoUnreachableSetting;
}

std::string UnreachableSettingText(const RollerSettings& settings) {
    const int unreachable = UnreachableSetting(settings);
    // Any result that is not an ability's index, the goal case among them, is told through the
    // goal's odds sentence.
    if (unreachable < 0 || unreachable >= AbilityCount) return GoalOddsText(settings);
    const auto ability = static_cast<std::size_t>(unreachable);
    const std::string character = CharacterText(settings.character);
    const std::string article = settings.character.race == Race::Elf ? "an " : "a ";
    // The class's minimum lifts the floor; the race's bounds and adjustment set both ends.
    const int lowest = ShownFloors(settings.character)[ability];
    const int highest = ShownRange(settings.character.race, static_cast<Ability>(unreachable)).highest;
    return "No roll of " + article + character + " meets the minimum " + AbilityNames[ability] + " of " +
           std::to_string(settings.minimums[ability]) + ": " + article + character + "'s " + AbilityNames[ability] +
           " is " + std::to_string(lowest) + " to " + std::to_string(highest) + ".";
}

// Each field is judged on its own, and a value out of range is replaced by none or the default
// rather than refused, so stored settings always load.
RollerSettings WithinRanges(const RollerSettings& stored) {
    RollerSettings settings = stored;
    if (settings.goalTotal < LowestGoalTotal || settings.goalTotal > HighestGoalTotal) settings.goalTotal = NoGoal;
    for (std::size_t i = 0; i < settings.minimums.size(); ++i) {
        std::int32_t& minimum = settings.minimums[i];
        if (minimum < LowestScore || minimum > HighestShownOfAnyRace(static_cast<Ability>(i))) minimum = NoMinimum;
    }
    // A class the race may not take, saved before the game's rule was kept: a
    // fighter, which every race may be, rather than rolling odds for no one.
    if (!GameAllows(settings.character)) settings.character.characterClass = DefaultClass;
    // A rest off the RestStepMs grid is reset as well, since the box can show only whole tenths.
    if (settings.restMs < 0 || settings.restMs > LongestRestMs || settings.restMs % RestStepMs != 0) {
        settings.restMs = DefaultRestMs;
    }
    return settings;
}

// Zero shows as an empty box.
std::string FieldText(std::int32_t value) { return value == 0 ? std::string() : std::to_string(value); }

AbilityScores ClassFloors(const Character& character) {
    const RaceRules& race = RulesOf(character.race);
    const std::array<int, AbilityCount> shown = ShownFloors(character);
    AbilityScores floors{};
    for (std::size_t i = 0; i < floors.size(); ++i) {
        // A floor is kept only where the class lifts the shown floor above the race's lowest roll
        // plus its adjustment; otherwise that ability has no class floor.
        floors[i] = shown[i] > race.rolledBounds[i].lowest + race.adjustments[i] ? shown[i] : NoMinimum;
    }
    return floors;
}

// For example, a stored minimum of 15 under a class floor of 17 shows 17, so the box never shows
// less than the class already demands.
std::int32_t MinimumBoxValue(std::int32_t minimum, std::int32_t classFloor) { return std::max(minimum, classFloor); }

std::int32_t MinimumOfBoxValue(std::int32_t typed, std::int32_t classFloor) {
    // This is the inverse of MinimumBoxValue: a typed 17 over a floor of 17 stores no minimum,
    // while 18 is stored as 18, so a shown class floor never becomes the player's own minimum.
    return typed <= classFloor ? NoMinimum : typed;
}

std::string GoalRangeText(const Character& character) {
    // The lower end is fixed for all characters; the upper end follows the race's highest total.
    return std::to_string(LowestGoalTotal) + " to " + std::to_string(HighestTotalOf(character.race));
}
