// What the game window's client area shows: the stand-in's 640x480 screen as
// it is, or, as a DirectDraw wrapper shows the game, scaled, stretched or
// boxed into a picture of the client's size. Clicks on the client are taken
// back to the screen pixel they land on.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "tools/standin/standin_bitmap.h"
#include "tools/standin/standin_scale.h"

class ScreenView {
public:
    // Lays the screen out in a client area of this size; false when the
    // picture's bitmap cannot be made.
    bool Layout(const ScreenScaling& scaling, int clientWidth, int clientHeight);

    // The screen fills the client pixel for pixel: its own bitmap is shown,
    // the way the stand-in always painted.
    bool AsItIs() const { return !scaler_; }
    int clientWidth() const { return clientWidth_; }
    int clientHeight() const { return clientHeight_; }

    // The screen (640x480, top row first) changed: the scaled picture is made again.
    void Update(const std::uint32_t* screen);

    // The client's whole picture, clientWidth x clientHeight: `screen` itself when as it is.
    const std::uint32_t* Picture(const std::uint32_t* screen) const;
    std::uint32_t* Picture(std::uint32_t* screen) { return scaler_ ? picture_.bits : screen; }

    // Blits the client's picture to `target`; `screenDc` holds the screen's bitmap.
    void Paint(HDC target, HDC screenDc) const;

    // The screen pixel under a client point; false on a border or outside.
    bool ScreenPixelAt(int x, int y, int& screenX, int& screenY) const;
    // The client pixels that show a part of the screen.
    Rect ClientRectOf(const Rect& screenRect) const { return ::ClientRectOf(placement_, screenRect); }

private:
    StandinScreenPlace placement_;
    int clientWidth_ = ScreenWidth;
    int clientHeight_ = ScreenHeight;
    std::unique_ptr<ScreenScaler> scaler_;
    TopDownBitmap picture_;
};
