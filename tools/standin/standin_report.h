// How the stand-in tells the player something: on the console it was started
// from, when there is one, else in a message box, as a GUI program must.
#pragma once

#include <windows.h>

#include <string>

// `text` as it is; `icon` is the message box's, should there be no console.
void Report(const std::string& text, UINT icon);

// "STANDIN: message", with the usage after it when asked.
void ReportFailure(const std::string& message, bool showUsage);
