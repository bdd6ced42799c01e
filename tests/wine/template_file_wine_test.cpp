#include <gtest/gtest.h>

#include "support/wine_test_support.h"
#include "templates/pixel_block.h"
#include "templates/template_file.h"

namespace {

std::vector<unsigned char> PatternFile(std::size_t size) {
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((i * 7 + i / 1200) % 256);
    return bytes;
}

// Runs the loader with the current directory set to `dir`.
void LoadFrom(const std::string& dir) {
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    SetCurrentDirectoryA(dir.c_str());
    LoadTemplates(nullptr);
    SetCurrentDirectoryA(previous);
}

TEST(LoadTemplates, FullFileFillsSlotsThreeToEighteenThresholded) {
    wintest::ScratchDir dir("full");
    const auto bytes = PatternFile(TemplateFileSize);
    wintest::WriteFileBytes(dir.File(TemplateFileName), bytes);
    LoadFrom(dir.path());
    ASSERT_TRUE(TemplateTable);
    for (int v = LowestScore; v <= HighestScore; ++v) {
        PixelBlock expected{};
        FillTemplateSlot(expected, bytes.data() + TemplateRecordOffset(v), PixelBlockSize);
        EXPECT_EQ((*TemplateTable)[static_cast<std::size_t>(v)], expected) << "slot " << v;
    }
    for (int v : {0, 1, 2, 19}) EXPECT_EQ((*TemplateTable)[static_cast<std::size_t>(v)], PixelBlock{}) << v;
}

}  // namespace
