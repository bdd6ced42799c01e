// Prints the odds of docs/odds.md and docs/fast-pace.md: without arguments the
// table of how long a good roll takes at Kestrane's pace; with "collect" the
// template maker's figures for a character (a human fighter by default); with "speeds" the rerolls a second of both
// programs at each pace; with "common" the common goals of the common
// characters; with "files" the values a template file needs for each of a few
// characters (docs/template-maker.md); with "full-files" the rerolls a full
// file takes for the common characters (the README); with
// "--race NAME --class NAME" (either may be left out: a human fighter) the
// tables for that character; with "--check FILE [--race NAME] [--class NAME]
// [--svg PATH]" the check of a roll log's totals. KESTRANE-ODDS.EXE in the
// release zip, so a player can check a log of their own.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "roller/character_rules.h"
#include "roller/file_values.h"
#include "roller/roller_pace.h"
#include "roller/roll_odds.h"
#include "tools/odds/log_check.h"
#include "tools/template_maker/template_maker.h"

namespace {

constexpr char Usage[] =
    "usage: KESTRANE-ODDS.EXE [collect [--race NAME] [--class NAME] | speeds | common | files | full-files |\n"
    "                          --race NAME --class NAME |\n"
    "                          --check ROLL-LOG [--race NAME] [--class NAME] [--svg CHART.svg]]\n"
    "--check judges the totals of a roll log against the game's rule for the character each line names\n"
    "(or --race and --class, a human fighter for either left out): exit code 0 when they fit, 1 when they\n"
    "do not, 2 for a log that cannot be read.\n";

// The characters players ask about most: the table of common goals in docs/odds.md.
const std::vector<Character> CommonCharacters = {
    {Race::Human, CharacterClass::Fighter}, {Race::Human, CharacterClass::Ranger},
    {Race::Human, CharacterClass::Paladin}, {Race::Dwarf, CharacterClass::Fighter},
    {Race::Elf, CharacterClass::Mage},      {Race::Halfling, CharacterClass::Thief},
};

// Characters whose files differ: one that needs the sixteen, one that never
// shows a 3 below Strength, and those that show a 19 or a 2 there.
const std::vector<Character> FileCharacters = {
    {Race::Human, CharacterClass::Fighter},  {Race::HalfElf, CharacterClass::Druid},
    {Race::Dwarf, CharacterClass::Fighter},  {Race::Elf, CharacterClass::Fighter},
    {Race::Gnome, CharacterClass::Cleric},   {Race::Gnome, CharacterClass::Thief},
    {Race::Halfling, CharacterClass::Thief},
};

// --race NAME and --class NAME in any order, from argv[first] on, and with
// `svgPath` given --svg PATH too; false, with a sentence, for anything else
// or a character the game does not allow.
bool ParseOptions(int argc, char** argv, int first, Character& character, bool& named, std::string* svgPath,
                  std::string& error) {
    for (int i = first; i < argc; i += 2) {
        const std::string option = argv[i];
        const bool known = option == "--race" || option == "--class" || (svgPath != nullptr && option == "--svg");
        if (!known || i + 1 >= argc) {
            error = known ? option + " needs a value." : "unknown option " + option + ".";
            return false;
        }
        const std::string value = argv[i + 1];
        if (option == "--svg") {
            *svgPath = value;
            continue;
        }
        named = true;
        const bool parsed = option == "--race" ? ParseRace(value, character.race)
                                               : ParseClass(value, character.characterClass);
        if (!parsed) {
            error = "'" + value + "' is not a " + option.substr(2) + " of the game.";
            return false;
        }
    }
    if (!GameAllows(character)) {
        error = NotAllowedText(character);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "collect") == 0) {
        Character character;
        bool named = false;
        std::string error;
        if (!ParseOptions(argc, argv, 2, character, named, nullptr, error)) {
            std::fprintf(stderr, "odds: %s\n%s", error.c_str(), Usage);
            return BadLogExitCode;
        }
        std::fputs(CollectOddsText(character, DefaultCollectMaxRerolls).c_str(), stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "speeds") == 0) {
        std::fputs(SpeedTable().c_str(), stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "common") == 0) {
        std::fputs(CommonGoalsTable(CommonCharacters, PaceRerollsPerSecond(true, DefaultRestMs)).c_str(), stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "full-files") == 0) {
        std::fputs(FullFileTable(CommonCharacters, DefaultCollectMaxRerolls).c_str(), stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "files") == 0) {
        std::fputs(FileValuesTable(FileCharacters).c_str(), stdout);
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
                      std::strcmp(argv[1], "/?") == 0)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--check") == 0) {
        Character character;
        bool named = false;
        std::string svgPath;
        std::string error;
        if (!ParseOptions(argc, argv, 3, character, named, &svgPath, error)) {
            std::fprintf(stderr, "odds: %s\n%s", error.c_str(), Usage);
            return BadLogExitCode;
        }
        std::string report;
        const int status = CheckLogFile(argv[2], svgPath, report, error,
                                        named ? std::optional<Character>(character) : std::nullopt);
        std::fputs(report.c_str(), stdout);
        if (!error.empty()) std::fprintf(stderr, "odds: %s\n", error.c_str());
        return status;
    }
    if (argc > 1 && (std::strcmp(argv[1], "--race") == 0 || std::strcmp(argv[1], "--class") == 0)) {
        Character character;
        bool named = false;
        std::string error;
        if (!ParseOptions(argc, argv, 1, character, named, nullptr, error)) {
            std::fprintf(stderr, "odds: %s\n%s", error.c_str(), Usage);
            return BadLogExitCode;
        }
        std::fputs(CharacterOddsText(character, PaceRerollsPerSecond(false, DefaultRestMs),
                                     PaceRerollsPerSecond(true, DefaultRestMs))
                       .c_str(),
                   stdout);
        std::fputs(("\nThe template file:\n\n" + FullFileTable({character}, DefaultCollectMaxRerolls)).c_str(), stdout);
        return 0;
    }
    if (argc != 1) {
        std::fputs(Usage, stderr);
        return BadLogExitCode;
    }
    // Kestrane's paces as Settings gives them: the normal one at the bound its
    // waits allow for whole batches (Stores are too rare to count); the fast
    // one as the bench measures it on a game that draws at once, with the
    // default rest and with the short one the bench also times.
    constexpr int ShortRestMs = 500;
    std::fputs(OddsTable(PaceRerollsPerSecond(false, DefaultRestMs), PaceRerollsPerSecond(true, DefaultRestMs),
                         ShortRestMs, PaceRerollsPerSecond(true, ShortRestMs))
                   .c_str(),
               stdout);
    return 0;
}
