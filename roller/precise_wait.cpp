#include "roller/precise_wait.h"

#include <windows.h>

void WaitUntil(std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
    if (left > milliseconds(1)) Sleep(static_cast<DWORD>((left - milliseconds(1)).count()));
    while (steady_clock::now() < deadline) Sleep(0);
}

void WaitFor(std::chrono::milliseconds milliseconds) { WaitUntil(std::chrono::steady_clock::now() + milliseconds); }
