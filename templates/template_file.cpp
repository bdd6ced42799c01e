#include "templates/template_file.h"

#include <new>
#include <vector>

#include "templates/extra_values.h"
#include "templates/pixel_block.h"

std::optional<ShownScreenSize> TemplatesMadeAt;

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
// valid section there, and the size of the screen they were taken from; any
// other bytes there change nothing.
void ReadExtraValues(HANDLE file, TemplateSlots& table, ShownScreenSize* madeAt) {
    std::vector<std::uint8_t> tail(LongestExtraValuesSection + ShownSizeSectionSize);
    DWORD bytesRead = 0;
    QuietFileErrors quiet;
    if (SetFilePointer(file, static_cast<LONG>(TemplateFileSize), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !ReadFile(file, tail.data(), static_cast<DWORD>(tail.size()), &bytesRead, nullptr)) {
        return;
    }
    ReadExtraValuesSection(tail.data(), bytesRead, table);
    if (madeAt != nullptr) *madeAt = ReadShownSize(tail.data(), bytesRead);
}

}  // namespace

bool ReadTemplateRecords(HANDLE file, TemplateSlots& table, ScoreValueSet* cutShort, ShownScreenSize* madeAt) {
    if (madeAt != nullptr) *madeAt = {};
    bool allRead = true;
    bool whole = true;
    for (int value = LowestScore; value <= HighestScore; ++value) {
        const RecordRead read = ReadTemplateRecord(file, value, table[static_cast<std::size_t>(value)]);
        allRead = allRead && !read.failed;
        whole = whole && read.whole;
        if (!read.whole && cutShort != nullptr) *cutShort |= ScoreValueBit(value);
    }
    if (whole) ReadExtraValues(file, table, madeAt);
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
    TemplateTable.reset(new (std::nothrow) TemplateSlots());
    if (!TemplateTable) return;

    HANDLE file = OpenTemplateFile(TemplateFileName, openFile);
    if (file == INVALID_HANDLE_VALUE) return;  // held open elsewhere: the table stays all zero
    // A failed read leaves that slot zero; the roller skips what it cannot read.
    ScoreValueSet cutShort = 0;
    ShownScreenSize madeAt;
    ReadTemplateRecords(file, *TemplateTable, &cutShort, &madeAt);
    TemplatesMadeAt = madeAt;
    MissingTemplateValues = cutShort | UnusableTemplates(*TemplateTable);
    QuietFileErrors quiet;
    CloseHandle(file);
}
