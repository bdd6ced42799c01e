// Process entry of KESTRANE.EXE.
#include <windows.h>

#include "shell/command_tail.h"
#include "shell/startup.h"

// The C runtime's own idea of the arguments is not used: the tail and the show
// command are taken from the process's command line and start-up information.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return RunKestrane(instance, CommandTail(GetCommandLineA()), StartupShowCommand());
}
