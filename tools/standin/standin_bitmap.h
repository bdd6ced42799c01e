// Owners of the GDI objects the stand-in draws with, so that every path out
// lets go of them, and the top-down 32-bit bitmaps its pictures live in.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <type_traits>

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using GdiObject = std::unique_ptr<std::remove_pointer_t<HGDIOBJ>, GdiObjectDeleter>;

struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;

// A font of `height` pixels, drawn without antialiasing so every run paints the same pixels.
GdiObject MakeFont(int height, int weight, const char* face);

// A DIB section selected into a memory DC of its own: pixels 0x00RRGGBB, top row first.
struct TopDownBitmap {
    GdiObject bitmap;
    std::uint32_t* bits = nullptr;
    // Declared last so it goes first, letting go of the bitmap and of any font selected into it.
    MemoryDc dc;

    // False when the system could not make it; what was made is let go.
    bool Create(int width, int height);
};
