#include "shell/startup.h"

#include <string>

#include "common/process_values.h"
#include "common/win32_values.h"
#include "shell/settings_options.h"
#include "shell/settings_store.h"
#include "shell/window_procedure.h"

int StartupShowCommand() {
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoA(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWDEFAULT;
}

void SetProcessTexts() {
    ControlHandles = ControlHandleTable{};
    CrLf = "\r\n";
    TabChar = "\t";
    CopyToFixedBuffer(WindowCaption, WindowCaptionSize, ProgramName);
    CopyToFixedBuffer(WindowClassName, WindowClassNameSize, ProgramName);
}

bool HandOverToRunningInstance(const char* commandTail) {
    // A null title matches a window of the class with any title, hidden or minimized.
    HWND running = FindWindowA(WindowClassName, nullptr);
    if (running == nullptr || commandTail[0] != '\0') return false;
    BringWindowToTop(running);
    SetActiveWindow(running);
    SetForegroundWindow(running);
    return true;
}

HFONT CreateControlFont() {
    LOGFONTA font{};
    font.lfHeight = 16;
    font.lfWidth = 3;
    CopyToFixedBuffer(font.lfFaceName, sizeof(font.lfFaceName), "MS Sans Serif");
    return CreateFontIndirectA(&font);
}

ATOM RegisterMainWindowClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = kestrane::WNDPROC;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, "PROGRAMICO");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_SCROLLBAR + 1));
    windowClass.lpszClassName = WindowClassName;
    // No icon 32512 in the module: null, so the small icon is derived from hIcon.
    windowClass.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(32512));
    return RegisterClassExA(&windowClass);
}

HWND CreateMainWindow(HINSTANCE instance) {
    // Caption, system menu and minimize box: no sizing border, no maximize box.
    return CreateWindowExA(WS_EX_CONTROLPARENT, WindowClassName, WindowCaption,
                           WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 20, 50, 225, 400, nullptr, nullptr,
                           instance, nullptr);
}

int RunMessageLoop() {
    MSG message{};
    for (;;) {
        // -1 is treated like a message; only WM_QUIT (0) ends the loop.
        if (GetMessageA(&message, nullptr, 0, 0) == 0) break;
        // Dialog-style keys: TAB among the buttons, Alt+letter presses one.
        if (MainWindow == nullptr || !IsDialogMessageA(MainWindow, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return static_cast<int>(message.wParam);
}

bool TakeSettings(const char* commandTail) {
    RollerSettings settings = LoadStoredSettings();
    std::string error;
    if (!ApplyCommandLineOptions(commandTail, settings, error)) {
        MessageBoxA(nullptr, error.c_str(), WindowCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    PlayerSettings = settings;
    return true;
}

int RunKestrane(HINSTANCE instance, const char* commandTail, int showCommand) {
    SetProcessTexts();
    // Asked before any hand-over: the help is this process's answer, not a run.
    if (AsksForHelp(commandTail)) {
        MessageBoxA(nullptr, HelpText().c_str(), WindowCaption, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    if (HandOverToRunningInstance(commandTail)) return 0;
    if (!TakeSettings(commandTail)) return BadCommandLineExitCode;

    AppInstance = instance;
    ControlFont = CreateControlFont();
    RegisterMainWindowClass(instance);
    MainWindow = CreateMainWindow(instance);
    if (MainWindow == nullptr) {
        // Without a window no WM_QUIT would ever come: end rather than linger unseen.
        DeleteObject(ControlFont);
        return NoMainWindowExitCode;
    }
    // The first activation, normally inside ShowWindow, looks for the template file.
    ShowWindow(MainWindow, showCommand);
    UpdateWindow(MainWindow);
    return RunMessageLoop();
}
