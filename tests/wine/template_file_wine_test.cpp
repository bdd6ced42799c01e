// LoadTemplates against real files under a real file system: sizes, attributes,
// a file held open by another process, and the missing-file box and quit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "common/process_values.h"
#include "support/wine_test_support.h"
#include "templates/extra_values.h"
#include "templates/pixel_block.h"
#include "templates/template_file.h"

namespace {

using namespace std::chrono_literals;

constexpr char ProbeName[] = "template_load_probe.exe";

std::vector<unsigned char> PatternFile(std::size_t size) {
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((i * 7 + i / 1200) % 256);
    return bytes;
}

// Slot v as the load must leave it: the record's bytes where the file has them,
// zero past its end, and every byte below 127 cleared.
PixelBlock ExpectedSlot(const std::vector<unsigned char>& file, int value) {
    PixelBlock slot{};
    for (std::size_t i = 0; i < PixelBlockSize; ++i) {
        const std::size_t at = TemplateRecordOffset(value) + i;
        const unsigned char byte = at < file.size() ? file[at] : 0;
        slot[i] = byte < 127 ? 0 : byte;
    }
    return slot;
}

void ExpectTableHolds(const std::vector<unsigned char>& file) {
    ASSERT_TRUE(TemplateTable);
    for (int v = 0; v < TemplateSlotCount; ++v) {
        const bool filled = v >= 3 && v <= 18;
        EXPECT_EQ((*TemplateTable)[static_cast<std::size_t>(v)], filled ? ExpectedSlot(file, v) : PixelBlock{})
            << "slot " << v;
    }
}

struct BoxSeen {
    std::string caption;
    std::string text;
    HWND owner = nullptr;
    std::string ownerClass;
    std::vector<int> buttonIds;  // visible push buttons
    HICON icon = nullptr;
    DWORD processId = 0;
};

BOOL CALLBACK AddChild(HWND child, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
    return TRUE;
}

BoxSeen DescribeBox(HWND box) {
    BoxSeen seen;
    seen.caption = wintest::WindowText(box);
    seen.text = wintest::WindowText(GetDlgItem(box, 0xFFFF));
    seen.owner = GetWindow(box, GW_OWNER);
    char ownerClass[64] = {};
    if (seen.owner) GetClassNameA(seen.owner, ownerClass, sizeof(ownerClass));
    seen.ownerClass = ownerClass;
    GetWindowThreadProcessId(box, &seen.processId);
    std::vector<HWND> children;
    EnumChildWindows(box, AddChild, reinterpret_cast<LPARAM>(&children));
    for (HWND child : children) {
        char className[64] = {};
        GetClassNameA(child, className, sizeof(className));
        if (lstrcmpiA(className, "Button") == 0 && IsWindowVisible(child)) {
            seen.buttonIds.push_back(GetDlgCtrlID(child));
        } else if (lstrcmpiA(className, "Static") == 0 && !seen.icon) {
            seen.icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
        }
    }
    return seen;
}

// Closes with OK every message box that a process shows while this lives, from
// a thread of its own, and keeps what each one said. A box that should not
// appear cannot hang the test this way.
class BoxCatcher {
public:
    explicit BoxCatcher(DWORD processId = GetCurrentProcessId())
        : processId_(processId), thread_([this] { Watch(); }) {}
    ~BoxCatcher() { Stop(); }
    BoxCatcher(const BoxCatcher&) = delete;
    BoxCatcher& operator=(const BoxCatcher&) = delete;

    std::vector<BoxSeen> Seen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

private:
    void Watch() {
        std::set<HWND> closed;  // a closed box can linger for a while
        while (!stop_) {
            // A box turns visible once it holds its text and buttons.
            HWND box = wintest::FindTopLevelWindow("#32770", nullptr, processId_, [&closed](HWND window) {
                return IsWindowVisible(window) && closed.count(window) == 0;
            });
            if (box) {
                BoxSeen seen = DescribeBox(box);
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    seen_.push_back(seen);
                }
                closed.insert(box);
                PostMessageA(box, WM_COMMAND, IDOK, 0);
            }
            Sleep(10);
        }
    }

    DWORD processId_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<BoxSeen> seen_;
    std::thread thread_;
};

void ExpectMissingFileBox(const BoxSeen& box) {
    EXPECT_EQ(box.text, "Cannot Find Data File KESTRANE.DAT.");
    EXPECT_EQ(box.caption, "Kestrane");
    EXPECT_EQ(box.buttonIds, std::vector<int>{IDOK});
    // The system's shared icons are one handle per process: only our own boxes can be compared.
    EXPECT_TRUE(box.icon);
    if (box.processId == GetCurrentProcessId()) {
        EXPECT_EQ(box.icon, LoadIconA(nullptr, IDI_HAND));
    }
}

// The quit code LoadTemplates posted to this thread, or -1 when it posted none.
int TakeQuitCode() {
    MSG message;
    if (!PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return -1;
    return static_cast<int>(message.wParam);
}

// What the loader did, run in this process with `dir` as the current directory.
struct LoadOutcome {
    std::vector<BoxSeen> boxes;
    int quitCode = -1;
};

LoadOutcome LoadFrom(const std::string& dir, HWND owner = nullptr) {
    CopyToFixedBuffer(WindowCaption, WindowCaptionSize, ProgramName);
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    SetCurrentDirectoryA(dir.c_str());
    LoadOutcome outcome;
    {
        BoxCatcher catcher;
        LoadTemplates(owner, WindowCaption);
        catcher.Stop();
        outcome.boxes = catcher.Seen();
    }
    SetCurrentDirectoryA(previous);
    outcome.quitCode = TakeQuitCode();
    return outcome;
}

// Bytes, size and write time of a file, to show that loading leaves it alone.
struct FileSnapshot {
    std::vector<unsigned char> bytes;
    ULONGLONG lastWrite = 0;
    bool operator==(const FileSnapshot&) const = default;
};

FileSnapshot Snapshot(const std::string& path) {
    FileSnapshot snapshot;
    snapshot.bytes = wintest::ReadFileBytes(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        snapshot.lastWrite = (ULONGLONG{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
    }
    return snapshot;
}

// Dates the file back to 2001, so that any write by the loader would show.
void BackdateFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SYSTEMTIME when{2001, 2, 0, 3, 4, 5, 6, 0};
    FILETIME stamp{};
    SystemTimeToFileTime(&when, &stamp);
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &stamp));
    CloseHandle(file);
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

TEST(LoadTemplates, FileSizesFromFullToEmptyEachStartAFreshTable) {
    struct Case {
        const char* name;
        std::size_t size;
        ScoreValueSet missing;  // the values the load must report it cannot read
    };
    // Full first, so the shorter files show that nothing of an earlier load survives.
    const Case cases[] = {{"full", TemplateFileSize, 0},
                          {"1,000 bytes", 1000, AllScoreValues},
                          {"cut inside the record of 18", TemplateFileSize - 600, ScoreValueBit(18)},
                          {"empty", 0, AllScoreValues},
                          {"longer", TemplateFileSize + 777, 0},
                          {"full again", TemplateFileSize, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wintest::ScratchDir dir("sizes");
        const auto bytes = PatternFile(c.size);
        wintest::WriteFileBytes(dir.File(TemplateFileName), bytes);
        const LoadOutcome outcome = LoadFrom(dir.path());
        EXPECT_TRUE(outcome.boxes.empty());
        EXPECT_EQ(outcome.quitCode, -1);
        ExpectTableHolds(bytes);
        EXPECT_EQ(MissingTemplateValues, c.missing);
    }
}

// After the sixteen records: the pictures of an elf's 19 and a dwarf's 2 load
// from a valid section only; any other bytes there load as they always did.
TEST(LoadTemplates, PicturesOfValuesBeyondEighteenLoadOnlyFromAValidSection) {
    TemplateSlots extras{};
    extras[19].fill(0);
    extras[2].fill(0);
    for (std::size_t i = 0; i < PixelBlockSize; i += 13) extras[19][i] = 250;
    for (std::size_t i = 0; i < PixelBlockSize; i += 17) extras[2][i] = 240;
    const std::vector<std::uint8_t> section = ExtraValuesSection(extras);
    std::vector<std::uint8_t> badChecksum = section;
    badChecksum[40] ^= 0x01;
    const std::vector<std::uint8_t> junk(3000, 0x5A);
    std::vector<std::uint8_t> looksCut = EighteenLooksSection({extras[19]});
    looksCut.resize(looksCut.size() - 1);
    looksCut.insert(looksCut.begin(), section.begin(), section.end());

    const struct {
        const char* name;
        std::vector<std::uint8_t> tail;
        bool extrasLoaded;
        bool damaged;  // to be named at the first Start
        bool looksDamaged = false;  // the same, for the section of 18/nn looks
    } cases[] = {
        {"the old 19,200 bytes", {}, false, false},
        {"other bytes after the records", junk, false, false},
        {"a section of a 19 and a 2", section, true, false},
        {"that section with a changed byte", badChecksum, false, true},
        {"that section cut 10 bytes in", std::vector<std::uint8_t>(section.begin(), section.begin() + 10), false, true},
        {"that section whole, then 18/nn looks cut short", looksCut, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wintest::ScratchDir dir("extras");
        std::vector<unsigned char> bytes = PatternFile(TemplateFileSize);
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        wintest::WriteFileBytes(dir.File(TemplateFileName), bytes);
        const LoadOutcome outcome = LoadFrom(dir.path());
        EXPECT_TRUE(outcome.boxes.empty());
        ASSERT_TRUE(TemplateTable);
        for (int v = LowestScore; v <= HighestScore; ++v) {
            EXPECT_EQ((*TemplateTable)[static_cast<std::size_t>(v)], ExpectedSlot(bytes, v)) << "slot " << v;
        }
        EXPECT_EQ((*TemplateTable)[19], c.extrasLoaded ? extras[19] : PixelBlock{});
        EXPECT_EQ((*TemplateTable)[2], c.extrasLoaded ? extras[2] : PixelBlock{});
        EXPECT_EQ(MatchScore(extras[19], *TemplateTable), c.extrasLoaded ? 19 : UnmatchedScore);
        EXPECT_EQ(MissingTemplateValues, 0u);
        EXPECT_EQ(TemplateExtrasDamaged, c.damaged);
        EXPECT_EQ(TemplateLooksDamaged, c.looksDamaged);
    }
}

// The opens the loader asks for, in order; a read-write one is refused as
// Windows refuses it on a read-only file.
std::vector<DWORD> OpensAsked;

HANDLE WINAPI OpenRefusingWrite(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                DWORD disposition, DWORD flags, HANDLE templateFile) {
    OpensAsked.push_back(access);
    if (access & GENERIC_WRITE) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileA(name, access, share, security, disposition, flags, templateFile);
}

TEST(LoadTemplates, LeavesTheFileAsItWas) {
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "plain");
        wintest::ScratchDir dir("untouched");
        const std::string path = dir.File(TemplateFileName);
        const auto bytes = PatternFile(TemplateFileSize);
        wintest::WriteFileBytes(path, bytes);
        BackdateFile(path);
        if (readOnly) {
            ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
        }
        const FileSnapshot before = Snapshot(path);
        TemplateTable.reset();

        const LoadOutcome outcome = LoadFrom(dir.path());
        EXPECT_TRUE(outcome.boxes.empty());
        EXPECT_EQ(outcome.quitCode, -1);
        ExpectTableHolds(bytes);
        EXPECT_TRUE(Snapshot(path) == before) << "contents, size or write time changed";
        EXPECT_EQ(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY, readOnly ? FILE_ATTRIBUTE_READONLY : 0u);
    }
}

// Without the read-only open after a refused read-write one, a read-only file
// would leave an all-zero table: every roll unmatched, nothing ever stored.
TEST(LoadTemplates, ReadWriteOpenRefusedFallsBackToReadOnlyAndLoadsTheTable) {
    wintest::ScratchDir dir("read-only");
    const auto bytes = PatternFile(TemplateFileSize);
    wintest::WriteFileBytes(dir.File(TemplateFileName), bytes);
    TemplateTable.reset();
    OpensAsked.clear();

    CopyToFixedBuffer(WindowCaption, WindowCaptionSize, ProgramName);
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    SetCurrentDirectoryA(dir.path().c_str());
    LoadTemplates(nullptr, WindowCaption, OpenRefusingWrite);
    SetCurrentDirectoryA(previous);

    EXPECT_EQ(OpensAsked, (std::vector<DWORD>{GENERIC_READ | GENERIC_WRITE, GENERIC_READ}));
    EXPECT_EQ(TakeQuitCode(), -1);
    ExpectTableHolds(bytes);
}

TEST(LoadTemplates, NameIsComparedAsTheFileSystemDoes) {
    wintest::ScratchDir dir("lowercase");
    const auto bytes = PatternFile(TemplateFileSize);
    wintest::WriteFileBytes(dir.File("kestrane.dat"), bytes);
    const LoadOutcome outcome = LoadFrom(dir.path());
    EXPECT_TRUE(outcome.boxes.empty());
    ExpectTableHolds(bytes);
}

TEST(LoadTemplates, NoPlainFileOfThatNameShowsTheBoxOnceAndQuitsWith9) {
    enum class Entry { None, Hidden, System, Folder, ElsewhereOnly };
    struct Case {
        const char* name;
        Entry entry;
    };
    const Case cases[] = {{"no file", Entry::None},
                          {"hidden file", Entry::Hidden},
                          {"system file", Entry::System},
                          {"folder of that name", Entry::Folder},
                          {"file only in a subfolder", Entry::ElsewhereOnly}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wintest::ScratchDir dir("missing");
        const std::string path = dir.File(TemplateFileName);
        const auto bytes = PatternFile(TemplateFileSize);
        switch (c.entry) {
            case Entry::None:
                break;
            case Entry::Hidden:
            case Entry::System: {
                wintest::WriteFileBytes(path, bytes);
                const DWORD mark = c.entry == Entry::Hidden ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_SYSTEM;
                ASSERT_TRUE(SetFileAttributesA(path.c_str(), mark));
                // The mark must really be on the file, or the case proves nothing.
                ASSERT_EQ(GetFileAttributesA(path.c_str()) & mark, mark);
                break;
            }
            case Entry::Folder:
                ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
                break;
            case Entry::ElsewhereOnly:
                ASSERT_TRUE(CreateDirectoryA(dir.File("sub").c_str(), nullptr));
                wintest::WriteFileBytes(dir.File("sub\\KESTRANE.DAT"), bytes);
                break;
        }
        TemplateTable.reset();
        const LoadOutcome outcome = LoadFrom(dir.path());
        ASSERT_EQ(outcome.boxes.size(), 1u);
        ExpectMissingFileBox(outcome.boxes[0]);
        EXPECT_EQ(outcome.quitCode, 9);
        EXPECT_FALSE(TemplateTable) << "no table is made for a missing file";
    }
}

TEST(LoadTemplates, MissingFileBoxIsOwnedByTheGivenWindow) {
    wintest::ScratchDir dir("owner");
    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner);
    const LoadOutcome outcome = LoadFrom(dir.path(), owner);
    DestroyWindow(owner);
    ASSERT_EQ(outcome.boxes.size(), 1u);
    EXPECT_EQ(outcome.boxes[0].owner, owner);
    EXPECT_EQ(outcome.quitCode, 9);
}

TEST(LoadTemplates, FileHeldOpenByAnotherProcessGivesAnAllZeroTableAndNoBox) {
    wintest::ScratchDir dir("held");
    const std::string path = dir.File(TemplateFileName);
    const auto bytes = PatternFile(TemplateFileSize);
    wintest::WriteFileBytes(path, bytes);
    const FileSnapshot before = Snapshot(path);
    {
        wintest::ChildProcess holder(Quoted(wintest::ExecutableDir() + "\\" + ProbeName) + " hold " + Quoted(path), "");
        ASSERT_TRUE(holder.started());
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!wintest::HeldOpenByOthers(path) && std::chrono::steady_clock::now() < deadline) Sleep(20);
        ASSERT_TRUE(wintest::HeldOpenByOthers(path)) << "the holder never opened the file";

        // A table from an earlier load must not survive a load that finds the file.
        TemplateTable = std::make_unique<TemplateSlots>();
        for (PixelBlock& slot : *TemplateTable) slot.fill(200);

        const LoadOutcome outcome = LoadFrom(dir.path());
        EXPECT_TRUE(outcome.boxes.empty());
        EXPECT_EQ(outcome.quitCode, -1);
        ASSERT_TRUE(TemplateTable);
        for (const PixelBlock& slot : *TemplateTable) EXPECT_EQ(slot, PixelBlock{});
        EXPECT_EQ(MissingTemplateValues, AllScoreValues) << "a file that cannot be opened lacks every value";
    }  // the holder is ended here
    EXPECT_TRUE(Snapshot(path) == before);
}

// Runs the probe in its own process and reports the boxes it showed and its exit code.
struct ProbeOutcome {
    std::vector<BoxSeen> boxes;
    DWORD exitCode = STILL_ACTIVE;
};

ProbeOutcome RunProbe(const std::string& exe, const std::string& workingDir) {
    ProbeOutcome outcome;
    wintest::ChildProcess probe(Quoted(exe), workingDir);
    if (!probe.started()) return outcome;
    BoxCatcher catcher(probe.id());
    // A second box would keep the probe from ending before the catcher closes it too.
    outcome.exitCode = probe.WaitForExit(30s);
    catcher.Stop();
    outcome.boxes = catcher.Seen();
    return outcome;
}

TEST(TemplateLoadProbe, MissingFileEndsTheProcessWithExitCode9AfterOneBox) {
    wintest::ScratchDir dir("probe-missing");
    const ProbeOutcome outcome = RunProbe(wintest::ExecutableDir() + "\\" + ProbeName, dir.path());
    EXPECT_EQ(outcome.exitCode, 9u);
    ASSERT_EQ(outcome.boxes.size(), 1u);
    ExpectMissingFileBox(outcome.boxes[0]);
    EXPECT_EQ(outcome.boxes[0].ownerClass, "KestraneTemplateLoadProbe") << "the box belongs to the loading window";
}

TEST(TemplateLoadProbe, FileBesideTheExecutableCountsOnlyWhenItIsTheCurrentDirectory) {
    wintest::ScratchDir programDir("probe-exe");
    wintest::ScratchDir elsewhere("probe-cwd");
    const std::string exe = programDir.File(ProbeName);
    ASSERT_TRUE(CopyFileA((wintest::ExecutableDir() + "\\" + ProbeName).c_str(), exe.c_str(), FALSE));
    wintest::WriteFileBytes(programDir.File(TemplateFileName), PatternFile(TemplateFileSize));

    const ProbeOutcome away = RunProbe(exe, elsewhere.path());
    EXPECT_EQ(away.exitCode, 9u);
    ASSERT_EQ(away.boxes.size(), 1u);
    ExpectMissingFileBox(away.boxes[0]);

    const ProbeOutcome beside = RunProbe(exe, programDir.path());
    EXPECT_EQ(beside.exitCode, 0u);
    EXPECT_TRUE(beside.boxes.empty());
}

}  // namespace
