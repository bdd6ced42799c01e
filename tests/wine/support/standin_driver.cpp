#include "support/standin_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "common/process_values.h"
#include "roller/game_input.h"
#include "roller/score_reader.h"
#include "templates/pixel_block.h"
#include "templates/template_file.h"
#include "tools/standin/standin_options.h"

namespace standin {

std::string StandinExe() { return wintest::ExecutableDir() + "\\STANDIN.EXE"; }

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

namespace {

std::string CommandLine(const std::string& options) {
    return Quoted(StandinExe()) + (options.empty() ? "" : " " + options);
}

}  // namespace

StandinGame::StandinGame(const std::string& options, const std::string& workingDir,
                         std::chrono::milliseconds timeout)
    : process_(std::make_unique<wintest::ChildProcess>(CommandLine(options), workingDir)) {
    if (!process_->started()) return;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    HWND found = wintest::WaitForTopLevelWindow(StandinWindowClass, nullptr, process_->id(), timeout);
    // The window exists a moment before it is shown and painted.
    while (found && !IsWindowVisible(found) && std::chrono::steady_clock::now() < deadline) Sleep(10);
    if (found && IsWindowVisible(found)) window_ = found;
}

DWORD StandinGame::Close(std::chrono::milliseconds timeout) {
    if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
    return process_->WaitForExit(timeout);
}

DWORD RunStandinToExit(const std::string& options, const std::string& workingDir,
                       std::chrono::milliseconds timeout, wintest::MessageBoxSeen* box) {
    wintest::ChildProcess process(CommandLine(options), workingDir);
    if (!process.started()) return STILL_ACTIVE;
    if (box) *box = {};
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const DWORD code = process.WaitForExit(std::chrono::milliseconds(50));
        if (code != STILL_ACTIVE) return code;
        // Without a console to write to, the stand-in says why in a message box.
        wintest::MessageBoxSeen seen;
        if (wintest::CloseNextMessageBox(process.id(), std::chrono::milliseconds(0), &seen) && box) *box = seen;
    }
    return STILL_ACTIVE;
}

std::string ValuesOfNewLooks(const std::string& collectLine, const AbilityScores& shown) {
    std::string values;
    std::size_t at = 0;
    for (std::size_t area = 0; area < AbilityCount; ++area) {
        const std::size_t comma = collectLine.find_first_of(",\n", at);
        const std::string entry = collectLine.substr(at, comma - at);
        at = comma + 1;
        values += (area ? "," : "") + (entry == "?" ? std::to_string(shown[area]) : std::string("-"));
    }
    return values;
}

bool WriteStandinTemplates(const std::string& dir) {
    return RunStandinToExit("--write-templates " + Quoted(dir + "\\KESTRANE.DAT"), dir) == 0;
}

void LoadTemplatesFrom(const std::string& dir) {
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    SetCurrentDirectoryA(dir.c_str());
    LoadTemplates(nullptr, ProgramName);
    SetCurrentDirectoryA(previous);
}

void WriteScript(const std::string& path, const std::vector<AbilityScores>& rolls) {
    std::ofstream out(path);
    for (const AbilityScores& roll : rolls) {
        out << roll[0] << ' ' << roll[1] << ' ' << roll[2] << ' ' << roll[3] << ' ' << roll[4] << ' ' << roll[5]
            << '\n';
    }
}

std::vector<JournalRecord> ReadJournal(const std::string& path) {
    std::vector<JournalRecord> records;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        JournalRecord record;
        if (ParseJournalLine(line, record)) records.push_back(record);
    }
    return records;
}

namespace {

// The journal once `done` holds for it, or as it is when the timeout passes.
template <typename Done>
std::vector<JournalRecord> WaitForJournalWhere(const std::string& path, std::chrono::milliseconds timeout,
                                               Done done) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::vector<JournalRecord> records = ReadJournal(path);
    while (!done(records) && std::chrono::steady_clock::now() < deadline) {
        Sleep(10);
        records = ReadJournal(path);
    }
    return records;
}

}  // namespace

std::vector<JournalRecord> WaitForJournal(const std::string& path, std::size_t count,
                                          std::chrono::milliseconds timeout) {
    return WaitForJournalWhere(path, timeout,
                               [count](const std::vector<JournalRecord>& records) { return records.size() >= count; });
}

std::size_t RecallsIn(const std::vector<JournalRecord>& records) {
    const auto recalls = static_cast<std::size_t>(std::count_if(
        records.begin(), records.end(), [](const JournalRecord& record) { return record.event == "recall"; }));
    const bool openedTwice = records.size() >= 3 && records[0].event == "start" && records[1].event == "recall" &&
                             records[2].event == "recall";
    return openedTwice ? recalls - 1 : recalls;
}

std::size_t FirstBatchBegins(const std::vector<JournalRecord>& records) {
    std::size_t first = 1;
    while (first < records.size() && records[first].event == "recall") ++first;
    return first;
}

std::vector<JournalRecord> WaitForJournalEndingWith(const std::string& path, const char* event, std::size_t count,
                                                    std::chrono::milliseconds timeout) {
    return WaitForJournalWhere(path, timeout, [event, count](const std::vector<JournalRecord>& records) {
        const std::string wanted = event;
        const auto held = wanted == "recall" ? RecallsIn(records)
                                             : static_cast<std::size_t>(std::count_if(
                                                   records.begin(), records.end(),
                                                   [&](const JournalRecord& record) { return record.event == wanted; }));
        return !records.empty() && records.back().event == wanted && held >= count;
    });
}

BatchVerdict JudgeBatch(const std::vector<JournalRecord>& records) {
    BatchVerdict verdict;
    if (records.empty()) {
        verdict.fault = "the journal holds nothing of the batch";
        return verdict;
    }
    verdict.kept = records.back().kept;
    int best = 0;
    for (const JournalRecord& record : records) {
        const int total = RollTotalOf(record.shown);
        if (record.event == "reroll") ++verdict.rerolls;
        if (record.event == "store") {
            ++verdict.stores;
            if (total <= best && verdict.fault.empty()) {
                verdict.fault = "a Store of " + std::to_string(total) + " did not improve on " + std::to_string(best);
            }
            best = total;
        }
        if (total > RollTotalOf(verdict.kept) && verdict.fault.empty()) {
            verdict.fault = "a roll of " + std::to_string(total) + " beat the kept " +
                            std::to_string(RollTotalOf(verdict.kept));
        }
    }
    return verdict;
}

BatchSeen CheckBatch(const std::vector<JournalRecord>& records, std::size_t recall) {
    BatchSeen seen;
    if (recall >= records.size() || records[recall].event != "recall") {
        ADD_FAILURE() << "record " << recall << " is no recall";
        return seen;
    }
    // A Recall made once more (see RecallsIn), or a batch end's right before
    // the next batch start's, opens the same batch as the last of them.
    while (recall + 1 < records.size() && records[recall + 1].event == "recall") ++recall;
    seen.best = RollTotalOf(records[recall].kept);
    EXPECT_EQ(records[recall].shown, records[recall].kept) << "the recall shows the kept roll";
    std::size_t i = recall + 1;
    for (; i < records.size() && records[i].event != "recall"; ++i) {
        if (records[i].event != "reroll") {
            ADD_FAILURE() << "record " << i << " is a " << records[i].event << " with no better reroll before it";
            continue;
        }
        ++seen.rerolls;
        const std::int32_t total = RollTotalOf(records[i].shown);
        const bool stored = i + 1 < records.size() && records[i + 1].event == "store";
        EXPECT_EQ(stored, total > seen.best) << "reroll " << seen.rerolls << " totals " << total << ", best "
                                             << seen.best;
        if (stored) {
            EXPECT_EQ(records[i + 1].kept, records[i].shown);
            seen.best = total;
            ++seen.stores;
            ++i;
        }
    }
    seen.end = i;
    return seen;
}

bool PixelThatChanges(const std::vector<unsigned char>& templateFile, int from, int to, std::int32_t areaTop,
                      ChangingPixel& pixel) {
    if (templateFile.size() < TemplateFileSize) return false;
    const unsigned char* fromBlock = templateFile.data() + TemplateRecordOffset(from);
    const unsigned char* toBlock = templateFile.data() + TemplateRecordOffset(to);
    for (std::size_t first = 0; first < PixelBlockSize; first += PixelBlockBytesPerPixel) {
        if (std::equal(fromBlock + first, fromBlock + first + PixelBlockBytesPerPixel, toBlock + first)) continue;
        const std::size_t index = first / PixelBlockBytesPerPixel;
        pixel.x = ScoreAreaLeft + static_cast<int>(index % PixelBlockWidth);
        pixel.y = areaTop + static_cast<int>(index / PixelBlockWidth);
        pixel.colour = RGB(toBlock[first], toBlock[first + 1], toBlock[first + 2]);
        return true;
    }
    return false;
}

AbilityScores ReadShownScores() {
    AbilityScores scores{};
    ReadAbilityScores(GameWindow, scores);
    return scores;
}

bool WaitForScoresShown(const AbilityScores& expected, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        if (ReadShownScores() == expected) return true;
        Sleep(10);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

void ClickAtWindowOffset(HWND window, int x, int y) {
    const ScreenPoint origin = GameWindowOrigin(window);
    const AbsolutePointer at = AbsolutePointerPosition({origin.x + x, origin.y + y}, CurrentDesktopMetrics());
    const auto send = [&at](DWORD flags) {
        mouse_event(flags | at.desktopFlag, static_cast<DWORD>(at.dx), static_cast<DWORD>(at.dy), 0, 0);
    };
    send(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
    Sleep(15);
    send(MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE);
    Sleep(15);
    send(MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE);
}

std::vector<unsigned char> Thresholded(std::vector<unsigned char> bytes) {
    for (unsigned char& byte : bytes) byte = byte < ThresholdFloor ? 0 : byte;
    return bytes;
}

}  // namespace standin
