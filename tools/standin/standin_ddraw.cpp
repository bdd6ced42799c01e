#include "tools/standin/standin_ddraw.h"

#include <cstdio>
#include <cstring>

namespace {

std::string StepFailed(const char* step, HRESULT result) {
    char code[16];
    std::snprintf(code, sizeof(code), "0x%08lX", static_cast<unsigned long>(result));
    return std::string(step) + " failed (HRESULT " + code + ")";
}

// Holds a surface locked for writing while in scope.
class SurfaceLock {
public:
    explicit SurfaceLock(IDirectDrawSurface* surface) : surface_(surface) {
        description_.dwSize = sizeof(description_);
        result_ = surface_->Lock(nullptr, &description_, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr);
    }
    ~SurfaceLock() {
        if (SUCCEEDED(result_)) surface_->Unlock(description_.lpSurface);
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

    HRESULT result() const { return result_; }
    const DDSURFACEDESC& description() const { return description_; }

private:
    IDirectDrawSurface* surface_;
    DDSURFACEDESC description_{};
    HRESULT result_;
};

// The frame's pixels are 0x00RRGGBB words, so they go into a surface only of that format.
bool HoldsFramePixels(const DDPIXELFORMAT& format) {
    return (format.dwFlags & DDPF_RGB) != 0 && format.dwRGBBitCount == 32 && format.dwRBitMask == 0xFF0000u &&
           format.dwGBitMask == 0xFF00u && format.dwBBitMask == 0xFFu;
}

}  // namespace

bool DirectDrawScreen::Open(HWND window, int width, int height, std::string& error) {
    window_ = window;
    width_ = width;
    height_ = height;

    IDirectDraw* directDraw = nullptr;
    HRESULT result = DirectDrawCreate(nullptr, &directDraw, nullptr);
    if (FAILED(result)) {
        error = StepFailed("DirectDrawCreate", result);
        return false;
    }
    directDraw_.reset(directDraw);

    // A windowed game shares the desktop: the normal level changes no display mode.
    result = directDraw_->SetCooperativeLevel(window_, DDSCL_NORMAL);
    if (FAILED(result)) {
        error = StepFailed("SetCooperativeLevel(DDSCL_NORMAL)", result);
        return false;
    }

    DDSURFACEDESC primaryDescription{};
    primaryDescription.dwSize = sizeof(primaryDescription);
    primaryDescription.dwFlags = DDSD_CAPS;
    primaryDescription.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface* primary = nullptr;
    result = directDraw_->CreateSurface(&primaryDescription, &primary, nullptr);
    if (FAILED(result)) {
        error = StepFailed("CreateSurface(primary)", result);
        return false;
    }
    primary_.reset(primary);

    // Without a clipper a blit to the primary surface would paint over any
    // window lying above the game's.
    IDirectDrawClipper* clipper = nullptr;
    result = directDraw_->CreateClipper(0, &clipper, nullptr);
    if (FAILED(result)) {
        error = StepFailed("CreateClipper", result);
        return false;
    }
    clipper_.reset(clipper);
    result = clipper_->SetHWnd(0, window_);
    if (FAILED(result)) {
        error = StepFailed("IDirectDrawClipper::SetHWnd", result);
        return false;
    }
    result = primary_->SetClipper(clipper_.get());
    if (FAILED(result)) {
        error = StepFailed("IDirectDrawSurface::SetClipper", result);
        return false;
    }

    // In the desktop's own pixel format, as a game's back surface is, so the
    // blit copies rather than converts. In system memory, as for a game that
    // draws its frames with the processor: under Wine here a lock of a surface
    // in video memory took about twice as long.
    DDSURFACEDESC offscreenDescription{};
    offscreenDescription.dwSize = sizeof(offscreenDescription);
    offscreenDescription.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    offscreenDescription.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    offscreenDescription.dwWidth = static_cast<DWORD>(width_);
    offscreenDescription.dwHeight = static_cast<DWORD>(height_);
    IDirectDrawSurface* offscreen = nullptr;
    result = directDraw_->CreateSurface(&offscreenDescription, &offscreen, nullptr);
    if (FAILED(result)) {
        error = StepFailed("CreateSurface(offscreen)", result);
        return false;
    }
    offscreen_.reset(offscreen);

    DDSURFACEDESC made{};
    made.dwSize = sizeof(made);
    result = offscreen_->GetSurfaceDesc(&made);
    if (FAILED(result)) {
        error = StepFailed("IDirectDrawSurface::GetSurfaceDesc", result);
        return false;
    }
    if (!HoldsFramePixels(made.ddpfPixelFormat)) {
        error = "the desktop has " + std::to_string(made.ddpfPixelFormat.dwRGBBitCount) +
                "-bit colour; drawing through DirectDraw needs 32-bit colour";
        return false;
    }
    return true;
}

HRESULT DirectDrawScreen::ShowFrame(const std::uint32_t* pixels) {
    HRESULT result = DrawIntoOffscreen(pixels);
    if (SUCCEEDED(result)) result = BlitToWindow();
    if (result != DDERR_SURFACELOST) return result;

    // Video memory is given up on a display change; the picture must be drawn again.
    if (primary_->IsLost() == DDERR_SURFACELOST && FAILED(result = primary_->Restore())) return result;
    if (offscreen_->IsLost() == DDERR_SURFACELOST && FAILED(result = offscreen_->Restore())) return result;
    result = DrawIntoOffscreen(pixels);
    return SUCCEEDED(result) ? BlitToWindow() : result;
}

HRESULT DirectDrawScreen::DrawIntoOffscreen(const std::uint32_t* pixels) {
    const SurfaceLock lock(offscreen_.get());
    if (FAILED(lock.result())) return lock.result();
    // Rows of the surface may be longer than the picture's.
    auto* row = static_cast<unsigned char*>(lock.description().lpSurface);
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * sizeof(std::uint32_t);
    for (int y = 0; y < height_; ++y) {
        std::memcpy(row, pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_), rowBytes);
        row += lock.description().lPitch;
    }
    return DD_OK;
}

HRESULT DirectDrawScreen::BlitToWindow() {
    // The primary surface is the whole desktop: the client area is found on it.
    POINT origin{0, 0};
    if (IsIconic(window_) || !ClientToScreen(window_, &origin)) return DD_OK;
    RECT target{origin.x, origin.y, origin.x + width_, origin.y + height_};
    return primary_->Blt(&target, offscreen_.get(), nullptr, DDBLT_WAIT, nullptr);
}
