#include "support/kestrane_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "common/control_ids.h"
#include "roller/roll_judgement.h"

namespace wintest {

std::string KestraneExe() { return ExecutableDir() + "\\KESTRANE.EXE"; }

void WriteBlankTemplateFile(const std::string& dir) {
    WriteFileBytes(dir + "\\KESTRANE.DAT", std::vector<unsigned char>(19200, 0));
}

KestraneProcess::KestraneProcess(const std::string& dir, const std::string& arguments, Millis windowTimeout,
                                 int showCommand)
    : process_("\"" + KestraneExe() + "\"" + (arguments.empty() ? "" : " " + arguments), dir, showCommand) {
    if (!process_.started()) return;
    const auto started = std::chrono::steady_clock::now();
    window_ = WaitForTopLevelWindow("Kestrane", "Kestrane", process_.id(), windowTimeout);
    // Found as soon as it is created: wait until ShowWindow has made it visible.
    const auto left = windowTimeout - std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - started);
    if (window_ && !WaitUntil([this] { return IsWindowVisible(window_) != FALSE; }, left)) window_ = nullptr;
}

DWORD KestraneProcess::Close(Millis timeout) {
    PostMessageA(window_, WM_CLOSE, 0, 0);
    return process_.WaitForExit(timeout);
}

bool WaitUntil(const std::function<bool()>& condition, Millis timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        PumpMessagesFor(Millis(5));
    }
}

void PressButton(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

HWND FocusedWindowOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

namespace {

LPARAM KeyData(UINT virtualKey, bool alt, bool release) {
    const UINT scanCode = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
    LPARAM data = 1 | static_cast<LPARAM>(scanCode) << 16;
    if (alt) data |= LPARAM{1} << 29;
    if (release) data |= LPARAM{3} << 30;
    return data;
}

}  // namespace

void PostKey(HWND window, UINT virtualKey) {
    HWND target = FocusedWindowOf(window);
    if (target == nullptr) target = window;
    PostMessageA(target, WM_KEYDOWN, virtualKey, KeyData(virtualKey, false, false));
    PostMessageA(target, WM_KEYUP, virtualKey, KeyData(virtualKey, false, true));
}

void PostAltKey(HWND window, char letter) {
    HWND target = FocusedWindowOf(window);
    if (target == nullptr) target = window;
    // Only the character: a posted WM_SYSKEYDOWN would be translated into a second one.
    const auto upper = static_cast<UINT>(static_cast<unsigned char>(letter) & ~0x20u);
    PostMessageA(target, WM_SYSCHAR, static_cast<WPARAM>(static_cast<unsigned char>(letter)),
                 KeyData(upper, true, false));
}

bool WaitUntilHandled(HWND window, Millis timeout) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(timeout.count()), &result) != 0;
}

bool WaitForDialogClosed(HWND dialog, HWND owner, Millis timeout) {
    const auto started = std::chrono::steady_clock::now();
    if (!WaitUntil([dialog] { return IsWindow(dialog) == FALSE; }, timeout)) return false;
    const auto left = timeout - std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - started);
    return WaitUntilHandled(owner, std::max(left, Millis(1)));
}

HWND FindMessageBox(DWORD processId) { return FindTopLevelWindow("#32770", nullptr, processId); }

std::string CaptionBeforeOdds(HWND kestraneWindow) {
    std::string caption = WindowText(kestraneWindow);
    const std::string startNote = NoEighteenLooksStartNote;
    if (const std::size_t at = caption.find(startNote); at != std::string::npos) caption.erase(at, startNote.size());
    for (const char* odds : {" - next better roll", " - no better roll"}) {
        const std::size_t at = caption.find(odds);
        if (at != std::string::npos) return caption.substr(0, at);
    }
    return caption;
}

HWND WaitForMessageBox(DWORD processId, Millis timeout, MessageBoxSeen* seen, HWND except) {
    HWND found = nullptr;
    // A box exists before its texts are set: wait until it is shown.
    WaitUntil(
        [&] {
            found = FindTopLevelWindow("#32770", nullptr, processId, [except](HWND box) { return box != except; });
            return found != nullptr && IsWindowVisible(found);
        },
        timeout);
    if (found && seen) {
        seen->caption = WindowText(found);
        seen->text = WindowText(GetDlgItem(found, 0xFFFF));
    }
    return found;
}

bool CloseMessageBox(HWND box, Millis timeout) {
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    return WaitUntil([box] { return IsWindow(box) == FALSE; }, timeout);
}

namespace {

// The number after the tab of a score label ("Str:\t 13"), or -1.
int LabelScore(const std::string& text) {
    const auto tab = text.find('\t');
    return tab == std::string::npos ? -1 : std::atoi(text.c_str() + tab + 1);
}

}  // namespace

AbilityScores PanelScores(const KestraneProcess& kestrane) {
    AbilityScores scores{};
    scores[Strength] = LabelScore(kestrane.Text(IDC_STR));
    scores[Dexterity] = LabelScore(kestrane.Text(IDC_DEX));
    scores[Constitution] = LabelScore(kestrane.Text(IDC_CON));
    scores[Intelligence] = LabelScore(kestrane.Text(IDC_INT));
    scores[Wisdom] = LabelScore(kestrane.Text(IDC_WIS));
    scores[Charisma] = LabelScore(kestrane.Text(IDC_CHR));
    return scores;
}

}  // namespace wintest
