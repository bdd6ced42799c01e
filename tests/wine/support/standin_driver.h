// Driving the stand-in game (STANDIN.EXE) from the Windows-side tests: start it,
// wait for its window, click it the way the roller does, and read its journal.
#pragma once

#include <windows.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "roller/game_screen.h"
#include "support/wine_test_support.h"
#include "tools/standin/standin_journal.h"

namespace standin {

// STANDIN.EXE beside the running test program.
std::string StandinExe();

// A path in double quotes, for a command line.
std::string Quoted(const std::string& path);

// STANDIN.EXE started with `options` (the command line after the program name)
// in `workingDir` (empty: the test's own), and its top-level window once it is
// visible (not ready when it did not show within the timeout).
// The destructor ends the process if it still runs.
class StandinGame {
public:
    explicit StandinGame(const std::string& options, const std::string& workingDir = "",
                         std::chrono::milliseconds timeout = std::chrono::seconds(15));
    bool ready() const { return window_ != nullptr; }
    HWND window() const { return window_; }
    wintest::ChildProcess& process() { return *process_; }

    // Closes the window as a user would and gives the exit code, or STILL_ACTIVE
    // when the process has not ended within the timeout.
    DWORD Close(std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    std::unique_ptr<wintest::ChildProcess> process_;
    HWND window_ = nullptr;
};

// Runs STANDIN.EXE until it ends by itself (--write-templates, bad options) and
// gives its exit code, or STILL_ACTIVE after the timeout. A message box it shows
// is closed and, if `box` is given, described there (caption empty when none).
DWORD RunStandinToExit(const std::string& options, const std::string& workingDir,
                       std::chrono::milliseconds timeout = std::chrono::seconds(15),
                       wintest::MessageBoxSeen* box = nullptr);

// What a player types after the template maker's collect stopped at
// `collectLine`: the values the game's journal says the screen shows in the ?
// areas, - in the others.
std::string ValuesOfNewLooks(const std::string& collectLine, const AbilityScores& shown);

// Writes the stand-in's KESTRANE.DAT into `dir`; true when it exited with 0.
bool WriteStandinTemplates(const std::string& dir);

// A template file's bytes as the loader keeps them: every byte below the
// threshold cleared.
std::vector<unsigned char> Thresholded(std::vector<unsigned char> bytes);

// Loads the KESTRANE.DAT in `dir` into TemplateTable, as the tool does from its
// current directory; the current directory is put back afterwards.
void LoadTemplatesFrom(const std::string& dir);

// Writes `rolls` as a --script file, one roll a line in screen order.
void WriteScript(const std::string& path, const std::vector<AbilityScores>& rolls);

// Every well-formed record in the file, in order (empty when it cannot be read).
std::vector<JournalRecord> ReadJournal(const std::string& path);

// Polls the journal until it holds at least `count` records, then gives them all;
// gives what it holds when the timeout passes first.
std::vector<JournalRecord> WaitForJournal(const std::string& path, std::size_t count,
                                          std::chrono::milliseconds timeout = std::chrono::seconds(5));

// The Recalls in the journal, the opening one made again counted with it: the
// stand-in starts on the roll it keeps, so Kestrane's first Recall changes
// nothing, as one the game lost would not, and Kestrane makes it once more.
std::size_t RecallsIn(const std::vector<JournalRecord>& records);

// Where the first batch's records begin: after the opening Recall and its repeat, if any.
std::size_t FirstBatchBegins(const std::vector<JournalRecord>& records);

// Polls the journal until its last record is an `event` and it holds at least
// `count` of them (Recalls as RecallsIn counts them), then gives it all; what it holds when the timeout passes
// first. The roller's status changes once its last click is sent, before the
// game has taken it: a stop's Recall, a batch's closing Recall or the Store at
// the goal is read from the journal only after this.
std::vector<JournalRecord> WaitForJournalEndingWith(const std::string& path, const char* event, std::size_t count,
                                                    std::chrono::milliseconds timeout = std::chrono::seconds(5));

// A batch of rerolls as the roller must play it, judged from the journal
// records it left (those after the batch started): how many rerolls and
// stores, the roll kept at the end, and what went wrong (empty when nothing:
// every Store raised the best, and no roll shown beat the one kept).
struct BatchVerdict {
    int rerolls = 0;
    int stores = 0;
    AbilityScores kept{};
    std::string fault;
};
BatchVerdict JudgeBatch(const std::vector<JournalRecord>& records);

// Checks the rerolls that follow the batch-start recall at `records[recall]`
// (as test failures): a Store right after exactly those whose total beats the
// best so far, the best starting at the recalled kept roll, so a Store on a
// roll only equal to it is caught. Ends at the next recall or the journal's end.
struct BatchSeen {
    std::size_t end = 0;  // index of the next recall, or the journal's size
    int rerolls = 0;
    int stores = 0;
    std::int32_t best = 0;  // the total kept at the end
};
BatchSeen CheckBatch(const std::vector<JournalRecord>& records, std::size_t recall);

// A pixel of the score area whose first client row is `areaTop` that changes
// colour when the value shown there turns from `from` into `to`, found in the
// stand-in's template file (whose records are the raw blocks that the reader
// captures). False when the two values look alike or the file is short.
struct ChangingPixel {
    int x = 0;  // client coordinates of the game window
    int y = 0;
    COLORREF colour = 0;  // its colour once `to` is drawn
};
bool PixelThatChanges(const std::vector<unsigned char>& templateFile, int from, int to, std::int32_t areaTop,
                      ChangingPixel& pixel);

// The six scores the game window (GameWindow) shows now, read as the roller reads them.
AbilityScores ReadShownScores();

// Reads the screen again and again until it shows `expected`; false when it
// did not within the timeout.
bool WaitForScoresShown(const AbilityScores& expected, std::chrono::milliseconds timeout);

// A click as the roller makes it: absolute pointer events at the window's outer
// top-left corner (its normal position) plus (x, y), scaled for the desktop
// the system reports: move, 15 ms, press, 15 ms, release.
void ClickAtWindowOffset(HWND window, int x, int y);

}  // namespace standin
