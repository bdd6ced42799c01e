#include "shell/command_tail.h"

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
