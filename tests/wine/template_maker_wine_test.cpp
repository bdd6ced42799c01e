// KESTRANE-TEMPLATES.EXE from the command line against the stand-in game: a
// file made from the screen alone that Kestrane then rolls with, and every kind
// of bad input answered in words with the file left as it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "common/control_ids.h"
#include "roller/roll_judgement.h"
#include "roller/roller_loop.h"
#include "shell/settings_store.h"
#include "support/kestrane_driver.h"
#include "support/standin_driver.h"
#include "tools/template_maker/maker_pace.h"
#include "tools/template_maker/template_maker.h"

namespace {

using wintest::Millis;
using wintest::ProgramRun;

std::string TemplateMakerExe() { return wintest::ExecutableDir() + "\\KESTRANE-TEMPLATES.EXE"; }

class TemplateMakerCommandLine : public ::testing::Test {
protected:
    ProgramRun Run(const std::string& arguments) {
        ProgramRun run = wintest::RunToExitCapturingOutput(standin::Quoted(TemplateMakerExe()) + " " + arguments,
                                                           dir_.path());
        run.out = wintest::WithoutCarriageReturns(run.out);
        run.err = wintest::WithoutCarriageReturns(run.err);
        return run;
    }

    std::unique_ptr<standin::StandinGame> StartGame(const std::vector<AbilityScores>& rolls) {
        standin::WriteScript(script_, rolls);
        auto game = std::make_unique<standin::StandinGame>(
            "--seed 5 --script " + standin::Quoted(script_) + " --journal " + standin::Quoted(journal_), dir_.path());
        EXPECT_TRUE(game->ready());
        return game;
    }

    wintest::ScratchDir dir_{"template-maker"};
    std::string script_ = dir_.File("script.txt");
    std::string journal_ = dir_.File("journal.txt");
    std::string file_ = dir_.File("KESTRANE.DAT");
};

TEST_F(TemplateMakerCommandLine, SixteenValuesFromTheScreenMakeTheStandinsOwnFileAndKestraneRollsWithIt) {
    auto game = StartGame({{3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14}, {15, 16, 17, 18, 9, 10}});

    ProgramRun run = Run("capture 3,4,5,6,7,8");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out, "Recorded: 3 4 5 6 7 8\nKnown (6 of 16): 3 4 5 6 7 8\n"
                       "Missing: 9 10 11 12 13 14 15 16 17 18\n");
    EXPECT_EQ(wintest::ReadFileBytes(file_).size(), 19200u) << "made whole, unknown values all zero";

    run = Run("reroll");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    // A value seen again the same way is fine, a skipped area is left alone.
    run = Run("capture 9,10,11,-,13,14");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "Recorded: 9 10 11 13 14");
    run = Run("capture -,-,-,12,13,-");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "Recorded: 12");

    ASSERT_EQ(Run("reroll").exitCode, 0u);
    run = Run("capture 15,16,17,18,9,10 --file KESTRANE.DAT");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_NE(run.out.find("Known (16 of 16): 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\n"
                           "Missing: none. The file is complete for a Human Fighter.\n"),
              std::string::npos)
        << run.out;

    // Byte for byte the stand-in's own templates, thresholded.
    wintest::ScratchDir standinDir("template-maker-standin");
    ASSERT_TRUE(standin::WriteStandinTemplates(standinDir.path()));
    const auto standinFile = wintest::ReadFileBytes(standinDir.File("KESTRANE.DAT"));
    ASSERT_EQ(standinFile.size(), 19200u);
    EXPECT_TRUE(wintest::ReadFileBytes(file_) == standin::Thresholded(standinFile));

    run = Run("read");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out, "Strength 15\nDexterity 16\nConstitution 17\nIntelligence 18\nWisdom 9\nCharisma 10\n");
    // Past the script the stand-in rolls at random: read agrees with what it shows.
    ASSERT_EQ(Run("reroll").exitCode, 0u);
    const auto journal = standin::ReadJournal(journal_);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(Run("read --file " + standin::Quoted(file_)).out, ReadScoresText(journal.back().shown));

    // Kestrane, started with the file, rolls a whole batch the journal confirms.
    const std::size_t beforeBatch = journal.size();
    const auto recallsBefore = static_cast<std::size_t>(
        std::count_if(journal.begin(), journal.end(), [](const auto& record) { return record.event == "recall"; }));
    wintest::KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);
    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS).rfind("...Pausing for", 0) == 0; },
                                   Millis(60000)));
    // The batch's opening and closing Recalls.
    const auto records = standin::WaitForJournalEndingWith(journal_, "recall", recallsBefore + 2);
    const standin::BatchVerdict batch =
        standin::JudgeBatch({records.begin() + static_cast<std::ptrdiff_t>(beforeBatch), records.end()});
    EXPECT_EQ(batch.fault, "");
    EXPECT_EQ(batch.rerolls, 100);
    EXPECT_GT(batch.stores, 0) << "no Store in 100 rerolls: the scores were not read";
    EXPECT_EQ(kestrane.Text(IDC_TOTAL), "Total Rolls: 100");
    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(game->Close(), DWORD(0));
}

TEST_F(TemplateMakerCommandLine, BadInputGetsAClearMessageAndLeavesTheFileAsItWas) {
    const std::string setupMessage = "Cannot find a window with the title 'Baldur's Gate - Tales of the Sword Coast'";
    struct Case {
        const char* what;
        std::string arguments;
        DWORD exitCode;
        std::string mentions;
    };
    // Each case runs against a file that knows 3 and 4 (and, for two, a second file).
    auto check = [&](const Case& c) {
        const auto before = wintest::ReadFileBytes(file_);
        const ProgramRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << c.what << " said: " << run.err;
        EXPECT_EQ(run.out, "") << c.what;
        EXPECT_TRUE(wintest::ReadFileBytes(file_) == before) << c.what;
    };

    check({"no game yet, no file yet", "capture 3,4,-,-,-,-", 1, setupMessage});
    EXPECT_EQ(GetFileAttributesA(file_.c_str()), INVALID_FILE_ATTRIBUTES) << "nothing made without a game";
    check({"reroll without a game", "reroll", 1, setupMessage});
    check({"collect without a game", "collect", 1, setupMessage});
    check({"collect told to stop after no reroll", "collect --max-rerolls 0", 2, "--max-rerolls needs a whole number"});
    // Asked for, the usage is an answer, on standard output, with exit code 0.
    for (const char* help : {"--help", "/?"}) {
        const ProgramRun run = Run(help);
        EXPECT_EQ(run.exitCode, 0u) << help << ": " << run.err;
        EXPECT_EQ(run.out.rfind("Usage:\n  KESTRANE-TEMPLATES.EXE ", 0), 0u) << run.out;
        EXPECT_EQ(run.err, "");
    }

    auto game = StartGame({{3, 4, 5, 6, 7, 8}});
    ASSERT_EQ(Run("capture 3,4,-,-,-,-").exitCode, 0u);

    const Case cases[] = {
        {"five values", "capture 3,4,5,6,7", 2, "six entries"},
        {"a value out of range", "capture 3,4,5,6,7,26", 2, "Charisma: \"26\" is not a value from 1 to 25"},
        {"no command", "--file x", 2, "Unknown command"},
        {"a known value seen differently", "capture 4,3,-,-,-,-", 1,
         "Strength does not look like the 4 already recorded"},
        {"a look already known as another value", "capture 5,-,-,-,-,-", 1,
         "Strength shows what was recorded as 3, not 5"},
        {"read with no such file", "read --file NOSUCH.DAT", 1, "There is no template file NOSUCH.DAT"},
    };
    for (const Case& c : cases) check(c);

    // Read-only, then held open by another program.
    SetFileAttributesA(file_.c_str(), FILE_ATTRIBUTE_READONLY);
    check({"a read-only file", "capture -,-,5,-,-,-", 1, "is read-only"});
    SetFileAttributesA(file_.c_str(), FILE_ATTRIBUTE_NORMAL);
    {
        wintest::ChildProcess holder(standin::Quoted(wintest::ExecutableDir() + "\\template_load_probe.exe") +
                                         " hold " + standin::Quoted(file_),
                                     dir_.path());
        ASSERT_TRUE(holder.started());
        ASSERT_TRUE(wintest::WaitUntil([&] { return wintest::HeldOpenByOthers(file_); }, Millis(20000)))
            << "the holder never opened the file";
        check({"a file held open", "capture -,-,5,-,-,-", 1, "another program has it open"});
    }

    // The game minimized.
    ShowWindow(game->window(), SW_MINIMIZE);
    ASSERT_TRUE(wintest::WaitUntil([&] { return IsIconic(game->window()) != FALSE; }, Millis(3000)));
    check({"a minimized game", "capture -,-,5,-,-,-", 1, setupMessage});
    check({"read with a minimized game", "read", 1, setupMessage});
    ShowWindow(game->window(), SW_RESTORE);

    // No file left behind by any of it: only the template file, the script and the journal.
    int files = 0;
    WIN32_FIND_DATAA entry{};
    HANDLE search = FindFirstFileA(dir_.File("*").c_str(), &entry);
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &entry)) {
        files += (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    }
    FindClose(search);
    EXPECT_EQ(files, 3) << "a temporary file was left in the folder";
    EXPECT_EQ(game->Close(), DWORD(0));
}

// Collect and capture as scripts/run uses them, against a warrior whose
// strength shows 18/nn: the journal labels only the areas collect marks with ?.
TEST_F(TemplateMakerCommandLine, CollectStopsOnlyAtNewLooksAndWithCaptureMakesTheStandinsFile) {
    // Screen order S D C I W Ch. Rare values early; Strength 18/nn in several looks.
    const char* rolls[] = {
        "18/37 3 12 13 14 18",  // new: 3 12 13 14 18
        "18/05 12 13 14 3 18",  // an 18/nn never seen: not asked about
        "18 12 13 14 3 18",     // a plain 18 in Strength, known from below
        "10 4 5 6 7 8",         // new: 4 5 6 7 8
        "18/00 12 13 14 3 18",
        "12 9 10 11 15 16",  // new: 9 10 11 15 16
        "18/37 18 17 12 13 14",  // new: 17
    };
    {
        std::ofstream out(script_);
        for (const char* roll : rolls) out << roll << '\n';
    }
    standin::StandinGame game("--fighter --seed 5 --script " + standin::Quoted(script_) + " --journal " +
                                  standin::Quoted(journal_),
                              dir_.path());
    ASSERT_TRUE(game.ready());

    struct Stop {
        std::string line;
        std::size_t rerollsSoFar;  // the journal's rerolls when collect stopped
    };
    const Stop expected[] = {{"-,?,?,?,?,?", 0},
                             {"-,?,?,?,?,?", 3},
                             {"12,?,?,?,?,?", 5},
                             {"-,18,?,12,13,14", 6}};
    std::size_t stops = 0;
    for (;;) {
        ProgramRun run = Run("collect");
        if (run.exitCode == 0) {
            EXPECT_NE(run.out.find("Known (16 of 16)"), std::string::npos) << run.out;
            break;
        }
        ASSERT_EQ(run.exitCode, 3u) << run.err;
        ASSERT_LT(stops, std::size(expected)) << "a stop more than there are new looks: " << run.out;
        EXPECT_EQ(run.out, expected[stops].line + "\n");
        const auto journal = standin::ReadJournal(journal_);
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(journal.size() - 1, expected[stops].rerollsSoFar) << "stop " << stops;
        const std::string values = standin::ValuesOfNewLooks(run.out, journal.back().shown);
        run = Run("capture " + values);
        ASSERT_EQ(run.exitCode, 0u) << values << ": " << run.err;
        ++stops;

        if (stops == 1) {
            // Told to stop after one reroll, which shows nothing new: it says so and where it stands.
            run = Run("collect --max-rerolls 1");
            EXPECT_EQ(run.exitCode, 1u);
            EXPECT_NE(run.err.find("Stopped after 1 reroll. Known 5 of 16; missing: 4 5 6 7 8 9 10 11 15 16 17."),
                      std::string::npos)
                << run.err;
            EXPECT_EQ(run.out, "");
        }
    }
    EXPECT_EQ(stops, std::size(expected));
    EXPECT_EQ(standin::ReadJournal(journal_).size() - 1, 6u) << "collect rerolled past the last new look";

    wintest::ScratchDir standinDir("template-maker-collect-standin");
    ASSERT_TRUE(standin::WriteStandinTemplates(standinDir.path()));
    const auto standinFile = wintest::ReadFileBytes(standinDir.File("KESTRANE.DAT"));
    EXPECT_TRUE(wintest::ReadFileBytes(file_) == standin::Thresholded(standinFile))
        << "not the stand-in's own templates: an 18/nn was recorded, or a value under the wrong number";
    EXPECT_EQ(game.Close(), DWORD(0));
}

// A game on a 15 ms frame timer that draws Strength and Dexterity a frame
// before the other four: collect, at the pace it learns, stops only at whole
// rolls, so the file made from its stops is the stand-in's own. Between the
// new looks lie more rerolls than the learning batch, so each long stretch
// rolls at the pace the learning chose, and the stop after it is checked.
TEST_F(TemplateMakerCommandLine, CollectOnAGameThatDrawsInTwoPartsMakesTheStandinsOwnFile) {
    const std::vector<AbilityScores> newLooks = {
        {12, 9, 10, 11, 12, 13}, {9, 3, 4, 5, 6, 7}, {10, 8, 14, 15, 16, 17}, {11, 18, 9, 10, 11, 12}};
    // Two rolls of known looks in turn: no roll repeats the one before it.
    const AbilityScores fillers[] = {{9, 10, 11, 12, 13, 9}, {10, 11, 12, 13, 9, 10}};
    constexpr int RerollsBetweenNewLooks = 150;
    std::vector<AbilityScores> script;
    for (std::size_t look = 0; look < newLooks.size(); ++look) {
        script.push_back(newLooks[look]);
        if (look + 1 == newLooks.size()) break;
        for (int filler = 0; filler < RerollsBetweenNewLooks; ++filler) script.push_back(fillers[filler % 2]);
    }
    standin::WriteScript(script_, script);
    standin::StandinGame game("--frame-ms 15 --split-after 2 --seed 5 --script " + standin::Quoted(script_) +
                                  " --journal " + standin::Quoted(journal_),
                              dir_.path());
    ASSERT_TRUE(game.ready());

    int stops = 0;
    int fastRuns = 0;
    for (;;) {
        ProgramRun run = Run("collect");
        fastRuns += run.err.find(MakerPaceText(PaceShown::Fast)) != std::string::npos;
        if (run.exitCode == 0) break;
        ASSERT_EQ(run.exitCode, 3u) << run.err;
        ASSERT_LE(++stops, 8) << "more stops than the script has new looks: " << run.out;
        const auto journal = standin::ReadJournal(journal_);
        ASSERT_FALSE(journal.empty());
        // The stand-in starts on the script's first roll: each stop is a roll
        // with new looks, so no roll was clicked past or read late.
        const std::size_t rerolls = journal.size() - 1;
        EXPECT_EQ(rerolls % (RerollsBetweenNewLooks + 1), 0u) << rerolls << " rerolls";
        // The line is the roll on screen, whole: each known entry is its value there.
        std::string values;
        std::size_t at = 0;
        for (std::size_t area = 0; area < AbilityCount; ++area) {
            const std::size_t comma = run.out.find_first_of(",\n", at);
            const std::string entry = run.out.substr(at, comma - at);
            at = comma + 1;
            const std::string onScreen = std::to_string(journal.back().shown[area]);
            if (entry != "?" && entry != "-") {
                EXPECT_EQ(entry, onScreen) << "a torn read: " << run.out;
            }
            values += (area ? "," : "") + (entry == "?" ? onScreen : std::string("-"));
        }
        run = Run("capture " + values);
        ASSERT_EQ(run.exitCode, 0u) << values << ": " << run.err;
    }

    wintest::ScratchDir standinDir("template-maker-parts-standin");
    ASSERT_TRUE(standin::WriteStandinTemplates(standinDir.path()));
    const auto standinFile = wintest::ReadFileBytes(standinDir.File("KESTRANE.DAT"));
    EXPECT_TRUE(wintest::ReadFileBytes(file_) == standin::Thresholded(standinFile))
        << "a picture was recorded from a torn read";
    // The pace the learning chose on this game, for the record: the file must be exact at either.
    RecordProperty("fast_runs", fastRuns);
    std::printf("collect went fast in %d of its runs\n", fastRuns);
    EXPECT_EQ(game.Close(), DWORD(0));
}

// A dwarf's Constitution of 19 and Charisma of 2,
// recorded into a complete file: the sixteen records stay byte for byte, the
// two pictures go after them, and collect, told the race, stops at them once.
TEST_F(TemplateMakerCommandLine, RecordsA19AndA2AfterTheSixteenRecordsAndCollectAsksForThemOnce) {
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    const auto sixteen = standin::Thresholded(wintest::ReadFileBytes(file_));
    wintest::WriteFileBytes(file_, sixteen);
    auto game = StartGame({{12, 10, 19, 9, 11, 2}});

    ProgramRun run = Run("collect");
    ASSERT_EQ(run.exitCode, 0u) << "no race told: the sixteen make the file whole. " << run.err;
    run = Run("collect --race dwarf");
    ASSERT_EQ(run.exitCode, 3u) << run.err;
    EXPECT_EQ(run.out, "12,10,?,9,11,?\n");

    run = Run("capture 12,10,19,9,11,2 --race dwarf");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out, "Recorded: 2 19\nKnown (18 of 18): 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19\n"
                       "Missing: none. The file is complete for a Dwarf Fighter.\n");
    const auto saved = wintest::ReadFileBytes(file_);
    ASSERT_EQ(saved.size(), TemplateFileSize + 8 + 4 + 2 * (4 + PixelBlockSize) + 4);
    EXPECT_TRUE(std::equal(sixteen.begin(), sixteen.end(), saved.begin())) << "the sixteen records changed";

    run = Run("collect --race dwarf");
    EXPECT_EQ(run.exitCode, 0u) << "a recorded 19 is never asked for again: " << run.out;
    run = Run("read");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out, "Strength 12\nDexterity 10\nConstitution 19\nIntelligence 9\nWisdom 11\nCharisma 2\n");
    EXPECT_EQ(game->Close(), DWORD(0));
}

// Tried as a new user would: a file holding an elf's 19, captured again with
// no --race. With no race or class saved either, the count says it is a
// human fighter's by assumption and names the 19 a human never shows; with
// the elf saved in Kestrane's Settings, the count is the elf's.
TEST_F(TemplateMakerCommandLine, CaptureWithoutARaceSaysWhichCharacterTheCountIsFor) {
    const auto clearCharacter = [] {
        RegDeleteKeyValueA(HKEY_CURRENT_USER, SettingsKeyPath, RaceValueName);
        RegDeleteKeyValueA(HKEY_CURRENT_USER, SettingsKeyPath, ClassValueName);
    };
    clearCharacter();
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    wintest::WriteFileBytes(file_, standin::Thresholded(wintest::ReadFileBytes(file_)));
    auto game = StartGame({{12, 19, 10, 9, 11, 10}});
    ASSERT_EQ(Run("capture -,19,-,-,-,- --race elf").exitCode, 0u);

    ProgramRun run = Run("capture -,19,-,-,-,-");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_NE(run.out.find("The file is complete for a Human Fighter.\nCounted for a Human Fighter: no race or class "
                           "was given (--race, --class) or saved in Kestrane's Settings.\nThe file also holds 19, "
                           "which a Human Fighter never shows below Strength"),
              std::string::npos)
        << run.out;

    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, SettingsKeyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, RaceValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>("elf"), 4);
    RegCloseKey(key);
    run = Run("capture -,19,-,-,-,-");
    clearCharacter();
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_NE(run.out.find("The file is complete for an Elf Fighter.\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Counted for"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("also holds"), std::string::npos) << run.out;
    EXPECT_EQ(game->Close(), DWORD(0));
}

// A section of a 19 and a 2 with one bit flipped: every command names it,
// a save of other values keeps its bytes as they are, a capture of a value it
// held is refused, and only the player's --drop-damaged replaces it.
TEST_F(TemplateMakerCommandLine, ADamagedExtraValuesSectionIsNamedAndKeptUntilThePlayerDropsIt) {
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    const auto sixteen = standin::Thresholded(wintest::ReadFileBytes(file_));
    wintest::WriteFileBytes(file_, sixteen);
    auto game = StartGame({{12, 10, 19, 9, 11, 2}});
    ASSERT_EQ(Run("capture 12,10,19,9,11,2 --race dwarf").exitCode, 0u);
    std::vector<unsigned char> damaged = wintest::ReadFileBytes(file_);
    ASSERT_GT(damaged.size(), TemplateFileSize);
    damaged[TemplateFileSize + 700] ^= 0x20;
    const auto record11 = static_cast<std::ptrdiff_t>(TemplateRecordOffset(11));
    std::fill(damaged.begin() + record11, damaged.begin() + record11 + PixelBlockSize, 0);  // one record to capture
    wintest::WriteFileBytes(file_, damaged);
    const std::string named = DamagedExtraValuesText("KESTRANE.DAT");

    ProgramRun run = Run("read --race dwarf");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "Strength 12\nDexterity 10\nConstitution ?\nIntelligence 9\nWisdom ?\nCharisma ?\n");

    run = Run("capture 12,10,19,9,11,2 --race dwarf");
    EXPECT_EQ(run.exitCode, DWORD(TemplateMakerFailureExitCode));
    EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(DamagedExtrasRefusalText("KESTRANE.DAT", {12, 10, 19, 9, 11, 2})), std::string::npos)
        << run.err;
    EXPECT_TRUE(wintest::ReadFileBytes(file_) == damaged) << "a refused capture changed the file";

    run = Run("capture 12,10,-,9,11,- --race dwarf");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "Recorded: 11");
    const auto saved = wintest::ReadFileBytes(file_);
    ASSERT_EQ(saved.size(), damaged.size());
    EXPECT_TRUE(std::equal(sixteen.begin(), sixteen.end(), saved.begin())) << "the records, the 11 captured again";
    EXPECT_TRUE(std::equal(damaged.begin() + TemplateFileSize, damaged.end(), saved.begin() + TemplateFileSize))
        << "the damaged section's bytes changed";

    run = Run("collect --race dwarf");
    EXPECT_EQ(run.exitCode, DWORD(TemplateMakerNewLookExitCode)) << run.err;
    EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "12,10,?,9,11,?\n");

    run = Run("capture 12,10,19,9,11,2 --race dwarf --drop-damaged");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "Recorded: 2 19");
    run = Run("read");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.err.find(named), std::string::npos) << "a whole section again: " << run.err;
    EXPECT_EQ(run.out, "Strength 12\nDexterity 10\nConstitution 19\nIntelligence 9\nWisdom 11\nCharisma 2\n");
    EXPECT_EQ(game->Close(), DWORD(0));
}

// The 9's picture in the 12's record too, as only a file from elsewhere holds
// it: read names both, collect asks for the picture, and a capture of it as 9
// keeps it for the 9 and clears the 12's record as missing.
TEST_F(TemplateMakerCommandLine, TwoRecordsOfOnePictureAreNamedAndACaptureSettlesThem) {
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    std::vector<unsigned char> bytes = standin::Thresholded(wintest::ReadFileBytes(file_));
    const auto at9 = static_cast<std::ptrdiff_t>(TemplateRecordOffset(9));
    const auto at12 = static_cast<std::ptrdiff_t>(TemplateRecordOffset(12));
    std::copy(bytes.begin() + at9, bytes.begin() + at9 + PixelBlockSize, bytes.begin() + at12);
    wintest::WriteFileBytes(file_, bytes);
    auto game = StartGame({{10, 9, 10, 10, 10, 10}});
    const std::string named = SharedPictureText("KESTRANE.DAT", ScoreValueBit(9) | ScoreValueBit(12));

    ProgramRun run = Run("read");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "Strength 10\nDexterity ?\nConstitution 10\nIntelligence 10\nWisdom 10\nCharisma 10\n");
    run = Run("collect");
    EXPECT_EQ(run.exitCode, DWORD(TemplateMakerNewLookExitCode)) << run.err;
    EXPECT_EQ(run.out, "10,?,10,10,10,10\n");

    run = Run("capture -,9,-,-,-,-");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out, "Recorded: nothing new.\nCleared as missing, as the picture was another value's: 12\n"
                       "Known (15 of 16): 3 4 5 6 7 8 9 10 11 13 14 15 16 17 18\nMissing: 12\n");
    const auto saved = wintest::ReadFileBytes(file_);
    ASSERT_EQ(saved.size(), TemplateFileSize);
    EXPECT_TRUE(std::equal(bytes.begin() + at9, bytes.begin() + at9 + PixelBlockSize, saved.begin() + at9));
    EXPECT_TRUE(std::all_of(saved.begin() + at12, saved.begin() + at12 + PixelBlockSize, [](unsigned char b) { return b == 0; }));
    run = Run("read");
    EXPECT_EQ(run.err.find(named), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "Strength 10\nDexterity 9\nConstitution 10\nIntelligence 10\nWisdom 10\nCharisma 10\n");
    EXPECT_EQ(game->Close(), DWORD(0));
}

// A fighter's Strength of 18/37: typed as 18, the look is recorded last in
// the file, after the 19; read and Kestrane's reader then count it 18. For a
// mage the same Strength is typed in vain and read as nothing.
TEST_F(TemplateMakerCommandLine, AFightersEighteenLookIsRecordedAndReadAsEighteen) {
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    const auto sixteen = standin::Thresholded(wintest::ReadFileBytes(file_));
    wintest::WriteFileBytes(file_, sixteen);
    {
        std::ofstream script(script_);
        script << "18/37 19 10 10 10 10\n";
    }
    auto game = std::make_unique<standin::StandinGame>(
        "--seed 5 --script " + standin::Quoted(script_) + " --journal " + standin::Quoted(journal_), dir_.path());
    ASSERT_TRUE(game->ready());

    ProgramRun run = Run("read --class fighter");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "Strength ?") << "no look recorded yet";
    // Kestrane would count it 18, which read says once it shows "?".
    EXPECT_NE(run.err.find(NoEighteenLooksText() + ".\n"), std::string::npos) << run.err;
    EXPECT_EQ(Run("read --class mage").err.find("18/nn"), std::string::npos);
    run = Run("capture 18,19,-,-,-,- --class mage");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), StrengthNote({18, 19, 0, 0, 0, 0})) << "a mage's 18 is no look";
    const auto withNineteen = wintest::ReadFileBytes(file_);
    run = Run("capture 18,-,-,-,-,- --class fighter");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find("Known")),
              "Strength's 18/nn look was recorded as 18 (1 look of a warrior's 18/nn known).\n"
              "Recorded: that look, and no value.\n");
    const auto saved = wintest::ReadFileBytes(file_);
    ASSERT_EQ(saved.size(), withNineteen.size() + 8 + 4 + PixelBlockSize + 4);
    EXPECT_TRUE(std::equal(withNineteen.begin(), withNineteen.end(), saved.begin())) << "the records and the 19 as they were";
    run = Run("read --class fighter");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "Strength 18");
    EXPECT_EQ(run.err.find(NoEighteenLooksText()), std::string::npos) << run.err;
    run = Run("capture 18,-,-,-,-,- --class fighter");
    EXPECT_EQ(run.out.substr(0, run.out.find("Known")),
              "Strength's look was recorded already (1 look of a warrior's 18/nn known).\nRecorded: nothing new.\n");
    EXPECT_TRUE(wintest::ReadFileBytes(file_) == saved);
    EXPECT_EQ(game->Close(), DWORD(0));
}

// collect for a fighter whose file lacks only the 3, which a fighter's
// Strength never shows: an 18/37 it meets is written at once as an 18/nn
// look, once, and it goes on to the 3. For a mage the same rolls leave the
// file alone.
TEST_F(TemplateMakerCommandLine, CollectForAFighterGathersEighteenLooksOnItsWay) {
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    auto withoutThree = standin::Thresholded(wintest::ReadFileBytes(file_));
    std::fill(withoutThree.begin(), withoutThree.begin() + PixelBlockSize, 0);
    for (const char* character : {"--class mage", "--class fighter"}) {
        SCOPED_TRACE(character);
        wintest::WriteFileBytes(file_, withoutThree);
        {
            std::ofstream script(script_);
            script << "18/37 10 10 10 10 10\n18/37 11 11 11 11 11\n12 3 10 10 10 10\n";
        }
        auto game = std::make_unique<standin::StandinGame>(
            "--seed 5 --script " + standin::Quoted(script_) + " --journal " + standin::Quoted(journal_), dir_.path());
        ASSERT_TRUE(game->ready());
        const ProgramRun run = Run(std::string("collect ") + character);
        EXPECT_EQ(run.exitCode, DWORD(TemplateMakerNewLookExitCode)) << run.err;
        EXPECT_EQ(run.out, "12,?,10,10,10,10\n");
        const auto saved = wintest::ReadFileBytes(file_);
        if (std::string(character) == "--class mage") {
            EXPECT_TRUE(saved == withoutThree);
            EXPECT_EQ(run.err.find("18/nn"), std::string::npos) << run.err;
        } else {
            EXPECT_NE(run.err.find(EighteenLookText(true, 1)), std::string::npos) << run.err;
            ASSERT_EQ(saved.size(), withoutThree.size() + 8 + 4 + PixelBlockSize + 4) << "one look, met twice";
            EXPECT_TRUE(std::equal(withoutThree.begin(), withoutThree.end(), saved.begin()));
        }
        EXPECT_EQ(game->Close(), DWORD(0));
    }
}

// A section of 18/nn looks cut short: read names it, a fighter's 18 typed
// for Strength is not recorded and every save keeps the section's bytes
// (a capture of other values too), until --drop-damaged records it afresh.
TEST_F(TemplateMakerCommandLine, ADamagedSectionOfEighteenLooksIsNamedAndKeptUntilThePlayerDropsIt) {
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    auto damaged = standin::Thresholded(wintest::ReadFileBytes(file_));
    std::vector<std::uint8_t> looks = EighteenLooksSection({PixelBlock{}});
    looks.resize(looks.size() - 2);
    damaged.insert(damaged.end(), looks.begin(), looks.end());
    std::fill(damaged.begin() + static_cast<std::ptrdiff_t>(TemplateRecordOffset(11)),
              damaged.begin() + static_cast<std::ptrdiff_t>(TemplateRecordOffset(11)) + PixelBlockSize, 0);
    wintest::WriteFileBytes(file_, damaged);
    {
        std::ofstream script(script_);
        script << "18/37 11 10 10 10 10\n";
    }
    auto game = std::make_unique<standin::StandinGame>(
        "--seed 5 --script " + standin::Quoted(script_) + " --journal " + standin::Quoted(journal_), dir_.path());
    ASSERT_TRUE(game->ready());
    const std::string named = DamagedEighteenLooksText("KESTRANE.DAT");

    ProgramRun run = Run("read --class fighter");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("--drop-damaged"), std::string::npos) << run.err;

    run = Run("capture 18,11,-,-,-,- --class fighter");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), DamagedLooksKeptText("KESTRANE.DAT"));
    EXPECT_NE(run.out.find("Recorded: 11"), std::string::npos) << run.out;
    const auto saved = wintest::ReadFileBytes(file_);
    ASSERT_EQ(saved.size(), damaged.size());
    EXPECT_TRUE(std::equal(looks.begin(), looks.end(), saved.end() - static_cast<std::ptrdiff_t>(looks.size())))
        << "the damaged section's bytes changed";

    run = Run("capture 18,-,-,-,-,- --class fighter --drop-damaged");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), EighteenLookText(true, 1));
    ASSERT_EQ(wintest::ReadFileBytes(file_).size(), TemplateFileSize + 8 + 4 + PixelBlockSize + 4);
    run = Run("read --class fighter");
    EXPECT_EQ(run.err.find(named), std::string::npos) << "a whole section again: " << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "Strength 18");
    EXPECT_EQ(game->Close(), DWORD(0));
}

// A character the game does not allow never reaches its screen: the maker
// refuses it at once, naming what the race may be, and leaves the file alone.
TEST_F(TemplateMakerCommandLine, ACharacterTheGameDoesNotAllowIsRefusedBeforeAnyRoll) {
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    const auto before = wintest::ReadFileBytes(file_);
    const ProgramRun run = Run("collect --race elf --class paladin");
    EXPECT_EQ(run.exitCode, DWORD(TemplateMakerUsageExitCode));
    EXPECT_EQ(run.err.rfind("An elf cannot be a paladin: an elf can be a fighter, ranger, mage, thief, ", 0), 0u)
        << run.err;
    EXPECT_TRUE(wintest::ReadFileBytes(file_) == before);
}

// The 19 recorded from the stand-in's screen, then Kestrane with that file:
// a roll with the 19 is read exactly and Stored, one with a 2 the file has no
// picture of is skipped, however high its total.
TEST_F(TemplateMakerCommandLine, KestraneStoresARollWithARecorded19AndSkipsOneWithAnUnrecorded2) {
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    auto game = StartGame({{10, 19, 10, 10, 10, 10},
                           {12, 19, 12, 12, 12, 12},
                           {18, 2, 18, 18, 18, 18},
                           {13, 13, 13, 13, 13, 14},
                           {14, 14, 14, 14, 14, 14}});
    ProgramRun run = Run("capture -,19,-,-,-,-");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    ASSERT_EQ(run.out.substr(0, run.out.find('\n')), "Recorded: 19");

    const std::size_t beforeBatch = standin::ReadJournal(journal_).size();
    wintest::KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);
    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS).rfind("...Pausing for", 0) == 0; },
                                   Millis(120000)))
        << kestrane.Text(IDC_STATUS);
    const auto records = standin::ReadJournal(journal_);
    ASSERT_GE(records.size(), beforeBatch + 8);
    const std::vector<standin::JournalRecord> batch(records.begin() + static_cast<std::ptrdiff_t>(beforeBatch),
                                                    records.end());
    // recall twice (the game shows its kept 69, so the first changes nothing), reroll 79 + store,
    // reroll 92 with a 2 (skipped), reroll 79, reroll 84 + store.
    const std::vector<std::string> events = {"recall", "recall", "reroll", "store", "reroll",
                                             "reroll", "reroll", "store"};
    ASSERT_GE(batch.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(batch[i].event, events[i]) << "event " << i;
    EXPECT_EQ(batch[3].kept, (AbilityScores{12, 19, 12, 12, 12, 12})) << "the 19 counted 19: 79 beat 69";
    EXPECT_NE(kestrane.Text(IDC_BEST).find("BEST ROLL"), std::string::npos);
    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(game->Close(), DWORD(0));
}

// An elf's Dexterity 19 as a minimum, on a file holding the 19: only rolls
// that show it are Stored, however high the total of one that does not.
TEST_F(TemplateMakerCommandLine, KestraneWithAnElfsDexterity19MinimumStoresOnlyRollsShowingIt) {
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    auto game = StartGame({{10, 19, 10, 10, 10, 10},
                           {15, 18, 15, 15, 15, 15},
                           {12, 19, 12, 12, 12, 12},
                           {11, 19, 11, 11, 11, 11},
                           {13, 19, 13, 13, 13, 14}});
    ProgramRun run = Run("capture -,19,-,-,-,-");
    ASSERT_EQ(run.exitCode, 0u) << run.err;

    const std::size_t beforeBatch = standin::ReadJournal(journal_).size();
    wintest::KestraneProcess kestrane(dir_.path(), "--race elf --class fighter --min DEX=19");
    ASSERT_NE(kestrane.window(), nullptr);
    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS).rfind("...Pausing for", 0) == 0; },
                                   Millis(120000)))
        << kestrane.Text(IDC_STATUS);
    const auto records = standin::ReadJournal(journal_);
    const std::vector<standin::JournalRecord> batch(records.begin() + static_cast<std::ptrdiff_t>(beforeBatch),
                                                    records.end());
    // recall twice (the kept 69 with its 19 is on screen), reroll 93 without
    // the 19 (not stored), reroll 79 + store, reroll 74, reroll 85 + store.
    const std::vector<std::string> events = {"recall", "recall", "reroll", "reroll", "store",
                                             "reroll", "reroll", "store"};
    ASSERT_GE(batch.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(batch[i].event, events[i]) << "event " << i;
    EXPECT_EQ(batch[7].kept, (AbilityScores{13, 19, 13, 13, 13, 14}));
    for (std::size_t i = 8; i < batch.size(); ++i) EXPECT_NE(batch[i].event, "store") << "a store of a roll without the 19";
    EXPECT_EQ(kestrane.Text(IDC_BEST), BestRollMeetingMinimumsText(85, 2));
    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_EQ(game->Close(), DWORD(0));
}

// A copy broken off at 5,000 bytes, inside the 7's record: 7 to 18 are missing,
// never known. capture says so and records what the screen shows, collect asks
// for a 7, read shows none; the records kept are unchanged and the cut one stays empty.
TEST_F(TemplateMakerCommandLine, AFileCutInsideARecordLeavesThatValueMissing) {
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    const auto whole = standin::Thresholded(wintest::ReadFileBytes(file_));
    const std::string cutFile = dir_.File("CUT.DAT");
    wintest::WriteFileBytes(cutFile, std::vector<unsigned char>(whole.begin(), whole.begin() + 5000));
    auto game = StartGame({{12, 12, 12, 12, 13, 14}, {7, 7, 3, 4, 12, 13}});

    const std::string cutNote = "was cut short: it lacks the whole picture of the values 7, 8, 9, 10, 11, 12, 13, "
                                "14, 15, 16, 17 and 18, so those values are missing and must be captured again.";
    ProgramRun run = Run("capture 12,12,12,12,13,14 --file CUT.DAT");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_NE(run.err.find(cutNote), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "Recorded: 12 13 14\nKnown (7 of 16): 3 4 5 6 12 13 14\n"
                       "Missing: 7 8 9 10 11 15 16 17 18\n");
    const auto saved = wintest::ReadFileBytes(cutFile);
    ASSERT_EQ(saved.size(), TemplateFileSize);
    for (int value = LowestScore; value <= HighestScore; ++value) {
        const bool kept = value <= 6 || value == 12 || value == 13 || value == 14;
        const auto at = static_cast<std::ptrdiff_t>(TemplateRecordOffset(value));
        const std::vector<unsigned char> record(saved.begin() + at, saved.begin() + at + PixelBlockSize);
        const std::vector<unsigned char> expected =
            kept ? std::vector<unsigned char>(whole.begin() + at, whole.begin() + at + PixelBlockSize)
                 : std::vector<unsigned char>(PixelBlockSize, 0);
        EXPECT_TRUE(record == expected) << "record " << value;
    }

    ASSERT_EQ(Run("reroll").exitCode, 0u);
    run = Run("read --file CUT.DAT");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out, "Strength ?\nDexterity ?\nConstitution 3\nIntelligence 4\nWisdom 12\nCharisma 13\n");
    run = Run("collect --file CUT.DAT");
    EXPECT_EQ(run.exitCode, 3u) << run.err;
    EXPECT_EQ(run.out, "-,?,3,4,12,13\n") << "the 7 is asked for";
    EXPECT_EQ(game->Close(), DWORD(0));
}

// A half-elf druid never shows a 3 below Strength (Dexterity and Constitution
// start at 6, Intelligence at 4, Wisdom at 12, Charisma at 15). Against the
// stand-in rolling as one, collect told the character finishes a file that
// lacks the 3; told a half-elf fighter, whose Wisdom can show a 3, it still waits.
TEST_F(TemplateMakerCommandLine, CollectForAHalfElfDruidFinishesWithoutTheThreeItNeverShows) {
    ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    std::vector<unsigned char> image = standin::Thresholded(wintest::ReadFileBytes(file_));
    for (int value : {3, 12}) {
        std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(TemplateRecordOffset(value)), PixelBlockSize, 0);
    }
    wintest::WriteFileBytes(file_, image);
    standin::StandinGame game("--race half-elf --class druid --seed 7 --journal " + standin::Quoted(journal_),
                              dir_.path());
    ASSERT_TRUE(game.ready());
    const std::string druid = " --race half-elf --class druid";

    ProgramRun run = Run("collect" + druid);
    ASSERT_EQ(run.exitCode, 3u) << run.out << run.err;
    const auto journal = standin::ReadJournal(journal_);
    ASSERT_FALSE(journal.empty());
    const std::string values = standin::ValuesOfNewLooks(run.out, journal.back().shown);
    EXPECT_NE(values.find("12"), std::string::npos) << "collect stopped at " << run.out;
    EXPECT_EQ(values.find_first_not_of("12,-"), std::string::npos) << "only the 12 is new: " << values;
    run = Run("capture " + values + druid);
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_NE(run.out.find("Missing: none. The file is complete for a Half-elf Druid.\n"), std::string::npos)
        << run.out;

    run = Run("collect" + druid);
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out, "Known (15 of 15): 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\n"
                       "Missing: none. The file is complete for a Half-elf Druid.\n");
    const auto saved = wintest::ReadFileBytes(file_);
    ASSERT_EQ(saved.size(), TemplateFileSize);
    EXPECT_TRUE(std::all_of(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(PixelBlockSize),
                            [](unsigned char byte) { return byte == 0; }))
        << "a 3 was recorded";

    std::printf("the half-elf druid's file took %zu rerolls\n", standin::ReadJournal(journal_).size() - 1);

    run = Run("collect --race half-elf --class fighter --max-rerolls 1");
    EXPECT_EQ(run.exitCode, 1u) << run.out;
    EXPECT_NE(run.err.find("Known 15 of 16; missing: 3."), std::string::npos) << run.err;
    EXPECT_EQ(game.Close(), DWORD(0));
}

TEST_F(TemplateMakerCommandLine, CollectSaysSoWhenTheScreenDoesNotChangeAfterReroll) {
    // A game that takes far longer than any wait to show its new roll.
    auto game = std::make_unique<standin::StandinGame>(
        "--redraw-delay 60000 --journal " + standin::Quoted(journal_), dir_.path());
    ASSERT_TRUE(game->ready());
    const auto shown = standin::ReadJournal(journal_).at(0).shown;
    std::string values;
    for (std::size_t area = 0; area < AbilityCount; ++area) {
        values += (area ? "," : "") + (area == Strength && shown[area] == 18 ? std::string("-") : std::to_string(shown[area]));
    }
    ASSERT_EQ(Run("capture " + values).exitCode, 0u);
    const ProgramRun run = Run("collect");
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_NE(run.err.find("The scores on screen did not change after Reroll, clicked 2 times"), std::string::npos)
        << run.err;
    EXPECT_EQ(game->Close(), DWORD(0));
}

}  // namespace
