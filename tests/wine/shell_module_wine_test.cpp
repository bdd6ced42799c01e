// KESTRANE.EXE as a file: the exported window procedure, the icon group, the
// version block and the manifest.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "support/kestrane_driver.h"

namespace {

struct ModuleFree {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using ModuleHandle = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFree>;

template <typename T>
const T* AtRva(HMODULE image, DWORD rva) {
    return reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(image) + rva);
}

TEST(KestraneModule, ExportsTheWindowProcedureAsWndprocOrdinalOneUnderItsModuleName) {
    // Mapped as an image, without running it: exports resolve as for a DLL.
    ModuleHandle image(LoadLibraryExA(wintest::KestraneExe().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES));
    ASSERT_TRUE(image);
    FARPROC byName = GetProcAddress(image.get(), "WNDPROC");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(GetProcAddress(image.get(), MAKEINTRESOURCEA(1)), byName);

    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.get());
    const auto* nt = AtRva<IMAGE_NT_HEADERS>(image.get(), static_cast<DWORD>(dos->e_lfanew));
    const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    ASSERT_NE(entry.VirtualAddress, DWORD(0));
    const auto* exports = AtRva<IMAGE_EXPORT_DIRECTORY>(image.get(), entry.VirtualAddress);
    EXPECT_STREQ(AtRva<char>(image.get(), exports->Name), "KESTRANE.EXE");
    EXPECT_EQ(exports->Base, DWORD(1));
    EXPECT_EQ(exports->NumberOfFunctions, DWORD(1));
    EXPECT_EQ(exports->NumberOfNames, DWORD(1));
}

#pragma pack(push, 2)
struct IconGroupEntry {
    BYTE width, height, colorCount, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct IconGroupHeader {
    WORD reserved, type, count;
    IconGroupEntry entries[1];
};
#pragma pack(pop)

TEST(KestraneModule, IconGroupProgramicoHoldsA32And16PixelImageOfSixteenColours) {
    ModuleHandle module(LoadLibraryExA(wintest::KestraneExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_TRUE(module);
    HRSRC groupInfo = FindResourceA(module.get(), "PROGRAMICO", MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
    ASSERT_NE(groupInfo, nullptr);
    const auto* group = static_cast<const IconGroupHeader*>(LockResource(LoadResource(module.get(), groupInfo)));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->count, 2);
    int sizesSeen = 0;
    for (int i = 0; i < 2; ++i) {
        const IconGroupEntry& entry = group->entries[i];
        SCOPED_TRACE("image " + std::to_string(i));
        sizesSeen |= entry.width;
        EXPECT_EQ(entry.height, entry.width);
        HRSRC imageInfo = FindResourceA(module.get(), MAKEINTRESOURCEA(entry.id), MAKEINTRESOURCEA(3));  // RT_ICON
        ASSERT_NE(imageInfo, nullptr);
        const auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module.get(), imageInfo)));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->biWidth, entry.width);
        EXPECT_EQ(header->biHeight, 2 * entry.width) << "image and mask";
        EXPECT_EQ(header->biBitCount, 4) << "16 colours";
    }
    EXPECT_EQ(sizesSeen, 32 | 16);
}

std::string VersionString(const std::vector<unsigned char>& block, const std::string& name) {
    char* value = nullptr;
    UINT length = 0;
    const std::string path = "\\StringFileInfo\\040904E4\\" + name;
    if (!VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) || length == 0)
        return "<missing>";
    return std::string(value, std::strlen(value));
}

TEST(KestraneModule, VersionBlockNamesTheProgramAndVersion) {
    const std::string path = wintest::KestraneExe();
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), nullptr);
    ASSERT_GT(size, DWORD(0));
    std::vector<unsigned char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, DWORD(0x00010000));
    EXPECT_EQ(fixed->dwFileVersionLS, DWORD(0));
    EXPECT_EQ(fixed->dwProductVersionMS, DWORD(0x00010000));
    EXPECT_EQ(fixed->dwProductVersionLS, DWORD(0));

    EXPECT_EQ(VersionString(block, "FileVersion"), "1.10");
    EXPECT_EQ(VersionString(block, "ProductName"), "Kestrane");
    EXPECT_EQ(VersionString(block, "InternalName"), "KESTRANE");
    EXPECT_EQ(VersionString(block, "OriginalFilename"), "KESTRANE.EXE");
}

// Unaware like the game, so that display scaling keeps positions, offsets and
// the screen size in one kind of pixel.
TEST(KestraneModule, ManifestDeclaresTheProcessDpiUnaware) {
    ModuleHandle module(LoadLibraryExA(wintest::KestraneExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_TRUE(module);
    HRSRC info = FindResourceA(module.get(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
    ASSERT_NE(info, nullptr);
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module.get(), info)));
    const std::string manifest(bytes, SizeofResource(module.get(), info));
    EXPECT_NE(manifest.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">false<"),
              std::string::npos);
    EXPECT_NE(manifest.find(">unaware</dpiAwareness>"), std::string::npos);
    EXPECT_EQ(manifest.find("PerMonitor"), std::string::npos);
}

}  // namespace
