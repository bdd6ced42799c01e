// A click goes to the game or nowhere. Right before each press, after the
// pointer's move, the window at the button's point must be the game's own (or
// one of its children): a notice, a chat window or a dialog laid over the
// button would take the click instead, and a Recall or Store sent to it leaves
// Kestrane believing in a roll the game never showed. A passing window is
// waited out; one that stays refuses the click. Decided here without the
// platform; roller/game_input.cpp supplies the looks.
#pragma once

#include <cstdint>
#include <string>

#include "templates/extra_values.h"

// What a click on the game did: made, or refused with neither press nor
// release sent because another window stayed over the button, named then,
// because the player asked to stop while Kestrane waited for it to go, or
// because the game's window was closed or minimized.
struct ClickOutcome {
    bool made = true;
    std::string coveringWindow;
    bool stopAsked = false;
    bool gameGone = false;
    // Refused at once, because Kestrane cannot find the screen in the game's
    // client area (the size it has is given), or the client was of another size
    // at the look than when the point was worked out: the button is not where
    // Kestrane would click.
    bool screenUnplaced = false;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    // Refused before any move: the data file's pictures were taken from the
    // screen shown as `madeAt`, and on the screen shown as `shownNow` the
    // digits have other pixels. Rolling on would read every roll as nothing.
    bool otherScreenSize = false;
    ShownScreenSize madeAt{};
    ShownScreenSize shownNow{};
};

// Windows shows a notice for 5 s unless the player asked for longer; twice
// that waits out a notice that came just before the click, and whatever else
// only passes, while a player who is away learns within seconds why Kestrane
// stands still.
inline constexpr std::uint32_t CoverWaitMs = 10000;
// Between looks while a window covers the button: a cover gone is seen within
// a quarter second, and 40 looks cost nothing beside the wait.
inline constexpr std::uint32_t CoverLookIntervalMs = 250;

// The window at the button's point as one look finds it.
struct WindowAtButton {
    bool game = true;
    // For another window: its title and its class, from its top-level window.
    std::string title;
    std::string className;
    // The game's window is closed or minimized: whatever lies at the point now
    // is only what was behind the game, and no wait brings the game back.
    bool gameGone = false;
    // The game's client area is not of the size the point was worked out for,
    // this size instead.
    bool screenUnplaced = false;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
};

// The platform's side of the guard, called only by ClearButtonForPress.
class PressTarget {
public:
    // The pointer's move onto the button, with the wait the click gives it
    // before the press, so the game sees the pointer there first.
    virtual void MoveOnto() = 0;
    // The window at the point the press will go to, now.
    virtual WindowAtButton Look() = 0;
    // Asks for the game in front of other windows (not above one kept on top).
    virtual void BringGameForward() = 0;
    virtual void Wait(std::uint32_t milliseconds) = 0;

protected:
    ~PressTarget() = default;
};

// Moves onto the button and looks; while another window covers it, brings the
// game forward, waits CoverLookIntervalMs, moves and looks again, for up to
// CoverWaitMs. Made when the game is at the point at a look (the press is to
// follow at once), refused with the cover's name when it never was. A stop
// asked meanwhile ends the wait at once: the player is not kept waiting ten
// seconds for a message about a cover. A game seen closed or minimized at any
// look ends it at once too, refused as gone: what shows at the button then is
// the desktop or a window behind the game, never a cover to wait out. A game
// whose client area is not of the size the point was worked out for is
// refused at once too: no wait puts the button where Kestrane points. An uncovered button costs the
// move and one look, nothing else.
ClickOutcome ClearButtonForPress(PressTarget& target);

// How the message names a window: its title, or its class when it has none.
std::string CoveringWindowName(const std::string& title, const std::string& className);

// The message when a window stayed over the game's buttons.
std::string CoveredGameText(const std::string& coveringWindow);

// The message when Kestrane cannot find the screen in the game's client area: what
// it is, what Kestrane looks for, and how to give it that.
std::string UnplacedScreenText(std::int32_t clientWidth, std::int32_t clientHeight);

// Why a data file's pictures cannot be read, or added to, on the screen the
// game shows now, and what to do; empty when they can (templates/extra_values.h).
std::string OtherScreenSizeText(const std::string& fileName, const ShownScreenSize& madeAt,
                                const ShownScreenSize& now);

// The message for a refused click, by why it was refused; `setupText` is the
// one for a game closed or minimized.
std::string RefusedClickText(const ClickOutcome& refused, const std::string& setupText);
