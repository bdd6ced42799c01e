// What follows the program name on the command line.
#pragma once

// The command line without the program name and the blanks after it. A name
// that opens with a double quote runs to the next double quote, or to the end
// of the line when none closes it; an unquoted name runs to the first character
// of code 32 or less. Only blanks (code 32) are skipped after the name, so a TAB
// starts a non-empty tail. Returns a pointer into `commandLine` (at its
// terminating zero when nothing follows); a null line gives "".
const char* CommandTail(const char* commandLine);

// True when one of the tail's blank-separated words is "--fast": the run rolls
// at the fast pace. Other words are left to the rest of the start-up.
bool AsksForFastPace(const char* commandTail);
