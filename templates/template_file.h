// Loading KESTRANE.DAT into TemplateTable.
#pragma once

#include <windows.h>

#include "templates/pixel_block.h"

// Looked up by this bare name in the current directory only.
inline constexpr char TemplateFileName[] = "KESTRANE.DAT";
inline constexpr char MissingTemplateFileMessage[] = "Cannot Find Data File KESTRANE.DAT.";
inline constexpr int MissingTemplateFileExitCode = 9;

// Reads the sixteen records of an open template file into slots 3..18 of
// `table`, each thresholded, as the load does; false when a read failed (that
// record is then zero, the others are read all the same). The values whose
// record was not read whole are added to `cutShort` when it is given. The
// pictures of extra values that a whole file holds after its records go to
// their slots.
bool ReadTemplateRecords(HANDLE file, TemplateSlots& table, ScoreValueSet* cutShort = nullptr);

// The call that opens the file: CreateFileA, or in tests one that refuses the
// read-write open, which Wine run as root grants even on a read-only file.
using OpenFileCall = HANDLE(WINAPI*)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);

// Loads the templates and sets MissingTemplateValues, or tells the user the file is missing (a box owned by
// `owner`, captioned `caption`) and posts the quit message with exit code 9.
void LoadTemplates(HWND owner, const char* caption, OpenFileCall openFile = CreateFileA);
