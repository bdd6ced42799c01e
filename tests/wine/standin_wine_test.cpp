#include <gtest/gtest.h>

#include "support/standin_driver.h"

namespace {

TEST(StandinGame, ShowsItsWindowAndExitsZeroWhenClosed) {
    standin::StandinGame game("--seed 5");
    ASSERT_TRUE(game.ready());
    EXPECT_EQ(wintest::WindowText(game.window()), GameTitle);
    EXPECT_EQ(game.Close(), 0u);
}

}  // namespace
