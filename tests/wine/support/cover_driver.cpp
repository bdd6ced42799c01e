#include "support/cover_driver.h"

#include <fstream>

#include "support/kestrane_driver.h"

namespace cover {

namespace {
constexpr char CoverClass[] = "KestraneCoverWindow";
}  // namespace

std::string CoverWindowExe() { return wintest::ExecutableDir() + "\\cover_window.exe"; }

CoverWindow::CoverWindow(const std::string& options, const std::string& countPath,
                         std::chrono::milliseconds timeout)
    : process_("\"" + CoverWindowExe() + "\" " + options + " --count \"" + countPath + "\"", ""),
      countPath_(countPath) {
    if (process_.started()) window_ = wintest::WaitForTopLevelWindow(CoverClass, nullptr, process_.id(), timeout);
    // The window is found as soon as it exists, a moment before it is shown.
    if (window_ != nullptr && options.find("--hidden") == std::string::npos) {
        wintest::WaitUntil([&] { return Visible(); }, timeout);
    }
}

void CoverWindow::Show() const { ShowWindowAsync(window_, SW_SHOWNOACTIVATE); }

bool CoverWindow::WaitUntilGone(std::chrono::milliseconds timeout) const {
    return wintest::WaitUntil([&] { return !Visible(); }, timeout);
}

int CoverWindow::Presses() const {
    std::ifstream file(countPath_);
    int count = -1;
    if (!(file >> count)) return -1;
    return count;
}

DWORD CoverWindow::Close(std::chrono::milliseconds timeout) {
    if (window_ != nullptr && IsWindow(window_)) PostMessageA(window_, WM_CLOSE, 0, 0);
    return process_.WaitForExit(timeout);
}

}  // namespace cover
