#include "roller/score_reader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <cstddef>
#include <vector>

#include "roller/game_input.h"
#include "roller/precise_wait.h"
#include "roller/roller_pace.h"
#include "roller/score_strip.h"
#include "roller/screen_placement.h"
#include "templates/screen_layout.h"
#include "templates/template_file.h"

static_assert(ScoreAreaWidth == PixelBlockWidth && ScoreAreaHeight == PixelBlockHeight,
              "a score area is captured into exactly one PixelBlock");

namespace {

// Thin owners, so that every early return below still releases what it took.
// GetDC(nullptr) is the screen's DC, released the same way.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

class MemoryDc {
public:
    explicit MemoryDc(HDC compatibleWith) : dc_(CreateCompatibleDC(compatibleWith)) {}
    ~MemoryDc() {
        if (dc_) DeleteDC(dc_);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

class GdiObject {
public:
    explicit GdiObject(HGDIOBJ object) : object_(object) {}
    ~GdiObject() {
        if (object_) DeleteObject(object_);
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    HGDIOBJ get() const { return object_; }

private:
    HGDIOBJ object_;
};

// Declared after the object it selects, so it puts the old one back first.
// For a bitmap SelectObject fails with null (HGDI_ERROR is for regions).
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() {
        if (previous_) SelectObject(dc_, previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    bool ok() const { return previous_ != nullptr; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Where the pixels come from: the game window's DC in client coordinates, or
// the screen's DC, shifted by the client origin and held to the client area so
// that a pixel outside it reads as unreadable, as through the window's DC.
struct PixelSource {
    HDC dc = nullptr;
    POINT shift{0, 0};
    bool heldToClient = false;
    PixelRect client;
};

// A source with no client area: every pixel of it reads as unreadable.
const PixelSource Unreadable{nullptr, {0, 0}, true, {}};

// Each pixel at the centre of its footprint where the screen is shown; pixel
// for pixel that is the pixel itself.
void ReadAreaPixelByPixel(const PixelSource& source, const ScreenPlacement& placement, std::int32_t top,
                          PixelBlock& block) {
    for (int row = 0; row < ScoreAreaHeight; ++row) {
        for (int column = 0; column < ScoreAreaWidth; ++column) {
            const int x = ClientColumnOf(placement, ScoreAreaLeft + column);
            const int y = ClientRowOf(placement, top + row);
            // CLR_INVALID (outside the client area) becomes four 255 bytes.
            const COLORREF color = source.heldToClient && !source.client.Contains(x, y)
                                       ? CLR_INVALID
                                       : GetPixel(source.dc, x + source.shift.x, y + source.shift.y);
            StorePixel(block, column, row, color);
        }
    }
}

PixelRect ClientRectOf(const RECT& rect, POINT clientOrigin) {
    return {rect.left - clientOrigin.x, rect.top - clientOrigin.y, rect.right - clientOrigin.x,
            rect.bottom - clientOrigin.y};
}

// The DC's visible region (GetPixel fails outside it), the client area and the
// desktop, in client coordinates. False when any of it cannot be had.
bool ClientOnScreen(HWND window, PixelRect& client, POINT& origin) {
    RECT rect{};
    origin = {0, 0};
    if (!GetClientRect(window, &rect) || !ClientToScreen(window, &origin)) return false;
    client = {rect.left, rect.top, rect.right, rect.bottom};
    return true;
}

PixelRect DesktopInClient(POINT origin) {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const RECT desktop{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                       top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    return ClientRectOf(desktop, origin);
}

int BitsPerPixelOf(HDC dc) { return GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES); }

bool ViewOfClient(HWND window, HDC dc, ClientView& view) {
    POINT origin{0, 0};
    if (!ClientOnScreen(window, view.client, origin)) return false;
    view.bitsPerPixel = BitsPerPixelOf(dc);
    view.screen = DesktopInClient(origin);

    // The system region is the visible region in screen coordinates.
    GdiObject region(CreateRectRgn(0, 0, 0, 0));
    if (!region.get() || GetRandomRgn(dc, static_cast<HRGN>(region.get()), SYSRGN) != 1) return false;
    const DWORD size = GetRegionData(static_cast<HRGN>(region.get()), 0, nullptr);
    if (size < sizeof(RGNDATAHEADER)) return false;
    std::vector<RGNDATA> storage(size / sizeof(RGNDATA) + 1);
    RGNDATA* data = storage.data();
    if (GetRegionData(static_cast<HRGN>(region.get()), size, data) == 0) return false;
    const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
    view.visible.clear();
    for (DWORD i = 0; i < data->rdh.nCount; ++i) view.visible.push_back(ClientRectOf(rects[i], origin));
    return true;
}

// Where the client lies for `source`: from the screen, the client area and the
// shift to it (a window that cannot say where it is shows nothing there); from
// the window's DC, the view of the client. False when it cannot be had.
bool ViewThrough(HWND window, bool fromScreen, PixelSource& source, ClientView& view) {
    if (!fromScreen) return source.dc && ViewOfClient(window, source.dc, view);
    source.heldToClient = true;
    return source.dc && ClientOnScreen(window, view.client, source.shift);
}

// From the screen the whole client is visible by definition, and only the
// desktop limits a copy.
void ViewWholeClient(PixelSource& source, ClientView& view) {
    source.client = view.client;
    view.visible = {view.client};
    view.screen = DesktopInClient(source.shift);
    view.bitsPerPixel = BitsPerPixelOf(source.dc);
}

// One BitBlt of `rect` (client coordinates, shifted by `shift` on the DC) into
// `pixels`, top-down, 32 bits a pixel.
bool CopyPixels(HDC dc, const PixelRect& rect, POINT shift, std::vector<std::uint32_t>& pixels) {
    const std::int32_t width = rect.right - rect.left;
    const std::int32_t height = rect.bottom - rect.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    MemoryDc memoryDc(dc);
    if (!memoryDc.get()) return false;
    GdiObject bitmap(CreateDIBSection(memoryDc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap.get() || !bits) return false;
    SelectedObject selected(memoryDc.get(), bitmap.get());
    if (!selected.ok() ||
        !BitBlt(memoryDc.get(), 0, 0, width, height, dc, rect.left + shift.x, rect.top + shift.y, SRCCOPY)) {
        return false;
    }
    // The bitmap's bits may be read only once GDI has finished writing them.
    GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    pixels.assign(first, first + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return true;
}

bool Inside(const PixelRect& inner, const PixelRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A stretched or boxed screen's areas, sampled from one copy of the rectangle
// that holds every sample point; false where the copy cannot vouch for all of
// them (a display below 24 bits, a part covered or off the desktop), and the
// caller reads them pixel by pixel.
bool CaptureScaledAreas(HDC dc, const PixelSource& source, const ClientView& view, const ScreenPlacement& placement,
                        const std::int32_t* tops, PixelBlock* blocks, int count) {
    const PixelRect rect = SampledStripRect(placement, {tops, static_cast<std::size_t>(count)});
    const bool visible = std::any_of(view.visible.begin(), view.visible.end(),
                                     [&](const PixelRect& part) { return Inside(rect, part); });
    std::vector<std::uint32_t> copied;
    if (view.bitsPerPixel < LeastBitsPerPixelForCopy || !visible || !Inside(rect, view.client) ||
        !Inside(rect, view.screen) || !CopyPixels(dc, rect, source.shift, copied)) {
        return false;
    }
    const CopiedPixels copy{copied.data(), rect.right - rect.left, rect.left, rect.top};
    for (int i = 0; i < count; ++i) blocks[i] = SampledBlockFromCopy(copy, placement, tops[i]);
    return true;
}

// How the screen of the last read was shown.
ShownScreenSize LastReadShown;

// The placement last found for each source; a client of the screen's own
// size needs none.
struct PlacedScreen {
    HWND window = nullptr;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    std::optional<ScreenPlacement> placement;
};
std::array<PlacedScreen, 2> Placed;

// One copy of the whole client, looked through for the screen.
std::optional<ScreenPlacement> PlaceFromPicture(HWND window, CaptureSource from, std::int32_t width,
                                                std::int32_t height) {
    if (width < GameScreenWidth || height < GameScreenHeight) return std::nullopt;
    const bool fromScreen = from == CaptureSource::Screen;
    WindowDc dc(fromScreen ? nullptr : window);
    POINT shift{0, 0};
    if (!dc.get() || (fromScreen && !ClientToScreen(window, &shift))) return std::nullopt;
    std::vector<std::uint32_t> pixels;
    if (!CopyPixels(dc.get(), {0, 0, width, height}, shift, pixels)) return std::nullopt;
    return FindScreenPlacement({width, height, pixels.data()});
}

// Pixel for pixel the placement is known without a look. Any other size is
// looked at once, until the size changes, a source is chosen again or a click
// asks for a fresh look (`fresh`): a screen not found may not be drawn yet.
std::optional<ScreenPlacement> PlacementOfSize(HWND window, CaptureSource from, std::int32_t width,
                                               std::int32_t height, bool fresh = false) {
    // A taught layout places its screen by the client's size alone: it holds
    // where everything is, at the size it was taught on.
    if (TaughtLayout) return LayoutPlacement(*TaughtLayout, width, height);
    PlacedScreen& placed = Placed[from == CaptureSource::Screen ? 1 : 0];
    if (fresh || placed.window != window || placed.clientWidth != width || placed.clientHeight != height) {
        placed = {window, width, height,
                  ShowsScreenPixelForPixel(width, height) ? ScreenPlacement{}
                                                          : PlaceFromPicture(window, from, width, height)};
    }
    return placed.placement;
}

// The area a top of roller/game_screen.h names: a taught layout reads its own
// rectangle for it.
const LayoutRect& LayoutAreaOfTop(const ScreenLayout& layout, std::int32_t top) {
    const auto at = std::find(ScoreAreaTops.begin(), ScoreAreaTops.end(), top);
    return layout.areas[at == ScoreAreaTops.end() ? 0 : static_cast<std::size_t>(at - ScoreAreaTops.begin())];
}

PixelRect AsPixelRect(const LayoutRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

void ReadLayoutAreaPixelByPixel(const PixelSource& source, const LayoutRect& area, PixelBlock& block) {
    for (int row = 0; row < PixelBlockHeight; ++row) {
        for (int column = 0; column < PixelBlockWidth; ++column) {
            const int x = LayoutSampleColumn(area, column);
            const int y = LayoutSampleRow(area, row);
            const COLORREF color = source.heldToClient && !source.client.Contains(x, y)
                                       ? CLR_INVALID
                                       : GetPixel(source.dc, x + source.shift.x, y + source.shift.y);
            StorePixel(block, column, row, color);
        }
    }
}

// The areas of a taught layout, as CaptureAreas reads the 640x480 screen's:
// one copy of the rectangle around them where it can vouch for every sample
// point, else pixel by pixel; from the screen only while no other program's
// window lies over a corner of an area. A client of another size than the
// layout's shows its screen elsewhere: every pixel reads as unreadable.
int CaptureLayoutAreas(HWND window, const ScreenLayout& layout, const std::int32_t* tops, PixelBlock* blocks,
                       int count, PixelReadWay way, CaptureSource from) {
    const bool fromScreen = from == CaptureSource::Screen;
    WindowDc windowDc(fromScreen ? nullptr : window);
    PixelSource source;
    source.dc = windowDc.get();
    ClientView view;
    const bool viewKnown = ViewThrough(window, fromScreen, source, view);
    LastReadShown = {layout.clientWidth, layout.clientHeight, true};
    std::vector<LayoutRect> areas;
    for (int i = 0; i < count; ++i) areas.push_back(LayoutAreaOfTop(layout, tops[i]));
    const auto allFrom = [&](const PixelSource& pixels) {
        for (int i = 0; i < count; ++i) ReadLayoutAreaPixelByPixel(pixels, areas[static_cast<std::size_t>(i)], blocks[i]);
        return count;
    };
    if (viewKnown && (view.client.right != layout.clientWidth || view.client.bottom != layout.clientHeight)) {
        allFrom(Unreadable);
        return 0;
    }
    if (fromScreen && viewKnown) {
        for (const LayoutRect& area : areas) {
            const std::int32_t corners[][2] = {{area.left, area.top},
                                               {area.right - 1, area.top},
                                               {area.left, area.bottom - 1},
                                               {area.right - 1, area.bottom - 1}};
            for (const auto& corner : corners) {
                if (!ShowsGameOrItsOwnAt(window, {corner[0] + source.shift.x, corner[1] + source.shift.y})) {
                    allFrom(Unreadable);
                    return 0;
                }
            }
        }
        ViewWholeClient(source, view);
    }
    if (way == PixelReadWay::PixelByPixel || !viewKnown) return allFrom(source);
    LayoutRect bounds = areas.front();
    for (const LayoutRect& area : areas) {
        bounds = {std::min(bounds.left, area.left), std::min(bounds.top, area.top), std::max(bounds.right, area.right),
                  std::max(bounds.bottom, area.bottom)};
    }
    const PixelRect rect = AsPixelRect(bounds);
    const bool visible = std::any_of(view.visible.begin(), view.visible.end(),
                                     [&](const PixelRect& part) { return Inside(rect, part); });
    std::vector<std::uint32_t> copied;
    if (view.bitsPerPixel < LeastBitsPerPixelForCopy || !visible || !Inside(rect, view.client) ||
        !Inside(rect, view.screen) || !CopyPixels(windowDc.get(), rect, source.shift, copied)) {
        return allFrom(source);
    }
    const CopiedPixels copy{copied.data(), rect.right - rect.left, rect.left, rect.top};
    for (int i = 0; i < count; ++i) blocks[i] = LayoutBlockFromCopy(copy, areas[static_cast<std::size_t>(i)]);
    return 0;
}

// Captures the areas at `tops` into `blocks`; gives how many were read pixel by
// pixel. Cross-process GetPixel costs 40 us and more a pixel under Wine, so a
// roll's 1,800 of them took longer than the waits of a reroll; one BitBlt of
// the strip takes a few ms. GetPixel gives CLR_INVALID outside the client area
// and, on Windows, outside the visible region: a window drawn over the game
// without desktop composition leaves those pixels out, and BitBlt would copy
// the other window's. Under Wine the region of a covered window stays whole and
// both ways read the game's own pixels (score_reader_copy_wine_test). Whatever
// the copy cannot vouch for is read pixel by pixel.
//
// From the screen, the client area is all visible by definition (what covers
// it is what the player sees), and only the desktop limits a copy. BitBlt
// without CAPTUREBLT leaves the pointer out of the screen's pixels.
int CaptureAreas(HWND window, const std::int32_t* tops, PixelBlock* blocks, int count, PixelReadWay way,
                 CaptureSource from) {
    if (TaughtLayout) return CaptureLayoutAreas(window, *TaughtLayout, tops, blocks, count, way, from);
    const bool fromScreen = from == CaptureSource::Screen;
    WindowDc windowDc(fromScreen ? nullptr : window);
    PixelSource source;
    source.dc = windowDc.get();
    ClientView view;
    const bool viewKnown = ViewThrough(window, fromScreen, source, view);
    // Where the screen lies in a client of this size. One that cannot be
    // placed is read at the fixed places, as a 640x480 client is: whatever
    // shows there is read as it always was, and no click goes to such a screen.
    ScreenPlacement placement;
    if (viewKnown) {
        placement = PlacementOfSize(window, from, view.client.right, view.client.bottom).value_or(ScreenPlacement{});
    }
    LastReadShown = {placement.ShownWidth(), placement.ShownHeight(), placement.sharp};
    if (fromScreen && viewKnown) {
        // Another program's window over the strip would be read as the game's
        // scores: a covered strip reads as nothing at all, every pixel
        // unreadable. A popup of the game's own there is what the game shows.
        if (!StripShowsGame([&](std::int32_t x, std::int32_t y) {
                return ShowsGameOrItsOwnAt(window, {ClientColumnOf(placement, x) + source.shift.x,
                                                    ClientRowOf(placement, y) + source.shift.y});
            })) {
            for (int i = 0; i < count; ++i) ReadAreaPixelByPixel(Unreadable, placement, tops[i], blocks[i]);
            return 0;
        }
        ViewWholeClient(source, view);
    }
    const auto allPixelByPixel = [&] {
        for (int i = 0; i < count; ++i) ReadAreaPixelByPixel(source, placement, tops[i], blocks[i]);
        return count;
    };
    if (way == PixelReadWay::PixelByPixel || !viewKnown) return allPixelByPixel();
    if (!placement.PixelForPixel()) return CaptureScaledAreas(windowDc.get(), source, view, placement, tops, blocks, count)
                                        ? 0
                                        : allPixelByPixel();

    std::vector<AreaCopyPlan> plans(static_cast<std::size_t>(count));
    bool anyCopied = false;
    for (int i = 0; i < count; ++i) {
        plans[static_cast<std::size_t>(i)] = PlanAreaCopy(view, ScoreAreaLeft, tops[i]);
        anyCopied = anyCopied || plans[static_cast<std::size_t>(i)].copyServes;
    }
    if (!anyCopied) return allPixelByPixel();

    // Served areas with no readable pixel (all outside the client area) need no copy.
    const PixelRect copyRect = CopyRectOf(view, ScoreAreaLeft, {tops, static_cast<std::size_t>(count)}, plans);
    std::vector<std::uint32_t> copied;
    if (!copyRect.Empty() && !CopyPixels(windowDc.get(), copyRect, source.shift, copied)) return allPixelByPixel();
    const CopiedPixels copy{copied.data(), copyRect.right - copyRect.left, copyRect.left, copyRect.top};

    int pixelByPixel = 0;
    for (int i = 0; i < count; ++i) {
        const AreaCopyPlan& plan = plans[static_cast<std::size_t>(i)];
        if (plan.copyServes) {
            blocks[i] = BlockFromCopy(copy, ScoreAreaLeft, tops[i], plan);
        } else {
            ReadAreaPixelByPixel(source, placement, tops[i], blocks[i]);
            ++pixelByPixel;
        }
    }
    return pixelByPixel;
}

// A Strength may also show a warrior's 18/nn look that the file recorded.
std::int32_t ScoreOfCapturedBlock(PixelBlock block, bool strength) {
    ThresholdBlock(block);
    // No table means the load never ran: nothing can match. Pictures taken
    // from a screen of another look are never matched to what this one shows.
    if (TemplatesMadeAt && !PicturesServe(*TemplatesMadeAt, LastReadShown)) return UnmatchedScore;
    if (!TemplateTable) return UnmatchedScore;
    return strength ? MatchStrength(block, *TemplateTable, EighteenLooks) : MatchScore(block, *TemplateTable);
}

// The source chosen for one window; reads of any other window choose afresh.
struct ChosenSource {
    HWND window = nullptr;
    CaptureSource source = CaptureSource::Window;
};
ChosenSource Chosen;

}  // namespace

CaptureSource ChooseScoreSource(HWND window) {
    // A batch start looks afresh: the wrapper may show the screen otherwise now.
    Placed = {};
    const ScoreBlocks fromWindow = CaptureScoreBlocksFrom(window, CaptureSource::Window);
    CaptureSource source = CaptureSource::Window;
    // The screen is read only when the window's DC gives no picture.
    if (ShowsOneColour(fromWindow.blocks)) {
        source = ChooseCaptureSource(fromWindow.blocks, CaptureScoreBlocksFrom(window, CaptureSource::Screen).blocks);
    }
    Chosen = {window, source};
    return source;
}

CaptureSource ScoreSourceOf(HWND window) {
    return Chosen.window == window && window != nullptr ? Chosen.source : ChooseScoreSource(window);
}

namespace {
// A click before any read looks through the window's DC; it chooses nothing.
CaptureSource SourceInUse(HWND window) {
    return Chosen.window == window && window != nullptr ? Chosen.source : CaptureSource::Window;
}
}  // namespace

std::optional<ScreenPlacement> GameScreenPlacement(HWND window) {
    const PlacedScreen& placed = Placed[SourceInUse(window) == CaptureSource::Screen ? 1 : 0];
    if (placed.window == window && window != nullptr && !TaughtLayout) return placed.placement;
    return PlaceGameScreenAgain(window);
}

std::optional<ScreenPlacement> PlaceGameScreenAgain(HWND window) {
    RECT client{};
    if (!GetClientRect(window, &client)) return std::nullopt;
    return PlacementOfSize(window, SourceInUse(window), client.right, client.bottom, true);
}

bool CopyWholeClient(HWND window, std::vector<std::uint32_t>& pixels, std::int32_t& width, std::int32_t& height) {
    RECT client{};
    if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return false;
    WindowDc dc(window);
    if (!dc.get() || !CopyPixels(dc.get(), {0, 0, client.right, client.bottom}, {0, 0}, pixels)) return false;
    for (std::uint32_t& pixel : pixels) pixel = ColorValueOfCopiedPixel(pixel);
    width = client.right;
    height = client.bottom;
    return true;
}

PixelBlock CaptureScoreBlockFrom(HWND window, std::int32_t top, CaptureSource source, PixelReadWay way) {
    PixelBlock block{};
    CaptureAreas(window, &top, &block, 1, way, source);
    return block;
}

ScoreBlocks CaptureScoreBlocksFrom(HWND window, CaptureSource source, PixelReadWay way) {
    ScoreBlocks captured;
    captured.areasReadPixelByPixel =
        CaptureAreas(window, ScoreAreaTops.data(), captured.blocks.data(), AbilityCount, way, source);
    return captured;
}

PixelBlock CaptureScoreBlock(HWND window, std::int32_t top, PixelReadWay way) {
    return CaptureScoreBlockFrom(window, top, ScoreSourceOf(window), way);
}

ScoreBlocks CaptureScoreBlocks(HWND window, PixelReadWay way) {
    return CaptureScoreBlocksFrom(window, ScoreSourceOf(window), way);
}

std::int32_t ReadScoreAt(HWND window, std::int32_t top) {
    return ScoreOfCapturedBlock(CaptureScoreBlock(window, top), top == ScoreAreaTops[Strength]);
}

void ScoresOfBlocks(const std::array<PixelBlock, AbilityCount>& blocks, AbilityScores& scores) {
    for (std::size_t ability = 0; ability < scores.size(); ++ability) {
        scores[ability] = ScoreOfCapturedBlock(blocks[ability], ability == Strength);
    }
}

void ReadMatchedScores(HWND window, AbilityScores& scores) {
    ScoresOfBlocks(CaptureScoreBlocks(window).blocks, scores);
    WaitFor(std::chrono::milliseconds(SettleAfterReadMs));
}

void ReadAbilityScores(HWND window, AbilityScores& scores) {
    ReadMatchedScores(window, scores);
    SettleUnmatchedStrength(scores);
}
