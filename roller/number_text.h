// The one rule by which every number the tool shows becomes text.
#pragma once

#include <cstdint>
#include <string>

// A sign character ("-" or a blank), then the decimal digits; from 16 digits on,
// exponent form with 15 significant digits ("1.5E+15"), the 16th rounding half up.
std::string NumberText(std::int64_t value);
