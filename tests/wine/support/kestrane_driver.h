// Drives the real KESTRANE.EXE from outside, as a user's desktop sees it: start
// it in a folder, find its window and controls, press buttons, read labels.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "roller/game_screen.h"
#include "support/wine_test_support.h"

namespace wintest {

using Millis = std::chrono::milliseconds;

std::string KestraneExe();

// Writes a KESTRANE.DAT of 19,200 zero bytes: enough for a start without the
// missing-file box, when nothing is read from a game.
void WriteBlankTemplateFile(const std::string& dir);

// KESTRANE.EXE started with `arguments` in `dir` (and `showCommand` in its
// start-up information, when given); window() is its main window (class and
// title "Kestrane") once it has been shown, else null.
class KestraneProcess {
public:
    KestraneProcess(const std::string& dir, const std::string& arguments = "", Millis windowTimeout = Millis(15000),
                    int showCommand = NoShowCommand);
    HWND window() const { return window_; }
    HWND Control(int id) const { return GetDlgItem(window_, id); }
    std::string Text(int id) const { return WindowText(Control(id)); }
    DWORD id() const { return process_.id(); }
    ChildProcess& process() { return process_; }
    // Posts WM_CLOSE (what the caption's close box does) and waits for the exit code.
    DWORD Close(Millis timeout = Millis(15000));

private:
    ChildProcess process_;
    HWND window_ = nullptr;
};

// The six scores of the best-roll panel, in the game's order; -1 for a label
// that shows no score.
AbilityScores PanelScores(const KestraneProcess& kestrane);

// Polls `condition` every 5 ms, pumping this thread's messages; false on timeout.
bool WaitUntil(const std::function<bool()>& condition, Millis timeout);

// Clicks a button the way the keyboard or a mouse click would reach it: BM_CLICK,
// posted, so it passes through the owner's message loop.
void PressButton(HWND button);

// The window with the keyboard focus in the thread that owns `window`.
HWND FocusedWindowOf(HWND window);

// Posts a key to the focused window of `window`'s thread: WM_KEYDOWN/WM_KEYUP, or
// for Alt+letter the WM_SYSCHAR that a keyboard's Alt+letter turns into.
void PostKey(HWND window, UINT virtualKey);
void PostAltKey(HWND window, char letter);

// Waits until `window`'s thread is back in a message loop: a message sent now
// is answered only there. Sent messages are answered before posted ones are
// taken, so this does not wait for a key or click posted just before; wait for
// what that changes instead. False after the timeout.
bool WaitUntilHandled(HWND window, Millis timeout = Millis(5000));

// Waits until the modal dialog has gone and its owner has finished what it does
// once the dialog returns (saving what the dialog chose): the dialog disappears
// before its owner acts on the answer.
bool WaitForDialogClosed(HWND dialog, HWND owner, Millis timeout = Millis(5000));

// The top-level window of the message box of that process, or null.
HWND FindMessageBox(DWORD processId);

// Waits for a message box of the process other than `except`, reads its caption
// and text, and leaves it open; null after the timeout.
HWND WaitForMessageBox(DWORD processId, Millis timeout, MessageBoxSeen* seen = nullptr, HWND except = nullptr);

// Presses OK on the box and waits until it has gone (which can take Wine 2 s).
bool CloseMessageBox(HWND box, Millis timeout = Millis(5000));

// Kestrane's caption without the odds of the next better roll, which it adds
// last while rolling, and without the first run's note of a file without
// 18/nn looks: what the tests of the pace and the source compare.
std::string CaptionBeforeOdds(HWND kestraneWindow);

}  // namespace wintest
