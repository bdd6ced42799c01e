// KESTRANE-TEMPLATES.EXE: makes KESTRANE.DAT from the player's own game screen,
// in a window or from the command line. A console program, so that a command
// line run from a prompt prints there and sets the exit code.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <memory>

#include "common/process_values.h"
#include "roller/roll_judgement.h"
#include "roller/score_reader.h"
#include "roller/roll_odds.h"
#include "shell/settings_store.h"
#include "templates/layout_file.h"
#include "templates/screen_layout.h"
#include "templates/template_file.h"
#include "tools/template_maker/layout_finder.h"
#include "tools/template_maker/template_maker.h"
#include "tools/template_maker/template_maker_win32.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return TemplateMakerFailureExitCode;
}

// Where the scores came from, said when it is the screen; on the error stream,
// so that what a script reads from the output stays as it is.
void SaySourceOf(HWND game) {
    const std::string note = SourceNote(ScoreSourceOf(game));
    if (!note.empty()) std::fprintf(stderr, "%s\n", note.c_str());
}

std::wstring TargetFile(const TemplateMakerOptions& options) {
    return WideFromUtf8(options.file.empty() ? std::string(TemplateFileName) : options.file);
}

// The layout taught for this data file, when there is one, read before the
// game's window is looked for: its screen is placed by the layout alone.
bool LoadLayoutBeside(const std::wstring& dataPath, std::string& error) {
    return LoadLayoutFile(LayoutPathFor(Utf8FromWide(dataPath)), TaughtLayout, error);
}

// Read with what it lacks said on the error stream, as a fault of the file.
bool ReadTemplatesSayingCuts(const std::wstring& path, TemplateSlots& templates, std::string& error,
                             ScoreValueSet* cutShort = nullptr, TemplateFileTail* tail = nullptr) {
    ScoreValueSet cut = 0;
    TemplateFileTail read;
    if (!ReadTemplatesFrom(path, templates, error, &cut, &read)) return false;
    std::fprintf(stderr, "%s", CutShortText(Utf8FromWide(path), cut).c_str());
    // Said with the way out: `read` alone would leave the player with the damage and no step to take.
    if (read.extrasDamaged) {
        std::fprintf(stderr, "%s %s\n", DamagedExtraValuesText(Utf8FromWide(path)).c_str(),
                     "Every save keeps that section's bytes as they are: put back a copy of the file made before "
                     "the damage, or record those values afresh with 'capture VALUES --drop-damaged'.");
    }
    if (read.looksDamaged) {
        std::fprintf(stderr, "%s %s\n", DamagedEighteenLooksText(Utf8FromWide(path)).c_str(),
                     "Every save keeps that section's bytes as they are: put back a copy of the file made before "
                     "the damage, or gather the looks afresh after 'capture 18,-,-,-,-,- --drop-damaged'.");
    }
    std::fprintf(stderr, "%s", SharedPictureText(Utf8FromWide(path), SharedPictureValues(templates)).c_str());
    if (cutShort != nullptr) *cutShort = cut;
    if (tail != nullptr) *tail = std::move(read);
    return true;
}

int RunCapture(const TemplateMakerOptions& options) {
    const std::wstring path = TargetFile(options);
    if (std::string layoutError; !LoadLayoutBeside(path, layoutError)) return Fail(layoutError);
    const FileGoal goal = PlayerFileGoal(options);
    std::string error;
    TemplateSlots templates{};
    TemplateFileTail tail;
    if (!ReadTemplatesSayingCuts(path, templates, error, nullptr, &tail)) return Fail(error);
    // The damaged section stays unless the player said to drop it: a value
    // beyond 3 to 18 recorded now would need the place it holds.
    const bool dropped = (tail.extrasDamaged || tail.looksDamaged) && options.dropDamaged;
    if (dropped) {
        tail.kept.clear();
        tail.keptLooks.clear();
    }
    if (!tail.kept.empty() && FirstExtraValueGiven(options.values) >= 0) {
        return Fail(DamagedExtrasRefusalText(Utf8FromWide(path), options.values));
    }
    ShownScreenSize madeAt = tail.madeAt;
    HWND game = FindGameWindowForFile(templates, Utf8FromWide(path), madeAt, error);
    if (game == nullptr) return Fail(error);
    // A file begun now records the screen its first pictures come from.
    if (KnownValues(templates) == 0) madeAt = ShownSizeOf(game);

    std::vector<int> added;
    CaptureRefusal refusal;
    SaySourceOf(game);
    const TemplateSlots before = templates;
    const AreaBlocks blocks = CaptureAreas(game);
    if (!MergeCapture(templates, blocks, options.values, added, refusal)) return Fail(refusal.message);
    // A warrior's Strength typed as 18 is one of the 18/nn looks; a kept
    // damaged section leaves no place to write them.
    bool lookAdded = false;
    const bool warriorsEighteen =
        RulesOf(goal.character.characterClass).warrior && options.values[Strength] == HighestScore;
    if (warriorsEighteen && !tail.keptLooks.empty() && ShowsUnrecordedStrength(blocks[Strength], templates)) {
        std::printf("%s", DamagedLooksKeptText(Utf8FromWide(path)).c_str());
    } else if (const std::string typedWrong = EighteenTypedOverOtherValueText(blocks[Strength], templates);
               warriorsEighteen && !typedWrong.empty()) {
        return Fail(typedWrong);
    } else if (warriorsEighteen && tail.kept.empty()) {
        lookAdded = RecordEighteenLook(tail.eighteenLooks, blocks[Strength], templates);
        std::printf("%s", EighteenLookText(lookAdded, tail.eighteenLooks.size()).c_str());
    } else {
        std::printf("%s", StrengthNote(options.values).c_str());
    }
    // Nothing new leaves the file as it was; a missing one is made all the same.
    if ((templates != before || lookAdded || dropped || !FileExists(path)) &&
        !ReplaceFileWhole(path, TemplateFileImage(templates, madeAt, tail.kept, tail.eighteenLooks, tail.keptLooks),
                          error)) {
        return Fail(error);
    }
    std::printf("%s%s%s", RecordedText(added, lookAdded).c_str(), ClearedText(ClearedValues(before, templates)).c_str(),
                KnownValuesText(templates, goal).c_str());
    return 0;
}

int RunLayout(const TemplateMakerOptions& options) {
    // Taught afresh: a layout of before says nothing of where this screen's buttons are.
    TaughtLayout.reset();
    std::string error;
    HWND game = FindOpenGameWindow(error);
    if (game == nullptr) return Fail(error);
    RECT client{};
    GetClientRect(game, &client);
    ScreenLayout layout;
    layout.clientWidth = client.right;
    layout.clientHeight = client.bottom;
    layout.reroll = options.rerollPoint;
    layout.store = options.storePoint;
    layout.recall = options.recallPoint;
    std::string found;
    if (!TeachAndWriteLayout(game, TargetFile(options), layout, found, error)) return Fail(error);
    std::printf("%s", found.c_str());
    return 0;
}

int RunReroll(const TemplateMakerOptions& options) {
    // The Reroll button is where the taught layout puts it, when there is one.
    if (std::string layoutError; !LoadLayoutBeside(TargetFile(options), layoutError)) return Fail(layoutError);
    std::string error;
    HWND game = FindUsableGameWindow(error);
    if (game == nullptr || RerollAndWait(game, error) != MakerReroll::Result::Rolled) return Fail(error);
    return 0;
}

std::string AreaBlankText(int area) {
    return std::string("The ") + AbilityNames[static_cast<std::size_t>(area)] +
           " area of the game's window is blank. Is the game's ability screen on show?";
}

// Rerolls until the screen shows a look not recorded yet; writes the file only
// for a warrior's 18/nn looks, which need no value from the player.
int RunCollect(const TemplateMakerOptions& options) {
    const std::wstring path = TargetFile(options);
    if (std::string layoutError; !LoadLayoutBeside(path, layoutError)) return Fail(layoutError);
    const FileGoal goal = PlayerFileGoal(options);
    std::string error;
    auto templates = std::make_unique<TemplateSlots>();
    TemplateFileTail tail;
    if (!ReadTemplatesSayingCuts(path, *templates, error, nullptr, &tail)) return Fail(error);
    const ShownScreenSize madeAt = tail.madeAt;
    if (IsComplete(*templates, goal)) {
        std::printf("%s", KnownValuesText(*templates, goal).c_str());
        return 0;
    }
    HWND game = FindGameWindowForFile(*templates, Utf8FromWide(path), madeAt, error);
    if (game == nullptr) return Fail(error);

    BringGameForward(game);
    GameRolling rolling(game, *templates, !options.normalPace);
    AreaBlocks shown{};
    if (rolling.ReadStart(shown, error) != MakerReroll::Result::Rolled) return Fail(error);
    PaceShown paceSaid = rolling.PaceNow();
    if (!options.normalPace) std::fprintf(stderr, "%s\n", MakerPaceText(paceSaid).c_str());
    for (long long rerolls = 0;; ++rerolls) {
        const ScreenReading reading = ReadScreen(shown, *templates);
        if (const int blank = FirstBlankArea(reading); blank >= 0) return Fail(AreaBlankText(blank));
        // Written at once, as a capture writes: a collect ended by the player
        // keeps every look it saw. A kept damaged section leaves no place for them.
        if (tail.kept.empty() && tail.keptLooks.empty() &&
            GatherEighteenLook(tail.eighteenLooks, shown[Strength], *templates, goal.character)) {
            if (!ReplaceFileWhole(path, TemplateFileImage(*templates, madeAt, tail.kept, tail.eighteenLooks), error)) {
                return Fail(error);
            }
            std::fprintf(stderr, "%s", EighteenLookText(true, tail.eighteenLooks.size()).c_str());
        }
        if (ShowsNewLook(reading)) {
            std::printf("%s\n", CollectLine(reading).c_str());
            std::fprintf(stderr, "New looks (?) after %s %s: capture them with their values.\n",
                         CountText(rerolls).c_str(), rerolls == 1 ? "reroll" : "rerolls");
            return TemplateMakerNewLookExitCode;
        }
        if (rerolls >= options.maxRerolls) {
            return Fail("Stopped after " + CollectProgressText(rerolls, *templates, goal) +
                        EighteenLooksHeldText(goal.character, tail.eighteenLooks.size()) + " " +
                        CollectLimitText(goal, options.maxRerolls) + " Run collect again to go on.");
        }
        if (rerolls > 0 && rerolls % CollectProgressEvery == 0) {
            std::fprintf(stderr, "%s%s\n", CollectProgressText(rerolls, *templates, goal).c_str(),
                         EighteenLooksHeldText(goal.character, tail.eighteenLooks.size()).c_str());
            // Every 100 as Kestrane at a batch start, in case the game was pushed back.
            BringGameForward(game);
            rolling.BatchEnded();
        }
        if (rolling.Reroll(shown, error) != MakerReroll::Result::Rolled) return Fail(error);
        if (rolling.PaceNow() != paceSaid) {
            paceSaid = rolling.PaceNow();
            std::fprintf(stderr, "%s\n", MakerPaceText(paceSaid).c_str());
        }
    }
}

int RunRead(const TemplateMakerOptions& options) {
    const std::wstring path = TargetFile(options);
    if (std::string layoutError; !LoadLayoutBeside(path, layoutError)) return Fail(layoutError);
    std::string error;
    if (!FileExists(path)) return Fail("There is no template file " + Utf8FromWide(path) + ".");
    auto templates = std::make_unique<TemplateSlots>();
    ScoreValueSet cutShort = 0;
    TemplateFileTail tail;
    if (!ReadTemplatesSayingCuts(path, *templates, error, &cutShort, &tail)) return Fail(error);
    HWND game = FindGameWindowForFile(*templates, Utf8FromWide(path), tail.madeAt, error);
    if (game == nullptr) return Fail(error);

    // Kestrane's own read, against the file's templates; a picture that matches
    // nothing shows as ? for every ability here, a strength too, and so does one
    // of a value Kestrane would not trust.
    const ScoreValueSet missing = cutShort | UnusableTemplates(*templates);
    // Said where read says what Kestrane would read: an unmatched Strength is an 18 there.
    if (SayNoEighteenLooks(PlayerFileGoal(options).character, tail.eighteenLooks, tail.looksDamaged, missing)) {
        std::fprintf(stderr, "%s.\n", NoEighteenLooksText().c_str());
    }
    TemplateTable = std::move(templates);
    EighteenLooks = std::move(tail.eighteenLooks);
    SaySourceOf(game);
    AbilityScores scores{};
    for (std::size_t area = 0; area < scores.size(); ++area) scores[area] = ReadScoreAt(game, ScoreAreaTops[area]);
    std::printf("%s", ReadScoresText(scores, missing).c_str());
    return 0;
}

std::vector<std::string> ArgumentsAfterProgramName() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; arguments != nullptr && i < count; ++i) args.push_back(Utf8FromWide(arguments[i]));
    LocalFree(arguments);
    return args;
}

// Started from Explorer, the console is ours alone: let it go so that only
// the window shows. From a prompt it is shared and stays.
void LeaveOwnConsole() {
    DWORD processes[2] = {};
    if (GetConsoleProcessList(processes, 2) == 1) FreeConsole();
}

// A crash would end the process with a bare exception code: say what happened
// first, so that no run ends without a word.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* pointers) {
    const EXCEPTION_RECORD* record = pointers != nullptr ? pointers->ExceptionRecord : nullptr;
    std::fprintf(stderr, "KESTRANE-TEMPLATES.EXE stopped on an unexpected fault (exception 0x%08lX at %p).\n",
                 record != nullptr ? static_cast<unsigned long>(record->ExceptionCode) : 0UL,
                 record != nullptr ? record->ExceptionAddress : nullptr);
    std::fflush(stderr);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

int main() {
    SetUnhandledExceptionFilter(ReportCrash);
    // Kestrane's messages break their lines with this; the console and the
    // window's status line both take a plain line feed.
    CrLf = "\n";
    // Every file error is reported in words; no system box for a drive not ready.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

    const std::vector<std::string> arguments = ArgumentsAfterProgramName();
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "/?")) {
        std::printf("%s\n", TemplateMakerUsage);
        return 0;
    }
    TemplateMakerOptions options;
    std::string error;
    if (!ParseTemplateMakerArgs(arguments, options, error)) {
        std::fprintf(stderr, "%s\n\n%s\n", error.c_str(), TemplateMakerUsage);
        return TemplateMakerUsageExitCode;
    }
    // A character the game does not allow never comes to its screen: no file
    // is made for one, rather than a collect that waits for values it never shows.
    if (const Character character = PlayerCharacter(options, LoadStoredSettings().character);
        !GameAllows(character)) {
        std::fprintf(stderr, "%s\n", NotAllowedText(character).c_str());
        return TemplateMakerUsageExitCode;
    }
    // The command line's words come as UTF-8; the search, as Kestrane's, takes
    // the title in the system's code page, as the saved setting holds it.
    UseGameTitle(options.gameTitle.empty() ? LoadStoredSettings().gameTitle : AnsiFromUtf8(options.gameTitle));
    switch (options.command) {
    case TemplateMakerCommand::Capture:
        return RunCapture(options);
    case TemplateMakerCommand::Reroll:
        return RunReroll(options);
    case TemplateMakerCommand::Read:
        return RunRead(options);
    case TemplateMakerCommand::Collect:
        return RunCollect(options);
    case TemplateMakerCommand::Layout:
        return RunLayout(options);
    case TemplateMakerCommand::Window:
        break;
    }
    LeaveOwnConsole();
    return RunTemplateMakerWindow(GetModuleHandleW(nullptr), PlayerFileGoal(options),
                                  options.normalPace);
}
