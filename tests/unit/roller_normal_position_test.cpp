#include "roller/normal_position.h"

#include <gtest/gtest.h>

namespace {

TEST(NormalPositionOnScreen, MovesOrdinaryWindowsByTheWorkAreaOffsetAndToolWindowsNot) {
    struct Case {
        const char* desktop;
        ScreenPoint normal, workAreaOffset;
        bool toolWindow;
        ScreenPoint screen;
    };
    const Case cases[] = {
        {"no taskbar above or left", {300, 60}, {0, 0}, false, {300, 60}},
        {"taskbar at the top", {300, 60}, {0, 40}, false, {300, 100}},
        {"taskbar at the left", {300, 60}, {62, 0}, false, {362, 60}},
        {"partly off the desktop", {-500, -400}, {0, 40}, false, {-500, -360}},
        {"tool window, taskbar at the top", {300, 60}, {0, 40}, true, {300, 60}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NormalPositionOnScreen(c.normal, c.workAreaOffset, c.toolWindow), c.screen) << c.desktop;
    }
}

}  // namespace
