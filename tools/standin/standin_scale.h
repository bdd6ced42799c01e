// The stand-in's 640x480 screen shown as a DirectDraw wrapper shows the game's:
// scaled by a factor, stretched to fill the client area, or centred in a
// larger one with black borders, sharp or smoothed; and a click on the client
// area taken back to the screen pixel it lands on, as the wrapper hands it to
// the game. Portable: the window only blits the picture made here.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/standin/standin_screen.h"

// How the screen is shown; the defaults show it pixel for pixel.
struct ScreenScaling {
    int scaleMilli = 1000;  // --scale in thousandths: 1000..4000
    bool stretch = false;   // --stretch: fill the client area, aspect ignored
    bool smooth = false;    // --smooth: bilinear instead of nearest-neighbour
};

inline constexpr int LowestScaleMilli = 1000;
inline constexpr int HighestScaleMilli = 4000;
// What a wrapper shows around the screen.
inline constexpr std::uint32_t BorderColor = 0;

// round(length * scale), the size a wrapper gives the scaled screen.
int ScaledLength(int length, int scaleMilli);

// Where the screen lies in the client area, in client pixels; it may reach
// past a client made smaller than it after the window opened.
struct StandinScreenPlace {
    int left = 0, top = 0, width = ScreenWidth, height = ScreenHeight;
};

// Stretched: the whole client. Otherwise the screen at its scale, centred.
StandinScreenPlace PlaceScreen(const ScreenScaling& scaling, int clientWidth, int clientHeight);

// True when the client shows the screen at its top-left pixel for pixel and
// nothing else: the window paints its 640x480 bitmap straight.
bool ShowsScreenAsItIs(const StandinScreenPlace& placement, int clientWidth, int clientHeight);

// The screen pixel a client point shows: floor((x - left) * 640 / width) and
// the same down. False outside the screen (on a border).
bool ScreenPixelAt(const StandinScreenPlace& placement, int x, int y, int& screenX, int& screenY);

// The client pixels that show the screen pixels of `screenRect`: those a
// click on takes back into it.
Rect ClientRectOf(const StandinScreenPlace& placement, const Rect& screenRect);

// Makes the client area's picture from the screen's; the same screen always
// gives the same pixels. Pixels are 32-bit words whose bytes are blended
// each on its own, top row first.
class ScreenScaler {
public:
    ScreenScaler(const StandinScreenPlace& placement, bool smooth, int clientWidth, int clientHeight);

    // Fills `client` (clientWidth x clientHeight) with the border colour; once
    // for a layout, since the screen never paints over the borders.
    void DrawBorders(std::uint32_t* client) const;
    // The screen (640x480) scaled into its place in `client`; the borders stay as they are.
    void DrawScreen(const std::uint32_t* screen, std::uint32_t* client) const;

private:
    // Per client column or row that the screen covers: the first screen
    // pixel it takes and, when smooth, the weight (0..256) of the next one.
    struct Tap {
        int first;
        int nextWeight;
    };
    std::vector<Tap> Taps(int from, int length, int clientLength, int screenLength) const;

    bool smooth_;
    int clientWidth_;
    int clientHeight_;
    int firstColumn_;  // the client columns and rows the screen covers
    int firstRow_;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
};
