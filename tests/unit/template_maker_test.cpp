#include "tools/template_maker/template_maker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "roller/file_values.h"
#include "roller/roll_odds.h"
#include "templates/extra_values.h"

namespace {

// A thresholded block as a drawn digit gives: bright bytes where `seed` puts them.
PixelBlock Digit(int seed) {
    PixelBlock block{};
    for (std::size_t i = 0; i < block.size(); i += static_cast<std::size_t>(7 + seed)) block[i] = 200;
    return block;
}

AreaBlocks SixDigits(int a, int b, int c, int d, int e, int f) {
    return {Digit(a), Digit(b), Digit(c), Digit(d), Digit(e), Digit(f)};
}

// Six looks that no other case uses.
AreaBlocks Fresh() { return SixDigits(20, 21, 22, 23, 24, 25); }

TemplateSlots Knowing(std::initializer_list<int> values) {
    TemplateSlots templates{};
    for (int value : values) templates[static_cast<std::size_t>(value)] = Digit(value);
    return templates;
}

AreaBlocks WithBlock(AreaBlocks blocks, std::size_t area, const PixelBlock& block) {
    blocks[area] = block;
    return blocks;
}

TEST(ParseAreaValues, TakesSixValuesOrDashesInScreenOrder) {
    AreaValues values{};
    std::string error;
    ASSERT_TRUE(ParseAreaValues("12,-,7,9,18,3", values, error)) << error;
    EXPECT_EQ(values, (AreaValues{12, SkippedArea, 7, 9, 18, 3}));
    ASSERT_TRUE(ParseAreaValues(" 3, 4 ,05,-,17,-", values, error)) << error;
    EXPECT_EQ(values, (AreaValues{3, 4, 5, SkippedArea, 17, SkippedArea}));
    // Below Strength a race's adjustment may show anything from 1 to 25.
    ASSERT_TRUE(ParseAreaValues("12,19,1,25,2,3", values, error)) << error;
    EXPECT_EQ(values, (AreaValues{12, 19, 1, 25, 2, 3}));
}

TEST(ParseAreaValues, RefusesMalformedEntriesNamingTheAbility) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"12,7,9,18,3", "six entries"},       {"12,7,9,18,3,4,5", "six entries"}, {"", "six entries"},
        {"2,4,5,6,7,8", "Strength: \"2\" is not a value from 3 to 18"},
        {"19,4,5,6,7,8", "Strength: \"19\" is not a value from 3 to 18"},
        {"3,26,5,6,7,8", "Dexterity: \"26\" is not a value from 1 to 25"},
        {"3,0,5,6,7,8", "Dexterity: \"0\""},   {"3,4,x,6,7,8", "Constitution"},
        {"3,4,5,,7,8", "Intelligence: \"\""}, {"3,4,5,6,-7,8", "Wisdom"},         {"3,4,5,6,7,1 8", "Charisma"},
        {"3,4,5,6,7,+8", "Charisma"},         {"3,4,5,6,7,100", "Charisma"},
    };
    for (const Case& c : cases) {
        AreaValues values{};
        std::string error;
        EXPECT_FALSE(ParseAreaValues(c.text, values, error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(ParseTemplateMakerArgs, KnowsTheThreeFormsAndTheWindow) {
    struct Case {
        std::vector<std::string> args;
        TemplateMakerCommand command;
        std::string file;
        std::string gameTitle = "";
        bool normalPace = false;
    };
    const Case cases[] = {
        {{}, TemplateMakerCommand::Window, ""},
        {{"capture", "3,4,5,6,7,8"}, TemplateMakerCommand::Capture, ""},
        {{"capture", "3,4,5,6,7,8", "--file", "C:\\x\\T.DAT"}, TemplateMakerCommand::Capture, "C:\\x\\T.DAT"},
        {{"reroll"}, TemplateMakerCommand::Reroll, ""},
        {{"read"}, TemplateMakerCommand::Read, ""},
        {{"read", "--file", "a b.dat"}, TemplateMakerCommand::Read, "a b.dat"},
        {{"collect"}, TemplateMakerCommand::Collect, ""},
        {{"collect", "--max-rerolls", "40", "--file", "T.DAT"}, TemplateMakerCommand::Collect, "T.DAT"},
        // The game's title with any form, before or after the command's own words.
        {{"--title", "BG (ES)"}, TemplateMakerCommand::Window, "", "BG (ES)"},
        {{"read", "--title", " BG (ES) ", "--file", "T.DAT"}, TemplateMakerCommand::Read, "T.DAT", "BG (ES)"},
        {{"--title", "BG", "capture", "3,4,5,6,7,8"}, TemplateMakerCommand::Capture, "", "BG"},
        {{"collect", "--title", "BG"}, TemplateMakerCommand::Collect, "", "BG"},
        // The normal pace for the two that roll at a pace, wherever it stands.
        {{"collect", "--file", "T.DAT", "--normal"}, TemplateMakerCommand::Collect, "T.DAT", "", true},
        {{"--normal", "collect"}, TemplateMakerCommand::Collect, "", "", true},
        {{"--normal"}, TemplateMakerCommand::Window, "", "", true},
        {{"collect", "--race", "Half-Elf"}, TemplateMakerCommand::Collect, ""},
    };
    for (const Case& c : cases) {
        TemplateMakerOptions options;
        std::string error;
        ASSERT_TRUE(ParseTemplateMakerArgs(c.args, options, error)) << error;
        EXPECT_EQ(options.command, c.command);
        EXPECT_EQ(options.file, c.file);
        EXPECT_EQ(options.gameTitle, c.gameTitle);
        EXPECT_EQ(options.normalPace, c.normalPace);
    }
    TemplateMakerOptions options;
    std::string error;
    ASSERT_TRUE(ParseTemplateMakerArgs({"capture", "-,-,18,-,-,3"}, options, error));
    EXPECT_EQ(options.values, (AreaValues{SkippedArea, SkippedArea, 18, SkippedArea, SkippedArea, 3}));
    EXPECT_FALSE(options.raceGiven);
    EXPECT_FALSE(options.classGiven);
    ASSERT_TRUE(ParseTemplateMakerArgs({"--race", "elf", "collect"}, options, error)) << error;
    EXPECT_TRUE(options.raceGiven);
    EXPECT_EQ(options.race, Race::Elf);
    EXPECT_FALSE(options.classGiven);
    ASSERT_TRUE(ParseTemplateMakerArgs({"collect", "--class", "Fighter/Mage", "--file", "T.DAT", "--race", "gnome"},
                                       options, error))
        << error;
    EXPECT_EQ(options.file, "T.DAT");
    EXPECT_TRUE(options.classGiven);
    EXPECT_EQ(options.characterClass, CharacterClass::FighterMage);
    EXPECT_EQ(options.race, Race::Gnome);
}

// The player's word to drop a damaged section of extra values: capture only, once.
TEST(ParseTemplateMakerArgs, TakesDropDamagedWithCaptureOnly) {
    TemplateMakerOptions options;
    std::string error;
    ASSERT_TRUE(ParseTemplateMakerArgs({"capture", "-,19,-,-,-,-", "--drop-damaged", "--file", "T.DAT"}, options, error))
        << error;
    EXPECT_TRUE(options.dropDamaged);
    EXPECT_EQ(options.file, "T.DAT");
    ASSERT_TRUE(ParseTemplateMakerArgs({"capture", "-,19,-,-,-,-"}, options, error));
    EXPECT_FALSE(options.dropDamaged);
    EXPECT_FALSE(ParseTemplateMakerArgs({"read", "--drop-damaged"}, options, error));
    EXPECT_FALSE(ParseTemplateMakerArgs({"capture", "3,4,5,6,7,8", "--drop-damaged", "--drop-damaged"}, options, error));
}

// What is given on the command line replaces what Kestrane's Settings saved, one part at a time.
TEST(PlayerCharacter, TakesTheRaceAndClassGivenElseTheSavedOnes) {
    const Character saved{Race::Dwarf, CharacterClass::Cleric};
    const struct {
        std::vector<std::string> args;
        Character expected;
    } cases[] = {
        {{"collect"}, saved},
        {{"collect", "--race", "half-elf"}, {Race::HalfElf, CharacterClass::Cleric}},
        {{"collect", "--class", "druid"}, {Race::Dwarf, CharacterClass::Druid}},
        {{"--class", "druid", "--race", "half-elf"}, {Race::HalfElf, CharacterClass::Druid}},
    };
    for (const auto& c : cases) {
        TemplateMakerOptions options;
        std::string error;
        ASSERT_TRUE(ParseTemplateMakerArgs(c.args, options, error)) << error;
        EXPECT_EQ(PlayerCharacter(options, saved), c.expected) << CharacterText(c.expected);
    }
}

TEST(ParseTemplateMakerArgs, RefusesWhatIsNotOneOfThem) {
    const std::vector<std::vector<std::string>> cases = {
        {"capture"},
        {"capture", "3,4,5"},
        {"capture", "3,4,5,6,7,8", "extra"},
        {"capture", "3,4,5,6,7,8", "--file"},
        {"capture", "3,4,5,6,7,8", "--file", ""},
        {"read", "--file", "a", "--file", "b"},
        {"reroll", "--file", "a"},
        {"Capture", "3,4,5,6,7,8"},
        {"collect", "--max-rerolls"},
        {"collect", "--max-rerolls", "0"},
        {"collect", "--max-rerolls", "-5"},
        {"collect", "--max-rerolls", "1e3"},
        {"collect", "--max-rerolls", "1000000000"},
        {"collect", "--max-rerolls", "5", "--max-rerolls", "6"},
        {"collect", "3,4,5,6,7,8"},
        {"read", "--max-rerolls", "5"},
        {"--file", "a"},
        {"--title"},
        {"read", "--title", " "},
        {"read", "--title", std::string(256, 'B')},
        {"--title", "A", "read", "--title", "B"},
        {"capture", "3,4,5,6,7,8", "--normal"},
        {"reroll", "--normal"},
        {"read", "--normal"},
        {"collect", "--normal", "--normal"},
        {"collect", "--race"},
        {"collect", "--race", "orc"},
        {"collect", "--race", "elf", "--race", "dwarf"},
        {"collect", "--class"},
        {"collect", "--class", "wizard"},
        {"--class", "mage", "collect", "--class", "thief"},
    };
    for (const auto& args : cases) {
        TemplateMakerOptions options;
        std::string error;
        EXPECT_FALSE(ParseTemplateMakerArgs(args, options, error)) << args[0] << " ... (" << args.size() << ")";
        EXPECT_FALSE(error.empty());
    }
    // A name that is none of the game's lists those that are.
    TemplateMakerOptions options;
    std::string error;
    EXPECT_FALSE(ParseTemplateMakerArgs({"collect", "--class", "wizard"}, options, error));
    EXPECT_EQ(error.rfind("--class needs a class of the game (mage, fighter, cleric, ", 0), 0u) << error;
    EXPECT_NE(error.find(" and transmuter), not \"wizard\"."), std::string::npos) << error;
    EXPECT_FALSE(ParseTemplateMakerArgs({"--race", "orc"}, options, error));
    EXPECT_EQ(error, "--race needs a race of the game (human, dwarf, elf, gnome, half-elf and halfling), not \"orc\".");
}

TEST(MergeCapture, RecordsNewValuesAndAcceptsTheSameLookAgain) {
    TemplateSlots templates{};
    std::vector<int> added;
    CaptureRefusal refusal;
    ASSERT_TRUE(MergeCapture(templates, SixDigits(12, 0, 7, 9, 18, 3), {12, SkippedArea, 7, 9, 18, 3}, added, refusal))
        << refusal.message;
    EXPECT_EQ(added, (std::vector<int>{3, 7, 9, 12, 18}));
    EXPECT_EQ(templates[12], Digit(12));
    EXPECT_EQ(templates[3], Digit(3));
    for (int value : {4, 5, 6, 8, 10, 11, 13, 14, 15, 16, 17}) EXPECT_FALSE(IsKnown(templates, value)) << value;

    // A second roll showing 12 again, the same way, and a new 4; the skipped area may be anything, even blank.
    AreaBlocks second = SixDigits(4, 12, 0, 0, 0, 0);
    second[2] = PixelBlock{};
    ASSERT_TRUE(MergeCapture(templates, second, {4, 12, SkippedArea, SkippedArea, SkippedArea, SkippedArea}, added,
                             refusal))
        << refusal.message;
    EXPECT_EQ(added, std::vector<int>{4});
    EXPECT_EQ(KnownValueOf(Digit(12), templates), 12);
    EXPECT_EQ(KnownValueOf(Digit(13), templates), SkippedArea);
}

TEST(MergeCapture, RefusesTheWholeCaptureAndChangesNothing) {
    TemplateSlots known{};
    known[12] = Digit(12);
    known[7] = Digit(7);
    PixelBlock changedTwelve = Digit(12);
    changedTwelve[3] = 128;  // a brightness change or a misread: one byte differs

    struct Case {
        const char* what;
        AreaBlocks blocks;
        AreaValues values;
        int area, value, clashingValue, otherArea;
        const char* mentions;
    };
    const Case cases[] = {
        {"a known value that looks different", {Digit(5), changedTwelve, Digit(1), Digit(1), Digit(1), Digit(1)},
         {5, 12, SkippedArea, SkippedArea, SkippedArea, SkippedArea}, 1, 12, 12, -1, "already recorded"},
        {"the look of another known value", {Digit(5), Digit(6), Digit(7), Digit(1), Digit(1), Digit(1)},
         {5, 6, 8, SkippedArea, SkippedArea, SkippedArea}, 2, 8, 7, -1, "Constitution shows what was recorded as 7, not 8"},
        {"one value given twice in a capture, two looks", Fresh(), {3, 4, 5, 6, 9, 4}, 5, 4, 4, Dexterity,
         "Dexterity and Charisma are both typed as 4 but show different pictures"},
        // Nothing was recorded as either value: both boxes are named, neither blamed.
        {"two values given one look", WithBlock(Fresh(), Constitution, Digit(21)), {3, 4, 16, 6, 9, 10},
         Constitution, 16, 4, Dexterity, "Dexterity and Constitution show the same picture, typed as 4 and 16"},
        {"a blank area", WithBlock(Fresh(), 2, PixelBlock{}), {3, 4, 5, 6, 9, 10}, 2, 5, 0, -1,
         "Constitution area is blank"},
        {"a value out of range", Fresh(), {3, 4, 5, 26, 9, 10}, 3, 26, 0, -1, "not a value from 1 to 25"},
        {"a Strength beyond 18", Fresh(), {19, 4, 5, 6, 9, 10}, 0, 19, 0, -1, "Strength: 19 is not a value from 3 to 18"},
        {"a 19 that looks like a recorded 7", WithBlock(Fresh(), Wisdom, Digit(7)), {3, 4, 5, 6, 19, 10}, Wisdom, 19,
         7, -1, "Wisdom shows what was recorded as 7, not 19"},
    };
    for (const Case& c : cases) {
        TemplateSlots templates = known;
        std::vector<int> added{99};
        CaptureRefusal refusal;
        EXPECT_FALSE(MergeCapture(templates, c.blocks, c.values, added, refusal)) << c.what;
        EXPECT_EQ(templates, known) << c.what;
        EXPECT_EQ(added, std::vector<int>{99}) << c.what;
        EXPECT_EQ(refusal.area, c.area) << c.what;
        EXPECT_EQ(refusal.value, c.value) << c.what;
        EXPECT_EQ(refusal.clashingValue, c.clashingValue) << c.what;
        EXPECT_EQ(refusal.otherArea, c.otherArea) << c.what;
        EXPECT_NE(refusal.message.find(c.mentions), std::string::npos) << c.what << " gave: " << refusal.message;
    }
}

// Two records with the same picture (a file from elsewhere): neither value is
// known, collect asks for the picture, and a capture of it as either value
// keeps it for that value and clears the other as missing.
TEST(MergeCapture, TwoRecordsOfOnePictureAreSettledByACaptureOfEither) {
    TemplateSlots shared{};
    for (int value = LowestScore; value <= HighestScore; ++value) shared[static_cast<std::size_t>(value)] = Digit(value);
    shared[12] = Digit(9);  // the 9's picture in the 12's record too
    const ScoreValueSet both = ScoreValueBit(9) | ScoreValueBit(12);
    EXPECT_EQ(SharedPictureValues(shared), both);
    EXPECT_EQ(KnownValues(shared), AllScoreValues & ~both);
    EXPECT_FALSE(IsComplete(shared));
    const AreaBlocks screen = SixDigits(12, 9, 7, 9, 11, 3);
    EXPECT_EQ(CollectLine(ReadScreen(screen, shared)), "-,?,7,?,11,3") << "the shared picture is asked for";
    EXPECT_EQ(SharedPictureText("OLD.DAT", both),
              "OLD.DAT holds the same picture for the values 9 and 12, so none of them is known. Capture the value "
              "the screen shows with that picture: it keeps the picture, and the other values are cleared as "
              "missing and captured again.\n");

    const struct {
        const char* name;
        AreaValues values;
        AreaBlocks blocks;
        std::vector<int> added;
        ScoreValueSet cleared;
        PixelBlock nine, twelve;  // the records after the capture
    } cases[] = {
        {"the picture captured as 9", {SkippedArea, 9, SkippedArea, SkippedArea, SkippedArea, SkippedArea}, screen,
         {}, ScoreValueBit(12), Digit(9), PixelBlock{}},
        {"the picture captured as 12", {SkippedArea, 12, SkippedArea, SkippedArea, SkippedArea, SkippedArea}, screen,
         {}, ScoreValueBit(9), PixelBlock{}, Digit(9)},
        {"the 12 shown with another picture", {SkippedArea, 12, SkippedArea, SkippedArea, SkippedArea, SkippedArea},
         WithBlock(screen, 1, Digit(30)), {12}, 0, Digit(9), Digit(30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateSlots templates = shared;
        std::vector<int> added;
        CaptureRefusal refusal;
        ASSERT_TRUE(MergeCapture(templates, c.blocks, c.values, added, refusal)) << refusal.message;
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(ClearedValues(shared, templates), c.cleared);
        EXPECT_EQ(templates[9], c.nine);
        EXPECT_EQ(templates[12], c.twelve);
        EXPECT_EQ(SharedPictureValues(templates), 0u);
        EXPECT_EQ(KnownValues(templates), AllScoreValues & ~c.cleared);
    }
    EXPECT_EQ(ClearedText(ScoreValueBit(12)), "Cleared as missing, as the picture was another value's: 12\n");
    EXPECT_EQ(ClearedText(0), "");

    // Typed as a third value, the picture is that value's; typed as two in
    // one capture, it is refused as any one picture typed twice is.
    TemplateSlots templates = shared;
    templates[5] = PixelBlock{};
    std::vector<int> added;
    CaptureRefusal refusal;
    ASSERT_TRUE(MergeCapture(templates, screen, {SkippedArea, 5, SkippedArea, SkippedArea, SkippedArea, SkippedArea},
                             added, refusal));
    EXPECT_EQ(templates[5], Digit(9));
    EXPECT_EQ(ClearedValues(shared, templates), both);
    templates = shared;
    EXPECT_FALSE(MergeCapture(templates, screen, {SkippedArea, 9, SkippedArea, 12, SkippedArea, SkippedArea}, added,
                              refusal));
    EXPECT_TRUE(templates == shared) << "a refused capture changes nothing";
}

TEST(KnownValueOf, MatchesOnlyKnownTemplates) {
    TemplateSlots templates{};
    // A blank block equals every unknown (zero) slot; that is no known value.
    EXPECT_EQ(KnownValueOf(PixelBlock{}, templates), SkippedArea);
    templates[9] = Digit(9);
    EXPECT_EQ(KnownValueOf(Digit(9), templates), 9);
    EXPECT_EQ(KnownValueOf(PixelBlock{}, templates), SkippedArea);
}

TEST(TemplateFileImage, LaysTheSixteenTemplatesBackToBackAndLoadsBackTheSame) {
    TemplateSlots templates{};
    for (int value = LowestScore; value <= HighestScore; value += 3) templates[static_cast<std::size_t>(value)] = Digit(value);
    templates[0] = Digit(1);   // never part of the file
    const std::vector<std::uint8_t> image = TemplateFileImage(templates);
    ASSERT_EQ(image.size(), 19200u) << "no extra value: the file as it always was";
    EXPECT_EQ(image[4800], templates[7][0]);  // the 7 starts at 1200 * 4
    EXPECT_TRUE(std::equal(templates[18].begin(), templates[18].end(), image.begin() + 18000));

    TemplateSlots loaded{};
    for (int value = LowestScore; value <= HighestScore; ++value) {
        FillTemplateSlot(loaded[static_cast<std::size_t>(value)], image.data() + TemplateRecordOffset(value),
                         PixelBlockSize);
    }
    for (int value = LowestScore; value <= HighestScore; ++value) {
        EXPECT_EQ(loaded[static_cast<std::size_t>(value)], templates[static_cast<std::size_t>(value)]) << value;
    }
}

// An elf's 19 and a dwarf's 2 are kept after the sixteen records, which stay byte for byte.
TEST(TemplateFileImage, RecordsA19AndA2BesideTheSixteenRecordsUnchanged) {
    TemplateSlots templates{};
    for (int value = LowestScore; value <= HighestScore; ++value) templates[static_cast<std::size_t>(value)] = Digit(value);
    const std::vector<std::uint8_t> before = TemplateFileImage(templates);

    std::vector<int> added;
    CaptureRefusal refusal;
    ASSERT_TRUE(MergeCapture(templates, SixDigits(12, 19, 7, 9, 12, 2), {12, 19, 7, 9, 12, 2}, added, refusal))
        << refusal.message;
    EXPECT_EQ(added, (std::vector<int>{2, 19}));
    const std::vector<std::uint8_t> image = TemplateFileImage(templates);
    ASSERT_EQ(image.size(), TemplateFileSize + ExtraValuesTagSize + 4 + 2 * ExtraValueEntrySize + 4);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), image.begin())) << "the sixteen records are untouched";

    TemplateSlots loaded{};
    EXPECT_EQ(ReadExtraValuesSection(image.data() + TemplateFileSize, image.size() - TemplateFileSize, loaded),
              ScoreValueBit(2) | ScoreValueBit(19));
    EXPECT_EQ(loaded[19], Digit(19));
    EXPECT_EQ(loaded[2], Digit(2));
    EXPECT_EQ(MatchScore(Digit(19), templates), 19) << "Kestrane reads the recorded 19 exactly";
    EXPECT_EQ(KnownValuesText(templates, GoalFor({Race::Dwarf, CharacterClass::Fighter})),
              "Known (18 of 18): 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19\n"
              "Missing: none. The file is complete for a Dwarf Fighter.\n");
}

// A damaged section of extra values read from the file is written back as it
// was, in place of any section the maker would write, and a capture of a
// value it may have held is refused with the way out.
TEST(TemplateFileImage, KeepsADamagedExtraValuesSectionByteForByte) {
    TemplateSlots templates{};
    for (int value = LowestScore; value <= HighestScore; ++value) templates[static_cast<std::size_t>(value)] = Digit(value);
    TemplateSlots extras{};
    extras[19] = Digit(19);
    std::vector<std::uint8_t> damaged = ExtraValuesSection(extras);
    damaged[600] ^= 0x40;
    const std::vector<std::uint8_t> size = ShownSizeSection({960, 720, false});
    damaged.insert(damaged.end(), size.begin(), size.end());

    const std::vector<std::uint8_t> image = TemplateFileImage(templates, ShownScreenSize{}, damaged);
    ASSERT_EQ(image.size(), TemplateFileSize + damaged.size());
    EXPECT_TRUE(std::equal(damaged.begin(), damaged.end(), image.begin() + TemplateFileSize));
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.begin() + TemplateFileSize),
              TemplateFileImage(templates)) << "the records as always";

    EXPECT_EQ(FirstExtraValueGiven({12, 10, 11, 9, 11, 10}), -1);
    EXPECT_EQ(FirstExtraValueGiven({12, SkippedArea, 11, 9, 11, 2}), 5);
    EXPECT_EQ(DamagedExtrasRefusalText("KESTRANE.DAT", {12, 19, 11, 9, 11, 2}),
              "Dexterity's 19 cannot be recorded: KESTRANE.DAT's section of values beyond 3 to 18 is damaged, and it "
              "is kept as it is so that no picture it holds is lost. Nothing was recorded. To drop it and record such "
              "values afresh, capture with --drop-damaged (or put back a copy of the file made before the damage).");
}

// A damaged section of 18/nn looks goes back as it was read, in its place
// after the other sections, while a fresh one would be written otherwise.
TEST(TemplateFileImage, KeepsADamagedSectionOfLooksInItsPlace) {
    const TemplateSlots templates = Knowing({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    const ShownScreenSize smoothed{960, 720, false};
    std::vector<std::uint8_t> damaged = EighteenLooksSection({Digit(40)});
    damaged.erase(damaged.end() - 3, damaged.end());  // cut inside its CRC
    const std::vector<std::uint8_t> without = TemplateFileImage(templates, smoothed);
    const std::vector<std::uint8_t> image = TemplateFileImage(templates, smoothed, {}, {Digit(41)}, damaged);
    ASSERT_EQ(image.size(), without.size() + damaged.size());
    EXPECT_TRUE(std::equal(without.begin(), without.end(), image.begin()));
    EXPECT_TRUE(std::equal(damaged.begin(), damaged.end(), image.begin() + static_cast<std::ptrdiff_t>(without.size())));
}

// A warrior's Strength typed as 18 records the 18/nn look on screen once,
// never a known value's look; the looks are written last, after every
// section an older reader knows.
TEST(RecordEighteenLook, RecordsEachNewLookOnceAndWritesThemLast) {
    TemplateSlots templates{};
    for (int value = LowestScore; value <= HighestScore; ++value) templates[static_cast<std::size_t>(value)] = Digit(value);
    templates[19] = Digit(19);
    std::vector<PixelBlock> looks;
    EXPECT_TRUE(RecordEighteenLook(looks, Digit(40), templates));
    EXPECT_FALSE(RecordEighteenLook(looks, Digit(40), templates)) << "recorded already";
    EXPECT_FALSE(RecordEighteenLook(looks, Digit(18), templates)) << "a plain 18 is the 18's record";
    EXPECT_FALSE(RecordEighteenLook(looks, Digit(12), templates)) << "a known value's look";
    EXPECT_FALSE(RecordEighteenLook(looks, PixelBlock{}, templates)) << "blank";
    EXPECT_TRUE(RecordEighteenLook(looks, Digit(41), templates));
    EXPECT_EQ(looks, (std::vector<PixelBlock>{Digit(40), Digit(41)}));
    EXPECT_EQ(EighteenLookText(true, 2), "Strength's 18/nn look was recorded as 18 (2 looks of a warrior's 18/nn known).\n");
    // Typed as 18 over another value's record: refused as any score typed wrong.
    EXPECT_EQ(EighteenTypedOverOtherValueText(Digit(15), templates),
              "Strength shows what was recorded as 15, not 18. Check the value typed for Strength. Nothing was recorded.");
    EXPECT_EQ(EighteenTypedOverOtherValueText(Digit(18), templates), "");
    EXPECT_EQ(EighteenTypedOverOtherValueText(Digit(40), templates), "") << "an 18/nn look";
    EXPECT_EQ(EighteenTypedOverOtherValueText(PixelBlock{}, templates), "") << "blank is refused elsewhere";

    const ShownScreenSize smoothed{960, 720, false};
    const std::vector<std::uint8_t> without = TemplateFileImage(templates, smoothed);
    const std::vector<std::uint8_t> image = TemplateFileImage(templates, smoothed, {}, looks);
    const std::vector<std::uint8_t> section = EighteenLooksSection(looks);
    ASSERT_EQ(image.size(), without.size() + section.size());
    EXPECT_TRUE(std::equal(without.begin(), without.end(), image.begin())) << "records, 19 and size as before";
    EXPECT_EQ(ReadEighteenLooks(image.data() + TemplateFileSize, image.size() - TemplateFileSize), looks);
}

// Auto and collect take an unmatched Strength for a warrior's 18/nn look only
// once no value the character's Strength can show is missing: before that it
// may be one of them, the plain 18 above all, and a wrong look recorded as 18
// would make Kestrane read that value as 18 for good.
TEST(GatherEighteenLook, OnlyForAWarriorOnceEveryValueItsStrengthShowsIsKnown) {
    TemplateSlots nineUp{};
    for (int value = 9; value <= HighestScore; ++value) nineUp[static_cast<std::size_t>(value)] = Digit(value);
    TemplateSlots noEighteen = nineUp;
    noEighteen[18] = PixelBlock{};
    TemplateSlots noNine = nineUp;
    noNine[9] = PixelBlock{};
    TemplateSlots all = nineUp;
    for (int value = LowestScore; value < 9; ++value) all[static_cast<std::size_t>(value)] = Digit(value);
    const Character fighter{Race::Human, CharacterClass::Fighter};
    const Character paladin{Race::Human, CharacterClass::Paladin};  // Strength 12 or more
    std::vector<PixelBlock> full;
    for (int look = 0; look < MostEighteenLooks; ++look) full.push_back(Digit(100 + look));
    struct Case {
        const char* name;
        const TemplateSlots* templates;
        Character character;
        PixelBlock strength;
        std::vector<PixelBlock> looks;
        bool gathered;
    } cases[] = {
        {"a fighter's Strength shows 9 to 18, all known", &nineUp, fighter, Digit(40), {}, true},
        {"a paladin's shows 12 to 18", &nineUp, paladin, Digit(40), {Digit(41)}, true},
        {"the plain 18 still missing", &noEighteen, fighter, Digit(40), {}, false},
        {"a 9 missing, which a fighter's Strength shows", &noNine, fighter, Digit(40), {}, false},
        {"a mage shows no 18/nn", &all, {Race::Human, CharacterClass::Mage}, Digit(40), {}, false},
        {"a halfling's Strength never shows 18", &all, {Race::Halfling, CharacterClass::Fighter}, Digit(40), {}, false},
        {"a known value's look", &nineUp, fighter, Digit(12), {}, false},
        {"recorded already", &nineUp, fighter, Digit(40), {Digit(40)}, false},
        {"the section holds its 100", &nineUp, fighter, Digit(40), full, false},
        {"blank", &nineUp, fighter, PixelBlock{}, {}, false},
    };
    for (const Case& c : cases) {
        std::vector<PixelBlock> looks = c.looks;
        EXPECT_EQ(GatherEighteenLook(looks, c.strength, *c.templates, c.character), c.gathered) << c.name;
        EXPECT_EQ(looks.size(), c.looks.size() + (c.gathered ? 1 : 0)) << c.name;
        if (c.gathered) {
            EXPECT_EQ(looks.back(), c.strength) << c.name;
        }
    }
    EXPECT_EQ(StrengthValuesOf({Race::Dwarf, CharacterClass::Mage}), AllScoreValues & ~(ScoreValueBit(3) | ScoreValueBit(4) |
              ScoreValueBit(5) | ScoreValueBit(6) | ScoreValueBit(7))) << "a dwarf's Strength is rolled 8 to 18";
    EXPECT_EQ(EighteenLooksHeldText(fighter, 3), " Strength's 18/nn looks recorded: 3 of at most 100.");
    EXPECT_EQ(EighteenLooksHeldText({Race::Human, CharacterClass::Mage}, 3), "");
}

// A file made from a smoothed screen ends with its size, after the extra
// values; one made pixel for pixel stays what such a file always was.
TEST(TemplateFileImage, RecordsTheSizeOfAScreenNotShownPixelForPixelAfterEverythingElse) {
    TemplateSlots templates{};
    for (int value = LowestScore; value <= HighestScore; ++value) templates[static_cast<std::size_t>(value)] = Digit(value);
    templates[19] = Digit(19);
    const std::vector<std::uint8_t> plain = TemplateFileImage(templates);
    EXPECT_EQ(TemplateFileImage(templates, ShownScreenSize{}), plain);
    const ShownScreenSize smoothed{960, 720, false};
    const std::vector<std::uint8_t> image = TemplateFileImage(templates, smoothed);
    ASSERT_EQ(image.size(), plain.size() + ShownSizeSectionSize);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), image.begin())) << "records and extra values untouched";
    EXPECT_EQ(ReadShownSize(image.data() + TemplateFileSize, image.size() - TemplateFileSize), smoothed);
    EXPECT_EQ(ReadShownSize(plain.data() + TemplateFileSize, plain.size() - TemplateFileSize), ShownScreenSize{});
}

// The character decides what collect waits for: an elf's 19 once, a
// half-elf druid no 3, a dwarf no rare Charisma 2; and the file complete for
// it is said to be.
TEST(CollectForACharacter, WaitsOnlyForTheValuesItsCharacterShows) {
    const TemplateSlots sixteen = Knowing({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    EXPECT_EQ(GoalFor(Character{}).wanted, FileGoal{}.wanted) << "a human fighter needs the sixteen";

    const FileGoal halfElfDruid = GoalFor({Race::HalfElf, CharacterClass::Druid});
    TemplateSlots templates = Knowing({4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    EXPECT_TRUE(IsComplete(templates, halfElfDruid)) << "a half-elf druid never shows a 3 below Strength";
    EXPECT_FALSE(IsComplete(templates));
    EXPECT_EQ(KnownValuesText(templates, halfElfDruid),
              "Known (15 of 15): 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\n"
              "Missing: none. The file is complete for a Half-elf Druid.\n");
    templates = Knowing({5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    EXPECT_EQ(CollectProgressText(700, templates, halfElfDruid),
              "700 rerolls. Known 14 of 15; missing: 4. The rarest: a 4 shows about once in " +
                  CountText(std::llround(1 / ChanceRollShowsBelowStrength(halfElfDruid.character, 4))) +
                  " rolls. The rest takes about 582 more rerolls, 2,683 for one player in a hundred.");

    const FileGoal dwarf = GoalFor({Race::Dwarf, CharacterClass::Fighter});
    EXPECT_FALSE(IsComplete(sixteen, dwarf));
    EXPECT_EQ(RarestMissing(sixteen, dwarf), 19) << "the Charisma 2 is not waited for";
    EXPECT_EQ(KnownValuesText(sixteen, dwarf), "Known (16 of 17): 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\n"
                                               "Missing: 19\n");

    templates = sixteen;
    const FileGoal elf = GoalFor({Race::Elf, CharacterClass::Fighter});
    EXPECT_FALSE(IsComplete(templates, elf));
    EXPECT_EQ(RarestMissing(templates, elf), 19);
    EXPECT_EQ(CollectProgressText(500, templates, elf),
              "500 rerolls. Known 16 of 17; missing: 19. The rarest: a 19 (an elf's Dexterity) shows about once in " +
                  CountText(std::llround(1 / ChanceRollShowsBelowStrength(elf.character, 19))) +
                  " rolls. The rest takes about 49 more rerolls, 227 for one player in a hundred.");
    const AreaBlocks elfRoll = SixDigits(30, 19, 12, 9, 12, 7);
    ScreenReading reading = ReadScreen(elfRoll, templates);
    ASSERT_TRUE(ShowsNewLook(reading));
    EXPECT_EQ(CollectLine(reading), "-,?,12,9,12,7");
    std::vector<int> added;
    CaptureRefusal refusal;
    ASSERT_TRUE(MergeCapture(templates, elfRoll, {SkippedArea, 19, 12, 9, 12, 7}, added, refusal)) << refusal.message;
    EXPECT_EQ(added, std::vector<int>{19});
    reading = ReadScreen(elfRoll, templates);
    EXPECT_FALSE(ShowsNewLook(reading));
    EXPECT_EQ(CollectLine(reading), "-,19,12,9,12,7");
    EXPECT_TRUE(IsComplete(templates, elf));
}

TEST(PrintedTexts, SayWhatIsKnownMissingRecordedAndRead) {
    TemplateSlots templates{};
    EXPECT_EQ(KnownValuesText(templates), "Known (0 of 16): none\nMissing: 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\n");
    templates[3] = Digit(3);
    templates[18] = Digit(18);
    EXPECT_EQ(KnownValuesText(templates), "Known (2 of 16): 3 18\nMissing: 4 5 6 7 8 9 10 11 12 13 14 15 16 17\n");
    for (int value = LowestScore; value <= HighestScore; ++value) templates[static_cast<std::size_t>(value)] = Digit(value);
    EXPECT_EQ(KnownValuesText(templates),
              "Known (16 of 16): 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\nMissing: none. The file is complete for a "
              "Human Fighter.\n");

    EXPECT_EQ(RecordedText({4, 12}), "Recorded: 4 12\n");
    EXPECT_EQ(RecordedText({}), "Recorded: nothing new.\n");
    // Below the line that a warrior's 18/nn look was recorded: tried as a new
    // user would, "nothing new" read as if the look had been lost.
    EXPECT_EQ(RecordedText({}, true), "Recorded: that look, and no value.\n");
    EXPECT_EQ(RecordedText({4}, true), "Recorded: 4\n");
    EXPECT_EQ(ReadScoresText({12, 19, 7, 9, 18, 3}),
              "Strength 12\nDexterity 19\nConstitution 7\nIntelligence 9\nWisdom 18\nCharisma 3\n");
    // A picture that matches nothing, or only one of a value the file lacks, is no value.
    EXPECT_EQ(ReadScoresText({UnmatchedScore, 19, UnmatchedScore, 9, 7, 3}, ScoreValueBit(7)),
              "Strength ?\nDexterity 19\nConstitution ?\nIntelligence 9\nWisdom ?\nCharisma 3\n");
    EXPECT_EQ(CutShortText("CUT.DAT", ScoreValueBit(7) | ScoreValueBit(8) | ScoreValueBit(18)),
              "CUT.DAT was cut short: it lacks the whole picture of the values 7, 8 and 18, so those values are "
              "missing and must be captured again.\n");
    EXPECT_EQ(CutShortText("CUT.DAT", 0), "");
}

// A file that knows the looks Digit(v) for the given values.
TEST(ReadScreen, SaysPerAreaWhatIsKnownNewOrNotAskedAndPrintsTheLine) {
    const TemplateSlots templates = Knowing({7, 9, 12, 18});
    const PixelBlock blank{};
    struct Case {
        const char* what;
        AreaBlocks blocks;
        std::string line;
        bool stops;
        int blankArea;
    };
    const Case cases[] = {
        {"all known", SixDigits(12, 18, 7, 9, 12, 7), "12,18,7,9,12,7", false, -1},
        {"new looks below Strength", SixDigits(12, 3, 7, 9, 4, 7), "12,?,7,9,?,7", true, -1},
        // A warrior's 18/nn: a look no template has, in Strength. Never asked about.
        {"unknown Strength only", SixDigits(30, 18, 7, 9, 12, 7), "-,18,7,9,12,7", false, -1},
        {"unknown Strength beside a new look", SixDigits(31, 5, 7, 9, 12, 7), "-,?,7,9,12,7", true, -1},
        {"a blank area", WithBlock(SixDigits(12, 18, 7, 9, 12, 7), Wisdom, blank), "12,18,7,9,-,7", false, Wisdom},
    };
    for (const Case& c : cases) {
        const ScreenReading reading = ReadScreen(c.blocks, templates);
        EXPECT_EQ(CollectLine(reading), c.line) << c.what;
        EXPECT_EQ(ShowsNewLook(reading), c.stops) << c.what;
        EXPECT_EQ(FirstBlankArea(reading), c.blankArea) << c.what;
    }
    // A look only some other, unknown value's slot could hold is new, not a match.
    EXPECT_EQ(CollectLine(ReadScreen(SixDigits(12, 18, 7, 9, 12, 7), Knowing({7, 9, 12}))), "12,?,7,9,12,7");
}

TEST(MergeCapture, NeverLearnsAnEighteenFromStrength) {
    // 18/nn and a plain 18 in Strength cannot be told apart: 18 comes from the other five.
    TemplateSlots templates{};
    std::vector<int> added;
    CaptureRefusal refusal;
    ASSERT_TRUE(MergeCapture(templates, SixDigits(30, 5, 6, 7, 8, 9), {18, 5, 6, 7, 8, 9}, added, refusal))
        << refusal.message;
    EXPECT_EQ(added, (std::vector<int>{5, 6, 7, 8, 9}));
    EXPECT_FALSE(IsKnown(templates, 18));
    EXPECT_NE(StrengthNote({18, 5, 6, 7, 8, 9}).find("Strength's 18 was not recorded"), std::string::npos);
    EXPECT_EQ(StrengthNote({17, 5, 6, 7, 8, 9}), "");

    // With 18 known from below, another Strength look given as 18 is no clash either.
    ASSERT_TRUE(MergeCapture(templates, SixDigits(31, 18, 6, 7, 8, 9), {SkippedArea, 18, 6, 7, 8, 9}, added, refusal));
    EXPECT_EQ(added, (std::vector<int>{18}));
    ASSERT_TRUE(MergeCapture(templates, SixDigits(32, 18, 6, 7, 8, 9), {18, 18, 6, 7, 8, 9}, added, refusal))
        << refusal.message;
    EXPECT_EQ(templates[18], Digit(18));
    // Other values are learned from Strength as from any area.
    ASSERT_TRUE(MergeCapture(templates, SixDigits(17, 18, 6, 7, 8, 9), {17, 18, 6, 7, 8, 9}, added, refusal));
    EXPECT_EQ(added, (std::vector<int>{17}));
}

TEST(CollectDefaults, GivingUpIsRarerThanOnceInAMillionForAPlayerFromNothing) {
    EXPECT_LT(ChanceFullFileNotYet(DefaultCollectMaxRerolls), 1e-6);
}

TEST(CollectProgress, SaysRerollsMissingValuesAndHowRareTheRarestIs) {
    TemplateSlots templates = Knowing({5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    EXPECT_EQ(RarestMissing(templates), 3);
    // The odds of the default character, a human fighter: his Strength of at
    // least 9 lifts the total, so fewer rolls with a 3 below it fall under 75
    // than on six plain dice (once in 1,464).
    EXPECT_EQ(CollectProgressText(300, templates),
              "300 rerolls. Known 14 of 16; missing: 3 4. The rarest: a 3 shows about once in 1,395 rolls. The rest "
              "takes about 1,440 more rerolls, 6,423 for one player in a hundred.");
    templates[3] = Digit(3);
    EXPECT_EQ(CollectProgressText(1200, templates),
              "1,200 rerolls. Known 15 of 16; missing: 4. The rarest: a 4 shows about once in 278 rolls. The rest "
              "takes about 277 more rerolls, 1,276 for one player in a hundred.");
    // One value left, shown by a roll with chance p: the rerolls until it shows
    // are geometric, (1 - p) / p on average, and more than n with (1 - p)^(n + 1).
    const double p = ChanceRollShowsBelowStrength(Character{}, 4);
    const CharacterFileOdds one = FullFileOddsOf(RollRulesOf(Character{}), ScoreValueBit(4), 25000);
    EXPECT_NEAR(one.meanRerolls, (1 - p) / p, 1e-6);
    EXPECT_LT(std::pow(1 - p, static_cast<double>(one.percentile99Rerolls + 1)), 0.01);
    EXPECT_GE(std::pow(1 - p, static_cast<double>(one.percentile99Rerolls)), 0.01);
    EXPECT_EQ(RarityText(18), "an 18 shows about once in 10 rolls");
    templates[4] = Digit(4);
    EXPECT_TRUE(IsComplete(templates));
    EXPECT_EQ(RarestMissing(templates), SkippedArea);
    EXPECT_EQ(CollectProgressText(1, templates), "1 reroll. Known 16 of 16; none missing.");
    // collect's stop at its limit says how often that comes for the character.
    EXPECT_EQ(CollectLimitText(GoalFor({Race::Elf, CharacterClass::Mage}), 25000),
              "For an Elf Mage, a file begun from nothing is still not full after 25,000 rerolls for one player in 41.");
}

// A file of random bytes fills every record, yet none is a picture of a
// digit: the maker never calls it complete, and says what is wrong with it.
// Tried as a new user would: a file holding an elf's 19, counted for the
// human fighter assumed when no character was chosen, is complete, but the
// count says for whom and why, and names the 19 that character never shows.
TEST(KnownValuesText, SaysWhoTheCountIsForAndNamesValuesThatCharacterNeverShows) {
    const TemplateSlots withNineteen = Knowing({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    FileGoal assumed = GoalFor(Character{});
    assumed.characterAssumed = true;
    EXPECT_EQ(KnownValuesText(withNineteen, assumed),
              "Known (17 of 17): 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19\n"
              "Missing: none. The file is complete for a Human Fighter.\n"
              "Counted for a Human Fighter: no race or class was given (--race, --class) or saved in Kestrane's "
              "Settings.\n"
              "The file also holds 19, which a Human Fighter never shows below Strength: if yours is another "
              "character, give --race and --class (or choose them in Kestrane's Settings).\n");
    const std::string forElf = KnownValuesText(withNineteen, GoalFor({Race::Elf, CharacterClass::Fighter}));
    EXPECT_NE(forElf.find("complete for an Elf Fighter.\n"), std::string::npos) << forElf;
    EXPECT_EQ(forElf.find("Counted for"), std::string::npos) << forElf;
    EXPECT_EQ(forElf.find("also holds"), std::string::npos) << "an elf shows the 19: " << forElf;
}

TEST(KnownValuesText, SaysAFileOfNoDigitsWasNotMadeFromTheScreen) {
    std::mt19937 generator(19200);
    std::vector<std::uint8_t> record(PixelBlockSize);
    TemplateSlots templates{};
    for (int value = LowestScore; value <= HighestScore; ++value) {
        for (std::uint8_t& byte : record) byte = static_cast<std::uint8_t>(generator() & 0xFF);
        FillTemplateSlot(templates[static_cast<std::size_t>(value)], record.data(), record.size());
    }
    const std::string text = KnownValuesText(templates);
    EXPECT_EQ(text.find("complete"), std::string::npos) << text;
    EXPECT_NE(text.find("Missing: none by count, but the pictures of 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, "
                        "17 and 18 look like no digit on the game's screen"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("this file was not made from the game's screen. Make it again"), std::string::npos) << text;

    // One such record among real pictures is named alone.
    TemplateSlots mixed{};
    for (int value = LowestScore; value <= HighestScore; ++value) mixed[static_cast<std::size_t>(value)] = Digit(value);
    mixed[7] = templates[7];
    EXPECT_NE(KnownValuesText(mixed).find("but the picture of 7 looks like no digit"), std::string::npos)
        << KnownValuesText(mixed);
}

}  // namespace
