#include "shell/command_tail.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CommandTail, SplitsTheProgramNameFromWhatFollows) {
    struct Case {
        const char* line;
        const char* tail;
    };
    const Case cases[] = {
        {"KESTRANE.EXE", ""},
        {"KESTRANE.EXE   ", ""},
        {"KESTRANE.EXE x", "x"},
        {"KESTRANE.EXE   two words ", "two words "},
        {"\"C:\\Program Files\\KESTRANE.EXE\"", ""},
        {"\"C:\\Program Files\\KESTRANE.EXE\"    ", ""},
        {"\"C:\\Program Files\\KESTRANE.EXE\" -x", "-x"},
        // The closing quote ends the name even when no blank follows.
        {"\"C:\\a b\\KESTRANE.EXE\"x y", "x y"},
        // Any character of code 32 or less ends an unquoted name; only blanks are skipped.
        {"KESTRANE.EXE\t", "\t"},
        {"KESTRANE.EXE\tx", "\tx"},
        {"KESTRANE.EXE \t", "\t"},
        // Quotes inside an unquoted name are part of it.
        {"C:\\a\"b\"\\KESTRANE.EXE  x", "x"},
        // Bytes above 127 (a name in the ANSI code page) are not separators.
        {"C:\\\xC4rger\\KESTRANE.EXE x", "x"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(CommandTail(c.line)), c.tail) << "line: " << c.line;
    }
}

TEST(CommandTail, UnclosedQuoteStopsAtTheEndOfTheLine) {
    const std::string line = "\"C:\\Program Files\\KESTRANE.EXE -x";
    const char* tail = CommandTail(line.c_str());
    // The whole line is the name: the tail is empty and points at the line's own end.
    EXPECT_EQ(tail, line.c_str() + line.size());
    EXPECT_EQ(std::string(CommandTail("\"")), "");
}

TEST(CommandTail, PointsIntoTheGivenLineAndToleratesNull) {
    const char line[] = "KESTRANE.EXE  rest";
    EXPECT_EQ(CommandTail(line), line + 14);
    EXPECT_EQ(std::string(CommandTail(nullptr)), "");
}

}  // namespace

TEST(FastPaceOption, OnlyTheWholeWordTurnsItOn) {
    struct Case {
        const char* tail;
        bool fast;
    };
    const Case cases[] = {
        {"--fast", true},        {"x --fast", true},  {"--fast\tx", true}, {"  --fast  ", true},
        {"", false},             {"--faster", false}, {"-fast", false},   {"x--fast", false},
        {"\"--fast\"", false},   {"--FAST", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AsksForFastPace(c.tail), c.fast) << "tail: " << c.tail;
}
