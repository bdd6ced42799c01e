// main() of every Windows-side test program. A program that ran no test fails
// (a filter that reached it, or tests lost from the build, must not pass as
// green), and one that skipped tests without failing any says so in a line that
// ctest reads as "skipped"; a failure always wins over a skip.
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    if (unit.test_to_run_count() == 0) {
        std::printf("kestrane-wine-test: no test ran\n");
        return 1;
    }
    if (result == 0 && unit.skipped_test_count() > 0) {
        std::printf("kestrane-wine-test: %d skipped\n", unit.skipped_test_count());
    }
    return result;
}
