/*
 * Checks how ParseStandinOptions turns an argument list into a StandinOptions: the defaults, each
 * option's value, and every refusal, whose error text must name the offending argument or clash.
 * Each parse gets a fresh StandinOptions and an error string; the call returns a bool and leaves
 * its message in error. Other tests check what the parsed options produce: StandinRollRules and
 * the race and class texts, StandinClientSize and PlaceScreen for the window, and that
 * StandinUsage lists the newer options. ParseScriptText is checked here too, against the
 * one-roll-per-line script format and its line-naming errors.
 */
#include "tools/standin/standin_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// With no arguments the parse must still succeed, placing the window at 300,60 with no seed, no
// paths, no redraw delay and every switch off.
TEST(StandinOptions, NoArgumentsGiveTheDefaults) {
    StandinOptions options;
    std::string error;
    ASSERT_TRUE(ParseStandinOptions({}, options, error)) << error;
    EXPECT_FALSE(options.titleAddOn);
    EXPECT_EQ(options.windowX, 300);
    EXPECT_EQ(options.windowY, 60);
    EXPECT_FALSE(options.seedGiven);
    EXPECT_FALSE(options.fighter);
    EXPECT_FALSE(options.layered);
    EXPECT_FALSE(options.directDraw);
    EXPECT_EQ(options.redrawDelayMs, 0);
    EXPECT_TRUE(options.scriptPath.empty());
    EXPECT_TRUE(options.journalPath.empty());
    EXPECT_TRUE(options.templatesPath.empty());
}

// The --title case uses its own options object because --title and --title-addon are refused
// together, as a case in RejectsBadArgumentsNamingThem shows.
TEST(StandinOptions, EveryOptionTakesItsValue) {
    StandinOptions options;
    std::string error;
    StandinOptions titled;
    ASSERT_TRUE(ParseStandinOptions({"--title", "Baldur's Gate (ES)"}, titled, error)) << error;
    EXPECT_EQ(titled.title, "Baldur's Gate (ES)");
    // --pos takes a comma-separated pair and allows a negative X. --seed takes 4294967295, the
    // largest unsigned 32-bit value, while 4294967296 is refused below. Path values keep their
    // spaces and backslashes as given.
    const std::vector<std::string> args = {"--title-addon", "--pos", "-8,700", "--seed", "4294967295",
                                           "--script", "C:\\a b\\rolls.txt", "--journal", "j.txt",
                                           "--fighter", "--redraw-delay", "250", "--write-templates", "K.DAT",
                                           "--layered", "--ddraw"};
    ASSERT_TRUE(ParseStandinOptions(args, options, error)) << error;
    EXPECT_TRUE(options.titleAddOn);
    EXPECT_EQ(options.windowX, -8);
    EXPECT_EQ(options.windowY, 700);
    EXPECT_TRUE(options.seedGiven);
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_EQ(options.scriptPath, "C:\\a b\\rolls.txt");
    EXPECT_EQ(options.journalPath, "j.txt");
    EXPECT_TRUE(options.fighter);
    EXPECT_EQ(options.redrawDelayMs, 250);
    EXPECT_EQ(options.templatesPath, "K.DAT");
    EXPECT_TRUE(options.layered);
    EXPECT_TRUE(options.directDraw);
}

// Each case must fail on a fresh options object, and its error must contain the named text.
// Together the cases cover unknown or wrongly cased option names, missing or empty values,
// malformed or out-of-range numbers, stray positional words, and options that need or exclude
// others.
TEST(StandinOptions, RejectsBadArgumentsNamingThem) {
    struct Case {
        std::vector<std::string> args;
        const char* named;  // the error must mention this
    };
    // The bounds these cases show: --pos needs exactly two plain integers, and 40000 is refused.
    // --redraw-delay refuses 60001 and fractions. --frame-ms refuses 9 and 1001. --split-after
    // refuses 0 and 6. A race and class that do not fit together get an error listing the classes
    // that race can take.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--title", ""}, "--title"},
        {{"--title"}, "--title"},
        {{"--title-addon", "--title", "BG"}, "--title"},
        {{"rolls.txt"}, "rolls.txt"},
        {{"--seed"}, "--seed"},
        {{"--fighter", "--pos"}, "--pos"},
        {{"--seed", "12x"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        {{"--pos", "300"}, "--pos"},
        {{"--pos", "300,"}, "--pos"},
        {{"--pos", "3 00,60"}, "--pos"},
        {{"--pos", "300,60,1"}, "--pos"},
        {{"--pos", "40000,60"}, "--pos"},
        {{"--redraw-delay", "-5"}, "--redraw-delay"},
        {{"--redraw-delay", "1.5"}, "--redraw-delay"},
        {{"--redraw-delay", "60001"}, "--redraw-delay"},
        {{"--script", ""}, "--script"},
        {{"--journal", ""}, "--journal"},
        {{"--write-templates", ""}, "--write-templates"},
        {{"--FIGHTER"}, "--FIGHTER"},
        {{"--frame-ms", "9"}, "--frame-ms"},
        {{"--frame-ms", "1001"}, "--frame-ms"},
        {{"--frame-ms", "33", "--late-frames", "11"}, "--late-frames"},
        {{"--split"}, "--split needs --frame-ms"},
        {{"--late-frames", "1"}, "--late-frames needs --frame-ms"},
        {{"--frame-ms", "33", "--redraw-delay", "5"}, "cannot be combined"},
        {{"--frame-ms", "15", "--split-after", "0"}, "--split-after"},
        {{"--frame-ms", "15", "--split-after", "6"}, "--split-after"},
        {{"--split-after", "2"}, "--split needs --frame-ms"},
        {{"--frame-ms", "15", "--late-frames", "4", "--late-every", "0"}, "--late-every"},
        {{"--frame-ms", "15", "--late-every", "50"}, "--late-every needs --late-frames"},
        {{"--race", "orc"}, "--race"},
        {{"--race"}, "--race"},
        {{"--class", "wizard"}, "--class"},
        {{"--class", ""}, "--class"},
        {{"--fighter", "--race", "elf"}, "--fighter cannot be combined"},
        {{"--race", "elf", "--class", "paladin"}, "An elf cannot be a paladin: an elf can be a fighter, ranger, mage, "},
        {{"--class", "bard", "--race", "dwarf"}, "A dwarf cannot be a bard: a dwarf can be a fighter, cleric, "},
        {{"--race", "gnome", "--class", "mage"}, "illusionist"},
        {{"--redraw-delay", "35", "--split-after", "2"}, "--split with --redraw-delay needs --part-gap"},
        {{"--redraw-delay", "35", "--part-gap", "30"}, "--part-gap needs --redraw-delay and --split"},
        {{"--frame-ms", "15", "--split", "--part-gap", "30"}, "--part-gap needs"},
        {{"--redraw-delay", "35", "--split", "--part-gap", "0"}, "--part-gap"},
        {{"--redraw-delay", "35", "--split", "--part-gap", "1001"}, "--part-gap"},
    };
    // c.args[0] tags each failure message so the failing case can be found in the output.
    for (const Case& c : cases) {
        StandinOptions options;
        std::string error;
        EXPECT_FALSE(ParseStandinOptions(c.args, options, error)) << c.args[0];
        EXPECT_NE(error.find(c.named), std::string::npos) << "error '" << error << "' for " << c.args[0];
    }
}

// An explicit --race or --class sets characterChosen, and the roll's limits and adjustments must
// equal RollRulesOf for that character. Race names match regardless of case ("Half-Elf"). Giving
// only --class keeps the race Human, and giving only --race keeps the class Fighter.
TEST(StandinOptions, RaceAndClassChooseTheRulesOfTheRoll) {
    struct Case {
        std::vector<std::string> args;
        Character character;
        const char* race;
        const char* shownClass;
    };
    const Case cases[] = {
        {{"--race", "elf", "--class", "fighter/mage"}, {Race::Elf, CharacterClass::FighterMage}, "Elf", "Fighter/Mage"},
        {{"--race", "Half-Elf"}, {Race::HalfElf, CharacterClass::Fighter}, "Half-elf", "Fighter"},
        {{"--class", "ranger"}, {Race::Human, CharacterClass::Ranger}, "Human", "Ranger"},
    };
    for (const Case& c : cases) {
        StandinOptions options;
        std::string error;
        ASSERT_TRUE(ParseStandinOptions(c.args, options, error)) << error;
        EXPECT_TRUE(options.characterChosen);
        EXPECT_EQ(options.character, c.character);
        EXPECT_EQ(StandinRaceText(options), c.race);
        EXPECT_EQ(StandinClassText(options), c.shownClass);
        const RollRules rules = StandinRollRules(options);
        EXPECT_EQ(rules.rolled, RollRulesOf(c.character).rolled);
        EXPECT_EQ(rules.adjustments, RollRulesOf(c.character).adjustments);
    }
    // Without them (or with the older --fighter) the stand-in rolls as the
    // human fighter its screen names, Kestrane's own default: a Strength of 9
    // at least, and a percentile beside an 18.
    for (const bool fighter : {false, true}) {
        // The options are set directly rather than parsed, so characterChosen stays false and the
        // default character's path is the one checked.
        StandinOptions options;
        options.fighter = fighter;
        EXPECT_FALSE(options.characterChosen);
        EXPECT_EQ(StandinRollRules(options).rolled, RollRulesOf(Character{}).rolled);
        // The default character's rolled Strength has a lowest value of 9, which is where the
        // comment above gets "a Strength of 9 at least".
        EXPECT_EQ(StandinRollRules(options).rolled[Strength].lowest, 9);
        EXPECT_TRUE(StandinRollRules(options).warrior);
        EXPECT_EQ(StandinRaceText(options) + " " + StandinClassText(options), CharacterText(Character{}));
        EXPECT_EQ(StandinClassText(options), "Fighter");
    }
}

// A script holds six scores per non-empty line, separated by spaces or tabs. CRLF endings and
// blank or whitespace-only lines are skipped. Strength may be written 18/NN for a percentile:
// 18/57 gives 57, 18/01 gives 1 and 18/00 gives 100, while a plain score gives 0.
TEST(StandinScript, ReadsOneRollPerNonEmptyLine) {
    std::vector<StandinRoll> rolls;
    std::string error;
    const std::string text = "3 4 5 6 7 8\r\n\r\n   \n\t18/57  18 17 16\t15 14\n18/00 9 9 9 9 9\n18/01 3 3 3 3 18";
    ASSERT_TRUE(ParseScriptText(text, rolls, error)) << error;
    ASSERT_EQ(rolls.size(), 4u);
    EXPECT_EQ(rolls[0].scores, (AbilityScores{3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(rolls[0].strengthPercentile, 0);
    EXPECT_EQ(rolls[1].scores, (AbilityScores{18, 18, 17, 16, 15, 14}));
    EXPECT_EQ(rolls[1].strengthPercentile, 57);
    EXPECT_EQ(rolls[2].strengthPercentile, 100);
    EXPECT_EQ(rolls[3].strengthPercentile, 1);
    EXPECT_EQ(rolls[3].scores[Charisma], 18);
    // A race's adjustment below Strength: an elf's 19, a dwarf's 2.
    ASSERT_TRUE(ParseScriptText("12 19 10 10 10 2", rolls, error)) << error;
    EXPECT_EQ(rolls[0].scores, (AbilityScores{12, 19, 10, 10, 10, 2}));
}

TEST(StandinScript, RejectsBadLinesNamingTheLine) {
    struct Case {
        const char* text;
        const char* named;
    };
    const Case cases[] = {
        {"3 4 5 6 7", "line 1"},
        {"10 10 10 10 10 10\n\n3 4 5 6 7 8 9", "line 3"},
        {"2 10 10 10 10 10", "'2'"},
        {"19 10 10 10 10 10", "'19' is not a score from 3 to 18"},
        {"10 10 10 10 10 26", "'26' is not a score from 1 to 25"},
        {"10 0 10 10 10 10", "'0'"},
        {"10 10 10 0x10 10 10", "'0x10'"},
        {"10 10 +9 10 10 10", "'+9'"},
        {"10 18/57 10 10 10 10", "'18/57'"},
        {"17/50 10 10 10 10 10", "'17/50'"},
        {"18/5 10 10 10 10 10", "'18/5'"},
        {"18/100 10 10 10 10 10", "'18/100'"},
        {"18/ 10 10 10 10 10", "'18/'"},
        {"", "no roll"},
        {"\n  \n", "no roll"},
    };
    for (const Case& c : cases) {
        // rolls starts with one entry so the final check can show that a failed parse leaves the
        // vector untouched.
        std::vector<StandinRoll> rolls = {StandinRoll{}};
        std::string error;
        EXPECT_FALSE(ParseScriptText(c.text, rolls, error)) << c.text;
        EXPECT_NE(error.find(c.named), std::string::npos) << "error '" << error << "' for " << c.text;
        EXPECT_EQ(rolls.size(), 1u) << "a failed parse leaves the rolls alone";
    }
}

}  // namespace

// --split on its own sets splitAfter to 3, and lateEvery stays 0 unless it is given. Inserting
// --ddraw between the frame options changes only directDraw.
TEST(StandinOptions, FrameTimerOptionsTakeTheirValuesAlsoWithDirectDraw) {
    for (const bool directDraw : {false, true}) {
        std::vector<std::string> args = {"--frame-ms", "33", "--late-frames", "2", "--split"};
        if (directDraw) args.insert(args.begin() + 2, "--ddraw");
        StandinOptions options;
        std::string error;
        ASSERT_TRUE(ParseStandinOptions(args, options, error)) << error;
        EXPECT_EQ(options.frameMs, 33);
        EXPECT_EQ(options.lateFrames, 2);
        EXPECT_EQ(options.splitAfter, 3);
        EXPECT_EQ(options.lateEvery, 0);
        EXPECT_EQ(options.directDraw, directDraw);
    }

    StandinOptions options;
    std::string error;
    // An explicit --split-after sets the count itself. --late-every is accepted here because
    // --late-frames is also given, which the refused cases require.
    ASSERT_TRUE(ParseStandinOptions({"--frame-ms", "15", "--split-after", "2", "--late-frames", "4", "--late-every",
                                     "150"},
                                    options, error))
        << error;
    EXPECT_EQ(options.splitAfter, 2);
    EXPECT_EQ(options.lateFrames, 4);
    EXPECT_EQ(options.lateEvery, 150);
}

// The scores popup may go with --ddraw, but it is refused beside --layered.
TEST(StandinOptions, ScoresPopupStandsAloneBesideTheLayeredWindow) {
    StandinOptions options;
    std::string error;
    ASSERT_TRUE(ParseStandinOptions({"--scores-popup", "--ddraw"}, options, error)) << error;
    EXPECT_TRUE(options.scoresPopup);
    EXPECT_FALSE(options.layered);
    StandinOptions both;
    EXPECT_FALSE(ParseStandinOptions({"--layered", "--scores-popup"}, both, error));
    EXPECT_NE(error.find("--layered and --scores-popup cannot be combined"), std::string::npos) << error;
}

// The redraw-delay timing can be split into two parts only with a --part-gap. frameMs stays 0
// because --frame-ms and --redraw-delay are refused together.
TEST(StandinOptions, ADelayedRedrawCanComeInTwoPartsAGapApart) {
    StandinOptions options;
    std::string error;
    ASSERT_TRUE(ParseStandinOptions({"--redraw-delay", "35", "--split-after", "2", "--part-gap", "30"}, options, error))
        << error;
    EXPECT_EQ(options.redrawDelayMs, 35);
    EXPECT_EQ(options.splitAfter, 2);
    EXPECT_EQ(options.partGapMs, 30);
    EXPECT_EQ(options.frameMs, 0);
}

// How a wrapper shows the screen: the client the window gets and where the screen lies in it.
TEST(StandinOptions, ScaleClientAndStretchSizeTheWindowAndPlaceTheScreen) {
    // --scale multiplies the 640x480 screen and drops the fraction: 1.333 gives 853.12 by 640, so
    // 853x640. --client centres the screen by integer halving: 1280x960 puts it at
    // (1280-640)/2=320 and (960-480)/2=240, and 641x481 leaves it at 0,0. With --client 1600x1000
    // and --scale 2, the 1280x960 screen sits at 160,20. --stretch fills the whole client.
    struct Case {
        std::vector<std::string> args;
        int clientWidth, clientHeight;
        StandinScreenPlace screen;
        bool smooth;
    };
    const Case cases[] = {
        {{}, 640, 480, {0, 0, 640, 480}, false},
        {{"--scale", "2"}, 1280, 960, {0, 0, 1280, 960}, false},
        {{"--scale", "1.5", "--smooth"}, 960, 720, {0, 0, 960, 720}, true},
        {{"--scale", "1.333"}, 853, 640, {0, 0, 853, 640}, false},
        {{"--scale", "4.000"}, 2560, 1920, {0, 0, 2560, 1920}, false},
        {{"--scale", "1"}, 640, 480, {0, 0, 640, 480}, false},
        {{"--client", "1280x960"}, 1280, 960, {320, 240, 640, 480}, false},
        {{"--client", "641x481"}, 641, 481, {0, 0, 640, 480}, false},
        {{"--client", "1600x1000", "--scale", "2"}, 1600, 1000, {160, 20, 1280, 960}, false},
        {{"--scale", "3", "--client", "1920x1440", "--smooth"}, 1920, 1440, {0, 0, 1920, 1440}, true},
        {{"--client", "800x400", "--stretch"}, 800, 400, {0, 0, 800, 400}, false},
        {{"--client", "320x240", "--stretch", "--smooth"}, 320, 240, {0, 0, 320, 240}, true},
        {{"--scale", "1.25", "--layered"}, 800, 600, {0, 0, 800, 600}, false},
        {{"--client", "800x600", "--scores-popup"}, 800, 600, {80, 60, 640, 480}, false},
    };
    for (const Case& c : cases) {
        // Every case with arguments has at least two of them, so reading c.args[1] is in range.
        const std::string named = c.args.empty() ? "no options" : c.args[0] + " " + c.args[1];
        StandinOptions options;
        std::string error;
        ASSERT_TRUE(ParseStandinOptions(c.args, options, error)) << named << ": " << error;
        int width = 0, height = 0;
        StandinClientSize(options, width, height);
        EXPECT_EQ(width, c.clientWidth) << named;
        EXPECT_EQ(height, c.clientHeight) << named;
        const StandinScreenPlace screen = PlaceScreen(options.scaling, width, height);
        EXPECT_EQ(screen.left, c.screen.left) << named;
        EXPECT_EQ(screen.top, c.screen.top) << named;
        EXPECT_EQ(screen.width, c.screen.width) << named;
        EXPECT_EQ(screen.height, c.screen.height) << named;
        EXPECT_EQ(options.scaling.smooth, c.smooth) << named;
        // Only the plain window keeps painting its 640x480 bitmap straight.
        EXPECT_EQ(ShowsScreenAsItIs(screen, width, height), c.args.empty() || c.args[1] == "1") << named;
    }
    StandinOptions options;
    std::string error;
    // --paint-ms takes its value in milliseconds, and the usage text must list each newer option
    // with its value placeholder.
    ASSERT_TRUE(ParseStandinOptions({"--paint-ms", "12"}, options, error)) << error;
    EXPECT_EQ(options.paintMs, 12);
    for (const char* option : {"--scale S", "--client WxH", "--stretch", "--smooth", "--paint-ms MS"}) {
        EXPECT_NE(std::string(StandinUsage).find(option), std::string::npos) << option << " missing from the usage";
    }
}

// --recall-late-ms and --start-rerolled may go with --redraw-delay. Both must also appear in
// StandinUsage.
TEST(StandinOptions, ALateRecallAndAStartOnARerollAreAskedFor) {
    StandinOptions options;
    std::string error;
    ASSERT_TRUE(ParseStandinOptions({"--recall-late-ms", "400", "--start-rerolled", "--redraw-delay", "65"}, options,
                                    error))
        << error;
    EXPECT_EQ(options.recallLateMs, 400);
    EXPECT_TRUE(options.startRerolled);
    for (const char* option : {"--recall-late-ms MS", "--start-rerolled"}) {
        EXPECT_NE(std::string(StandinUsage).find(option), std::string::npos) << option << " missing from the usage";
    }
    // --recall-late-ms refuses 0 and 5001, a missing value, and use together with --frame-ms.
    const std::pair<std::vector<std::string>, const char*> refused[] = {
        {{"--recall-late-ms", "0"}, "--recall-late-ms"},
        {{"--recall-late-ms", "5001"}, "--recall-late-ms"},
        {{"--recall-late-ms"}, "--recall-late-ms needs a value"},
        {{"--frame-ms", "15", "--recall-late-ms", "400"}, "--recall-late-ms cannot be combined with --frame-ms"},
    };
    for (const auto& [args, named] : refused) {
        StandinOptions bad;
        EXPECT_FALSE(ParseStandinOptions(args, bad, error)) << args[0];
        EXPECT_NE(error.find(named), std::string::npos) << "error '" << error << "'";
    }
}

// --scale takes a factor from 1 to 4 with at most three decimals and digits on both sides of the
// point, so "1.", ".5", "2,5" and "-2" are refused. The client must hold the scaled screen: with
// --client 800x600, --scale 1.5 needs 960x720. --smooth needs a scale above 1 or --stretch, and
// --paint-ms must be shorter than --frame-ms.
TEST(StandinOptions, RejectsAScalingTheWindowCannotShow) {
    struct Case {
        std::vector<std::string> args;
        const char* named;  // the error must say this
    };
    const Case cases[] = {
        {{"--scale", "0.5"}, "--scale must be a factor from 1 to 4"},
        {{"--scale", "0.999"}, "'0.999'"},
        {{"--scale", "4.001"}, "'4.001'"},
        {{"--scale", "5"}, "'5'"},
        {{"--scale", "1.2345"}, "at most three decimals"},
        {{"--scale", "1."}, "'1.'"},
        {{"--scale", ".5"}, "'.5'"},
        {{"--scale", "2,5"}, "'2,5'"},
        {{"--scale", "1.5x"}, "'1.5x'"},
        {{"--scale", "-2"}, "'-2'"},
        {{"--scale", ""}, "--scale"},
        {{"--scale"}, "--scale needs a value"},
        {{"--stretch"}, "--stretch needs --client"},
        {{"--client", "1280x960", "--stretch", "--scale", "2"}, "--stretch and --scale cannot be combined"},
        {{"--client", "800x600", "--scale", "1.5"}, "--client 800x600 cannot hold the 960x720 screen"},
        {{"--scale", "2", "--client", "1280x959"}, "cannot hold the 1280x960 screen"},
        {{"--client", "639x480"}, "cannot hold the 640x480 screen"},
        {{"--client", "99x480", "--stretch"}, "--client"},
        {{"--smooth"}, "--smooth needs --scale above 1 or --stretch"},
        {{"--client", "800x600", "--smooth"}, "--smooth needs"},
        {{"--paint-ms", "0"}, "--paint-ms"},
        {{"--paint-ms", "1001"}, "--paint-ms"},
        {{"--frame-ms", "15", "--paint-ms", "15"}, "--paint-ms must be shorter than --frame-ms"},
    };
    for (const Case& c : cases) {
        StandinOptions options;
        std::string error;
        EXPECT_FALSE(ParseStandinOptions(c.args, options, error)) << c.args[0];
        EXPECT_NE(error.find(c.named), std::string::npos) << "error '" << error << "' for " << c.args[0];
    }
}

// The same options object is parsed twice, so "classic" must turn relaid off again after a parse
// that turned it on. Relaid is refused with --layered or --scores-popup, and an unknown layout
// name is refused.
TEST(StandinOptions, RelaidLayoutIsNamedAndKeepsToTheWindowsOwnPicture) {
    StandinOptions options;
    std::string error;
    ASSERT_TRUE(ParseStandinOptions({"--layout", "relaid", "--client", "800x600"}, options, error)) << error;
    EXPECT_TRUE(options.relaid);
    ASSERT_TRUE(ParseStandinOptions({"--layout", "classic"}, options, error)) << error;
    EXPECT_FALSE(options.relaid);
    const std::vector<std::vector<std::string>> refused = {
        {"--layout", "other"}, {"--layout", "relaid", "--layered"}, {"--layout", "relaid", "--scores-popup"}};
    for (const auto& args : refused) {
        StandinOptions refusedOptions;
        EXPECT_FALSE(ParseStandinOptions(args, refusedOptions, error)) << args.back();
    }
}
