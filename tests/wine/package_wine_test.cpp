// The release zip as a player gets it: unpacked into a fresh folder (by the
// package fixture, which also checks its listing), every program in it starts
// from there and ends the way it should.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "roller/game_screen.h"
#include "support/kestrane_driver.h"
#include "support/wine_test_support.h"
#include "templates/template_file.h"
#include "tools/template_maker/template_maker.h"

namespace {

using wintest::Millis;

// The fixture passes the unpacked folder as a Linux path; Wine sees it on Z:.
std::string UnpackedDir() {
    const char* dir = std::getenv("KESTRANE_PACKAGE_DIR");
    if (dir == nullptr) return "";
    std::string path = std::string("Z:") + dir;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::string ProgramIn(const std::string& dir, const char* name) { return "\"" + dir + "\\" + name + "\""; }

TEST(ReleaseZip, KestraneWithoutItsDataFileSaysSoAndExitsWithNine) {
    const std::string dir = UnpackedDir();
    ASSERT_FALSE(dir.empty()) << "KESTRANE_PACKAGE_DIR is not set";
    wintest::ChildProcess kestrane(ProgramIn(dir, "KESTRANE.EXE"), dir);
    ASSERT_TRUE(kestrane.started());
    wintest::MessageBoxSeen seen;
    HWND box = wintest::WaitForMessageBox(kestrane.id(), Millis(15000), &seen);
    ASSERT_NE(box, nullptr) << "no missing-file box";
    EXPECT_EQ(seen.text, MissingTemplateFileMessage);
    EXPECT_TRUE(wintest::CloseMessageBox(box));
    EXPECT_EQ(kestrane.WaitForExit(Millis(10000)), DWORD(MissingTemplateFileExitCode));
}

TEST(ReleaseZip, CompanionProgramsStartAndCloseCleanly) {
    const std::string dir = UnpackedDir();
    ASSERT_FALSE(dir.empty()) << "KESTRANE_PACKAGE_DIR is not set";
    const struct {
        const char* program;
        const char* title;
    } programs[] = {{"STANDIN.EXE", GameTitle}, {"KESTRANE-TEMPLATES.EXE", TemplateMakerName}};
    for (const auto& p : programs) {
        wintest::ChildProcess process(ProgramIn(dir, p.program), dir);
        ASSERT_TRUE(process.started()) << p.program;
        HWND window = wintest::WaitForTopLevelWindow(nullptr, p.title, process.id(), Millis(15000));
        ASSERT_NE(window, nullptr) << p.program << " showed no window";
        PostMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(process.WaitForExit(Millis(10000)), DWORD(0)) << p.program;
    }
}

}  // namespace
