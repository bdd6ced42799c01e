// KESTRANE.EXE's settings against the scripted stand-in, driven from outside:
// a goal that stops the rolling, minimums that choose what is Stored, the stop
// key, the Settings dialog through its controls and the registry, and a bad
// command line.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <fstream>

#include "common/control_ids.h"
#include "roller/roll_log.h"
#include "roller/roll_odds.h"
#include "roller/roller_loop.h"
#include "shell/full_file_figures.h"
#include "shell/settings_dialog.h"
#include "shell/settings_options.h"
#include "shell/settings_store.h"
#include "shell/startup.h"
#include "shell/window_procedure.h"
#include "support/kestrane_driver.h"
#include "support/standin_driver.h"

namespace {

using wintest::KestraneProcess;
using wintest::Millis;
using wintest::WindowText;

// The tests share the Wine prefix's HKCU\Software\Kestrane with every other
// run of KESTRANE.EXE: each starts and ends without it.
void DeleteSettingsKey() { RegDeleteKeyA(HKEY_CURRENT_USER, SettingsKeyPath); }

bool SettingsKeyExists() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SettingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// True when this process may take the stop key, i.e. no other program holds it.
bool StopKeyIsFree() {
    constexpr int ProbeId = 77;
    if (!RegisterHotKey(nullptr, ProbeId, 0, VK_PAUSE)) return false;
    UnregisterHotKey(nullptr, ProbeId);
    return true;
}

void PressStopKey() {
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = VK_PAUSE;
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

// The index of the item named `name` in a drop-down list, CB_ERR for none;
// asked in UTF-16, as ListText asks, across processes.
LRESULT ListIndexOf(HWND list, const char* name) {
    const std::wstring wide(name, name + std::strlen(name));
    return SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(wide.c_str()));
}

// The item a drop-down list shows, asked of the list itself. Across processes
// the text comes back whole only in UTF-16; the names are plain ASCII.
std::string ListText(HWND list) {
    const auto index = SendMessageW(list, CB_GETCURSEL, 0, 0);
    wchar_t text[64] = {};
    if (index < 0 || SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >= 64) return {};
    SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    std::string ascii;
    for (const wchar_t* c = text; *c != 0; ++c) ascii += static_cast<char>(*c);
    return ascii;
}

// A REG_SZ value of Kestrane's key; empty when missing or of another type.
std::string StoredText(const char* name) {
    char text[64] = {};
    DWORD size = sizeof(text) - 1;
    DWORD type = 0;
    if (RegGetValueA(HKEY_CURRENT_USER, SettingsKeyPath, name, RRF_RT_REG_SZ, &type, text, &size) != ERROR_SUCCESS) {
        return {};
    }
    return text;
}

int Count(const std::vector<standin::JournalRecord>& journal, const char* event) {
    int count = 0;
    for (const auto& record : journal) count += record.event == event;
    return count;
}

class KestraneSettings : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SetProcessTexts(); }
    void SetUp() override {
        DeleteSettingsKey();
        ASSERT_TRUE(standin::WriteStandinTemplates(dir_.path()));
    }
    void TearDown() override { DeleteSettingsKey(); }

    // The stand-in showing `lines` (script lines, the first shown and kept at its start).
    std::unique_ptr<standin::StandinGame> StartScriptedGame(const std::vector<std::string>& lines,
                                                            const std::string& options = "") {
        {
            std::ofstream script(dir_.File("script.txt"));
            for (const std::string& line : lines) script << line << '\n';
        }
        auto game = std::make_unique<standin::StandinGame>(
            "--seed 20 --script " + standin::Quoted(dir_.File("script.txt")) + " --journal " +
                standin::Quoted(journal_) + " " + options,
            dir_.path());
        EXPECT_TRUE(game->ready());
        return game;
    }

    bool StatusBecomes(const KestraneProcess& kestrane, const std::string& prefix, Millis timeout) {
        return wintest::WaitUntil([&] { return kestrane.Text(IDC_STATUS).rfind(prefix, 0) == 0; }, timeout);
    }

    // The dialog, opened as the system menu's item opens it.
    HWND OpenSettings(const KestraneProcess& kestrane) {
        PostMessageA(kestrane.window(), WM_SYSCOMMAND, SettingsMenuCommand, 0);
        HWND dialog = wintest::WaitForTopLevelWindow("#32770", SettingsDialogTitle, kestrane.id(), Millis(5000));
        EXPECT_TRUE(wintest::WaitUntil([&] { return dialog && IsWindowVisible(dialog); }, Millis(3000)));
        return dialog;
    }

    wintest::ScratchDir dir_{"e2e-settings"};
    std::string journal_ = dir_.File("journal.txt");
};

TEST_F(KestraneSettings, StoredGoalStopsWithTheRollKeptInFrontAndTheKeyReleased) {
    // Stored as the dialog stores it, loaded at start.
    RollerSettings stored;
    stored.goalTotal = 80;
    ASSERT_TRUE(SaveSettings(stored));
    auto game = StartScriptedGame({"10 10 10 10 10 10", "12 12 12 12 12 12", "13 13 13 13 13 14", "11 11 11 11 11 11",
                                   "14 14 14 14 14 14", "18 18 18 18 18 18"});
    KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);
    ASSERT_TRUE(StopKeyIsFree());

    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(StatusBecomes(kestrane, "...Goal reached: 84...", Millis(30000))) << kestrane.Text(IDC_STATUS);
    EXPECT_EQ(kestrane.Text(IDC_STATUS), "...Goal reached: 84...");
    EXPECT_TRUE(wintest::WaitUntil([] { return StopKeyIsFree(); }, Millis(3000))) << "the stop key is still held";
    EXPECT_TRUE(wintest::WaitUntil([&] { return GetForegroundWindow() == kestrane.window(); }, Millis(3000)))
        << "Kestrane did not come to the front";

    // The Store of the 84 was the last click: the roll is kept and on the game's
    // screen. The status came once it was sent; the game takes it after, and
    // half a second more shows that no click follows it.
    standin::WaitForJournalEndingWith(journal_, "store", 3);
    wintest::PumpMessagesFor(Millis(500));
    const auto journal = standin::ReadJournal(journal_);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back().event, "store");
    EXPECT_EQ(journal.back().kept, (AbilityScores{14, 14, 14, 14, 14, 14}));
    EXPECT_EQ(journal.back().shown, journal.back().kept);
    EXPECT_EQ(Count(journal, "reroll"), 4);
    EXPECT_EQ(Count(journal, "store"), 3);
    EXPECT_EQ(kestrane.Text(IDC_BEST), "BEST ROLL ... 84 (# 3)");
    wintest::SaveScreenshot("goal-reached");

    // It ended by itself: Start runs again, and the 84 the game keeps already
    // reaches the goal, so the run ends at its first Recall, before any reroll,
    // the kept roll on the panel.
    wintest::PressButton(kestrane.Control(IDC_START));
    EXPECT_TRUE(StatusBecomes(kestrane, "...Kept roll meets goal: 84...", Millis(10000)))
        << kestrane.Text(IDC_STATUS);
    EXPECT_EQ(kestrane.Text(IDC_BEST), "BEST ROLL ... 84 (# 3)");
    EXPECT_TRUE(wintest::WaitUntil([] { return StopKeyIsFree(); }, Millis(3000))) << "the stop key is still held";
    wintest::PumpMessagesFor(Millis(500));
    EXPECT_EQ(Count(standin::ReadJournal(journal_), "reroll"), 4) << "a reroll after the kept goal";
    // A goal above the kept roll rolls again, from the 84 kept.
    EXPECT_EQ(kestrane.Close(), DWORD(0));
    stored.goalTotal = 85;
    ASSERT_TRUE(SaveSettings(stored));
    KestraneProcess again(dir_.path());
    ASSERT_NE(again.window(), nullptr);
    wintest::PressButton(again.Control(IDC_START));
    EXPECT_TRUE(StatusBecomes(again, "...Running (", Millis(10000)));
    EXPECT_FALSE(StopKeyIsFree());
    EXPECT_EQ(again.Close(), DWORD(0));
    EXPECT_TRUE(StopKeyIsFree());
}

TEST_F(KestraneSettings, CommandLineMinimumsStoreOnlyCandidatesForOneRun) {
    // The kept roll misses STR 18: the first candidate replaces it although its total is lower.
    auto game = StartScriptedGame({"12 17 17 17 17 17", "17 18 18 18 18 18", "18/50 10 16 10 10 10",
                                   "18 10 15 18 18 18", "18 12 17 12 12 12", "18 12 16 12 12 12"});
    KestraneProcess kestrane(dir_.path(), "--min STR=18,CON=16");
    ASSERT_NE(kestrane.window(), nullptr);
    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(wintest::WaitUntil([&] { return Count(standin::ReadJournal(journal_), "reroll") >= 12; },
                                   Millis(30000)));
    wintest::PressButton(kestrane.Control(IDC_STOP));
    ASSERT_TRUE(StatusBecomes(kestrane, "...Stopped...", Millis(10000)));

    // Judged from the journal, once it holds the stop's Recall: a Store right
    // after exactly the rolls that meet both minimums and beat the best of those before them.
    const auto journal = standin::WaitForJournalEndingWith(journal_, "recall", 2);
    std::int32_t best = 0;
    std::vector<std::int32_t> stored;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        if (journal[i].event != "reroll") continue;
        const AbilityScores& roll = journal[i].shown;
        const bool candidate = roll[Strength] >= 18 && roll[Constitution] >= 16 && RollTotalOf(roll) > best;
        const bool storedNext = i + 1 < journal.size() && journal[i + 1].event == "store";
        EXPECT_EQ(storedNext, candidate) << "reroll at line " << i + 1;
        if (candidate) {
            best = RollTotalOf(roll);
            stored.push_back(best);
        }
    }
    ASSERT_GE(stored.size(), 2u);
    EXPECT_EQ(stored[0], 74) << "the 18/50 strength meets a minimum of 18";
    EXPECT_EQ(stored[1], 83);
    EXPECT_EQ(kestrane.Text(IDC_BEST), "BEST ROLL MEETING MINIMUMS ... " + std::to_string(best) + " (# " +
                                           std::to_string(stored.size()) + ")");
    wintest::SaveScreenshot("minimums-panel");
    EXPECT_EQ(kestrane.Close(), DWORD(0));
    EXPECT_FALSE(SettingsKeyExists()) << "the command line's settings are for one run";
}

std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// --log: one line per roll read, appended after what the file held, the
// Stores where the game's journal has them; the caption tells the next better roll.
TEST_F(KestraneSettings, CommandLineLogHasALineForEveryRollTheGameMade) {
    auto game = StartScriptedGame({"10 10 10 10 10 10"});
    const std::string logPath = dir_.File("rolls log.csv");
    // Its last line was cut short, as a crash or a broken copy leaves it.
    const std::string earlier = std::string(RollLogHeader) +
                                "\r\n2026-12-12 10:00:00.000,10,10,10,10,10,10,60,stored\r\n2026-12-12 10:00:01.000,10,1";
    std::ofstream(logPath, std::ios::binary) << earlier;
    KestraneProcess kestrane(dir_.path(), "--log " + standin::Quoted(logPath));
    ASSERT_NE(kestrane.window(), nullptr);
    wintest::PressButton(kestrane.Control(IDC_START));
    EXPECT_TRUE(wintest::WaitUntil(
        [&] { return WindowText(kestrane.window()).find(" - next better roll: 1 in ") != std::string::npos; },
        Millis(10000)))
        << WindowText(kestrane.window());
    // Past the first batch's end, so the pace measured shows as a wait.
    ASSERT_TRUE(wintest::WaitUntil([&] { return Count(standin::ReadJournal(journal_), "reroll") >= 110; },
                                   Millis(60000)));
    EXPECT_NE(WindowText(kestrane.window()).find(", about "), std::string::npos) << WindowText(kestrane.window());
    wintest::SaveScreenshot("roll-log-caption");
    wintest::PressButton(kestrane.Control(IDC_STOP));
    ASSERT_TRUE(StatusBecomes(kestrane, "...Stopped...", Millis(10000)));
    EXPECT_EQ(WindowText(kestrane.window()).find("next better"), std::string::npos) << "told only while rolling";

    // Two batches' Recalls and the stop's.
    const auto journal = standin::WaitForJournalEndingWith(journal_, "recall", 4);
    const std::vector<std::string> lines = FileLines(logPath);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0] + "\n" + lines[1] + "\n", std::string(RollLogHeader) + "\r\n" +
                                                   "2026-12-12 10:00:00.000,10,10,10,10,10,10,60,stored\r\n")
        << "appended after the file's own lines, no second header";
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "2026-12-12 10:00:01.000,10,1\r") << "the cut line is ended before the first new one";
    std::size_t line = 3;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        if (journal[i].event != "reroll") continue;
        ASSERT_LT(line, lines.size()) << "no line for the reroll at journal line " << i + 1;
        LoggedRoll logged;
        std::string error;
        ASSERT_EQ(ParseRollLogLine(lines[line], logged, error), LogLineKind::Roll) << lines[line] << error;
        EXPECT_EQ(logged.scores, journal[i].shown) << lines[line];
        EXPECT_EQ(logged.character, std::optional<Character>(Character{})) << "the character rolled for";
        const bool storedNext = i + 1 < journal.size() && journal[i + 1].event == "store";
        EXPECT_EQ(logged.outcome == RollOutcome::Stored, storedNext) << lines[line];
        EXPECT_EQ(lines[line].back(), '\r') << "whole lines, ended as Windows ends them";
        ++line;
    }
    EXPECT_EQ(line, lines.size()) << "one line per roll the game made, no more";
    EXPECT_EQ(kestrane.Close(), DWORD(0));
}

// A log that cannot be opened is told at Start; the rolling goes on without it.
TEST_F(KestraneSettings, ALogThatCannotBeOpenedIsToldAndTheRollingGoesOn) {
    auto game = StartScriptedGame({"10 10 10 10 10 10"});
    const std::string logPath = dir_.File("no such folder\\rolls.csv");
    KestraneProcess kestrane(dir_.path(), "--log " + standin::Quoted(logPath));
    ASSERT_NE(kestrane.window(), nullptr);
    wintest::PressButton(kestrane.Control(IDC_START));
    wintest::MessageBoxSeen seen;
    HWND box = wintest::WaitForMessageBox(kestrane.id(), Millis(5000), &seen);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(seen.text.rfind("Kestrane cannot open the roll log '" + logPath + "' (Windows error 3)", 0), 0u)
        << seen.text;
    EXPECT_NE(seen.text.find("Kestrane rolls on without a log."), std::string::npos) << seen.text;
    wintest::SaveScreenshot("roll-log-refused");
    EXPECT_TRUE(wintest::CloseMessageBox(box));
    EXPECT_TRUE(wintest::WaitUntil([&] { return Count(standin::ReadJournal(journal_), "reroll") >= 5; },
                                   Millis(30000)));
    wintest::PressButton(kestrane.Control(IDC_STOP));
    ASSERT_TRUE(StatusBecomes(kestrane, "...Stopped...", Millis(10000)));
    EXPECT_FALSE(std::ifstream(logPath).good());
    EXPECT_EQ(kestrane.Close(), DWORD(0));
}

TEST_F(KestraneSettings, StopKeyIsHeldOnlyWhileRollingAndStopsWithinAReroll) {
    auto game = StartScriptedGame({"10 10 10 10 10 10"});
    KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);
    EXPECT_TRUE(StopKeyIsFree()) << "held before rolling";

    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(wintest::WaitUntil([&] { return Count(standin::ReadJournal(journal_), "reroll") >= 3; },
                                   Millis(15000)));
    EXPECT_FALSE(StopKeyIsFree()) << "not held while rolling";
    // The game in front, as while rolling: the key still reaches Kestrane.
    SetForegroundWindow(game->window());
    const int rerollsBefore = Count(standin::ReadJournal(journal_), "reroll");
    PressStopKey();
    ASSERT_TRUE(StatusBecomes(kestrane, "...Stopped...", Millis(10000)));
    const auto journal = standin::WaitForJournalEndingWith(journal_, "recall", 2);
    // The reroll under way when the key came, and at most the one whose click
    // was in flight while the journal was read.
    EXPECT_LE(Count(journal, "reroll"), rerollsBefore + 2);
    // The batch start's Recall and the stop's, which leaves the kept roll on
    // the game's screen; no batch end.
    EXPECT_EQ(standin::RecallsIn(journal), 2u) << "a stop, not a batch end";
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back().event, "recall") << "the stop's Recall is the last click";
    wintest::PumpMessagesFor(Millis(500));
    EXPECT_EQ(standin::ReadJournal(journal_).size(), journal.size()) << "it goes on clicking";
    EXPECT_TRUE(StopKeyIsFree()) << "held after the stop";

    // Another start holds it again, and the stop button lets it go.
    wintest::PressButton(kestrane.Control(IDC_START));
    ASSERT_TRUE(StatusBecomes(kestrane, "...Running (", Millis(5000)));
    EXPECT_FALSE(StopKeyIsFree());
    wintest::PressButton(kestrane.Control(IDC_STOP));
    ASSERT_TRUE(StatusBecomes(kestrane, "...Stopped...", Millis(10000)));
    EXPECT_TRUE(StopKeyIsFree());
    EXPECT_EQ(kestrane.Close(), DWORD(0));
}

TEST_F(KestraneSettings, DialogDrivenThroughItsControlsIsSavedAndLoadedAgain) {
    wintest::WriteBlankTemplateFile(dir_.path());
    auto kestrane = std::make_unique<KestraneProcess>(dir_.path());
    ASSERT_NE(kestrane->window(), nullptr);
    HWND dialog = OpenSettings(*kestrane);
    ASSERT_NE(dialog, nullptr);
    auto field = [&](int id) { return GetDlgItem(dialog, id); };
    auto focusIs = [&](int id) {
        return wintest::WaitUntil([&] { return wintest::FocusedWindowOf(dialog) == field(id); }, Millis(3000));
    };

    // A human fighter, whose Strength box shows the class's 9; empty fields
    // for nothing set, the rest at its 2 s; the goal has the focus; Tab runs
    // down the fields to OK and Cancel, then the race and the class.
    EXPECT_TRUE(focusIs(IDC_SETTINGS_GOAL));
    EXPECT_EQ(ListText(field(IDC_SETTINGS_RACE)), "Human");
    EXPECT_EQ(ListText(field(IDC_SETTINGS_CLASS)), "Fighter");
    EXPECT_EQ(WindowText(field(IDC_SETTINGS_GOAL_RANGE)), "18 to 108");
    EXPECT_EQ(WindowText(field(IDC_SETTINGS_FILE_FIGURES)),
              "A full data file: about 1,442 rerolls (25 s), 6,423 for one player in a hundred.");
    EXPECT_EQ(wintest::ControlText(field(IDC_SETTINGS_GOAL)), "");
    for (int i = 0; i < AbilityCount; ++i) {
        EXPECT_EQ(wintest::ControlText(field(IDC_SETTINGS_MINIMUM_FIRST + i)), i == Strength ? "9" : "")
            << AbilityNames[static_cast<std::size_t>(i)];
    }
    EXPECT_EQ(wintest::ControlText(field(IDC_SETTINGS_REST)), "2");
    EXPECT_EQ(wintest::ControlText(field(IDC_SETTINGS_GAME_TITLE)), "");
    for (int next : {IDC_SETTINGS_MINIMUM_FIRST, IDC_SETTINGS_MINIMUM_FIRST + 1, IDC_SETTINGS_MINIMUM_FIRST + 2,
                     IDC_SETTINGS_MINIMUM_FIRST + 3, IDC_SETTINGS_MINIMUM_FIRST + 4, IDC_SETTINGS_MINIMUM_FIRST + 5,
                     IDC_SETTINGS_FAST_PACE, IDC_SETTINGS_REST, IDC_SETTINGS_GAME_TITLE, IDC_SETTINGS_LOG, IDOK,
                     IDCANCEL, IDC_SETTINGS_RACE, IDC_SETTINGS_CLASS, IDC_SETTINGS_GOAL}) {
        wintest::PostKey(dialog, VK_TAB);
        EXPECT_TRUE(focusIs(next)) << "Tab to " << next;
    }

    // Out of range: the message names the field, the dialog stays with the focus there.
    struct Refused {
        int id;
        const char* text;
        const char* message;
    };
    const Refused refused[] = {
        {IDC_SETTINGS_GOAL, "17", "The goal must be a total of 18 to 108, or empty for none."},
        {IDC_SETTINGS_MINIMUM_FIRST + Dexterity, "20",
         "The minimum for Dexterity must be a score of 3 to 19, or empty for none."},
        // In range, but beyond what a human shows: what a human shows there.
        {IDC_SETTINGS_MINIMUM_FIRST + Dexterity, "19",
         "No roll of a Human Fighter meets the minimum Dexterity of 19: a Human Fighter's Dexterity is 3 to 18."},
        {IDC_SETTINGS_REST, "0.25", "The rest between batches must be 0 to 10 seconds, in tenths at the finest (0.5)."},
        {IDC_SETTINGS_REST, "", "The rest between batches must be 0 to 10 seconds, in tenths at the finest (0.5)."},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.text);
        SetWindowTextA(field(r.id), r.text);
        wintest::PressButton(field(IDOK));
        wintest::MessageBoxSeen seen;
        HWND box = wintest::WaitForMessageBox(kestrane->id(), Millis(5000), &seen, dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(seen.caption, "Kestrane");
        EXPECT_EQ(seen.text, r.message);
        EXPECT_TRUE(wintest::CloseMessageBox(box));
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_TRUE(focusIs(r.id));
        SetWindowTextA(field(r.id), r.id == IDC_SETTINGS_REST ? "2" : "");
    }
    wintest::SaveScreenshot("settings-refused");

    // A ranger by Alt+A and the keyboard: the class's floors fill the boxes,
    // the odds follow, a dwarf's range stops at 106; back to a fighter, the
    // boxes the ranger filled are empty again.
    // The race list holds the races in the game's order, the class list only
    // the classes the race may take.
    auto chooseInList = [&](int id, char mnemonic, const char* name) {
        wintest::PostAltKey(dialog, mnemonic);
        EXPECT_TRUE(focusIs(id));
        const auto index = ListIndexOf(field(id), name);
        ASSERT_NE(index, CB_ERR) << name;
        SendMessageA(field(id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        EXPECT_EQ(ListText(field(id)), name);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(field(id)));
    };
    // What a full data file takes follows the character chosen, from the
    // table made at build time (held to the live count by the unit tests).
    auto fileFiguresFollow = [&](const Character& character) {
        return wintest::WaitUntil(
            [&] { return WindowText(field(IDC_SETTINGS_FILE_FIGURES)) == FullFileFiguresText(character); },
            Millis(3000));
    };
    chooseInList(IDC_SETTINGS_CLASS, 'a', "Ranger");
    EXPECT_TRUE(fileFiguresFollow({Race::Human, CharacterClass::Ranger}))
        << WindowText(field(IDC_SETTINGS_FILE_FIGURES));
    EXPECT_EQ(WindowText(field(IDC_SETTINGS_FILE_FIGURES)).rfind("A full data file: about 376 rerolls", 0), 0u);
    EXPECT_EQ(wintest::ControlText(field(IDC_SETTINGS_MINIMUM_FIRST + Strength)), "13");
    EXPECT_EQ(wintest::ControlText(field(IDC_SETTINGS_MINIMUM_FIRST + Constitution)), "14");
    EXPECT_EQ(wintest::ControlText(field(IDC_SETTINGS_MINIMUM_FIRST + Intelligence)), "");
    SetWindowTextA(field(IDC_SETTINGS_GOAL), "95");
    RollerSettings ranger;
    ranger.goalTotal = 95;
    ranger.character = {Race::Human, CharacterClass::Ranger};
    EXPECT_TRUE(wintest::WaitUntil([&] { return WindowText(field(IDC_SETTINGS_ODDS)) == GoalOddsText(ranger); },
                                   Millis(3000)))
        << WindowText(field(IDC_SETTINGS_ODDS));
    EXPECT_EQ(WindowText(field(IDC_SETTINGS_ODDS)).rfind("1 roll in 996 meets the goal", 0), 0u);
    // A dwarf may not be a ranger: the list offers a dwarf's five classes, on a fighter.
    chooseInList(IDC_SETTINGS_RACE, 'e', "Dwarf");
    EXPECT_EQ(WindowText(field(IDC_SETTINGS_GOAL_RANGE)), "18 to 106");
    EXPECT_EQ(ListText(field(IDC_SETTINGS_CLASS)), "Fighter");
    EXPECT_EQ(SendMessageA(field(IDC_SETTINGS_CLASS), CB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(ListIndexOf(field(IDC_SETTINGS_CLASS), "Mage"), CB_ERR);
    EXPECT_TRUE(fileFiguresFollow({Race::Dwarf, CharacterClass::Fighter}))
        << WindowText(field(IDC_SETTINGS_FILE_FIGURES));
    wintest::SaveScreenshot("settings-dwarf");
    // An elf's Dexterity shows a 19, and its box takes one.
    chooseInList(IDC_SETTINGS_RACE, 'e', "Elf");
    SetWindowTextA(field(IDC_SETTINGS_MINIMUM_FIRST + Dexterity), "19");
    RollerSettings elf;
    elf.goalTotal = 95;
    elf.minimums = {0, 19, 0, 0, 0, 0};
    elf.character = {Race::Elf, CharacterClass::Fighter};
    EXPECT_TRUE(wintest::WaitUntil([&] { return WindowText(field(IDC_SETTINGS_ODDS)) == GoalOddsText(elf); },
                                   Millis(3000)))
        << WindowText(field(IDC_SETTINGS_ODDS));
    EXPECT_EQ(WindowText(field(IDC_SETTINGS_ODDS)).rfind("1 roll in ", 0), 0u);
    SetWindowTextA(field(IDC_SETTINGS_MINIMUM_FIRST + Dexterity), "");
    // An elf mage's file is the one collect's limit stops most often: the
    // longest line, on its three lines.
    chooseInList(IDC_SETTINGS_CLASS, 'a', "Mage");
    EXPECT_TRUE(fileFiguresFollow({Race::Elf, CharacterClass::Mage})) << WindowText(field(IDC_SETTINGS_FILE_FIGURES));
    EXPECT_NE(WindowText(field(IDC_SETTINGS_FILE_FIGURES)).find("still not full after 25,000 for one player in 41."),
              std::string::npos);
    wintest::SaveScreenshot("settings-elf-mage");
    chooseInList(IDC_SETTINGS_RACE, 'e', "Human");
    chooseInList(IDC_SETTINGS_CLASS, 'a', "Fighter");
    EXPECT_EQ(wintest::ControlText(field(IDC_SETTINGS_MINIMUM_FIRST + Strength)), "9");
    EXPECT_EQ(wintest::ControlText(field(IDC_SETTINGS_MINIMUM_FIRST + Constitution)), "");
    SetWindowTextA(field(IDC_SETTINGS_GOAL), "");

    // Good values, Fast pace by its mnemonic, Enter for OK: saved in the registry.
    SetWindowTextA(field(IDC_SETTINGS_GOAL), "95");
    SetWindowTextA(field(IDC_SETTINGS_MINIMUM_FIRST + Strength), "18");
    SetWindowTextA(field(IDC_SETTINGS_MINIMUM_FIRST + Constitution), "16");
    // The odds follow what is typed, at the pace and the rest it chooses.
    RollerSettings typed;
    typed.goalTotal = 95;
    typed.minimums = {18, 0, 16, 0, 0, 0};
    auto oddsAre = [&](const RollerSettings& settings) {
        return wintest::WaitUntil([&] { return WindowText(field(IDC_SETTINGS_ODDS)) == GoalOddsText(settings); },
                                  Millis(3000));
    };
    EXPECT_TRUE(oddsAre(typed)) << WindowText(field(IDC_SETTINGS_ODDS));
    SetWindowTextA(field(IDC_SETTINGS_REST), "0.5");
    typed.restMs = 500;
    EXPECT_TRUE(oddsAre(typed)) << WindowText(field(IDC_SETTINGS_ODDS));
    SetWindowTextA(field(IDC_SETTINGS_GAME_TITLE), "Baldur's Gate (ES)");
    wintest::PostAltKey(dialog, 'r');
    EXPECT_TRUE(focusIs(IDC_SETTINGS_REST));
    wintest::PostAltKey(dialog, 't');
    EXPECT_TRUE(focusIs(IDC_SETTINGS_GAME_TITLE));
    wintest::PostAltKey(dialog, 'l');
    EXPECT_TRUE(focusIs(IDC_SETTINGS_LOG));
    wintest::PostAltKey(dialog, 'f');
    EXPECT_TRUE(wintest::WaitUntil(
        [&] { return SendMessageA(field(IDC_SETTINGS_FAST_PACE), BM_GETCHECK, 0, 0) == BST_CHECKED; }, Millis(3000)));
    typed.fastPace = true;
    EXPECT_TRUE(oddsAre(typed)) << WindowText(field(IDC_SETTINGS_ODDS));
    SetWindowTextA(field(IDC_SETTINGS_GOAL), "100");
    typed.goalTotal = 100;
    EXPECT_TRUE(oddsAre(typed)) << WindowText(field(IDC_SETTINGS_ODDS));
    EXPECT_NE(WindowText(field(IDC_SETTINGS_ODDS)).find("more than a day"), std::string::npos);
    SetWindowTextA(field(IDC_SETTINGS_GOAL), "17");
    EXPECT_TRUE(wintest::WaitUntil([&] {
        return WindowText(field(IDC_SETTINGS_ODDS)) == "The odds show once the goal, every minimum and the rest are in range.";
    }, Millis(3000)));
    SetWindowTextA(field(IDC_SETTINGS_GOAL), "95");
    SetWindowTextA(field(IDC_SETTINGS_LOG), "C:\\rolls.csv");
    wintest::SaveScreenshot("settings-dialog");
    wintest::PostAltKey(dialog, 'g');
    EXPECT_TRUE(focusIs(IDC_SETTINGS_GOAL));
    wintest::PostKey(dialog, VK_RETURN);
    // Read once Kestrane has saved, not as soon as the dialog has gone.
    ASSERT_TRUE(wintest::WaitForDialogClosed(dialog, kestrane->window()));
    RollerSettings expected;
    expected.goalTotal = 95;
    expected.minimums = {18, 0, 16, 0, 0, 0};
    expected.fastPace = true;
    expected.restMs = 500;
    expected.gameTitle = "Baldur's Gate (ES)";
    expected.logPath = "C:\\rolls.csv";
    EXPECT_EQ(LoadStoredSettings(), expected);
    EXPECT_EQ(StoredText(RaceValueName), "human");
    EXPECT_EQ(StoredText(ClassValueName), "fighter");

    // Esc and Alt+C cancel: a change made then is not saved.
    for (const bool escape : {true, false}) {
        dialog = OpenSettings(*kestrane);
        ASSERT_NE(dialog, nullptr);
        SetWindowTextA(field(IDC_SETTINGS_MINIMUM_FIRST + Charisma), "3");
        if (escape) wintest::PostKey(dialog, VK_ESCAPE);
        else wintest::PostAltKey(dialog, 'c');
        ASSERT_TRUE(wintest::WaitForDialogClosed(dialog, kestrane->window()));
        EXPECT_EQ(LoadStoredSettings(), expected);
    }

    // The system menu's Fast pace turns it off, and stores that alone.
    PostMessageA(kestrane->window(), WM_SYSCOMMAND, FastPaceMenuCommand, 0);
    expected.fastPace = false;
    EXPECT_TRUE(wintest::WaitUntil([&] { return LoadStoredSettings() == expected; }, Millis(3000)));

    // A new start loads them into the fields.
    EXPECT_EQ(kestrane->Close(), DWORD(0));
    kestrane = std::make_unique<KestraneProcess>(dir_.path());
    ASSERT_NE(kestrane->window(), nullptr);
    dialog = OpenSettings(*kestrane);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(wintest::ControlText(field(IDC_SETTINGS_GOAL)), "95");
    EXPECT_EQ(wintest::ControlText(field(IDC_SETTINGS_MINIMUM_FIRST + Strength)), "18");
    EXPECT_EQ(wintest::ControlText(field(IDC_SETTINGS_MINIMUM_FIRST + Constitution)), "16");
    EXPECT_EQ(wintest::ControlText(field(IDC_SETTINGS_MINIMUM_FIRST + Charisma)), "");
    EXPECT_EQ(SendMessageA(field(IDC_SETTINGS_FAST_PACE), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(wintest::ControlText(field(IDC_SETTINGS_REST)), "0.5");
    EXPECT_EQ(wintest::ControlText(field(IDC_SETTINGS_GAME_TITLE)), "Baldur's Gate (ES)");
    EXPECT_EQ(wintest::ControlText(field(IDC_SETTINGS_LOG)), "C:\\rolls.csv");
    // The race and class saved by another program's hand (the template maker reads them too).
    wintest::PressButton(field(IDCANCEL));
    ASSERT_TRUE(wintest::WaitForDialogClosed(dialog, kestrane->window()));
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, SettingsKeyPath, 0, KEY_WRITE, &key), ERROR_SUCCESS);
        RegSetValueExA(key, RaceValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>("half-elf"), 9);
        RegSetValueExA(key, ClassValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>("fighter/mage"), 13);
        RegCloseKey(key);
    }
    EXPECT_EQ(kestrane->Close(), DWORD(0));
    kestrane = std::make_unique<KestraneProcess>(dir_.path());
    ASSERT_NE(kestrane->window(), nullptr);
    dialog = OpenSettings(*kestrane);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ListText(field(IDC_SETTINGS_RACE)), "Half-elf");
    EXPECT_EQ(ListText(field(IDC_SETTINGS_CLASS)), "Fighter/Mage");
    EXPECT_EQ(wintest::ControlText(field(IDC_SETTINGS_MINIMUM_FIRST + Strength)), "18");
    EXPECT_EQ(wintest::ControlText(field(IDC_SETTINGS_MINIMUM_FIRST + Intelligence)), "9");
    wintest::SaveScreenshot("settings-half-elf-fighter-mage");
    wintest::PressButton(field(IDCANCEL));
    ASSERT_TRUE(wintest::WaitForDialogClosed(dialog, kestrane->window()));
    EXPECT_EQ(kestrane->Close(), DWORD(0));
}

// The registry as a player or an older version may have left it: values of
// another type, or out of range, read as none; missing ones too.
TEST(StoredSettings, ValuesOfAnotherTypeOrOutOfRangeReadAsNone) {
    constexpr char TestKey[] = "Software\\Kestrane-settings-test";
    RegDeleteKeyA(HKEY_CURRENT_USER, TestKey);
    EXPECT_EQ(LoadStoredSettings(TestKey), RollerSettings{}) << "no key";

    RollerSettings saved;
    saved.goalTotal = 108;
    saved.minimums = {3, 4, 0, 17, 18, 9};
    saved.fastPace = true;
    saved.restMs = 0;
    saved.gameTitle = "Baldur's Gate (ES)";
    saved.logPath = "D:\\My Rolls\\bg.csv";
    ASSERT_TRUE(SaveSettings(saved, TestKey));
    EXPECT_EQ(LoadStoredSettings(TestKey), saved);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, TestKey, 0, KEY_WRITE, &key), ERROR_SUCCESS);
    const DWORD outOfRange = 19;
    const DWORD huge = 0xFFFFFFFF;
    const DWORD two = 2;
    RegSetValueExA(key, GoalValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>("95"), 3);
    RegSetValueExA(key, MinimumValueNames[Strength], 0, REG_DWORD, reinterpret_cast<const BYTE*>(&outOfRange), 4);
    RegSetValueExA(key, MinimumValueNames[Dexterity], 0, REG_DWORD, reinterpret_cast<const BYTE*>(&huge), 4);
    RegDeleteValueA(key, MinimumValueNames[Wisdom]);
    RegSetValueExA(key, RollLogValueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&two), 4);
    RegSetValueExA(key, FastPaceValueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&two), 4);
    // A rest of another type is the default rest; a title of another type, or
    // longer than any caption, is the game's own titles.
    RegSetValueExA(key, RestValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>("0"), 2);
    RegSetValueExA(key, GameTitleValueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&two), 4);
    RegCloseKey(key);
    RollerSettings expected;
    expected.minimums = {0, 0, 0, 17, 0, 9};
    EXPECT_EQ(LoadStoredSettings(TestKey), expected);

    // The system menu's item writes the fast pace alone.
    ASSERT_TRUE(SaveFastPace(true, TestKey));
    expected.fastPace = true;
    EXPECT_EQ(LoadStoredSettings(TestKey), expected);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, TestKey, 0, KEY_WRITE, &key), ERROR_SUCCESS);
    const std::string longTitle(LongestGameTitle + 1, 'B');
    RegSetValueExA(key, GameTitleValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(longTitle.c_str()),
                   static_cast<DWORD>(longTitle.size() + 1));
    RegDeleteValueA(key, RestValueName);
    RegCloseKey(key);
    EXPECT_EQ(LoadStoredSettings(TestKey), expected);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, TestKey), ERROR_SUCCESS);
}

// A game window titled as another release or language shows it: Kestrane and
// the template maker find it by the title given for one run or saved, and a
// title of one's own that is not open is the one the setup message names.
TEST_F(KestraneSettings, AGameTitleOfThePlayersOwnIsFoundByKestraneAndTheTemplateMaker) {
    const std::string title = "Baldur's Gate (ES)";
    const std::string maker = standin::Quoted(wintest::ExecutableDir() + "\\KESTRANE-TEMPLATES.EXE") + " read";
    auto game = StartScriptedGame({"10 10 10 10 10 10", "12 12 12 12 12 12"}, "--title " + standin::Quoted(title));
    ASSERT_EQ(wintest::WindowText(game->window()), title);

    // The default search does not take it for the game, nor does the maker.
    const wintest::ProgramRun untitled = wintest::RunToExitCapturingOutput(maker, dir_.path());
    EXPECT_EQ(untitled.exitCode, DWORD(1));
    EXPECT_NE(untitled.err.find("Cannot find a window with the title '" + std::string(GameTitle) + "'"),
              std::string::npos)
        << untitled.err;
    // Found by --title, then by the saved setting.
    const wintest::ProgramRun titled =
        wintest::RunToExitCapturingOutput(maker + " --title " + standin::Quoted(title), dir_.path());
    EXPECT_EQ(titled.exitCode, DWORD(0)) << titled.err;
    RollerSettings saved;
    saved.gameTitle = title;
    ASSERT_TRUE(SaveSettings(saved));
    const wintest::ProgramRun stored = wintest::RunToExitCapturingOutput(maker, dir_.path());
    EXPECT_EQ(stored.exitCode, DWORD(0)) << stored.err;
    EXPECT_EQ(stored.out, titled.out);
    EXPECT_FALSE(titled.out.empty());
    // A title given that is not open is the one the maker names.
    const wintest::ProgramRun missing =
        wintest::RunToExitCapturingOutput(maker + " --title " + standin::Quoted("Baldur's Gate (FR)"), dir_.path());
    EXPECT_EQ(missing.exitCode, DWORD(1));
    EXPECT_NE(missing.err.find("Cannot find a window with the title 'Baldur's Gate (FR)'"), std::string::npos)
        << missing.err;

    // Kestrane by --title, the saved title aside: it rolls the game.
    DeleteSettingsKey();
    {
        KestraneProcess kestrane(dir_.path(), "--title " + standin::Quoted(title));
        ASSERT_NE(kestrane.window(), nullptr);
        wintest::PressButton(kestrane.Control(IDC_START));
        if (!wintest::WaitUntil([&] { return Count(standin::ReadJournal(journal_), "reroll") >= 3; },
                                Millis(15000))) {
            wintest::SaveScreenshot("title-no-rerolls");
            wintest::MessageBoxSeen box;
            wintest::CloseNextMessageBox(kestrane.id(), Millis(100), &box);
            ADD_FAILURE() << "no 3 rerolls; box: " << box.text << "; status: " << kestrane.Text(IDC_STATUS)
                          << "; journal rerolls: " << Count(standin::ReadJournal(journal_), "reroll");
        }
        wintest::PressButton(kestrane.Control(IDC_STOP));
        EXPECT_TRUE(StatusBecomes(kestrane, "...Stopped...", Millis(10000)));
        EXPECT_EQ(kestrane.Close(), DWORD(0));
    }
    EXPECT_EQ(game->Close(), DWORD(0));

    // The saved title not open, a game of the default title open: Kestrane
    // names the title it looked for and clicks nothing.
    ASSERT_TRUE(SaveSettings(saved));
    auto defaultGame = StartScriptedGame({"10 10 10 10 10 10"});
    const int rerollsBefore = Count(standin::ReadJournal(journal_), "reroll");
    KestraneProcess kestrane(dir_.path());
    ASSERT_NE(kestrane.window(), nullptr);
    wintest::PressButton(kestrane.Control(IDC_START));
    wintest::MessageBoxSeen seen;
    HWND box = wintest::WaitForMessageBox(kestrane.id(), Millis(10000), &seen);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(seen.text, SetupMessageText(title));
    EXPECT_NE(seen.text.find("'" + title + "'"), std::string::npos);
    EXPECT_TRUE(wintest::CloseMessageBox(box));
    EXPECT_EQ(Count(standin::ReadJournal(journal_), "reroll"), rerollsBefore)
        << "the game of the default title was clicked";
    EXPECT_EQ(kestrane.Close(), DWORD(0));
}

TEST_F(KestraneSettings, BadOptionGivesItsMessageAndExitCodeTwo) {
    wintest::WriteBlankTemplateFile(dir_.path());
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--goal 200", "--goal: the goal must be a total of 18 to 108, not '200'."},
        {"--goal 90 --min CON=2", "--min: the minimum for CON must be a score of 3 to 19, not '2'."},
        {"--speed", "'--speed' is not an option of Kestrane. Its options are --goal N (a total of 18 to 108), "
                    "--min STR=18,CON=16, --fast, --rest S (0 to 10 seconds, in tenths at the finest (0.5)), "
                    "--title \"TEXT\", --log FILE, --race NAME and --class NAME."},
        {"--rest 11", "--rest: the rest must be 0 to 10 seconds, in tenths at the finest (0.5), not '11'."},
        // What the game forbids, and what the character never shows, as Settings says it.
        {"--race elf --class paladin", "An elf cannot be a paladin: an elf can be a fighter, ranger, mage, thief, "
                                       "fighter/mage, fighter/thief, mage/thief or fighter/mage/thief."},
        {"--race dwarf --goal 107", "No roll of a Dwarf Fighter meets the goal."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        wintest::ChildProcess kestrane("\"" + wintest::KestraneExe() + "\" " + c.arguments, dir_.path());
        ASSERT_TRUE(kestrane.started());
        wintest::MessageBoxSeen seen;
        HWND box = wintest::WaitForMessageBox(kestrane.id(), Millis(10000), &seen);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(seen.caption, "Kestrane");
        EXPECT_EQ(seen.text, c.message);
        EXPECT_EQ(wintest::FindTopLevelWindow("Kestrane", nullptr, kestrane.id()), nullptr) << "a main window";
        EXPECT_TRUE(wintest::CloseMessageBox(box));
        EXPECT_EQ(kestrane.WaitForExit(Millis(10000)), DWORD(BadCommandLineExitCode));
    }
    EXPECT_FALSE(SettingsKeyExists());
}

TEST_F(KestraneSettings, HelpShowsTheOptionsAndEndsWithExitCodeZero) {
    wintest::ChildProcess kestrane("\"" + wintest::KestraneExe() + "\" --help", dir_.path());
    ASSERT_TRUE(kestrane.started());
    wintest::MessageBoxSeen seen;
    HWND box = wintest::WaitForMessageBox(kestrane.id(), Millis(10000), &seen);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(seen.caption, "Kestrane");
    EXPECT_EQ(seen.text, HelpText());
    EXPECT_EQ(wintest::FindTopLevelWindow("Kestrane", nullptr, kestrane.id()), nullptr) << "a main window";
    EXPECT_TRUE(wintest::CloseMessageBox(box));
    EXPECT_EQ(kestrane.WaitForExit(Millis(10000)), DWORD(0));
    EXPECT_FALSE(SettingsKeyExists());
}

}  // namespace
