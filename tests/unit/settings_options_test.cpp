/*
 * Tests how a command-line tail and the settings dialog's fields become RollerSettings, and how
 * stored settings are brought back into range. ApplyCommandLineOptions parses the tail over
 * settings already held. A refused line returns false with a sentence in error and leaves every
 * field as it was, including options that came before the fault. The game's rules are checked
 * after the whole line is read: a race/class pair the game forbids, and a goal or minimum no roll
 * of that character shows, are refused. The field parsers, floors and text helpers are the
 * dialog's side of the same ranges.
 */
#include "shell/settings_options.h"

#include <gtest/gtest.h>

namespace {

// Builds settings with the character left at its default, a Human Fighter as the race and class
// cases show; minimums are in the order STR, DEX, CON, INT, WIS, CHA, so {0, 0, 0, 0, 15, 0} is a
// Wisdom minimum of 15.
RollerSettings Settings(std::int32_t goal, AbilityScores minimums, bool fast = false,
                        std::int32_t restMs = DefaultRestMs, std::string title = {}) {
    RollerSettings settings;
    settings.goalTotal = goal;
    settings.minimums = minimums;
    settings.fastPace = fast;
    settings.restMs = restMs;
    settings.gameTitle = title;
    return settings;
}

constexpr char OptionsSentence[] =
    "Its options are --goal N (a total of 18 to 108), --min STR=18,CON=16, --fast, --rest S (0 to 10 seconds, in "
    "tenths at the finest (0.5)), --title \"TEXT\", --log FILE, --race NAME and --class NAME.";

// Only what a tail names is changed: "--goal 95" keeps the stored Wisdom 15. The last of a
// repeated option wins, blanks and tabs between words are skipped, ability names ignore case and
// CHR is taken as CHA, and a quoted --min may hold blanks. --rest reads seconds with a dot or a
// comma, so "1,5" becomes 1500 ms.
TEST(CommandLineOptions, GoodTailsSetWhatTheyNameOverTheStoredSettings) {
    const RollerSettings stored = Settings(90, {0, 0, 0, 0, 15, 0});
    struct Case {
        const char* tail;
        RollerSettings expected;
    };
    const Case cases[] = {
        {"", stored},
        {"--goal 95", Settings(95, {0, 0, 0, 0, 15, 0})},
        {"--goal 18", Settings(18, {0, 0, 0, 0, 15, 0})},
        {"--goal 108", Settings(108, {0, 0, 0, 0, 15, 0})},
        {"--min STR=18,CON=16", Settings(90, {18, 0, 16, 0, 15, 0})},
        {"--min str=3,Dex=4,con=5,INT=6,wis=7,CHA=8", Settings(90, {3, 4, 5, 6, 7, 8})},
        {"--min CHR=17", Settings(90, {0, 0, 0, 0, 15, 17})},
        {"--min \"STR=18, CON = 16\"", Settings(90, {18, 0, 16, 0, 15, 0})},
        {"--fast", Settings(90, {0, 0, 0, 0, 15, 0}, true)},
        {"\t--fast   --goal  100 --min WIS=12 ", Settings(100, {0, 0, 0, 0, 12, 0}, true)},
        {"--goal 80 --goal 85", Settings(85, {0, 0, 0, 0, 15, 0})},
        {"--rest 0.5", Settings(90, {0, 0, 0, 0, 15, 0}, false, 500)},
        {"--rest 0 --fast", Settings(90, {0, 0, 0, 0, 15, 0}, true, 0)},
        {"--rest 10", Settings(90, {0, 0, 0, 0, 15, 0}, false, 10000)},
        {"--title \"Baldur's Gate II\"", Settings(90, {0, 0, 0, 0, 15, 0}, false, DefaultRestMs, "Baldur's Gate II")},
        {"--title BGEE --rest 1,5", Settings(90, {0, 0, 0, 0, 15, 0}, false, 1500, "BGEE")},
    };
    // Each case starts from its own copy of stored, so no case sees another's changes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        RollerSettings settings = stored;
        std::string error;
        // The error is streamed so a failing case shows the refusal it got.
        EXPECT_TRUE(ApplyCommandLineOptions(c.tail, settings, error)) << error;
        EXPECT_EQ(settings, c.expected);
    }
}

// Names match without regard to case, quoted or not, and an option left out keeps the default:
// "--class Ranger" stays Human, "--race half-elf" stays Fighter.
TEST(CommandLineOptions, RaceAndClassChooseTheCharacterForOneRun) {
    const struct {
        const char* tail;
        Character character;
    } cases[] = {
        {"--race elf --class fighter/mage", {Race::Elf, CharacterClass::FighterMage}},
        {"--class Ranger", {Race::Human, CharacterClass::Ranger}},
        {"--race half-elf --goal 90", {Race::HalfElf, CharacterClass::Fighter}},
        {"--class \"cleric/ranger\" --race HALF-ELF", {Race::HalfElf, CharacterClass::ClericRanger}},
        {"--race gnome --class illusionist", {Race::Gnome, CharacterClass::Illusionist}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        RollerSettings settings;
        std::string error;
        EXPECT_TRUE(ApplyCommandLineOptions(c.tail, settings, error)) << error;
        EXPECT_EQ(settings.character, c.character);
    }
    // A stored Gnome Thief that the refused lines below must leave as it is.
    RollerSettings settings;
    settings.character = {Race::Gnome, CharacterClass::Thief};
    std::string error;
    EXPECT_FALSE(ApplyCommandLineOptions("--race orc", settings, error));
    EXPECT_EQ(error, "--race: 'orc' is not a race of the game; they are human, dwarf, elf, gnome, half-elf and "
                     "halfling.");
    EXPECT_FALSE(ApplyCommandLineOptions("--race elf --class wizard", settings, error));
    // rfind(prefix, 0) == 0 tests that the error starts with the prefix; only its start and its
    // end are checked, not the whole class list.
    EXPECT_EQ(error.rfind("--class: 'wizard' is not a class of the game; they are mage, fighter, cleric, ", 0), 0u)
        << error;
    EXPECT_NE(error.find(", necromancer and transmuter."), std::string::npos) << error;
    EXPECT_FALSE(ApplyCommandLineOptions("--class", settings, error));
    EXPECT_EQ(error, "--class needs a value.");
    EXPECT_EQ(settings.character, (Character{Race::Gnome, CharacterClass::Thief})) << "a refused line changes nothing";
}

// The game's rules judge what the line gives together with what is stored:
// a character the game does not allow, and a goal or a minimum no roll of the
// character shows, are refused with the sentences Settings shows; what a race
// adds past 18 is taken.
TEST(CommandLineOptions, ACharacterTheGameForbidsOrAGoalItNeverShowsIsRefused) {
    struct Case {
        const char* tail;
        Character stored;
        const char* error;  // empty: taken
    };
    // The line is judged together with what is stored: "--race elf" over a stored Human Cleric is
    // refused. A race's bonus past 18 is taken: a Dwarf Fighter's goal of 107 is refused but 106
    // is taken, and 19 is taken for an elf's or halfling's Dexterity, a gnome's Intelligence and a
    // dwarf's Constitution.
    const Case cases[] = {
        {"--race elf --class paladin", {},
         "An elf cannot be a paladin: an elf can be a fighter, ranger, mage, thief, fighter/mage, fighter/thief, "
         "mage/thief or fighter/mage/thief."},
        {"--class mage --race dwarf", {},
         "A dwarf cannot be a mage: a dwarf can be a fighter, cleric, thief, fighter/cleric or fighter/thief."},
        {"--race gnome --class mage", {},
         "A gnome cannot be a mage: a gnome can be a fighter, cleric, thief, illusionist, fighter/cleric, "
         "fighter/thief or cleric/thief."},
        {"--race elf", {Race::Human, CharacterClass::Cleric},
         "An elf cannot be a cleric: an elf can be a fighter, ranger, mage, thief, fighter/mage, fighter/thief, "
         "mage/thief or fighter/mage/thief."},
        {"--class fighter/thief", {Race::Human, CharacterClass::Fighter},
         "A human cannot be a fighter/thief: a human can be a fighter, ranger, paladin, cleric, druid, mage, thief, "
         "bard, abjurer, conjurer, diviner, enchanter, illusionist, invoker, necromancer or transmuter."},
        {"--race dwarf --goal 107", {}, "No roll of a Dwarf Fighter meets the goal."},
        {"--race halfling --class fighter --min STR=18", {},
         "No roll of a Halfling Fighter meets the minimum Strength of 18: a Halfling Fighter's Strength is 8 to 17."},
        {"--min DEX=19", {}, "No roll of a Human Fighter meets the minimum Dexterity of 19: a Human Fighter's Dexterity is 3 to 18."},
        {"--race elf --class ranger --min CON=18", {},
         "No roll of an Elf Ranger meets the minimum Constitution of 18: an Elf Ranger's Constitution is 13 to 17."},
        {"--min DEX=19 --goal 90", {Race::Gnome, CharacterClass::Thief},
         "No roll of a Gnome Thief meets the minimum Dexterity of 19: a Gnome Thief's Dexterity is 9 to 18."},
        {"--race dwarf --goal 106", {}, ""},
        {"--race elf --class fighter --min DEX=19", {}, ""},
        {"--race halfling --class thief --min DEX=19,STR=17", {}, ""},
        {"--race gnome --min INT=19 --goal 100", {}, ""},
        {"--race dwarf --class cleric --min CON=19", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        // A goal of 0 and no minimums, so only what the case's line and stored character bring is
        // judged.
        RollerSettings settings = Settings(0, {0, 0, 0, 0, 0, 0});
        settings.character = c.stored;
        const RollerSettings stored = settings;
        std::string error;
        const bool taken = ApplyCommandLineOptions(c.tail, settings, error);
        // A case is expected to be taken exactly when its error text is empty.
        EXPECT_EQ(taken, c.error[0] == '\0') << error;
        if (!taken) {
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(settings, stored) << "a refused line changes nothing";
        }
    }
    // A goal stored for a human that the race given now cannot show.
    RollerSettings settings = Settings(107, {});
    std::string error;
    EXPECT_FALSE(ApplyCommandLineOptions("--race dwarf", settings, error));
    EXPECT_EQ(error, "No roll of a Dwarf Fighter meets the goal.");
    // With no option at all Kestrane starts, so that Settings can mend what is stored.
    settings.character.race = Race::Dwarf;
    EXPECT_TRUE(ApplyCommandLineOptions("", settings, error));
    // The field the dialog puts the caret in: the minimum that alone is out of reach, else the goal.
    RollerSettings typed = Settings(107, {0, 0, 0, 19, 0, 0});
    typed.character = {Race::Dwarf, CharacterClass::Fighter};
    EXPECT_EQ(UnreachableSetting(typed), Intelligence);
    typed.minimums = {};
    EXPECT_EQ(UnreachableSetting(typed), UnreachableGoal);
    // 106 is the highest goal taken for a Dwarf Fighter, so nothing is out of reach.
    typed.goalTotal = 106;
    EXPECT_EQ(UnreachableSetting(typed), NoUnreachableSetting);
}

// The Minimum scores boxes show a class's minimums as the shown floor they
// are, and a box at or below its floor holds no minimum of the player's own.
TEST(SettingsFields, ClassMinimumsShowAsTheFloorOfTheirBoxes) {
    // A floor of 0 means the class sets no minimum for that ability's box.
    const struct {
        Character character;
        AbilityScores floors;
    } cases[] = {
        {{Race::Human, CharacterClass::Fighter}, {9, 0, 0, 0, 0, 0}},
        {{Race::Human, CharacterClass::Ranger}, {13, 13, 14, 0, 14, 0}},
        // The race's own Strength 8 gives way to the fighter's 9.
        {{Race::Dwarf, CharacterClass::Fighter}, {9, 0, 0, 0, 0, 0}},
        // A halfling's Dexterity is rolled from 9 and shows from 10; its
        // Strength's 7 is the race's own bound, not the class's.
        {{Race::Halfling, CharacterClass::Thief}, {0, 10, 0, 0, 0, 0}},
        // An elf's Intelligence is rolled from 8 by the race, from 9 by a mage.
        {{Race::Elf, CharacterClass::Mage}, {0, 0, 0, 9, 0, 0}},
        {{Race::Elf, CharacterClass::Illusionist}, {0, 17, 0, 9, 0, 0}},
        {{Race::Gnome, CharacterClass::Cleric}, {0, 0, 0, 0, 8, 0}},
    };
    // CharacterText names the character in a failure message.
    for (const auto& c : cases) EXPECT_EQ(ClassFloors(c.character), c.floors) << CharacterText(c.character);

    // The goal's upper end follows the race: 108 for a human, 106 for a dwarf and 107 for a
    // halfling.
    EXPECT_EQ(GoalRangeText({Race::Human, CharacterClass::Fighter}), "18 to 108");
    EXPECT_EQ(GoalRangeText({Race::Dwarf, CharacterClass::Mage}), "18 to 106");
    EXPECT_EQ(GoalRangeText({Race::Halfling, CharacterClass::Thief}), "18 to 107");
    // With no minimum of the player's own the box shows the floor, 13; a minimum of 16 shows as
    // 16; with neither the box stays NoMinimum.
    EXPECT_EQ(MinimumBoxValue(NoMinimum, 13), 13);
    EXPECT_EQ(MinimumBoxValue(16, 13), 16);
    EXPECT_EQ(MinimumBoxValue(NoMinimum, NoMinimum), NoMinimum);
    // Reading a box back: 13 or 10 against a floor of 13 is no minimum, 14 is kept, and with no
    // floor even 3 is kept.
    EXPECT_EQ(MinimumOfBoxValue(13, 13), NoMinimum);
    EXPECT_EQ(MinimumOfBoxValue(10, 13), NoMinimum) << "every roll meets it already";
    EXPECT_EQ(MinimumOfBoxValue(14, 13), 14);
    EXPECT_EQ(MinimumOfBoxValue(3, NoMinimum), 3);
}

// A quoted path keeps its blanks and backslashes; with two --log options the last one wins.
TEST(CommandLineOptions, LogTakesAPathWhole) {
    const struct {
        const char* tail;
        const char* path;
    } cases[] = {{"--log rolls.csv --fast", "rolls.csv"},
                 {"--log \"C:\\My Rolls\\bg log.csv\" --goal 90", "C:\\My Rolls\\bg log.csv"},
                 {"--log a.csv --log b.csv", "b.csv"},
                 {"--title \"Baldur's Gate\" --log \"my rolls.csv\" --rest 0.5", "my rolls.csv"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        RollerSettings settings;
        std::string error;
        EXPECT_TRUE(ApplyCommandLineOptions(c.tail, settings, error)) << error;
        EXPECT_EQ(settings.logPath, c.path);
    }
    RollerSettings settings;
    std::string error;
    // A --log with nothing after it refuses the line, so the --fast before it is not applied.
    EXPECT_FALSE(ApplyCommandLineOptions("--fast --log", settings, error));
    EXPECT_EQ(error, "--log needs a value.");
    EXPECT_FALSE(settings.fastPace);
}

// Each refusal names the option and quotes the text it refused. Only plain digits count: "0000090"
// is refused although its value is 90. Constitution and Dexterity minimums reach 19, Strength and
// Charisma stop at 18. A trailing comma yields an empty item, refused as ''.
TEST(CommandLineOptions, BadTailsNameTheOptionAndChangeNothing) {
    struct Case {
        const char* tail;
        const char* error;
    };
    const Case cases[] = {
        {"--goal 17", "--goal: the goal must be a total of 18 to 108, not '17'."},
        {"--goal 109", "--goal: the goal must be a total of 18 to 108, not '109'."},
        {"--goal -90", "--goal: the goal must be a total of 18 to 108, not '-90'."},
        {"--goal 9x", "--goal: the goal must be a total of 18 to 108, not '9x'."},
        {"--goal 0000090", "--goal: the goal must be a total of 18 to 108, not '0000090'."},
        {"--fast --goal", "--goal needs a value."},
        {"--min", "--min needs a value."},
        {"--min STR=19", "--min: the minimum for STR must be a score of 3 to 18, not '19'."},
        {"--min STR=2", "--min: the minimum for STR must be a score of 3 to 18, not '2'."},
        {"--min CON=", "--min: the minimum for CON must be a score of 3 to 19, not ''."},
        {"--min DEX=20", "--min: the minimum for DEX must be a score of 3 to 19, not '20'."},
        {"--min CHA=19", "--min: the minimum for CHA must be a score of 3 to 18, not '19'."},
        {"--min STR=18,STR=17", "--min: STR is given twice."},
        {"--min STR=18,", "--min: '' is not an ability with its minimum; write them as STR=18,CON=16 with the names "
                          "STR, DEX, CON, INT, WIS and CHA."},
        {"--min LUCK=9", "--min: 'LUCK=9' is not an ability with its minimum; write them as STR=18,CON=16 with the "
                         "names STR, DEX, CON, INT, WIS and CHA."},
        {"--min STR18", "--min: 'STR18' is not an ability with its minimum; write them as STR=18,CON=16 with the "
                        "names STR, DEX, CON, INT, WIS and CHA."},
        {"--rest 10.1", "--rest: the rest must be 0 to 10 seconds, in tenths at the finest (0.5), not '10.1'."},
        {"--rest 0.25", "--rest: the rest must be 0 to 10 seconds, in tenths at the finest (0.5), not '0.25'."},
        {"--rest -1", "--rest: the rest must be 0 to 10 seconds, in tenths at the finest (0.5), not '-1'."},
        {"--rest", "--rest needs a value."},
        {"--title", "--title needs a value."},
        {"--title \" \"", "--title needs the game window's title, in double quotes when it holds blanks."},
    };
    // A bare value and a wrongly cased "--Goal" are both unknown, so option names match case
    // exactly, unlike ability names.
    const std::string unknown[] = {"90", "--Goal"};
    for (const std::string& word : unknown) {
        RollerSettings settings;
        std::string error;
        EXPECT_FALSE(ApplyCommandLineOptions("--goal 90 " + word, settings, error));
        EXPECT_EQ(error, "'" + word + "' is not an option of Kestrane. " + OptionsSentence);
    }
    const RollerSettings stored = Settings(90, {0, 0, 12, 0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        RollerSettings settings = stored;
        std::string error;
        EXPECT_FALSE(ApplyCommandLineOptions(c.tail, settings, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(settings, stored) << "a refused line changes nothing, also what came before the fault";
    }
}

// Help is asked only by --help, -h or /? standing where an option may, blanks around allowed. It
// is not asked when that word is another option's value (--title "-h", --log /?, --title --help)
// or only begins like one (--help-me).
TEST(CommandLineOptions, HelpIsAskedWhereAnOptionMayStandAndNamesEveryOption) {
    struct Case {
        const char* tail;
        bool help;
    };
    const Case cases[] = {
        {"--help", true},  {" /? ", true},         {"-h", true},           {"--goal 90 --help", true},
        {"--fast -h", true}, {"", false},           {"--help-me", false},   {"--title \"-h\"", false},
        {"--log /?", false}, {"--title --help --fast", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AsksForHelp(c.tail), c.help) << c.tail;
    // Every option the refusal names opens a line of the help.
    const std::string help = "\n" + HelpText();
    // Race and class share one help line.
    for (const char* option : {"--goal N", "--min STR=18,CON=16", "--fast", "--rest S", "--title \"TEXT\"",
                               "--log FILE", "--race NAME, --class NAME"}) {
        EXPECT_NE(help.find(std::string("\n") + option + " - "), std::string::npos) << option << help;
    }
}

TEST(SettingsFields, EmptyIsNoneAndValuesOutsideTheirRangeAreRefused) {
    struct Case {
        const char* text;
        bool ok;
        std::int32_t goal;     // when ok
        std::int32_t minimum;  // when ok
    };
    // The same text as a goal and as a minimum: the ranges are 18..108 and 3..19
    // (a dwarf's Constitution shows a 19).
    const Case goals[] = {{"", true, 0, 0}, {"  ", true, 0, 0}, {"18", true, 18, 0}, {" 108 ", true, 108, 0},
                          {"17", false, 0, 0}, {"109", false, 0, 0}, {"1e2", false, 0, 0}, {"+90", false, 0, 0}};
    for (const Case& c : goals) {
        SCOPED_TRACE(std::string("goal '") + c.text + "'");
        // Preset to -1 so an accepted empty field visibly writes 0 for none.
        std::int32_t goal = -1;
        std::string error;
        // Blank text is none (0), surrounding spaces are trimmed, and a sign or exponent is
        // refused.
        EXPECT_EQ(ParseGoalField(c.text, goal, error), c.ok);
        if (c.ok) EXPECT_EQ(goal, c.goal);
        else EXPECT_EQ(error, "The goal must be a total of 18 to 108, or empty for none.");
    }
    const Case minimums[] = {{"", true, 0, 0},   {"3", true, 0, 3},     {"19", true, 0, 19},
                             {"2", false, 0, 0}, {"20", false, 0, 0},   {"0", false, 0, 0},
                             {"1 8", false, 0, 0}};
    for (const Case& c : minimums) {
        SCOPED_TRACE(std::string("minimum '") + c.text + "'");
        std::int32_t minimum = -1;
        std::string error;
        // Constitution is used because its range reaches 19; "0" is refused rather than read as
        // none.
        EXPECT_EQ(ParseMinimumField(c.text, Constitution, minimum, error), c.ok);
        if (c.ok) EXPECT_EQ(minimum, c.minimum);
        else EXPECT_EQ(error, "The minimum for Constitution must be a score of 3 to 19, or empty for none.");
    }
    // No race shows a 19 in Strength, Wisdom or Charisma.
    std::int32_t minimum = 0;
    std::string error;
    EXPECT_FALSE(ParseMinimumField("19", Strength, minimum, error));
    EXPECT_EQ(error, "The minimum for Strength must be a score of 3 to 18, or empty for none.");
}

TEST(SettingsFields, TheRestTakesSecondsInTenthsFromZeroToTen) {
    struct Case {
        const char* text;
        std::int32_t restMs;  // -1: refused
    };
    const Case cases[] = {{"0", 0},     {"2", 2000},   {" 0.5 ", 500},  {"0,5", 500},   {"10", 10000},
                          {"10.0", 10000}, {"9.9", 9900}, {"", -1},      {"10.1", -1},   {"11", -1},
                          {"0.25", -1},  {".5", -1},     {"1.", -1},     {"2 .5", -1},   {"-0", -1},
                          {"1e1", -1},   {"0.5s", -1}};
    // Accepted: digits with at most one decimal after a dot or comma, from 0 to 10. Refused: an
    // empty field, ".5", "1.", "-0", inner blanks or a unit, "0.25" for having hundredths, and
    // 10.1 or 11 for being above 10.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("rest '") + c.text + "'");
        // Preset to 1234 so a refusal can be shown to keep the old value.
        std::int32_t restMs = 1234;
        std::string error;
        EXPECT_EQ(ParseRestField(c.text, restMs, error), c.restMs >= 0);
        if (c.restMs >= 0) EXPECT_EQ(restMs, c.restMs);
        else {
            EXPECT_EQ(restMs, 1234) << "a refused field keeps the value it had";
            EXPECT_EQ(error, "The rest between batches must be 0 to 10 seconds, in tenths at the finest (0.5).");
        }
    }
    // Round trip: each value written by RestFieldText reads back to the same milliseconds, 1500
    // included.
    for (std::int32_t restMs : {0, 500, 2000, 1500, 10000}) {
        std::int32_t read = -1;
        EXPECT_TRUE(ParseRestSeconds(RestFieldText(restMs), read));
        EXPECT_EQ(read, restMs) << RestFieldText(restMs);
    }
    // Whole seconds are written without a decimal, half a second as "0.5".
    EXPECT_EQ(RestFieldText(500), "0.5");
    EXPECT_EQ(RestFieldText(2000), "2");
    // Blanks and tabs at both ends are trimmed, and a blank-only title becomes empty.
    EXPECT_EQ(GameTitleFieldValue("  Baldur's Gate II "), "Baldur's Gate II");
    EXPECT_EQ(GameTitleFieldValue(" \t "), "");
}

TEST(SettingsFields, StoredValuesOutOfRangeBecomeNoneAndFieldsShowThemBack) {
    // Goal 200 and minimums 19 for STR, 20 for CON, 2, -1 become none, while Intelligence 19 is
    // within its range and kept; fastPace is untouched.
    const RollerSettings stored = Settings(200, {19, 2, 20, 19, -1, 0}, true);
    EXPECT_EQ(WithinRanges(stored), Settings(0, {0, 0, 0, 19, 0, 0}, true));
    // A class the race may not take, saved before the rule was kept: a fighter.
    RollerSettings elfPaladin = Settings(0, {});
    elfPaladin.character = {Race::Elf, CharacterClass::Paladin};
    // A forbidden stored class falls back to Fighter and the race is kept.
    EXPECT_EQ(WithinRanges(elfPaladin).character, (Character{Race::Elf, CharacterClass::Fighter}));
    EXPECT_EQ(WithinRanges(Settings(17, {})).goalTotal, 0);
    EXPECT_EQ(WithinRanges(Settings(108, {})).goalTotal, 108);
    // A rest is never none: one out of range, or not in tenths, is the default again.
    for (std::int32_t restMs : {-100, 10100, 550}) EXPECT_EQ(WithinRanges(Settings(0, {}, false, restMs)).restMs, 2000);
    for (std::int32_t restMs : {0, 500, 10000}) EXPECT_EQ(WithinRanges(Settings(0, {}, false, restMs)).restMs, restMs);
    // 0 is shown as an empty box and any other value as its digits.
    EXPECT_EQ(FieldText(0), "");
    EXPECT_EQ(FieldText(95), "95");
}

}  // namespace
