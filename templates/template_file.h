// Loading KESTRANE.DAT into TemplateTable.
#pragma once

#include <windows.h>

#include <optional>

#include "templates/extra_values.h"
#include "templates/pixel_block.h"

// Said when TemplateFileName (templates/extra_values.h) is not there.
inline constexpr char MissingTemplateFileMessage[] = "Cannot Find Data File KESTRANE.DAT.";
inline constexpr int MissingTemplateFileExitCode = 9;

// Reads the sixteen records of an open template file into slots 3..18 of
// `table`, each thresholded, as the load does; false when a read failed (that
// record is then zero, the others are read all the same). The values whose
// record was not read whole are added to `cutShort` when it is given. The
// pictures of extra values that a whole file holds after its records go to
// their slots.
// What follows the records (the shown screen's size the file records, a
// damaged extra-values section and its bytes) goes to `tail` when it is given
// (templates/extra_values.h).
bool ReadTemplateRecords(HANDLE file, TemplateSlots& table, ScoreValueSet* cutShort = nullptr,
                         TemplateFileTail* tail = nullptr);

// The shown screen the loaded file's pictures were taken from; nothing before
// a load (the template maker, which reads its file itself, never sets it).
extern std::optional<ShownScreenSize> TemplatesMadeAt;

// The loaded file's extra-values section is damaged or cut short: Kestrane
// says so at the first Start, since the values it held now read as nothing.
extern bool TemplateExtrasDamaged;
// The same for its section of a warrior's 18/nn looks.
extern bool TemplateLooksDamaged;

// The call that opens the file: CreateFileA, or in tests one that refuses the
// read-write open, which Wine run as root grants even on a read-only file.
using OpenFileCall = HANDLE(WINAPI*)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);

// Loads the templates and sets MissingTemplateValues, or tells the user the file is missing (a box owned by
// `owner`, captioned `caption`) and posts the quit message with exit code 9.
void LoadTemplates(HWND owner, const char* caption, OpenFileCall openFile = CreateFileA);
