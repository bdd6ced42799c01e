#include "templates/template_file.h"

#include <new>
#include <vector>

#include "templates/extra_values.h"
#include "templates/pixel_block.h"

std::optional<ShownScreenSize> TemplatesMadeAt;
bool TemplateExtrasDamaged = false;
bool TemplateLooksDamaged = false;

namespace {

// Keeps the system's "drive not ready" and "file not found" boxes away for the
// length of one file call, so a missing disk fails silently.
class QuietFileErrors {
public:
    QuietFileErrors() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
    ~QuietFileErrors() { SetErrorMode(previous_); }
    QuietFileErrors(const QuietFileErrors&) = delete;
    QuietFileErrors& operator=(const QuietFileErrors&) = delete;

private:
    UINT previous_;
};

bool IsPlainFile(const WIN32_FIND_DATAA& entry) {
    const DWORD excluded = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    return (entry.dwFileAttributes & excluded) == 0;
}

// True when the current directory holds a plain (not hidden, not system) file of that name.
bool PlainFileInCurrentDirectory(const char* name) {
    WIN32_FIND_DATAA entry{};
    HANDLE search = INVALID_HANDLE_VALUE;
    {
        QuietFileErrors quiet;
        search = FindFirstFileA(name, &entry);
    }
    if (search == INVALID_HANDLE_VALUE) return false;

    bool found = IsPlainFile(entry);
    while (!found) {
        BOOL more = FALSE;
        {
            QuietFileErrors quiet;
            more = FindNextFileA(search, &entry);
        }
        if (!more) break;
        found = IsPlainFile(entry);
    }
    FindClose(search);
    return found;
}

// No sharing at all, so nobody changes the file while it is read. Read-write is
// asked first and read-only second; the file is never written either way.
HANDLE OpenTemplateFile(const char* name, OpenFileCall openFile) {
    QuietFileErrors quiet;
    HANDLE file = openFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        file = openFile(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    return file;
}

struct RecordRead {
    bool failed = false;  // the positioning or the read was refused
    bool whole = false;   // all 1,200 bytes came from the file
};

RecordRead ReadTemplateRecord(HANDLE file, int value, PixelBlock& slot) {
    PixelBlock record{};
    DWORD bytesRead = 0;
    RecordRead result;
    {
        QuietFileErrors quiet;
        const LONG offset = static_cast<LONG>(TemplateRecordOffset(value));
        if (SetFilePointer(file, offset, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
            !ReadFile(file, record.data(), static_cast<DWORD>(record.size()), &bytesRead, nullptr)) {
            bytesRead = 0;
            result.failed = true;
        }
    }
    FillTemplateSlot(slot, record.data(), bytesRead);
    result.whole = bytesRead == record.size();
    return result;
}

// The pictures of extra values after the records, when the file holds a
// valid section there, and what else follows them; any other bytes there
// change nothing. All of them are read, so that a damaged section can be
// written back as it is.
void ReadExtraValues(HANDLE file, TemplateSlots& table, TemplateFileTail* tail) {
    std::vector<std::uint8_t> bytes;
    QuietFileErrors quiet;
    if (SetFilePointer(file, static_cast<LONG>(TemplateFileSize), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
        return;
    }
    for (;;) {
        constexpr DWORD chunk = 64 * 1024;
        const std::size_t had = bytes.size();
        bytes.resize(had + chunk);
        DWORD bytesRead = 0;
        if (!ReadFile(file, bytes.data() + had, chunk, &bytesRead, nullptr)) bytesRead = 0;
        bytes.resize(had + bytesRead);
        if (bytesRead == 0) break;
    }
    ReadExtraValuesSection(bytes.data(), bytes.size(), table);
    if (tail == nullptr) return;
    tail->eighteenLooks = ReadEighteenLooks(bytes.data(), bytes.size());
    tail->madeAt = ReadShownSize(bytes.data(), bytes.size());
    tail->extrasDamaged = ExtraValuesSectionDamaged(bytes.data(), bytes.size());
    tail->looksDamaged = EighteenLooksSectionDamaged(bytes.data(), bytes.size());
    if (tail->looksDamaged) {
        const auto offset = static_cast<std::ptrdiff_t>(EighteenLooksOffset(bytes.data(), bytes.size()));
        tail->keptLooks.assign(bytes.begin() + offset, bytes.end());
    }
    if (tail->extrasDamaged) tail->kept = std::move(bytes);
}

}  // namespace

bool ReadTemplateRecords(HANDLE file, TemplateSlots& table, ScoreValueSet* cutShort, TemplateFileTail* tail) {
    if (tail != nullptr) *tail = {};
    bool allRead = true;
    bool whole = true;
    for (int value = LowestScore; value <= HighestScore; ++value) {
        const RecordRead read = ReadTemplateRecord(file, value, table[static_cast<std::size_t>(value)]);
        allRead = allRead && !read.failed;
        whole = whole && read.whole;
        if (!read.whole && cutShort != nullptr) *cutShort |= ScoreValueBit(value);
    }
    if (whole) ReadExtraValues(file, table, tail);
    return allRead;
}

void LoadTemplates(HWND owner, const char* caption, OpenFileCall openFile) {
    if (!PlainFileInCurrentDirectory(TemplateFileName)) {
        MessageBoxA(owner, MissingTemplateFileMessage, caption, MB_ICONERROR);
        PostQuitMessage(MissingTemplateFileExitCode);
        return;
    }

    // The old table goes first; an allocation that fails leaves no table, which
    // the score reader treats as "nothing matches".
    TemplateTable.reset();
    MissingTemplateValues = AllScoreValues;
    TemplatesMadeAt.reset();
    TemplateExtrasDamaged = false;
    TemplateLooksDamaged = false;
    EighteenLooks.clear();
    TemplateTable.reset(new (std::nothrow) TemplateSlots());
    if (!TemplateTable) return;

    HANDLE file = OpenTemplateFile(TemplateFileName, openFile);
    if (file == INVALID_HANDLE_VALUE) return;  // held open elsewhere: the table stays all zero
    // A failed read leaves that slot zero; the roller skips what it cannot read.
    ScoreValueSet cutShort = 0;
    TemplateFileTail tail;
    ReadTemplateRecords(file, *TemplateTable, &cutShort, &tail);
    TemplatesMadeAt = tail.madeAt;
    TemplateExtrasDamaged = tail.extrasDamaged;
    TemplateLooksDamaged = tail.looksDamaged;
    EighteenLooks = std::move(tail.eighteenLooks);
    MissingTemplateValues = cutShort | UnusableTemplates(*TemplateTable);
    QuietFileErrors quiet;
    CloseHandle(file);
}
