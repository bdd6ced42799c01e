// The release zip as a player gets it: unpacked into a fresh folder (by the
// package fixture, which also checks its listing), every program in it starts
// from there and ends the way it should.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "roller/game_screen.h"
#include "support/kestrane_driver.h"
#include "support/wine_test_support.h"
#include "roller/roll_log.h"
#include "templates/template_file.h"
#include "tools/odds/log_check.h"
#include "tools/standin/standin_rolls.h"
#include "tools/template_maker/template_maker.h"

namespace {

using wintest::Millis;

// The fixture passes the unpacked folder as a Linux path; Wine sees it on Z:.
std::string UnpackedDir() {
    const char* dir = std::getenv("KESTRANE_PACKAGE_DIR");
    if (dir == nullptr) return "";
    std::string path = std::string("Z:") + dir;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::string ProgramIn(const std::string& dir, const char* name) { return "\"" + dir + "\\" + name + "\""; }

TEST(ReleaseZip, KestraneWithoutItsDataFileSaysSoAndExitsWithNine) {
    const std::string dir = UnpackedDir();
    ASSERT_FALSE(dir.empty()) << "KESTRANE_PACKAGE_DIR is not set";
    wintest::ChildProcess kestrane(ProgramIn(dir, "KESTRANE.EXE"), dir);
    ASSERT_TRUE(kestrane.started());
    wintest::MessageBoxSeen seen;
    HWND box = wintest::WaitForMessageBox(kestrane.id(), Millis(15000), &seen);
    ASSERT_NE(box, nullptr) << "no missing-file box";
    EXPECT_EQ(seen.text, MissingTemplateFileMessage);
    EXPECT_TRUE(wintest::CloseMessageBox(box));
    EXPECT_EQ(kestrane.WaitForExit(Millis(10000)), DWORD(MissingTemplateFileExitCode));
}

TEST(ReleaseZip, CompanionProgramsStartAndCloseCleanly) {
    const std::string dir = UnpackedDir();
    ASSERT_FALSE(dir.empty()) << "KESTRANE_PACKAGE_DIR is not set";
    const struct {
        const char* program;
        const char* title;
    } programs[] = {{"STANDIN.EXE", GameTitle}, {"KESTRANE-TEMPLATES.EXE", TemplateMakerName}};
    for (const auto& p : programs) {
        wintest::ChildProcess process(ProgramIn(dir, p.program), dir);
        ASSERT_TRUE(process.started()) << p.program;
        HWND window = wintest::WaitForTopLevelWindow(nullptr, p.title, process.id(), Millis(15000));
        ASSERT_NE(window, nullptr) << p.program << " showed no window";
        PostMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(process.WaitForExit(Millis(10000)), DWORD(0)) << p.program;
    }
}

// A roll log as Kestrane writes it for a human paladin: the stand-in's rolls
// for that character, or the same read through a file that takes 16 and 17
// each for the other.
std::string PaladinLog(bool swapSixteenAndSeventeen) {
    const Character paladin{Race::Human, CharacterClass::Paladin};
    std::mt19937 generator(639);
    std::string log = RollLogHeader;
    log += "\r\n";
    for (int i = 0; i < 639; ++i) {
        JudgedRoll roll;
        roll.scores = RollAbilities(generator, RollRulesOf(paladin)).scores;
        for (std::int32_t& score : roll.scores) {
            if (swapSixteenAndSeventeen && (score == 16 || score == 17)) score = 33 - score;
        }
        log += RollLogLine("2026-12-15 21:00:00.000", roll, RollOutcome::NotBetter, paladin) + "\r\n";
    }
    return log;
}

// The odds program a player has, run from the zip's folder as the README
// gives its commands: the check of a roll log judges it as the character its
// lines name, draws the chart, and says a misreading file does not fit.
TEST(ReleaseZip, OddsProgramChecksARollLogAsItsCharacter) {
    const std::string dir = UnpackedDir();
    ASSERT_FALSE(dir.empty()) << "KESTRANE_PACKAGE_DIR is not set";
    const std::filesystem::path logs = std::filesystem::temp_directory_path() / "kestrane-package-logs";
    std::filesystem::remove_all(logs);
    std::filesystem::create_directories(logs);
    std::ofstream(logs / "rolls.csv", std::ios::binary) << PaladinLog(false);
    std::ofstream(logs / "misread.csv", std::ios::binary) << PaladinLog(true);

    const std::string odds = ProgramIn(dir, "KESTRANE-ODDS.EXE");
    wintest::ProgramRun run = wintest::RunToExitCapturingOutput(odds + " --check rolls.csv --svg chart.svg", logs.string());
    EXPECT_EQ(run.exitCode, DWORD(TotalsFitExitCode)) << run.out << run.err;
    EXPECT_NE(run.out.find("639 rolls read for a Human Paladin: chi-square"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(FitVerdict), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::exists(logs / "chart.svg"));

    run = wintest::RunToExitCapturingOutput(odds + " --check misread.csv", logs.string());
    EXPECT_EQ(run.exitCode, DWORD(TotalsMisfitExitCode)) << run.out << run.err;
    EXPECT_NE(run.out.find(MisfitVerdict), std::string::npos) << run.out;

    run = wintest::RunToExitCapturingOutput(odds + " --check missing.csv", logs.string());
    EXPECT_EQ(run.exitCode, DWORD(BadLogExitCode));
    EXPECT_NE(run.err.find("cannot open the roll log 'missing.csv'"), std::string::npos) << run.err;

    run = wintest::RunToExitCapturingOutput(odds + " --help", logs.string());
    EXPECT_EQ(run.exitCode, DWORD(0)) << run.err;
    EXPECT_NE(run.out.find("--check ROLL-LOG"), std::string::npos) << run.out;
    std::filesystem::remove_all(logs);
}

}  // namespace
