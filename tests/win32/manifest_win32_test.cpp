// The manifest that Lumidor.exe carries, as Windows reads it from the program
// file's resources.
#include "tests/win32/win32_support.h"

#include <gtest/gtest.h>

#include <string>

namespace lumidor {
namespace {

std::string ManifestOf(const std::filesystem::path& program) {
    HMODULE image = LoadLibraryExW(program.c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (image == nullptr)
        return {};
    std::string text;
    // Resource 1: the manifest of a program file.
    if (HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), RT_MANIFEST))
        if (HGLOBAL loaded = LoadResource(image, found))
            text.assign(static_cast<const char*>(LockResource(loaded)),
                        SizeofResource(image, found));
    FreeLibrary(image);
    return text;
}

TEST(Manifest, BindsCommonControlsSixAndTakesLongPaths) {
    const std::string manifest = ManifestOf(testing::LumidorExe());
    ASSERT_FALSE(manifest.empty()) << "Lumidor.exe carries no manifest";
    // The common controls come from the side-by-side store, never from beside
    // the program: the one DLL it imports that is not a known DLL.
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
              std::string::npos)
        << manifest;
    EXPECT_NE(manifest.find("<longPathAware "
                            "xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true"
                            "</longPathAware>"),
              std::string::npos)
        << manifest;
}

} // namespace
} // namespace lumidor
