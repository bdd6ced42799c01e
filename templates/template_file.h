// Loading KESTRANE.DAT into TemplateTable.
#pragma once

#include <windows.h>

// Looked up by this bare name in the current directory only.
inline constexpr char TemplateFileName[] = "KESTRANE.DAT";
inline constexpr char MissingTemplateFileMessage[] = "Cannot Find Data File KESTRANE.DAT.";
inline constexpr int MissingTemplateFileExitCode = 9;

// Loads the templates, or tells the user the file is missing (a box owned by
// `owner`, captioned `caption`) and posts the quit message with exit code 9.
void LoadTemplates(HWND owner, const char* caption);
