#include "roller/number_text.h"

namespace {
// More digits than this switch to exponent form.
constexpr std::size_t PlainDigitLimit = 15;
}  // namespace

std::string NumberText(std::int64_t value) {
    // Work on the magnitude unsigned, so INT64_MIN has one too.
    const bool negative = value < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);

    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);

    std::string text(1, negative ? '-' : ' ');
    if (digits.size() <= PlainDigitLimit) return text + digits;

    std::size_t exponent = digits.size() - 1;
    std::string significant = digits.substr(0, PlainDigitLimit);
    if (digits[PlainDigitLimit] >= '5') {
        // Round up with carry; a carry out of the first digit leaves 1 and one more power.
        std::size_t i = significant.size();
        while (i > 0 && significant[i - 1] == '9') significant[--i] = '0';
        if (i == 0) {
            significant.insert(significant.begin(), '1');
            significant.pop_back();
            ++exponent;
        } else {
            ++significant[i - 1];
        }
    }

    const std::size_t lastNonZero = significant.find_last_not_of('0');
    text += significant[0];
    if (lastNonZero != std::string::npos && lastNonZero > 0) text += "." + significant.substr(1, lastNonZero);
    return text + "E+" + std::to_string(exponent);
}
