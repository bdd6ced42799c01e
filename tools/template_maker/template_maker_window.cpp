#include "tools/template_maker/template_maker_win32.h"

int RunTemplateMakerWindow(HINSTANCE) { return TemplateMakerFailureExitCode; }
