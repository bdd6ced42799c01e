/*
 * Checks NumberText's rendering of 64-bit integers: a leading sign character, a space for zero and
 * positives or a minus, then plain digits up to fifteen of them; from sixteen digits it switches
 * to exponent form with fifteen significant digits, trailing zeros dropped.
 */
#include "roller/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// The widest plain case is fifteen nines; 100000000000000 shows that interior zeros stay plain
// too.
TEST(NumberText, SignCharacterThenPlainDigitsUpToFifteen) {
    struct Case { std::int64_t value; const char* text; };
    const Case cases[] = {
        {0, " 0"},
        {85, " 85"},
        {-7, "-7"},
        {999999999999999, " 999999999999999"},
        {-999999999999999, "-999999999999999"},
        {100000000000000, " 100000000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

// Example: 9999999999999995 has a fifth digit past the fifteenth nine, so it rounds up through
// every nine to 1E+16. The int64 minimum, which has no positive counterpart, reads as the maximum
// with a minus sign.
TEST(NumberText, SixteenDigitsAndMoreTakeExponentFormRoundedAtTheSixteenth) {
    struct Case { std::int64_t value; const char* text; };
    const Case cases[] = {
        {1000000000000000, " 1E+15"},
        {1500000000000000, " 1.5E+15"},
        {-1500000000000000, "-1.5E+15"},
        {1234567890123456, " 1.23456789012346E+15"},  // 6 rounds the 5 up
        {1234567890123454, " 1.23456789012345E+15"},  // 4 leaves it
        {9999999999999994, " 9.99999999999999E+15"},
        {9999999999999995, " 1E+16"},                 // carry through every digit
        {1999999999999995, " 2E+15"},
        {1000000000000009, " 1.00000000000001E+15"},  // rounding lands past zeros
        {std::numeric_limits<std::int64_t>::max(), " 9.22337203685478E+18"},
        {std::numeric_limits<std::int64_t>::min(), "-9.22337203685478E+18"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

}  // namespace
