#include "common/win32_values.h"

HINSTANCE AppInstance = nullptr;
HWND MainWindow = nullptr;
HFONT ControlFont = nullptr;
ControlHandleTable ControlHandles;
HANDLE WorkerThread = nullptr;
