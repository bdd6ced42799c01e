// Writes the table of shell/full_file_figures.h: for every race and every
// class the game lets it take, what a full data file takes, as the template
// maker's collect computes it. Kestrane's Settings reads the table instead of
// counting for most of a second at each change. The table is kept with the
// sources (counting it takes tens of seconds, too long for every build of
// every tree); full_file_figures_test says when it no longer matches, and
// from the source folder, after building the native tree:
//
//   build/native/bin/full_file_figures_maker shell/full_file_figures_table.cpp

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "roller/character_rules.h"
#include "roller/file_values.h"
#include "tools/template_maker/template_maker.h"

namespace {

std::vector<Character> EveryCharacter() {
    std::vector<Character> characters;
    for (int race = 0; race < RaceCount; ++race) {
        for (CharacterClass one : ClassesOf(static_cast<Race>(race))) characters.push_back({static_cast<Race>(race), one});
    }
    return characters;
}

// Each character's count is independent, and the whole table takes tens of
// seconds on one core: every core the machine has takes a share.
std::vector<CharacterFileOdds> OddsOf(const std::vector<Character>& characters) {
    std::vector<CharacterFileOdds> odds(characters.size());
    const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned worker = 0; worker < workers; ++worker) {
        threads.emplace_back([&, worker] {
            for (std::size_t i = worker; i < characters.size(); i += workers) {
                odds[i] = FullFileOddsOf(characters[i], DefaultCollectMaxRerolls);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    return odds;
}

// Doubles in full, so the table gives back what the computation gave.
std::string Exact(double value) {
    char text[40];
    std::snprintf(text, sizeof(text), "%.17g", value);
    return text;
}

std::string TableSource(const std::vector<Character>& characters, const std::vector<CharacterFileOdds>& odds) {
    std::string source =
        "// Made by tools/file_figures (full_file_figures_maker); do not edit, make it again.\n"
        "#include \"shell/full_file_figures.h\"\n\n"
        "const long long FullFileFiguresCap = " + std::to_string(DefaultCollectMaxRerolls) + ";\n\n"
        "const FullFileFigures FullFileFiguresTable[] = {\n";
    for (std::size_t i = 0; i < characters.size(); ++i) {
        source += "    {{static_cast<Race>(" + std::to_string(static_cast<int>(characters[i].race)) +
                  "), static_cast<CharacterClass>(" + std::to_string(static_cast<int>(characters[i].characterClass)) +
                  ")}, {" + Exact(odds[i].meanRerolls) + ", " + std::to_string(odds[i].percentile99Rerolls) + ", " +
                  Exact(odds[i].chanceBeyondCap) + "}},  // " + CharacterText(characters[i]) + "\n";
    }
    source += "};\n\nconst std::size_t FullFileFiguresCount = sizeof(FullFileFiguresTable) / sizeof(FullFileFiguresTable[0]);\n";
    return source;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: full_file_figures_maker OUTPUT.cpp\n", stderr);
        return 2;
    }
    const std::vector<Character> characters = EveryCharacter();
    const std::string source = TableSource(characters, OddsOf(characters));
    // Written whole beside the table, then put in its place in one step: a
    // build stopped halfway never leaves half a table to compile.
    const std::filesystem::path output = argv[1];
    const std::filesystem::path partial = output.string() + ".part";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << source;
        if (!file.flush()) {
            std::fprintf(stderr, "Could not write %s.\n", partial.string().c_str());
            return 1;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, output, error);
    if (error) {
        std::fprintf(stderr, "Could not put %s in place: %s\n", output.string().c_str(), error.message().c_str());
        return 1;
    }
    return 0;
}
