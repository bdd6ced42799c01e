// The template maker's Win32 steps, shared by its command line and its window:
// finding the game, capturing and rerolling through the roller's own functions,
// and reading and replacing the template file.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "roller/game_actions.h"
#include "tools/template_maker/maker_pace.h"
#include "tools/template_maker/template_maker.h"

// The game window's title when the player has one of their own (from --title,
// else Kestrane's saved setting); empty searches the game's own titles. Set
// once, before the first search.
void UseGameTitle(const std::string& ownTitle);

// The game's window when it is open and not minimized; else null, with
// Kestrane's own setup message in `error`.
HWND FindUsableGameWindow(std::string& error);
// The game's window when it is open and not minimized, whatever its screen
// shows: the one a layout is taught on. Else null, with the setup message.
HWND FindOpenGameWindow(std::string& error);
// The game's window is there and not minimized, whatever its screen shows.
bool GameWindowThere();

// The game's window, as FindUsableGameWindow finds it, when the pictures of a
// file made from a screen shown as `madeAt` can be read on it; null with
// OtherScreenSizeText when they cannot. A file with no picture yet serves any.
HWND FindGameWindowForFile(const TemplateSlots& templates, const std::string& fileName, const ShownScreenSize& madeAt,
                           std::string& error);

// The six score areas as the roller captures and thresholds them.
AreaBlocks CaptureAreas(HWND game);

// Brings the game forward as Kestrane does at a batch start, and waits as it does.
bool BringGameForward(HWND game);

// The game's steps for a roll run on a thread with a window of its own: every
// wait, the click guard's among them, calls `whileWaiting` about every 10 ms
// (the window answers its messages there) and ends once StopRequested is 1.
class WaitingGameActions final : public GameActions {
public:
    explicit WaitingGameActions(void (*whileWaiting)()) : whileWaiting_(whileWaiting) {}
    void Wait(std::uint32_t milliseconds) override { WaitUntilMs(NowMs() + milliseconds); }
    void WaitUntilMs(double deadlineMs) override;

private:
    void (*whileWaiting_)();
    double answeredMs_ = 0;
};

// What collect and Auto roll with, for as long as they roll: the roller's own
// steps on `game`, its reroll pace (see maker_pace.h) and its fine timer.
// With `whileWaiting` (Auto), its waits let the window answer (see WaitingGameActions).
class GameRolling {
public:
    GameRolling(HWND game, const TemplateSlots& templates, bool fastAsked, void (*whileWaiting)() = nullptr);
    ~GameRolling();
    GameRolling(const GameRolling&) = delete;
    GameRolling& operator=(const GameRolling&) = delete;

    // The roll on screen now, read once quiet, in `shown`; anything but
    // Rolled with a message (NeverQuietText) or, Stopped, none.
    MakerReroll::Result ReadStart(AreaBlocks& shown, std::string& error);
    // Clicks Reroll and puts the roll the game drew in `shown` (see
    // MakerRoller::Reroll). Anything but Rolled with a message when the game
    // is gone or minimized, when a window stayed over its Reroll (no click was
    // made then), when the screen did not change or never went quiet; Stopped,
    // with none, when a stop came during a wait.
    MakerReroll::Result Reroll(AreaBlocks& shown, std::string& error);
    void BatchEnded() { roller_.BatchEnded(); }
    PaceShown PaceNow() const { return roller_.PaceNow(); }

private:
    HWND game_;
    bool hookSet_;
    FineTimerResolution timer_;
    WaitingGameActions actions_;
    MakerRoller roller_;
};

// The `layout` command: with the game's three buttons at the points of
// `layout` (client pixels, for a client of its size), rerolls once and then
// LayoutTeachRerolls times more and finds the six score areas and any total in
// what changes (layout_finder.h), then checks Store and Recall: stored, a
// reroll and a Recall must bring the stored roll back. True with the layout
// in force (TaughtLayout), or false with a message and the layout in force
// before left as it was.
bool TeachLayout(HWND game, ScreenLayout& layout, std::string& error);

// The `layout` command's and the window's teaching once the three points are
// known: each point checked to lie in the client, TeachLayout, then
// KESTRANE.LAY written beside the data file at `dataPath` unless that file
// holds pictures taken through other score areas. True with the layout in
// force and what was found in words (LayoutFoundText, or with `shortText` the
// window's LayoutFoundShortText) in `found`; else false with a message,
// nothing written and the layout in force before left as it was.
bool TeachAndWriteLayout(HWND game, const std::wstring& dataPath, ScreenLayout& layout, std::string& found,
                         std::string& error, bool shortText = false);

// The `reroll` command and the window's Reroll: the game brought forward,
// then one reroll at the normal pace, read once drawn whole. Rolled, else
// with a message in `error` or, Stopped, none. With `whileWaiting` (the
// window), its waits let the window answer and end once StopRequested is 1,
// as Auto's do (see WaitingGameActions).
MakerReroll::Result RerollAndWait(HWND game, std::string& error, void (*whileWaiting)() = nullptr);

// The template file's templates, or all zero when there is no file yet. False
// with a message when the file is there but cannot be read; `templates` is then
// all zero and must not be written back. A record the file cuts short is left
// all zero, so that it counts as missing and a capture replaces it whole; its
// value goes to `cutShort` when that is given. What follows the records goes
// to `tail` (the shown screen's size, and a damaged extra-values section's
// bytes, which a save must keep).
bool ReadTemplatesFrom(const std::wstring& path, TemplateSlots& templates, std::string& error,
                       ScoreValueSet* cutShort = nullptr, TemplateFileTail* tail = nullptr);

// How the game's window shows its screen now, as the reads of `game` found it:
// the size of the shown screen and whether it is sharp.
ShownScreenSize ShownSizeOf(HWND game);

// What a complete file holds for this player's character: the race and class
// given on the command line, else those saved in Kestrane's Settings (the
// registry values Race and Class under HKCU\Software\Kestrane).
FileGoal PlayerFileGoal(const TemplateMakerOptions& options);

// Writes `image` to a new file in the target's folder and puts it in place of
// `path` in one step. False with a message when anything fails; the old file
// is then untouched and the new one gone.
bool ReplaceFileWhole(const std::wstring& path, const std::vector<std::uint8_t>& image, std::string& error);

// True when a file (not a folder) of that name exists.
bool FileExists(const std::wstring& path);

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);
// In the system's code page, as the A calls and the registry's A values take text.
std::string AnsiFromUtf8(const std::string& text);

// The window, whose Auto completes the file `goal` describes, at the normal
// pace only when `normalPace`; returns the process exit code.
int RunTemplateMakerWindow(HINSTANCE instance, const FileGoal& goal, bool normalPace);
