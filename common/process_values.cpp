#include "common/process_values.h"

#include <algorithm>
#include <cstring>

std::atomic<std::int32_t> StopRequested{0};
std::atomic<bool> StopIsClose{false};
char WindowCaption[WindowCaptionSize] = {};
char WindowClassName[WindowClassNameSize] = {};
std::string CrLf;
std::string TabChar;

void CopyToFixedBuffer(char* buffer, std::size_t size, const char* text) {
    if (size == 0) return;
    const std::size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}
