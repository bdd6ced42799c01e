/*
 * Decides for each layout whether the client shows the screen's own bitmap or a scaled picture
 * kept in a TopDownBitmap. Layout must run before Update and Paint, and again whenever the client
 * size or the scaling changes.
 */
#include "tools/standin/standin_view.h"

#include <algorithm>

bool ScreenView::Layout(const ScreenScaling& scaling, int clientWidth, int clientHeight) {
    placement_ = PlaceScreen(scaling, clientWidth, clientHeight);
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    if (ShowsScreenAsItIs(placement_, clientWidth, clientHeight)) {
        scaler_.reset();
        // Releases the scaled picture. With no scaler, Update does nothing and Paint and Picture
        // use the screen itself.
        picture_ = TopDownBitmap{};
        return true;
    }
    scaler_ = std::make_unique<ScreenScaler>(placement_, scaling.smooth, clientWidth, clientHeight);
    if (!picture_.Create(clientWidth, clientHeight)) {
        scaler_.reset();
        return false;
    }
    // Borders are drawn once here; each Update repaints only the screen's part.
    scaler_->DrawBorders(picture_.bits);
    return true;
}

void ScreenView::Update(const std::uint32_t* screen) {
    if (!scaler_) return;
    GdiFlush();  // the texts GDI drew into the screen's bitmap are there
    scaler_->DrawScreen(screen, picture_.bits);
}

const std::uint32_t* ScreenView::Picture(const std::uint32_t* screen) const {
    return scaler_ ? picture_.bits : screen;
}

void ScreenView::Paint(HDC target, HDC screenDc) const {
    HDC source = scaler_ ? picture_.dc.get() : screenDc;
    BitBlt(target, 0, 0, clientWidth_, clientHeight_, source, 0, 0, SRCCOPY);
}

bool ScreenView::ScreenPixelAt(int x, int y, int& screenX, int& screenY) const {
    return ::ScreenPixelAt(placement_, x, y, screenX, screenY);
}
