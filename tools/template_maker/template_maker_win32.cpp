#include "tools/template_maker/template_maker_win32.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "common/process_values.h"
#include "roller/game_input.h"
#include "roller/roller_loop.h"
#include "roller/roller_pace.h"
#include "roller/score_reader.h"
#include "shell/settings_store.h"
#include "templates/layout_file.h"
#include "templates/template_file.h"
#include "tools/template_maker/layout_finder.h"
#include "tools/template_maker/maker_pace.h"

namespace {

std::string ReasonText(DWORD code) {
    switch (code) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "another program has it open. Close that program and try again.";
    case ERROR_ACCESS_DENIED:
        return "Windows denied access to it.";
    case ERROR_PATH_NOT_FOUND:
        return "its folder does not exist.";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "the disk is full.";
    default:
        return "Windows error " + std::to_string(code) + ".";
    }
}

std::wstring FolderOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return L".";
    if (slash == 0 || (slash == 2 && path[1] == L':')) return path.substr(0, slash + 1);  // a drive's root
    return path.substr(0, slash);
}

}  // namespace

std::wstring WideFromUtf8(const std::string& text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string Utf8FromWide(const std::wstring& text) {
    if (text.empty()) return {};
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr,
                        nullptr);
    return narrow;
}

std::string AnsiFromUtf8(const std::string& text) {
    const std::wstring wide = WideFromUtf8(text);
    const int length =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(), length, nullptr, nullptr);
    return ansi;
}

namespace {
std::string GameTitleSought;
}  // namespace

void UseGameTitle(const std::string& ownTitle) { GameTitleSought = ownTitle; }

bool GameWindowThere() {
    HWND game = FindGameWindow(GameTitleSought);
    return game != nullptr && !IsIconic(game);
}

HWND FindOpenGameWindow(std::string& error) {
    HWND game = FindGameWindow(GameTitleSought);
    if (game != nullptr && !IsIconic(game)) return game;
    error = SetupMessageText(GameTitleSought);
    return nullptr;
}

HWND FindUsableGameWindow(std::string& error) {
    HWND game = FindGameWindow(GameTitleSought);
    if (game == nullptr || IsIconic(game)) {
        error = SetupMessageText(GameTitleSought);
        return nullptr;
    }
    // Read elsewhere than the screen shows them, the areas would hold no score.
    // The source is chosen first: a game drawn past its DC is placed from the screen.
    RECT client{};
    ScoreSourceOf(game);
    if (GetClientRect(game, &client) && !GameScreenPlacement(game)) {
        error = UnplacedScreenText(client.right, client.bottom);
        return nullptr;
    }
    return game;
}

ShownScreenSize ShownSizeOf(HWND game) {
    const std::optional<ScreenPlacement> placement = GameScreenPlacement(game);
    if (!placement) return {};
    return {placement->ShownWidth(), placement->ShownHeight(), placement->sharp};
}

HWND FindGameWindowForFile(const TemplateSlots& templates, const std::string& fileName, const ShownScreenSize& madeAt,
                           std::string& error) {
    HWND game = FindUsableGameWindow(error);
    if (game == nullptr || KnownValues(templates) == 0) return game;
    error = OtherScreenSizeText(fileName, madeAt, ShownSizeOf(game));
    return error.empty() ? game : nullptr;
}

AreaBlocks CaptureAreas(HWND game) {
    // One copy of the strip, as Kestrane reads a roll.
    AreaBlocks blocks = CaptureScoreBlocks(game).blocks;
    for (PixelBlock& block : blocks) ThresholdBlock(block);
    return blocks;
}

bool BringGameForward(HWND game) {
    // As at Kestrane's batch start: the click lands on whatever is on top.
    const bool forward = SetForegroundWindow(game) != FALSE;
    Sleep(BatchStartWaitMs);
    return forward;
}

void WaitingGameActions::WaitUntilMs(double deadlineMs) {
    // The pace polls every millisecond: the window is answered about every 10.
    constexpr double AnswerEveryMs = 10;
    for (;;) {
        const double now = NowMs();
        if (whileWaiting_ && now - answeredMs_ >= AnswerEveryMs) {
            whileWaiting_();
            answeredMs_ = now;
        }
        if (StopSeen() || now >= deadlineMs) return;
        GameActions::WaitUntilMs(std::min(deadlineMs, now + AnswerEveryMs));
    }
}

GameRolling::GameRolling(HWND game, const TemplateSlots& templates, bool fastAsked, void (*whileWaiting)())
    : game_(game), hookSet_(whileWaiting != nullptr), actions_(whileWaiting), roller_(actions_, templates, fastAsked) {
    actions_.UseGameWindow(reinterpret_cast<WindowId>(game));
    if (hookSet_) SetClickWaitHook(whileWaiting);
}

GameRolling::~GameRolling() {
    if (hookSet_) SetClickWaitHook(nullptr);
}

MakerReroll::Result GameRolling::ReadStart(AreaBlocks& shown, std::string& error) {
    const MakerReroll::Result result = roller_.ReadStart(shown);
    if (result == MakerReroll::Result::NeverQuiet) error = NeverQuietText();
    return result;
}

MakerReroll::Result GameRolling::Reroll(AreaBlocks& shown, std::string& error) {
    if (GameGone(game_)) {
        error = SetupMessageText(GameTitleSought);
        return MakerReroll::Result::Refused;
    }
    // The clicks act on GameWindow, which another roll in this process may have set.
    actions_.UseGameWindow(reinterpret_cast<WindowId>(game_));
    const MakerReroll reroll = roller_.Reroll(shown);
    switch (reroll.result) {
    case MakerReroll::Result::Rolled:
    case MakerReroll::Result::Stopped:
        break;
    case MakerReroll::Result::Refused:
        // A window that stays over the button gets no click, and stops the run,
        // as does a game closed or minimized while the guard waited.
        error = RefusedClickText(reroll.click, SetupMessageText(GameTitleSought));
        break;
    case MakerReroll::Result::Unchanged:
        error = UnchangedAfterRerollText();
        break;
    case MakerReroll::Result::NeverQuiet:
        error = NeverQuietText();
        break;
    }
    return reroll.result;
}

namespace {

// A copy of the client every this often, while the game redraws after a
// click; one that has not changed, or not gone quiet, this long after is
// taken to have had no effect.
constexpr DWORD LayoutPollMs = 30;
constexpr DWORD LayoutAnswerMs = 3000;
// A click at the Store point that changes no score this long is taken for a
// Store: a game redraws after Recall or Reroll well within it.
constexpr DWORD StoreStillMs = 1000;

// Copies the client until it differs from `before` (when given) and then
// stays the same from one copy to the next.
bool QuietClient(HWND game, const std::vector<std::uint32_t>* before, std::vector<std::uint32_t>& now) {
    const ULONGLONG deadline = GetTickCount64() + LayoutAnswerMs;
    std::vector<std::uint32_t> last;
    std::int32_t width = 0, height = 0;
    while (GetTickCount64() < deadline) {
        if (!CopyWholeClient(game, now, width, height)) return false;
        const bool changed = before == nullptr || now != *before;
        if (changed && now == last) return true;
        last = changed ? now : std::vector<std::uint32_t>{};
        Sleep(LayoutPollMs);
    }
    return false;
}

std::string PointText(const LayoutPoint& point) { return std::to_string(point.x) + "," + std::to_string(point.y); }

// The six raw areas under the layout in force, once they show `wanted` (or,
// with `differ`, anything else); false when they never do.
bool AreasBecome(HWND game, const StripBlocks& wanted, bool differ, DWORD answerMs = LayoutAnswerMs) {
    const ULONGLONG deadline = GetTickCount64() + answerMs;
    while (GetTickCount64() < deadline) {
        const StripBlocks now = CaptureScoreBlocks(game).blocks;
        if ((now == wanted) != differ) return true;
        Sleep(LayoutPollMs);
    }
    return false;
}

// Puts the layout in force before back, unless the teaching succeeded.
class LayoutInForce {
public:
    LayoutInForce() : before_(TaughtLayout) {}
    ~LayoutInForce() {
        if (!kept_) TaughtLayout = before_;
    }
    LayoutInForce(const LayoutInForce&) = delete;
    LayoutInForce& operator=(const LayoutInForce&) = delete;
    void Keep() { kept_ = true; }

private:
    std::optional<ScreenLayout> before_;
    bool kept_ = false;
};

}  // namespace

bool TeachLayout(HWND game, ScreenLayout& layout, std::string& error) {
    LayoutInForce restore;
    // The clicks go through the layout, its areas not known yet.
    for (LayoutRect& area : layout.areas) area = {0, 0, 1, 1};
    layout.total.reset();
    TaughtLayout = layout;
    GameWindow = game;
    BringGameForward(game);

    std::vector<std::uint32_t> before, after;
    if (!QuietClient(game, nullptr, before)) {
        error = "The game's window never showed a still picture to compare rolls with.";
        return false;
    }
    std::vector<std::uint8_t> changed;
    // The first roll is not compared: a game may light up the button under
    // the pointer, which stays on Reroll from then on.
    for (int reroll = -1; reroll < LayoutTeachRerolls; ++reroll) {
        const ClickOutcome click = ClickReroll();
        if (!click.made) {
            error = RefusedClickText(click, SetupMessageText(GameTitleSought));
            return false;
        }
        if (!QuietClient(game, &before, after)) {
            error = "Nothing changed in the game's window after a click at the Reroll point " +
                    PointText(layout.reroll) + ". Is that the game's Reroll button, in client pixels?";
            return false;
        }
        if (reroll >= 0) NoteChangedPixels(before, after, changed);
        before.swap(after);
    }
    if (!AreasFromBoxes(ChangedBoxes(changed, layout.clientWidth, layout.clientHeight), layout, error)) return false;
    TaughtLayout = layout;

    // Store, then a roll that shows otherwise, then Recall: the stored roll must come back.
    const StripBlocks stored = CaptureScoreBlocks(game).blocks;
    const ClickOutcome store = ClickStore();
    if (!store.made) {
        error = RefusedClickText(store, SetupMessageText(GameTitleSought));
        return false;
    }
    // A Store leaves the scores as they are. A point that changes them is the
    // game's Recall (Store and Recall given the other way round) or its
    // Reroll: stopped here, before anything clicks the Store point's partner,
    // which would then be the real Store and give the game another roll to keep.
    if (AreasBecome(game, stored, true, StoreStillMs)) {
        error = "A click at the Store point " + PointText(layout.store) +
                " changed the scores, which the game's Store does not: is that its Recall or Reroll button? "
                "Nothing was stored, and the game keeps the roll it kept.";
        return false;
    }
    bool otherRoll = false;
    for (int tries = 0; tries < 3 && !otherRoll; ++tries) {
        const ClickOutcome reroll = ClickReroll();
        if (!reroll.made) {
            error = RefusedClickText(reroll, SetupMessageText(GameTitleSought));
            return false;
        }
        otherRoll = AreasBecome(game, stored, true);
    }
    const ClickOutcome recall = ClickRecall();
    if (!recall.made) {
        error = RefusedClickText(recall, SetupMessageText(GameTitleSought));
        return false;
    }
    if (!otherRoll || !AreasBecome(game, stored, false)) {
        error = "After a Store at " + PointText(layout.store) + ", a Reroll and a Recall at " +
                PointText(layout.recall) +
                ", the six scores did not show the stored roll again. Are those the game's Store and Recall buttons? "
                "(Where the Store point was right, the game now keeps the roll on show before that Store.)";
        return false;
    }
    restore.Keep();
    return true;
}

namespace {

// Whether the data file beside holds pictures read through other score areas
// than `layout`'s: through the layout taught before (or the 640x480 screen,
// when there was none), unreadable or not. Its pictures would then match
// nothing on the new layout, and the file would still be called complete.
bool FileMadeThroughOtherAreas(const std::wstring& dataPath, const ScreenLayout& layout) {
    TemplateSlots templates{};
    std::string error;
    if (!FileExists(dataPath) || !ReadTemplatesFrom(dataPath, templates, error) || KnownValues(templates) == 0) {
        return false;
    }
    std::optional<ScreenLayout> before;
    if (!LoadLayoutFile(LayoutPathFor(Utf8FromWide(dataPath)), before, error) || !before) return true;
    return before->clientWidth != layout.clientWidth || before->clientHeight != layout.clientHeight ||
           before->areas != layout.areas;
}

}  // namespace

bool TeachAndWriteLayout(HWND game, const std::wstring& dataPath, ScreenLayout& layout, std::string& found,
                         std::string& error, bool shortText) {
    for (const LayoutPoint& point : {layout.reroll, layout.store, layout.recall}) {
        if (!PointInClient(point, layout.clientWidth, layout.clientHeight)) {
            error = PointOutsideClientText(point, layout.clientWidth, layout.clientHeight);
            return false;
        }
    }
    LayoutInForce restore;
    if (!TeachLayout(game, layout, error)) return false;
    if (FileMadeThroughOtherAreas(dataPath, layout)) {
        error = Utf8FromWide(dataPath) +
                " holds pictures taken through other score areas than the ones found now, and they would "
                "match nothing there. Nothing was written. Move " + Utf8FromWide(dataPath) +
                " to another folder, then teach the layout again and make the file anew.";
        return false;
    }
    const std::wstring path = WideFromUtf8(LayoutPathFor(Utf8FromWide(dataPath)));
    const std::string text = LayoutFileText(layout);
    if (!ReplaceFileWhole(path, {text.begin(), text.end()}, error)) return false;
    restore.Keep();
    const std::string written = Utf8FromWide(path);
    found = shortText ? LayoutFoundShortText(layout, written) : LayoutFoundText(layout, written);
    return true;
}

MakerReroll::Result RerollAndWait(HWND game, std::string& error, void (*whileWaiting)()) {
    BringGameForward(game);
    // No look is known here, so the roll is always read once whole and quiet.
    const auto noTemplates = std::make_unique<TemplateSlots>();
    GameRolling rolling(game, *noTemplates, false, whileWaiting);
    AreaBlocks shown{};
    const MakerReroll::Result read = rolling.ReadStart(shown, error);
    return read == MakerReroll::Result::Rolled ? rolling.Reroll(shown, error) : read;
}

bool FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool ReadTemplatesFrom(const std::wstring& path, TemplateSlots& templates, std::string& error,
                       ScoreValueSet* cutShort, TemplateFileTail* tail) {
    templates = TemplateSlots{};
    if (tail != nullptr) *tail = {};
    if (cutShort != nullptr) *cutShort = 0;
    const std::string name = Utf8FromWide(path);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND) return true;  // made new on the first save
        error = "Cannot read " + name + ": " + ReasonText(code);
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        error = "Cannot read " + name + ": it is a folder, not a template file.";
        return false;
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = "Cannot read " + name + ": " + ReasonText(GetLastError());
        return false;
    }
    ScoreValueSet cut = 0;
    const bool read = ReadTemplateRecords(file, templates, &cut, tail);
    const DWORD code = GetLastError();
    CloseHandle(file);
    if (!read) {
        templates = TemplateSlots{};
        if (tail != nullptr) *tail = {};
        error = "Cannot read " + name + ": " + ReasonText(code);
        return false;
    }
    // What is left of a cut record is no picture of its value: written back, it
    // would pass for known while no screen could ever match it.
    for (int value = LowestScore; value <= HighestScore; ++value) {
        if (HasScoreValue(cut, value)) templates[static_cast<std::size_t>(value)] = PixelBlock{};
    }
    if (cutShort != nullptr) *cutShort = cut;
    return true;
}

FileGoal PlayerFileGoal(const TemplateMakerOptions& options) {
    FileGoal goal = GoalFor(PlayerCharacter(options, LoadStoredSettings().character));
    goal.characterAssumed = !options.raceGiven && !options.classGiven && !HasStoredCharacter();
    return goal;
}

bool ReplaceFileWhole(const std::wstring& path, const std::vector<std::uint8_t>& image, std::string& error) {
    const std::string name = Utf8FromWide(path);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            error = "Cannot write " + name + ": it is a folder.";
            return false;
        }
        // Windows refuses to replace a read-only file, Wine does not: ask ourselves.
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            error = "Cannot write " + name + ": it is read-only. Clear its read-only mark or save it elsewhere.";
            return false;
        }
        // A program holding it open without sharing: say so before writing anything.
        HANDLE probe = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE) {
            error = "Cannot write " + name + ": " + ReasonText(GetLastError());
            return false;
        }
        CloseHandle(probe);
    }

    // The new file goes beside the old, so the move below stays on one volume
    // and replaces in one step.
    wchar_t temp[MAX_PATH] = {};
    if (GetTempFileNameW(FolderOf(path).c_str(), L"ktm", 0, temp) == 0) {
        error = "Cannot write " + name + ": " + ReasonText(GetLastError());
        return false;
    }
    HANDLE out = CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    bool done = out != INVALID_HANDLE_VALUE &&
                WriteFile(out, image.data(), static_cast<DWORD>(image.size()), &written, nullptr) &&
                written == image.size() && FlushFileBuffers(out);
    DWORD code = GetLastError();
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    if (done) {
        done = MoveFileExW(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
        code = GetLastError();
    }
    if (!done) {
        DeleteFileW(temp);
        error = "Cannot write " + name + ": " + ReasonText(code);
        if (attributes != INVALID_FILE_ATTRIBUTES) error += " The old file is unchanged.";
    }
    return done;
}
