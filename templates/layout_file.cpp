/*
 * Reads the layout file from disk through the Windows file calls and hands its text to
 * ParseLayoutText. A missing file or folder counts as success with no layout. Any other open
 * failure, a failed read, an over-long file or a parse error fails with a sentence that names the
 * path. `layout` is reset first and is set only after a successful parse.
 */
#include "templates/layout_file.h"

#include <windows.h>

#include <vector>

namespace {

// Most a layout file holds: a few hundred bytes; anything near this is no layout.
constexpr DWORD LargestLayoutFile = 64 * 1024;

std::string CannotRead(const std::string& path) { return "Cannot read the layout file " + path + "."; }

}  // namespace

bool LoadLayoutFile(const std::string& path, std::optional<ScreenLayout>& layout, std::string& error) {
    layout.reset();
    // The error mode covers only the open, and GetLastError is taken before it is restored so that
    // restoring it cannot replace the open's error.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD openError = GetLastError();
    SetErrorMode(previousMode);
    if (file == INVALID_HANDLE_VALUE) {
        // No file is the 640x480 screen; one there that cannot be read is a fault.
        if (openError == ERROR_FILE_NOT_FOUND || openError == ERROR_PATH_NOT_FOUND) return true;
        error = CannotRead(path);
        return false;
    }
    // One byte more than the cap, so a file longer than the cap reads more than LargestLayoutFile
    // bytes and is caught below; the text is taken from this single read.
    std::vector<char> bytes(LargestLayoutFile + 1);
    DWORD read = 0;
    const BOOL done = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    // Closed before any check, so every return after the open leaves the handle closed.
    CloseHandle(file);
    if (!done) {
        error = CannotRead(path);
        return false;
    }
    if (read > LargestLayoutFile) {
        error = "The layout file " + path + " is far too long to be a layout: is it another file by that name?";
        return false;
    }
    ScreenLayout parsed;
    std::string wrong;
    if (!ParseLayoutText(std::string(bytes.data(), read), parsed, wrong)) {
        error = "The layout file " + path + ": " + wrong;
        return false;
    }
    // Reached only after a successful parse; every failure above leaves `layout` empty, as reset
    // on entry.
    layout = parsed;
    return true;
}
