#include "tools/standin/standin_bitmap.h"

GdiObject MakeFont(int height, int weight, const char* face) {
    return GdiObject(CreateFontA(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face));
}

bool TopDownBitmap::Create(int width, int height) {
    dc.reset();
    bitmap.reset();
    bits = nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first, like the canvas
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    MemoryDc madeDc(CreateCompatibleDC(nullptr));
    GdiObject made(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!madeDc || !made || !pixels) return false;
    SelectObject(madeDc.get(), made.get());
    bitmap = std::move(made);
    dc = std::move(madeDc);
    bits = static_cast<std::uint32_t*>(pixels);
    return true;
}
