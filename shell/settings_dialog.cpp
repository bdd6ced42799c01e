#include "shell/settings_dialog.h"

#include <string>
#include <vector>

#include "common/process_values.h"
#include "roller/roll_odds.h"
#include "roller/roller_loop.h"
#include "shell/full_file_figures.h"
#include "shell/settings_options.h"
#include "shell/stop_key.h"

namespace {

// The dialog is laid out in memory rather than in the .rc, so the programs and
// tests that link the shell without KESTRANE.EXE's resources open the same one.
class DialogTemplate {
public:
    DialogTemplate(const char* title, short width, short height) {
        const DWORD style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        PutDword(style);
        PutDword(0);  // extended style
        countAt_ = words_.size();
        words_.push_back(0);  // item count, filled as items come
        PutShorts({0, 0, width, height});
        words_.push_back(0);  // no menu
        words_.push_back(0);  // the standard dialog class
        PutText(title);
        words_.push_back(8);  // points
        PutText("MS Shell Dlg");
    }

    // `controlClass` is the predefined class's atom: 0x80 button, 0x81 edit, 0x82 static.
    void Add(WORD controlClass, DWORD style, short x, short y, short width, short height, int id,
             const char* text = "") {
        if (words_.size() % 2 != 0) words_.push_back(0);  // every item starts on a DWORD
        PutDword(style | WS_CHILD | WS_VISIBLE);
        PutDword(0);
        PutShorts({x, y, width, height});
        words_.push_back(static_cast<WORD>(id));
        words_.push_back(0xFFFF);
        words_.push_back(controlClass);
        PutText(text);
        words_.push_back(0);  // no creation data
        ++words_[countAt_];
    }

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void PutDword(DWORD value) {
        words_.push_back(LOWORD(value));
        words_.push_back(HIWORD(value));
    }
    void PutShorts(std::initializer_list<short> values) {
        for (short value : values) words_.push_back(static_cast<WORD>(value));
    }
    void PutText(const char* text) {
        // Our texts are plain ASCII, so each character is its own UTF-16 unit.
        for (const char* c = text; *c != '\0'; ++c) words_.push_back(static_cast<WORD>(static_cast<unsigned char>(*c)));
        words_.push_back(0);
    }

    std::vector<WORD> words_;
    std::size_t countAt_ = 0;
};

constexpr WORD ButtonClass = 0x80;
constexpr WORD EditClass = 0x81;
constexpr WORD StaticClass = 0x82;

// Mnemonics: E, A, G, S, D, N, I, W, H, F, R, T, L, O, C; Tab follows the order of creation.
constexpr const char* MinimumLabels[AbilityCount] = {"&Strength:",     "&Dexterity:", "Co&nstitution:",
                                                    "&Intelligence:", "&Wisdom:",    "C&harisma:"};

constexpr WORD ComboBoxClass = 0x85;

DialogTemplate BuildSettingsTemplate() {
    constexpr short Width = 186;
    constexpr short FieldX = 110;
    constexpr short FieldWidth = 30;
    // The character comes first: the game rolls for it, and the odds below follow it.
    // Under its lists, up to three lines of what a full data file takes for it.
    constexpr short CharacterHeight = 62;
    constexpr short ListHeight = 160;  // a drop-down's height in a template includes its open list
    DialogTemplate dialog(SettingsDialogTitle, Width, 306 + CharacterHeight);
    dialog.Add(StaticClass, SS_LEFT, 7, 9, 50, 8, -1, "Rac&e:");
    dialog.Add(ComboBoxClass, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 60, 7, Width - 67, ListHeight,
               IDC_SETTINGS_RACE);
    dialog.Add(StaticClass, SS_LEFT, 7, 25, 50, 8, -1, "Cl&ass:");
    dialog.Add(ComboBoxClass, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 60, 23, Width - 67, ListHeight,
               IDC_SETTINGS_CLASS);
    dialog.Add(StaticClass, SS_LEFT | SS_NOPREFIX, 7, 39, Width - 14, 24, IDC_SETTINGS_FILE_FIGURES);
    const auto y = [](int below) { return static_cast<short>(below + CharacterHeight); };
    // Each label just before its field, so its mnemonic moves to that field.
    dialog.Add(StaticClass, SS_LEFT, 7, y(9), 100, 8, -1, "&Goal total:");
    dialog.Add(EditClass, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, FieldX, y(7), FieldWidth, 12, IDC_SETTINGS_GOAL);
    dialog.Add(StaticClass, SS_LEFT, 146, y(9), 36, 8, IDC_SETTINGS_GOAL_RANGE);
    dialog.Add(ButtonClass, BS_GROUPBOX, 7, y(26), Width - 14, 106, -1, "Minimum scores, 3 to 18 or the race's 19");
    for (int i = 0; i < AbilityCount; ++i) {
        const short top = y(40 + 15 * i);
        dialog.Add(StaticClass, SS_LEFT, 16, static_cast<short>(top + 2), 90, 8, -1, MinimumLabels[i]);
        dialog.Add(EditClass, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, FieldX, top, FieldWidth, 12,
                   IDC_SETTINGS_MINIMUM_FIRST + i);
    }
    dialog.Add(ButtonClass, BS_AUTOCHECKBOX | WS_TABSTOP, 7, y(137), Width - 14, 10, IDC_SETTINGS_FAST_PACE,
               "&Fast pace");
    // Two lines for the rest's label, beside its field.
    dialog.Add(StaticClass, SS_LEFT, 7, y(152), 100, 16, -1, "&Rest between batches (seconds):");
    dialog.Add(EditClass, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, FieldX, y(153), FieldWidth, 12,
               IDC_SETTINGS_REST);
    dialog.Add(StaticClass, SS_LEFT, 146, y(155), 36, 8, -1, "0 to 10");
    // The title and the log's path take the dialog's width, their labels above them.
    dialog.Add(StaticClass, SS_LEFT, 7, y(172), Width - 14, 8, -1, "Game window &title (empty: the game's own):");
    dialog.Add(EditClass, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, y(182), Width - 14, 12,
               IDC_SETTINGS_GAME_TITLE);
    dialog.Add(StaticClass, SS_LEFT, 7, y(200), Width - 14, 8, -1, "Roll &log file (a line per roll read):");
    dialog.Add(EditClass, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, y(210), Width - 14, 12, IDC_SETTINGS_LOG);
    dialog.Add(StaticClass, SS_LEFT | SS_NOPREFIX, 7, y(228), Width - 14, 26, IDC_SETTINGS_ODDS);
    const std::string stopKey = std::string("Stop key while rolling: ") + StopKeyName;
    dialog.Add(StaticClass, SS_LEFT, 7, y(257), Width - 14, 8, -1, stopKey.c_str());
    dialog.Add(StaticClass, SS_LEFT, 7, y(268), Width - 14, 16, -1,
               "An empty box sets none. Changes apply from the next Start.");
    dialog.Add(ButtonClass, BS_DEFPUSHBUTTON | WS_TABSTOP, 74, y(286), 50, 14, IDOK, "&OK");
    dialog.Add(ButtonClass, BS_PUSHBUTTON | WS_TABSTOP, 129, y(286), 50, 14, IDCANCEL, "&Cancel");
    return dialog;
}

std::string FieldTextOf(HWND dialog, int id) {
    // Long enough for a path; the title's own limit is set on its field.
    char text[MAX_PATH + 1] = {};
    GetDlgItemTextA(dialog, id, text, static_cast<int>(sizeof(text)));
    return text;
}

// The classes `race` may take, by the names a player reads, in the order of
// the game's class screen; each item's data is its CharacterClass. The class
// chosen stays when the race allows it, else the list falls to a fighter,
// which every race may be.
void FillClassList(HWND dialog, Race race, CharacterClass chosen) {
    const std::vector<CharacterClass> classes = ClassesOf(race);
    if (!GameAllows({race, chosen})) chosen = DefaultClass;
    SendDlgItemMessageA(dialog, IDC_SETTINGS_CLASS, CB_RESETCONTENT, 0, 0);
    for (CharacterClass one : classes) {
        const auto item = SendDlgItemMessageA(dialog, IDC_SETTINGS_CLASS, CB_ADDSTRING, 0,
                                              reinterpret_cast<LPARAM>(RulesOf(one).shownName));
        SendDlgItemMessageA(dialog, IDC_SETTINGS_CLASS, CB_SETITEMDATA, static_cast<WPARAM>(item),
                            static_cast<LPARAM>(one));
        if (one == chosen) SendDlgItemMessageA(dialog, IDC_SETTINGS_CLASS, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    }
}

// The races by the names a player reads, in the game's order; an item's index
// is its Race.
void FillCharacterLists(HWND dialog, const Character& character) {
    for (int i = 0; i < RaceCount; ++i) {
        SendDlgItemMessageA(dialog, IDC_SETTINGS_RACE, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(RulesOf(static_cast<Race>(i)).shownName));
    }
    SendDlgItemMessageA(dialog, IDC_SETTINGS_RACE, CB_SETCURSEL, static_cast<WPARAM>(character.race), 0);
    FillClassList(dialog, character.race, character.characterClass);
}

Character ChosenCharacter(HWND dialog) {
    const auto race = SendDlgItemMessageA(dialog, IDC_SETTINGS_RACE, CB_GETCURSEL, 0, 0);
    const auto item = SendDlgItemMessageA(dialog, IDC_SETTINGS_CLASS, CB_GETCURSEL, 0, 0);
    const auto characterClass =
        item < 0 ? CB_ERR : SendDlgItemMessageA(dialog, IDC_SETTINGS_CLASS, CB_GETITEMDATA, static_cast<WPARAM>(item), 0);
    Character character;
    if (race >= 0 && race < RaceCount) character.race = static_cast<Race>(race);
    if (characterClass >= 0 && characterClass < ClassCount) {
        character.characterClass = static_cast<CharacterClass>(characterClass);
    }
    return character;
}

void ShowMinimums(HWND dialog, const AbilityScores& minimums, const Character& character) {
    const AbilityScores floors = ClassFloors(character);
    for (std::size_t i = 0; i < minimums.size(); ++i) {
        SetDlgItemTextA(dialog, IDC_SETTINGS_MINIMUM_FIRST + static_cast<int>(i),
                        FieldText(MinimumBoxValue(minimums[i], floors[i])).c_str());
    }
}

void ShowFields(HWND dialog, const RollerSettings& settings) {
    FillCharacterLists(dialog, settings.character);
    SetDlgItemTextA(dialog, IDC_SETTINGS_GOAL, FieldText(settings.goalTotal).c_str());
    for (int i = 0; i < AbilityCount; ++i) {
        SendDlgItemMessageA(dialog, IDC_SETTINGS_MINIMUM_FIRST + i, EM_LIMITTEXT, 3, 0);
    }
    ShowMinimums(dialog, settings.minimums, settings.character);
    SetDlgItemTextA(dialog, IDC_SETTINGS_GOAL_RANGE, GoalRangeText(settings.character).c_str());
    SetDlgItemTextA(dialog, IDC_SETTINGS_FILE_FIGURES, FullFileFiguresText(settings.character).c_str());
    SendDlgItemMessageA(dialog, IDC_SETTINGS_GOAL, EM_LIMITTEXT, 3, 0);
    CheckDlgButton(dialog, IDC_SETTINGS_FAST_PACE, settings.fastPace ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemTextA(dialog, IDC_SETTINGS_REST, RestFieldText(settings.restMs).c_str());
    SendDlgItemMessageA(dialog, IDC_SETTINGS_REST, EM_LIMITTEXT, 4, 0);
    SetDlgItemTextA(dialog, IDC_SETTINGS_GAME_TITLE, settings.gameTitle.c_str());
    SendDlgItemMessageA(dialog, IDC_SETTINGS_GAME_TITLE, EM_LIMITTEXT, LongestGameTitle, 0);
    SendDlgItemMessageA(dialog, IDC_SETTINGS_LOG, EM_LIMITTEXT, MAX_PATH, 0);
    SetDlgItemTextA(dialog, IDC_SETTINGS_LOG, settings.logPath.c_str());
}

// Tells what is wrong and puts the caret in the field, its text selected.
void RefuseField(HWND dialog, int id, const std::string& error) {
    MessageBoxA(dialog, error.c_str(), WindowCaption, MB_OK | MB_ICONEXCLAMATION);
    HWND field = GetDlgItem(dialog, id);
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
}

// The fields as settings; false, with the field and what is wrong, when one is out of range.
bool ParseFields(HWND dialog, RollerSettings& settings, int& badField, std::string& error) {
    RollerSettings read;
    read.character = ChosenCharacter(dialog);
    const AbilityScores floors = ClassFloors(read.character);
    if (!ParseGoalField(FieldTextOf(dialog, IDC_SETTINGS_GOAL), read.goalTotal, error)) {
        badField = IDC_SETTINGS_GOAL;
        return false;
    }
    for (int i = 0; i < AbilityCount; ++i) {
        const int id = IDC_SETTINGS_MINIMUM_FIRST + i;
        if (!ParseMinimumField(FieldTextOf(dialog, id), static_cast<Ability>(i),
                               read.minimums[static_cast<std::size_t>(i)], error)) {
            badField = id;
            return false;
        }
        auto& minimum = read.minimums[static_cast<std::size_t>(i)];
        minimum = MinimumOfBoxValue(minimum, floors[static_cast<std::size_t>(i)]);
    }
    read.fastPace = IsDlgButtonChecked(dialog, IDC_SETTINGS_FAST_PACE) == BST_CHECKED;
    if (!ParseRestField(FieldTextOf(dialog, IDC_SETTINGS_REST), read.restMs, error)) {
        badField = IDC_SETTINGS_REST;
        return false;
    }
    read.gameTitle = GameTitleFieldValue(FieldTextOf(dialog, IDC_SETTINGS_GAME_TITLE));
    read.logPath = FieldTextOf(dialog, IDC_SETTINGS_LOG);
    settings = read;
    return true;
}

// A goal or a minimum no roll of the character meets would roll forever: OK
// refuses it with the command line's sentence, the caret in the box to change.
bool RefuseUnreachable(HWND dialog, const RollerSettings& settings) {
    const int unreachable = UnreachableSetting(settings);
    if (unreachable == NoUnreachableSetting) return false;
    RefuseField(dialog, unreachable == UnreachableGoal ? IDC_SETTINGS_GOAL : IDC_SETTINGS_MINIMUM_FIRST + unreachable,
                UnreachableSettingText(settings));
    return true;
}

// The fields as settings; false (the field refused) when one is out of range.
bool ReadFields(HWND dialog, RollerSettings& settings) {
    int badField = 0;
    std::string error;
    if (ParseFields(dialog, settings, badField, error)) return true;
    RefuseField(dialog, badField, error);
    return false;
}

// What the goal and minimums as typed cost, at the pace and the rest of the next Start.
void ShowOdds(HWND dialog) {
    RollerSettings typed;
    int badField = 0;
    std::string error;
    const std::string odds = ParseFields(dialog, typed, badField, error)
                                 ? GoalOddsText(typed)
                                 : "The odds show once the goal, every minimum and the rest are in range.";
    SetDlgItemTextA(dialog, IDC_SETTINGS_ODDS, odds.c_str());
}

// Another race or class: another race offers its own classes (keeping the
// class chosen where it may take it); the boxes that showed the old class's
// floor show the new one's; a minimum of the player's own above it stays.
void ShowCharacterChosen(HWND dialog, bool raceChanged) {
    auto* edited = reinterpret_cast<RollerSettings*>(GetWindowLongPtrA(dialog, DWLP_USER));
    const AbilityScores oldFloors = ClassFloors(edited->character);
    AbilityScores own{};
    for (int i = 0; i < AbilityCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        std::int32_t typed = NoMinimum;
        std::string error;
        // A box not in range keeps its text: the player is still typing it.
        if (!ParseMinimumField(FieldTextOf(dialog, IDC_SETTINGS_MINIMUM_FIRST + i), static_cast<Ability>(i), typed,
                               error)) {
            own[index] = -1;
            continue;
        }
        own[index] = MinimumOfBoxValue(typed, oldFloors[index]);
    }
    if (raceChanged) {
        FillClassList(dialog, ChosenCharacter(dialog).race, edited->character.characterClass);
    }
    edited->character = ChosenCharacter(dialog);
    const AbilityScores floors = ClassFloors(edited->character);
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (own[i] < 0) continue;
        SetDlgItemTextA(dialog, IDC_SETTINGS_MINIMUM_FIRST + static_cast<int>(i),
                        FieldText(MinimumBoxValue(own[i], floors[i])).c_str());
    }
    SetDlgItemTextA(dialog, IDC_SETTINGS_GOAL_RANGE, GoalRangeText(edited->character).c_str());
    SetDlgItemTextA(dialog, IDC_SETTINGS_FILE_FIGURES, FullFileFiguresText(edited->character).c_str());
    ShowOdds(dialog);
}

INT_PTR CALLBACK SettingsProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        ShowFields(dialog, *reinterpret_cast<const RollerSettings*>(lParam));
        ShowOdds(dialog);
        // The goal has the focus, as before the character's lists came above it.
        SetFocus(GetDlgItem(dialog, IDC_SETTINGS_GOAL));
        return FALSE;
    case WM_COMMAND:
        if (HIWORD(wParam) == CBN_SELCHANGE &&
            (LOWORD(wParam) == IDC_SETTINGS_RACE || LOWORD(wParam) == IDC_SETTINGS_CLASS)) {
            ShowCharacterChosen(dialog, LOWORD(wParam) == IDC_SETTINGS_RACE);
            return TRUE;
        }
        if ((HIWORD(wParam) == EN_CHANGE && LOWORD(wParam) != IDC_SETTINGS_LOG &&
             LOWORD(wParam) != IDC_SETTINGS_GAME_TITLE) ||
            (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_SETTINGS_FAST_PACE)) {
            ShowOdds(dialog);
            return TRUE;
        }
        if (LOWORD(wParam) == IDOK) {
            auto* settings = reinterpret_cast<RollerSettings*>(GetWindowLongPtrA(dialog, DWLP_USER));
            RollerSettings read;
            if (ReadFields(dialog, read) && !RefuseUnreachable(dialog, read)) {
                *settings = read;
                EndDialog(dialog, IDOK);
            }
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

bool ShowSettingsDialog(HWND owner, RollerSettings& settings) {
    const DialogTemplate dialog = BuildSettingsTemplate();
    RollerSettings edited = settings;
    const INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialog.get(), owner,
                                                   SettingsProcedure, reinterpret_cast<LPARAM>(&edited));
    if (result != IDOK) return false;
    settings = edited;
    return true;
}
