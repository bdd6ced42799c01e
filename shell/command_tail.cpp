#include "shell/command_tail.h"

#include <cstring>

const char* CommandTail(const char* commandLine) {
    if (commandLine == nullptr) return "";
    const char* cursor = commandLine;
    if (*cursor == '"') {
        ++cursor;
        while (*cursor != '\0' && *cursor != '"') ++cursor;
        if (*cursor == '"') ++cursor;  // an unclosed quote leaves the cursor on the end
    } else {
        // Codes above 127 are part of the name, so compare them unsigned.
        while (static_cast<unsigned char>(*cursor) > 32) ++cursor;
    }
    while (*cursor == ' ') ++cursor;
    return cursor;
}

bool AsksForFastPace(const char* commandTail) {
    static constexpr char FastOption[] = "--fast";
    constexpr std::size_t length = sizeof(FastOption) - 1;
    const char* cursor = commandTail;
    while (cursor != nullptr && *cursor != '\0') {
        while (*cursor == ' ' || *cursor == '\t') ++cursor;
        const char* word = cursor;
        while (*cursor != '\0' && *cursor != ' ' && *cursor != '\t') ++cursor;
        if (static_cast<std::size_t>(cursor - word) == length && std::strncmp(word, FastOption, length) == 0) {
            return true;
        }
    }
    return false;
}
