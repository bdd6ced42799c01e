// The stand-in's screen shown as a windowed DirectDraw game shows its own:
// each frame goes into an offscreen surface, which is blitted to the primary
// surface (the whole desktop) through a clipper holding the game window, so
// only the window's visible part changes. The window is never painted with GDI.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <ddraw.h>

#include <cstdint>
#include <memory>
#include <string>

// Owns one reference to a COM interface and releases it however its owner is left.
struct ComReleaser {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface>
using ComOwner = std::unique_ptr<Interface, ComReleaser>;

class DirectDrawScreen {
public:
    // Sets DirectDraw up for `window`, whose client area is width x height
    // pixels, at the normal cooperative level as a windowed game does. On
    // failure gives false and names the step that failed with its HRESULT.
    bool Open(HWND window, int width, int height, std::string& error);

    // Draws one frame, width x height pixels 0x00RRGGBB with the top row first,
    // into the offscreen surface and blits it to the window's client area on
    // the primary surface. Surfaces lost to a display change are restored and
    // the frame drawn again; gives the HRESULT of the last step tried.
    HRESULT ShowFrame(const std::uint32_t* pixels);

private:
    HRESULT DrawIntoOffscreen(const std::uint32_t* pixels);
    HRESULT BlitToWindow();

    HWND window_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    // Released in reverse: the surfaces before the clipper they hold and the
    // DirectDraw object that made them all.
    ComOwner<IDirectDraw> directDraw_;
    ComOwner<IDirectDrawClipper> clipper_;
    ComOwner<IDirectDrawSurface> primary_;
    ComOwner<IDirectDrawSurface> offscreen_;
};
