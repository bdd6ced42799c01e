// The template maker's window: the six score areas of the roll on screen,
// enlarged, each with a box for the value it shows; Capture, Reroll and Save;
// which values are known; and a status line that says what to do next.
#include <windows.h>
// After windows.h, which they need.
#include <commdlg.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "common/process_values.h"
#include "roller/roll_judgement.h"
#include "roller/score_reader.h"
#include "templates/layout_file.h"
#include "templates/screen_layout.h"
#include "templates/template_file.h"
#include "roller/roll_odds.h"
#include "tools/template_maker/layout_finder.h"
#include "tools/template_maker/template_maker.h"
#include "tools/template_maker/template_maker_win32.h"

namespace {

// Client layout, in pixels. Blocks are shown four times their size.
constexpr int Zoom = 4;
constexpr int BlockWidth = PixelBlockWidth * Zoom;
constexpr int BlockHeight = PixelBlockHeight * Zoom;
constexpr int ClientWidth = 400;
constexpr int ClientHeight = 646;
constexpr int Margin = 10;
constexpr int RowsTop = 84;
constexpr int RowHeight = 56;
constexpr int NameWidth = 96;
constexpr int BlockLeft = Margin + NameWidth + 8;
constexpr int ValueLeft = BlockLeft + BlockWidth + 10;
constexpr int ValueWidth = 36;
constexpr int ClashLeft = ValueLeft + ValueWidth + 14;
constexpr int KnownTop = RowsTop + AbilityCount * RowHeight + 6;
constexpr int KnownCellTop = KnownTop + 20;
constexpr int KnownCellSize = 22;
constexpr int StatusTop = KnownCellTop + KnownCellSize + 10;
constexpr int StatusHeight = 88;
constexpr int ButtonTop = StatusTop + StatusHeight + 8;
constexpr int ButtonCount = 4;
constexpr int ButtonWidth = 86;
constexpr int ButtonHeight = 28;
constexpr int PaceBoxTop = ButtonTop + ButtonHeight + 8;
constexpr int PaceBoxHeight = 20;
constexpr int TeachButtonWidth = 120;
constexpr UINT DialogStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

constexpr wchar_t IntroText[] =
    L"Show the game's ability screen beside this window and press Auto: it rerolls until a look is new. "
    L"Type the values marked in blue and press Capture; Auto goes on until every value is known.";
// What NoEighteenLooksText says, short enough for the caption.
constexpr char NoEighteenLooksCaptionNote[] = " - no 18/nn Strength look recorded";
constexpr char TeachingStoppedText[] = "Teaching the layout stopped: nothing was written.";
constexpr wchar_t AutoLabel[] = L"&Auto";
constexpr wchar_t StopLabel[] = L"Sto&p";
// One reroll a tick: the timer message comes only when the queue is empty, so
// the window answers and repaints between rerolls.
constexpr UINT_PTR AutoTimer = 1;
constexpr UINT AutoTickMs = USER_TIMER_MINIMUM;
// Posted by the mouse hook for each click the player ends while a layout is
// taught: wParam and lParam hold its x and y on the screen.
constexpr UINT TeachClickMessage = WM_APP + 1;
constexpr const wchar_t* NameLabels[AbilityCount] = {L"S&trength",     L"&Dexterity", L"C&onstitution",
                                                     L"&Intelligence", L"&Wisdom",    L"C&harisma"};

struct GdiDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using GdiObject = std::unique_ptr<std::remove_pointer_t<HGDIOBJ>, GdiDeleter>;

// Everything the window shows; one per process.
enum class AutoState {
    Off,
    Rolling,
    AwaitingCapture  // stopped at new looks; a Capture sets it rolling again
};

struct MakerState {
    HWND window = nullptr;
    AutoState autoState = AutoState::Off;
    std::unique_ptr<GameRolling> autoRolling;  // while Auto runs or awaits a capture
    long long autoRerolls = 0;
    std::array<bool, AbilityCount> newLook{};  // areas marked for the player to type
    GdiObject font;
    TemplateSlots templates{};
    AreaBlocks blocks{};
    bool haveBlocks = false;
    CaptureRefusal clash;  // clashingValue 0: no clash on show
    AreaValues typedValues{};  // as typed for the capture refused
    bool unsaved = false;
    FileGoal goal;  // what a complete file holds for this player
    ShownScreenSize madeAt;  // the shown screen the file's pictures come from
    // Auto's reads and reroll under way: its waits answer the window's
    // messages (AnswerWhileAutoWaits), which may only ask it to stop.
    bool autoStepping = false;
    bool closeAfterStep = false;
    std::vector<std::uint8_t> keptTail;  // a damaged extra-values section, saved back as it is
    std::vector<PixelBlock> eighteenLooks;  // a warrior's 18/nn looks recorded
    std::vector<std::uint8_t> keptLooks;  // a damaged section of 18/nn looks, saved back as it is
    // While the player clicks the game's buttons for a layout to be taught.
    std::optional<LayoutTeaching> teaching;
    HWND teachGame = nullptr;
    HHOOK mouseHook = nullptr;
};

MakerState* Maker = nullptr;

// The game's window when the file's pictures can be read on it (a file with none serves any).
HWND FindGameForFile(std::string& error) {
    return FindGameWindowForFile(Maker->templates, TemplateFileName, Maker->madeAt, error);
}

HWND Control(int id) { return GetDlgItem(Maker->window, id); }

// Lines break where the text breaks them; a message's blank line between its
// paragraphs becomes a space, as the status box shows five lines at once.
void SetStatus(const std::string& text) {
    std::string crlf;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 2, "\n\n") == 0) {
            crlf += ' ';
            ++at;
        } else {
            crlf += text[at] == '\n' ? std::string("\r\n") : std::string(1, text[at]);
        }
    }
    const HWND status = Control(IDC_MAKER_STATUS);
    // The bar shows only when the text is longer than the box: shown always,
    // it would take a word's width from every line of the short messages.
    ShowScrollBar(status, SB_VERT, FALSE);
    SetWindowTextW(status, WideFromUtf8(crlf).c_str());
    RECT textArea{};
    SendMessageW(status, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&textArea));
    TEXTMETRICW metrics{};
    HDC dc = GetDC(status);
    HGDIOBJ oldFont = SelectObject(dc, Maker->font.get());
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, oldFont);
    ReleaseDC(status, dc);
    const auto lines = static_cast<LONG>(SendMessageW(status, EM_GETLINECOUNT, 0, 0));
    if (lines * metrics.tmHeight > textArea.bottom - textArea.top) ShowScrollBar(status, SB_VERT, TRUE);
}

// The values beyond 3..18 have no cell in the row of sixteen: the row's label
// names them, as "the 19" so that a bare "19 missing" is not taken for a count,
// in a shorter legend that leaves the line room for them.
std::string KnownLabelText() {
    // A value the player's character never shows below Strength is not needed: its cell is grey.
    const bool someNotNeeded = (AllScoreValues & ~Maker->goal.wanted) != 0;
    const ScoreValueSet extraKnown = RecordedExtraValues(Maker->templates);
    const ScoreValueSet extraMissing = Maker->goal.wanted & ExtraScoreValues & ~extraKnown;
    if (extraKnown == 0 && extraMissing == 0) {
        return someNotNeeded ? "Known (green), missing, not needed (grey):" : "Values known (green) and still missing:";
    }
    const auto isOrAre = [](ScoreValueSet values) { return (values & (values - 1)) == 0 ? " is " : " are "; };
    std::string text = someNotNeeded ? "Known, missing, not needed (grey); the " : "Known (green) and missing; the ";
    if (extraKnown != 0 && extraMissing != 0) {
        text += ScoreValueListText(extraKnown) + " known, the " + ScoreValueListText(extraMissing) + " missing";
    } else if (extraKnown != 0) {
        text += ScoreValueListText(extraKnown) + isOrAre(extraKnown) + "known";
    } else {
        text += ScoreValueListText(extraMissing) + isOrAre(extraMissing) + "missing";
    }
    return text;
}

void Redraw() {
    SetWindowTextW(Control(IDC_MAKER_KNOWN), WideFromUtf8(KnownLabelText()).c_str());
    InvalidateRect(Maker->window, nullptr, TRUE);
}

// Kestrane's own control font, the same way its window makes it.
HFONT CreateControlFont() {
    LOGFONTW font{};
    font.lfHeight = 16;
    lstrcpynW(font.lfFaceName, L"MS Sans Serif", LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

void AddControl(const wchar_t* className, const wchar_t* text, DWORD style, int id, int x, int y, int width,
                int height, DWORD exStyle = 0) {
    HWND control = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                                   Maker->window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Maker->font.get()), 0);
}

// Creation order is the TAB order: each label goes just before its box, so its
// mnemonic moves the focus there.
void BuildControls() {
    AddControl(L"STATIC", IntroText, SS_LEFT, IDC_MAKER_INTRO, Margin, 8, ClientWidth - 2 * Margin, 70);
    for (int area = 0; area < AbilityCount; ++area) {
        const int top = RowsTop + area * RowHeight;
        AddControl(L"STATIC", NameLabels[area], SS_RIGHT | SS_CENTERIMAGE, IDC_MAKER_NAME_FIRST + area, Margin, top,
                   NameWidth, BlockHeight);
        AddControl(L"EDIT", L"", WS_TABSTOP | ES_NUMBER | ES_CENTER, IDC_MAKER_VALUE_FIRST + area, ValueLeft,
                   top + (BlockHeight - 24) / 2, ValueWidth, 24, WS_EX_CLIENTEDGE);
        SendMessageW(Control(IDC_MAKER_VALUE_FIRST + area), EM_SETLIMITTEXT, 2, 0);
    }
    AddControl(L"STATIC", L"Values known (green) and still missing:", SS_LEFT, IDC_MAKER_KNOWN, Margin, KnownTop,
               ClientWidth - 2 * Margin, 18);
    // Read-only text rather than a label: a long message (a save's path and what
    // is known) scrolls instead of losing its last lines.
    AddControl(L"EDIT", L"", ES_MULTILINE | ES_READONLY | WS_VSCROLL, IDC_MAKER_STATUS, Margin, StatusTop,
               ClientWidth - 2 * Margin, StatusHeight, WS_EX_STATICEDGE);
    ShowScrollBar(Control(IDC_MAKER_STATUS), SB_VERT, FALSE);  // until a message needs it
    const int gap = (ClientWidth - 2 * Margin - ButtonCount * ButtonWidth) / (ButtonCount - 1);
    AddControl(L"BUTTON", L"&Capture", WS_TABSTOP | BS_DEFPUSHBUTTON, IDC_MAKER_CAPTURE, Margin, ButtonTop,
               ButtonWidth, ButtonHeight);
    AddControl(L"BUTTON", L"&Reroll", WS_TABSTOP | BS_PUSHBUTTON, IDC_MAKER_REROLL, Margin + ButtonWidth + gap,
               ButtonTop, ButtonWidth, ButtonHeight);
    AddControl(L"BUTTON", AutoLabel, WS_TABSTOP | BS_PUSHBUTTON, IDC_MAKER_AUTO, Margin + 2 * (ButtonWidth + gap),
               ButtonTop, ButtonWidth, ButtonHeight);
    AddControl(L"BUTTON", L"&Save", WS_TABSTOP | BS_PUSHBUTTON, IDC_MAKER_SAVE, Margin + 3 * (ButtonWidth + gap),
               ButtonTop, ButtonWidth, ButtonHeight);
    AddControl(L"BUTTON", L"Auto at the &normal pace only", WS_TABSTOP | BS_AUTOCHECKBOX,
               IDC_MAKER_NORMAL, Margin, PaceBoxTop, ClientWidth - 3 * Margin - TeachButtonWidth, PaceBoxHeight);
    AddControl(L"BUTTON", L"Teach &layout...", WS_TABSTOP | BS_PUSHBUTTON, IDC_MAKER_TEACH,
               ClientWidth - Margin - TeachButtonWidth, PaceBoxTop - 3, TeachButtonWidth, ButtonHeight - 2);
}

// ---- Drawing ----

void DrawBlock(HDC dc, int x, int y, const PixelBlock& block) {
    // A pixel block keeps red, green, blue; a 32-bit DIB wants blue, green, red.
    std::uint32_t bits[PixelBlockWidth * PixelBlockHeight];
    for (std::size_t pixel = 0; pixel < std::size(bits); ++pixel) {
        const std::size_t at = pixel * PixelBlockBytesPerPixel;
        bits[pixel] = static_cast<std::uint32_t>(block[at]) << 16 | static_cast<std::uint32_t>(block[at + 1]) << 8 |
                      block[at + 2];
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = PixelBlockWidth;
    info.bmiHeader.biHeight = -PixelBlockHeight;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, x, y, BlockWidth, BlockHeight, 0, 0, PixelBlockWidth, PixelBlockHeight, bits, &info,
                  DIB_RGB_COLORS, SRCCOPY);
}

void DrawFrame(HDC dc, int x, int y, int width, int height, COLORREF colour, int thickness) {
    GdiObject brush(CreateSolidBrush(colour));
    for (int i = 1; i <= thickness; ++i) {
        RECT frame{x - i, y - i, x + width + i, y + height + i};
        FrameRect(dc, &frame, static_cast<HBRUSH>(brush.get()));
    }
}

void DrawCentredText(HDC dc, const std::wstring& text, RECT rect, COLORREF colour) {
    SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void PaintWindow(HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, Maker->font.get());
    const COLORREF red = RGB(200, 0, 0);
    const COLORREF blue = RGB(0, 70, 200);
    for (int area = 0; area < AbilityCount; ++area) {
        const int top = RowsTop + area * RowHeight;
        const bool clashHere = Maker->clash.clashingValue != 0 &&
                               (Maker->clash.area == area || Maker->clash.otherArea == area);
        const bool clashInCapture = clashHere && Maker->clash.otherArea >= 0;
        if (Maker->haveBlocks) {
            DrawBlock(dc, BlockLeft, top, Maker->blocks[static_cast<std::size_t>(area)]);
        } else {
            RECT empty{BlockLeft, top, BlockLeft + BlockWidth, top + BlockHeight};
            FillRect(dc, &empty, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
            DrawCentredText(dc, L"not read", empty, RGB(255, 255, 255));
        }
        const bool newHere = Maker->newLook[static_cast<std::size_t>(area)];
        DrawFrame(dc, BlockLeft, top, BlockWidth, BlockHeight, clashHere ? red : newHere ? blue : RGB(0, 0, 0),
                  clashHere || newHere ? 2 : 1);
        if (newHere && !clashHere) {
            // The box waits for the value: framed like its block, with a word beside it.
            DrawFrame(dc, ValueLeft, top + (BlockHeight - 24) / 2, ValueWidth, 24, blue, 2);
            DrawCentredText(dc, L"new: type it", {ClashLeft, top, ClashLeft + BlockWidth, top + BlockHeight}, blue);
        }
        if (clashInCapture) {
            // Both pictures are this capture's and on show already: say what each box was given.
            const AreaValues& typed = Maker->typedValues;
            DrawCentredText(dc, L"typed as " + std::to_wstring(typed[static_cast<std::size_t>(area)]),
                            {ClashLeft, top, ClashLeft + BlockWidth, top + BlockHeight}, red);
        } else if (clashHere) {
            // The template already recorded, beside the block that was refused.
            const int clashTop = top + 12;
            DrawBlock(dc, ClashLeft, clashTop, Maker->templates[static_cast<std::size_t>(Maker->clash.clashingValue)]);
            DrawFrame(dc, ClashLeft, clashTop, BlockWidth, BlockHeight, red, 2);
            // Wider than the picture: "recorded as 16" is, in most fonts.
            DrawCentredText(dc, L"recorded as " + std::to_wstring(Maker->clash.clashingValue),
                            {ClashLeft - Margin, top - 6, ClientWidth, top + 10}, red);
        }
    }
    const ScoreValueSet knownValues = KnownValues(Maker->templates);
    for (int value = LowestScore; value <= HighestScore; ++value) {
        const int left = Margin + (value - LowestScore) * (KnownCellSize + 1);
        RECT cell{left, KnownCellTop, left + KnownCellSize, KnownCellTop + KnownCellSize};
        const bool known = HasScoreValue(knownValues, value);
        const bool needed = HasScoreValue(Maker->goal.wanted, value);
        GdiObject fill(CreateSolidBrush(known ? RGB(0, 130, 60) : needed ? RGB(255, 255, 255) : RGB(200, 200, 200)));
        FillRect(dc, &cell, static_cast<HBRUSH>(fill.get()));
        FrameRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(known ? BLACK_BRUSH : GRAY_BRUSH)));
        DrawCentredText(dc, std::to_wstring(value), cell, known ? RGB(255, 255, 255) : RGB(128, 128, 128));
    }
}

// ---- Steps ----

std::string BoxText(int area) {
    wchar_t text[8] = {};
    GetWindowTextW(Control(IDC_MAKER_VALUE_FIRST + area), text, static_cast<int>(std::size(text)));
    return Utf8FromWide(text);
}

void FocusBox(int area) {
    HWND box = Control(IDC_MAKER_VALUE_FIRST + area);
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, 0, -1);
}

// After a capture the keyboard goes to the first box still to fill.
void FocusFirstEmptyBox() {
    for (int area = 0; area < AbilityCount; ++area) {
        if (GetWindowTextLengthW(Control(IDC_MAKER_VALUE_FIRST + area)) == 0) return FocusBox(area);
    }
    SetFocus(Control(IDC_MAKER_REROLL));
}

// The boxes of blocks that match a known template are filled in; the others
// are emptied for the player.
int FillInKnownValues() {
    int filled = 0;
    for (int area = 0; area < AbilityCount; ++area) {
        const int known = KnownValueOf(Maker->blocks[static_cast<std::size_t>(area)], Maker->templates);
        SetWindowTextW(Control(IDC_MAKER_VALUE_FIRST + area), known ? std::to_wstring(known).c_str() : L"");
        filled += known != SkippedArea;
    }
    return filled;
}

std::string NextStepText(int filled) {
    std::string text = KnownValuesText(Maker->templates, Maker->goal);
    if (filled == AbilityCount) return text + "All six are known already: press Reroll for new scores.";
    if (filled == 0) return text + "Type the value each score shows, then press Capture.";
    return text + std::to_string(filled) + " filled in, as already known. Type the others, then press Capture.";
}

// Reads the game's score areas into the window; false when the game is not there.
bool CaptureScreen() {
    std::string error;
    HWND game = FindGameForFile(error);
    if (game == nullptr) {
        MessageBoxW(Maker->window, WideFromUtf8(error).c_str(), WideFromUtf8(TemplateMakerName).c_str(),
                    MB_ICONERROR);
        // A window that is there but shows its screen at a size the file or the
        // placement cannot take is not "not found": the status keeps the message's gist.
        // With no layout taught, a screen not found may be one laid out otherwise.
        const std::string gist = error.substr(0, error.find(CrLf)) +
                                 (TaughtLayout ? "" : "\nA screen laid out otherwise: press Teach layout.");
        SetStatus(GameWindowThere()
                      ? gist
                      : "The game's window was not found. Start the game in a window, show its ability screen, "
                        "then press Capture.");
        return false;
    }
    Maker->blocks = CaptureAreas(game);
    // A file begun now records the screen its first pictures come from.
    if (KnownValues(Maker->templates) == 0) Maker->madeAt = ShownSizeOf(game);
    SetWindowTextW(Maker->window,
                   WideFromUtf8(CaptionForSource(TemplateMakerName, ScoreSourceOf(game), false)).c_str());
    Maker->haveBlocks = true;
    Maker->clash = CaptureRefusal{};
    SetStatus(NextStepText(FillInKnownValues()));
    Redraw();
    return true;
}

// ---- Auto ----

// Auto's step runs on the window's thread, and a step may wait: up to 10 s
// for a window over the game's Reroll, some 8 s for a game that stopped
// answering, 3 s for a strip that will not settle. Meanwhile the window
// answers its messages here, so it repaints, and Esc and Stop are heard:
// they set StopRequested, which every wait of the step watches.
void AnswerWhileAutoWaits() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Left for the message loop, which ends on it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (!IsDialogMessageW(Maker->window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// Marks Auto's step under way for as long as it lives.
class AutoStepping {
public:
    AutoStepping() { Maker->autoStepping = true; }
    ~AutoStepping() { Maker->autoStepping = false; }
    AutoStepping(const AutoStepping&) = delete;
    AutoStepping& operator=(const AutoStepping&) = delete;
};

void SetAutoButtons(bool rolling) {
    SetWindowTextW(Control(IDC_MAKER_AUTO), rolling ? StopLabel : AutoLabel);
    for (int id : {IDC_MAKER_CAPTURE, IDC_MAKER_REROLL, IDC_MAKER_SAVE, IDC_MAKER_TEACH}) {
        EnableWindow(Control(id), !rolling);
    }
    // The pace is chosen for a whole Auto run.
    EnableWindow(Control(IDC_MAKER_NORMAL), Maker->autoState == AutoState::Off);
}

std::string AutoProgressText() {
    std::string text = "Auto: " + CollectProgressText(Maker->autoRerolls, Maker->templates, Maker->goal) +
                       "\nEsc or Stop ends it.";
    if (Maker->autoRolling != nullptr && Maker->autoRolling->PaceNow() != PaceShown::Normal) {
        text += " " + MakerPaceText(Maker->autoRolling->PaceNow());
    }
    text += EighteenLooksHeldText(Maker->goal.character, Maker->eighteenLooks.size());
    return text;
}

void ClearNewLooks() {
    if (std::none_of(Maker->newLook.begin(), Maker->newLook.end(), [](bool b) { return b; })) return;
    Maker->newLook = {};
    Redraw();
}

void StopAuto(const std::string& why) {
    KillTimer(Maker->window, AutoTimer);
    Maker->autoState = AutoState::Off;
    Maker->autoRolling.reset();
    SetAutoButtons(false);
    SetStatus(why);
    SetFocus(Control(IDC_MAKER_AUTO));
}

void StartRolling() {
    StopRequested.store(0);
    Maker->autoState = AutoState::Rolling;
    SetAutoButtons(true);
    SetFocus(Control(IDC_MAKER_AUTO));
    SetStatus(AutoProgressText());
    SetTimer(Maker->window, AutoTimer, AutoTickMs, nullptr);
}

bool OnSave();

// Every value wanted known: Auto is done and asks where to save.
void FinishAuto() {
    StopAuto("Every value is known after " + CountText(Maker->autoRerolls) + " rerolls. Save the file.");
    SetFocus(Control(IDC_MAKER_SAVE));
    OnSave();
}

std::string AutoStoppedText() {
    return "Auto stopped after " + CountText(Maker->autoRerolls) + " rerolls. " +
           CollectProgressText(Maker->autoRerolls, Maker->templates, Maker->goal) +
           EighteenLooksHeldText(Maker->goal.character, Maker->eighteenLooks.size());
}

// A step under way hears of it in its next wait, and stops there.
void AskAutoToStop() { StopRequested.store(1); }

// After Auto's step: a stop or a close asked while it waited.
void AfterAutoStep() {
    if (StopSeen() && Maker->autoState == AutoState::Rolling) StopAuto(AutoStoppedText());
    if (Maker->closeAfterStep) {
        Maker->closeAfterStep = false;
        PostMessageW(Maker->window, WM_CLOSE, 0, 0);
    }
}

void OnAuto() {
    if (Maker->autoStepping) return AskAutoToStop();
    if (Maker->autoState == AutoState::Rolling) {
        StopAuto(AutoStoppedText());
        return;
    }
    Maker->clash = CaptureRefusal{};
    ClearNewLooks();
    if (IsComplete(Maker->templates, Maker->goal)) {
        SetStatus(KnownValuesText(Maker->templates, Maker->goal) + "Nothing left to collect: press Save.");
        return;
    }
    std::string error;
    HWND game = FindGameForFile(error);
    if (game == nullptr) {
        CaptureScreen();  // says why
        return;
    }
    Maker->autoRerolls = 0;
    BringGameForward(game);
    const bool fastAsked = SendMessageW(Control(IDC_MAKER_NORMAL), BM_GETCHECK, 0, 0) != BST_CHECKED;
    StopRequested.store(0);
    Maker->autoRolling = std::make_unique<GameRolling>(game, Maker->templates, fastAsked, AnswerWhileAutoWaits);
    AreaBlocks shown{};
    MakerReroll::Result read = MakerReroll::Result::Rolled;
    {
        const AutoStepping stepping;
        read = Maker->autoRolling->ReadStart(shown, error);
    }
    SetForegroundWindow(Maker->window);
    // A stop heard after the read's last wait still stops it.
    if (read == MakerReroll::Result::Rolled && StopSeen()) read = MakerReroll::Result::Stopped;
    if (read != MakerReroll::Result::Rolled) {
        Maker->autoRolling.reset();
        SetStatus(read == MakerReroll::Result::Stopped ? AutoStoppedText() : error + " Auto stopped.");
        AfterAutoStep();
        return;
    }
    Maker->blocks = shown;
    Maker->haveBlocks = true;
    StartRolling();
}

// Stops at the screen's new looks: the known boxes filled in, the new ones
// emptied, marked and the first of them focused.
void ShowNewLooks(const ScreenReading& reading) {
    KillTimer(Maker->window, AutoTimer);
    Maker->autoState = AutoState::AwaitingCapture;
    SetAutoButtons(false);
    FillInKnownValues();
    int first = -1;
    for (int area = 0; area < AbilityCount; ++area) {
        const bool isNew = reading[static_cast<std::size_t>(area)].look == AreaLook::New;
        Maker->newLook[static_cast<std::size_t>(area)] = isNew;
        if (isNew && first < 0) first = area;
    }
    SetStatus("New looks after " + CountText(Maker->autoRerolls) + (Maker->autoRerolls == 1 ? " reroll" : " rerolls") +
              ", marked in blue: type them and press Capture. Auto goes on by itself.\n" +
              KnownValuesText(Maker->templates, Maker->goal));
    FocusBox(first);
    Redraw();
}

// One tick: judge the screen on show, then one reroll.
void AutoStep() {
    if (Maker->autoState != AutoState::Rolling || Maker->autoStepping) return;
    const ScreenReading reading = ReadScreen(Maker->blocks, Maker->templates);
    if (const int blank = FirstBlankArea(reading); blank >= 0) {
        StopAuto(std::string("The ") + AbilityNames[static_cast<std::size_t>(blank)] +
                 " area of the game's window is blank. Is the game's ability screen on show? Auto stopped.");
        return;
    }
    // Kept in the window until Save, as a capture's are; a kept damaged
    // section leaves no place to write them.
    if (Maker->keptTail.empty() && Maker->keptLooks.empty() &&
        GatherEighteenLook(Maker->eighteenLooks, Maker->blocks[Strength], Maker->templates, Maker->goal.character)) {
        Maker->unsaved = true;
    }
    if (ShowsNewLook(reading)) return ShowNewLooks(reading);

    std::string error;
    MakerReroll::Result rolled = MakerReroll::Result::Rolled;
    {
        const AutoStepping stepping;
        rolled = Maker->autoRolling->Reroll(Maker->blocks, error);
    }
    // The click gave the game the keyboard; Esc belongs to this window.
    if (GetForegroundWindow() != Maker->window) SetForegroundWindow(Maker->window);
    if (rolled != MakerReroll::Result::Rolled) {
        // Nothing of the step is recorded: the blocks are those before it.
        StopAuto(rolled == MakerReroll::Result::Stopped ? AutoStoppedText() : error + " Auto stopped.");
        Redraw();
        AfterAutoStep();
        return;
    }
    // Batches as collect's: the first one's learning decides the pace.
    if (++Maker->autoRerolls % CollectProgressEvery == 0) Maker->autoRolling->BatchEnded();
    FillInKnownValues();
    SetStatus(AutoProgressText());
    RECT blocks{BlockLeft, RowsTop, BlockLeft + BlockWidth, RowsTop + AbilityCount * RowHeight};
    InvalidateRect(Maker->window, &blocks, FALSE);
    // A stop asked once the step's last wait was over.
    AfterAutoStep();
}

// The player's word before a damaged extra-values section goes: a value
// beyond 3 to 18 recorded now takes its place, and its pictures are lost.
bool DropDamagedExtras(const AreaValues& values) {
    const int area = FirstExtraValueGiven(values);
    const std::string question = std::string(TemplateFileName) +
                                 "'s section of values beyond 3 to 18 is damaged. Drop it, losing the pictures it "
                                 "held, and record " + AbilityNames[static_cast<std::size_t>(area)] + "'s " +
                                 std::to_string(values[static_cast<std::size_t>(area)]) + " afresh?";
    if (MessageBoxW(Maker->window, WideFromUtf8(question).c_str(), WideFromUtf8(TemplateMakerName).c_str(),
                    MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
        return false;
    }
    Maker->keptTail.clear();
    Maker->unsaved = true;
    return true;
}

// The same word before a damaged section of 18/nn looks goes.
bool DropDamagedLooks() {
    const std::string question = std::string(TemplateFileName) +
                                 "'s section of a warrior's 18/nn Strength looks is damaged. Drop it, losing the "
                                 "looks it held, and record this Strength's look afresh?";
    if (MessageBoxW(Maker->window, WideFromUtf8(question).c_str(), WideFromUtf8(TemplateMakerName).c_str(),
                    MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
        return false;
    }
    Maker->keptLooks.clear();
    Maker->unsaved = true;
    return true;
}

void OnCapture() {
    if (!Maker->haveBlocks) {
        CaptureScreen();
        return;
    }
    std::string valuesText;
    std::string leftEmpty;
    for (int area = 0; area < AbilityCount; ++area) {
        std::string text = BoxText(area);
        if (text.empty()) {
            leftEmpty += std::string(leftEmpty.empty() ? "" : ", ") + AbilityNames[static_cast<std::size_t>(area)];
            text = "-";
        }
        valuesText += (area ? "," : "") + text;
    }
    if (leftEmpty.size() > 0 && valuesText == "-,-,-,-,-,-") {
        SetStatus("Every box is empty. Type the value each score shows, then press Capture.");
        FocusBox(0);
        return;
    }
    AreaValues values{};
    std::string error;
    if (!ParseAreaValues(valuesText, values, error)) {
        for (int area = 0; area < AbilityCount; ++area) {
            if (error.rfind(AbilityNames[static_cast<std::size_t>(area)], 0) == 0) FocusBox(area);
        }
        SetStatus(error + " Nothing was recorded.");
        return;
    }
    if (!Maker->keptTail.empty() && FirstExtraValueGiven(values) >= 0 && !DropDamagedExtras(values)) {
        SetStatus("Nothing was recorded: the damaged section of values beyond 3 to 18 is kept as it is. Clear the box "
                  "of that value to record the others.");
        return;
    }
    std::vector<int> added;
    CaptureRefusal refusal;
    const TemplateSlots before = Maker->templates;
    if (!MergeCapture(Maker->templates, Maker->blocks, values, added, refusal)) {
        Maker->clash = refusal;
        Maker->typedValues = values;
        SetStatus(refusal.message + (refusal.clashingValue ? " Both are shown in red." : ""));
        FocusBox(refusal.area);
        Redraw();
        return;
    }
    Maker->clash = CaptureRefusal{};
    // A warrior's Strength typed as 18 is one of the 18/nn looks; a kept
    // damaged section leaves no place to write them.
    std::string strengthNote = StrengthNote(values);
    bool lookAdded = false;
    const bool warriorsEighteen =
        RulesOf(Maker->goal.character.characterClass).warrior && values[Strength] == HighestScore;
    if (warriorsEighteen && !Maker->keptLooks.empty() &&
        ShowsUnrecordedStrength(Maker->blocks[Strength], Maker->templates) && !DropDamagedLooks()) {
        strengthNote = DamagedLooksKeptText(TemplateFileName);
    } else if (const std::string typedWrong = EighteenTypedOverOtherValueText(Maker->blocks[Strength], Maker->templates);
               warriorsEighteen && !typedWrong.empty()) {
        // Nothing of this capture is kept, as for any other score typed wrong.
        Maker->templates = before;
        SetStatus(typedWrong);
        FocusBox(Strength);
        Redraw();
        return;
    } else if (warriorsEighteen && Maker->keptTail.empty()) {
        lookAdded = RecordEighteenLook(Maker->eighteenLooks, Maker->blocks[Strength], Maker->templates);
        strengthNote = EighteenLookText(lookAdded, Maker->eighteenLooks.size());
        Maker->unsaved = Maker->unsaved || lookAdded;
    }
    Maker->unsaved = Maker->unsaved || Maker->templates != before;
    ClearNewLooks();
    if (Maker->autoState == AutoState::AwaitingCapture) {
        if (IsComplete(Maker->templates, Maker->goal)) return FinishAuto();
        StartRolling();
        return;
    }
    std::string text = strengthNote + RecordedText(added, lookAdded) +
                       ClearedText(ClearedValues(before, Maker->templates)) +
                       KnownValuesText(Maker->templates, Maker->goal);
    if (!leftEmpty.empty()) text += "Left empty, so not recorded: " + leftEmpty + ". ";
    text += "Press Reroll for new scores, or Save.";
    SetStatus(text);
    Redraw();
}

void OnReroll() {
    Maker->autoState = AutoState::Off;
    Maker->autoRolling.reset();
    EnableWindow(Control(IDC_MAKER_NORMAL), TRUE);
    ClearNewLooks();
    std::string error;
    HWND game = FindGameForFile(error);
    if (game == nullptr) {
        CaptureScreen();  // says why
        return;
    }
    SetStatus("Rerolling... Esc or Stop ends it.");
    // Its waits are Auto's (up to 10 s for a window over the game's Reroll):
    // the window answers meanwhile, and Esc or Stop ends them.
    StopRequested.store(0);
    SetAutoButtons(true);
    MakerReroll::Result rolled = MakerReroll::Result::Rolled;
    {
        const AutoStepping stepping;
        rolled = RerollAndWait(game, error, AnswerWhileAutoWaits);
    }
    SetAutoButtons(false);
    SetForegroundWindow(Maker->window);
    if (rolled == MakerReroll::Result::Rolled) {
        if (CaptureScreen()) FocusFirstEmptyBox();
    } else if (rolled == MakerReroll::Result::Stopped) {
        // The game may be halfway through drawing: the roll on show before is
        // gone, and a capture now would pair the values typed with it.
        Maker->haveBlocks = false;
        for (int area = 0; area < AbilityCount; ++area) SetWindowTextW(Control(IDC_MAKER_VALUE_FIRST + area), L"");
        SetStatus("Reroll stopped. Press Capture to read the scores the game shows.");
        SetFocus(Control(IDC_MAKER_CAPTURE));
        Redraw();
    } else {
        SetStatus(error);
    }
    AfterAutoStep();
}

// ---- Teaching a layout ----

// The player's clicks are in the game's window, another process's: a
// low-level hook sees each one, on this thread while its messages are
// answered, whoever made it (a hand on the mouse or SendInput). The click
// goes on to the game, which acts on it as on any other.
LRESULT CALLBACK TeachMouseHook(int code, WPARAM message, LPARAM lParam) {
    if (code == HC_ACTION && message == WM_LBUTTONUP && Maker != nullptr && Maker->teaching) {
        const auto* mouse = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
        PostMessageW(Maker->window, TeachClickMessage, static_cast<WPARAM>(mouse->pt.x),
                     static_cast<LPARAM>(mouse->pt.y));
    }
    return CallNextHookEx(nullptr, code, message, lParam);
}

void EndTeaching(const std::string& why) {
    if (Maker->mouseHook != nullptr) UnhookWindowsHookEx(Maker->mouseHook);
    Maker->mouseHook = nullptr;
    Maker->teaching.reset();
    Maker->teachGame = nullptr;
    SetAutoButtons(false);
    SetStatus(why);
}

void OnTeach() {
    if (Maker->teaching || Maker->autoState == AutoState::Rolling) return;
    std::string error;
    HWND game = FindOpenGameWindow(error);
    if (game == nullptr) {
        SetStatus(error);
        return;
    }
    // Pictures captured here came through the areas in force now; a new
    // layout would leave them matching nothing, unsaved or not.
    if (Maker->unsaved) {
        SetStatus("Save the values captured first: they were taken through the score areas in force now. "
                  "Then teach the layout, with that file moved to another folder.");
        return;
    }
    RECT client{};
    GetClientRect(game, &client);
    Maker->mouseHook = SetWindowsHookExW(WH_MOUSE_LL, TeachMouseHook, GetModuleHandleW(nullptr), 0);
    if (Maker->mouseHook == nullptr) {
        SetStatus("The clicks on the game cannot be watched here. Teach the layout from a command prompt "
                  "(KESTRANE-TEMPLATES.EXE layout --reroll X,Y --store X,Y --recall X,Y).");
        return;
    }
    Maker->teaching.emplace(client.right, client.bottom);
    Maker->teachGame = game;
    Maker->autoState = AutoState::Off;
    Maker->autoRolling.reset();
    ClearNewLooks();
    SetAutoButtons(true);
    SetFocus(Control(IDC_MAKER_AUTO));
    SetStatus(Maker->teaching->Prompt());
}

// A click the player ended at `screen`: taken when it lies in the game's
// client area and no other window is over it there.
void OnTeachClick(POINT screen) {
    if (!Maker->teaching) return;
    HWND game = Maker->teachGame;
    if (!IsWindow(game) || IsIconic(game)) {
        std::string error;
        FindOpenGameWindow(error);
        EndTeaching(error + " Nothing was written.");
        return;
    }
    HWND under = WindowFromPoint(screen);
    if (under == nullptr || GetAncestor(under, GA_ROOT) != game) return;
    POINT client = screen;
    ScreenToClient(game, &client);
    if (!Maker->teaching->TakeClick({client.x, client.y})) return;
    SetStatus(Maker->teaching->Prompt());
    // Esc belongs to this window, and the next click still reaches the game.
    SetForegroundWindow(Maker->window);
    if (!Maker->teaching->Done()) return;

    // The hook goes before the teaching clicks the game itself.
    UnhookWindowsHookEx(Maker->mouseHook);
    Maker->mouseHook = nullptr;
    // Shown before the teaching's clicks, which keep this thread a few seconds.
    RedrawWindow(Maker->window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ScreenLayout layout = Maker->teaching->Points();
    std::string found, error;
    const bool taught = TeachAndWriteLayout(game, WideFromUtf8(TemplateFileName), layout, found, error, true);
    SetForegroundWindow(Maker->window);
    if (!taught) {
        EndTeaching(error);
        return;
    }
    EndTeaching(found);
    // The scores on show, read through the new areas; the status keeps what was found.
    if (CaptureScreen()) SetStatus(found);
}

// Where to save: the current folder and KESTRANE.DAT are offered, and the
// dialog asks before it lets an existing file be replaced. Empty when cancelled.
std::wstring AskWhereToSave() {
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    wchar_t path[MAX_PATH] = {};
    lstrcpynW(path, WideFromUtf8(TemplateFileName).c_str(), MAX_PATH);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = Maker->window;
    dialog.lpstrFilter = L"Kestrane templates (KESTRANE.DAT)\0KESTRANE.DAT\0";
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrInitialDir = current;
    dialog.lpstrTitle = L"Save KESTRANE.DAT beside Kestrane";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    return GetSaveFileNameW(&dialog) ? path : L"";
}

bool OnSave() {
    bool anyKnown = false;
    for (int value = LowestRecordableScore; value <= HighestRecordableScore; ++value) {
        anyKnown = anyKnown || IsKnown(Maker->templates, value);
    }
    if (!anyKnown) {
        SetStatus("Nothing to save yet: type the values on screen and press Capture first.");
        return false;
    }
    const std::wstring path = AskWhereToSave();
    if (path.empty()) {
        SetStatus("Not saved.");
        return false;
    }
    std::string error;
    if (!ReplaceFileWhole(path, TemplateFileImage(Maker->templates, Maker->madeAt, Maker->keptTail,
                                                   Maker->eighteenLooks, Maker->keptLooks), error)) {
        SetStatus(error);
        return false;
    }
    Maker->unsaved = false;
    SetStatus("Saved to " + Utf8FromWide(path) + ".\n" + KnownValuesText(Maker->templates, Maker->goal));
    return true;
}

// Unsaved captures are offered a save before the window goes.
bool MayClose() {
    if (!Maker->unsaved) return true;
    const int answer = MessageBoxW(Maker->window, L"Save the values captured before closing?",
                                   WideFromUtf8(TemplateMakerName).c_str(), MB_YESNOCANCEL | MB_ICONQUESTION);
    return answer == IDNO || (answer == IDYES && OnSave());
}

LRESULT CALLBACK MakerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        Maker->window = window;
        BuildControls();
        return 0;
    case WM_COMMAND:
        // While Auto's step waits, only Auto (Stop) and Esc are heard, and they ask it to stop.
        if (Maker->autoStepping && LOWORD(wParam) != IDC_MAKER_AUTO && LOWORD(wParam) != IDCANCEL) return 0;
        switch (LOWORD(wParam)) {
        case IDC_MAKER_CAPTURE:
            OnCapture();
            return 0;
        case IDC_MAKER_REROLL:
            OnReroll();
            return 0;
        case IDC_MAKER_SAVE:
            OnSave();
            return 0;
        case IDC_MAKER_AUTO:
            if (Maker->teaching) {
                EndTeaching(TeachingStoppedText);
            } else {
                OnAuto();
            }
            return 0;
        case IDC_MAKER_TEACH:
            OnTeach();
            return 0;
        case IDCANCEL:  // Esc, through the dialog keys
            if (Maker->teaching) {
                EndTeaching(TeachingStoppedText);
            } else if (Maker->autoState == AutoState::Rolling || Maker->autoStepping) {
                OnAuto();
            }
            return 0;
        }
        break;
    case TeachClickMessage:
        OnTeachClick({static_cast<LONG>(wParam), static_cast<LONG>(lParam)});
        return 0;
    case WM_TIMER:
        if (wParam == AutoTimer) AutoStep();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        PaintWindow(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE:
        if (Maker->autoStepping) {
            // The step's objects are in use: the close comes once it has stopped.
            AskAutoToStop();
            Maker->closeAfterStep = true;
            return 0;
        }
        if (Maker->autoState == AutoState::Rolling) OnAuto();
        if (Maker->teaching) EndTeaching(TeachingStoppedText);
        if (MayClose()) DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Beside the game when it is open, so that neither covers the other.
POINT StartPosition(int width, int height) {
    RECT desktop{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &desktop, 0);
    std::string ignored;
    HWND game = FindUsableGameWindow(ignored);
    RECT gameRect{};
    if (game == nullptr || !GetWindowRect(game, &gameRect)) return {CW_USEDEFAULT, CW_USEDEFAULT};
    const LONG top = std::max(desktop.top, std::min(gameRect.top, desktop.bottom - height));
    if (gameRect.right + width <= desktop.right) return {gameRect.right, top};
    return {std::max(desktop.left, gameRect.left - width), top};
}

}  // namespace

int RunTemplateMakerWindow(HINSTANCE instance, const FileGoal& goal, bool normalPace) {
    MakerState state;
    Maker = &state;
    state.font.reset(CreateControlFont());
    state.goal = goal;

    std::string error;
    // A taught layout is read first: every capture and reroll goes through it.
    // One that is wrong would put them anywhere, so the window does not open.
    if (!LoadLayoutFile(LayoutFileName, TaughtLayout, error)) {
        MessageBoxW(nullptr, WideFromUtf8(error).c_str(), WideFromUtf8(TemplateMakerName).c_str(), MB_ICONERROR);
        return TemplateMakerFailureExitCode;
    }
    ScoreValueSet cutShort = 0;
    TemplateFileTail tail;
    const bool fileRead = ReadTemplatesFrom(WideFromUtf8(TemplateFileName), state.templates, error, &cutShort, &tail);
    state.madeAt = tail.madeAt;
    state.keptTail = std::move(tail.kept);
    state.eighteenLooks = std::move(tail.eighteenLooks);
    state.keptLooks = std::move(tail.keptLooks);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = MakerWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, "PROGRAMICO");  // Kestrane's die, from its resources
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    const std::wstring className = WideFromUtf8(TemplateMakerWindowClass);
    windowClass.lpszClassName = className.c_str();
    RegisterClassExW(&windowClass);

    RECT frame{0, 0, ClientWidth, ClientHeight};
    AdjustWindowRectEx(&frame, DialogStyle, FALSE, WS_EX_CONTROLPARENT);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const POINT at = StartPosition(width, height);
    HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, className.c_str(), WideFromUtf8(TemplateMakerName).c_str(),
                                  DialogStyle, at.x, at.y, width, height, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return TemplateMakerFailureExitCode;
    if (normalPace) SendMessageW(GetDlgItem(window, IDC_MAKER_NORMAL), BM_SETCHECK, BST_CHECKED, 0);
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);

    if (!fileRead) {
        // The file stays as it is; a save elsewhere still works.
        MessageBoxW(window, WideFromUtf8(error).c_str(), WideFromUtf8(TemplateMakerName).c_str(), MB_ICONERROR);
    }
    if (CaptureScreen()) FocusFirstEmptyBox();
    if (!fileRead) SetStatus(error);
    // Said first, as the fault of the file: the values it names are missing, not known.
    const ScoreValueSet shared = SharedPictureValues(state.templates);
    if (cutShort != 0 || tail.extrasDamaged || tail.looksDamaged || shared != 0) {
        SetStatus(CutShortText(TemplateFileName, cutShort) +
                  (tail.extrasDamaged ? DamagedExtraValuesText(TemplateFileName) + "\n" : std::string()) +
                  (tail.looksDamaged ? DamagedEighteenLooksText(TemplateFileName) + "\n" : std::string()) +
                  SharedPictureText(TemplateFileName, shared) + KnownValuesText(state.templates, goal));
    }
    // Once, in the caption until the next read of the screen: the status has
    // no room left for it beside the file's count, and Kestrane reads this
    // file's unmatched Strength as 18, which the window never shows as such.
    if (SayNoEighteenLooks(goal.character, state.eighteenLooks, tail.looksDamaged,
                           cutShort | UnusableTemplates(state.templates))) {
        wchar_t caption[256] = {};
        GetWindowTextW(window, caption, static_cast<int>(std::size(caption)));
        SetWindowTextW(window, (caption + WideFromUtf8(NoEighteenLooksCaptionNote)).c_str());
    }

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Dialog keys: TAB between boxes and buttons, Enter for Capture, Alt+letter.
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    Maker = nullptr;
    return static_cast<int>(message.wParam);
}
