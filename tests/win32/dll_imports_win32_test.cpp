// Lumidor.exe loads no DLL from its own folder: it imports only Windows' known
// DLLs, which the loader always takes from the system, and the common controls,
// which its manifest binds to the side-by-side version. Any other DLL of
// Windows it loads at run time from the system folder.
#include "tests/support/temp_folder.h"
#include "tests/win32/win32_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lumidor {
namespace {

// Windows' known DLLs (the KnownDLLs key of the session manager) that a program
// like this one may import, and the side-by-side common controls.
const std::set<std::string> AllowedImports = {
    "advapi32.dll", "comdlg32.dll", "gdi32.dll",    "imm32.dll",   "kernel32.dll",
    "msvcrt.dll",   "ole32.dll",    "oleaut32.dll", "shcore.dll",  "shell32.dll",
    "shlwapi.dll",  "user32.dll",   "ws2_32.dll",   "comctl32.dll"};

template <typename Record>
std::optional<Record> RecordAt(const std::vector<std::uint8_t>& image, std::size_t offset) {
    if (offset > image.size() || image.size() - offset < sizeof(Record))
        return std::nullopt;
    Record record;
    std::memcpy(&record, image.data() + offset, sizeof record);
    return record;
}

// The names of the DLLs in the import table and the delay-load table of a
// 64-bit program file, in lower case; nullopt when the file is no such program.
std::optional<std::vector<std::string>> ImportedDlls(const std::vector<std::uint8_t>& image) {
    const auto dos = RecordAt<IMAGE_DOS_HEADER>(image, 0);
    if (!dos || dos->e_magic != IMAGE_DOS_SIGNATURE)
        return std::nullopt;
    const std::size_t ntAt = static_cast<std::size_t>(dos->e_lfanew);
    const auto nt = RecordAt<IMAGE_NT_HEADERS64>(image, ntAt);
    if (!nt || nt->Signature != IMAGE_NT_SIGNATURE ||
        nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC)
        return std::nullopt;
    const std::size_t sectionsAt =
        ntAt + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) + nt->FileHeader.SizeOfOptionalHeader;
    std::vector<IMAGE_SECTION_HEADER> sections;
    for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
        const auto section =
            RecordAt<IMAGE_SECTION_HEADER>(image, sectionsAt + i * sizeof(IMAGE_SECTION_HEADER));
        if (!section)
            return std::nullopt;
        sections.push_back(*section);
    }
    // Where an address of the loaded image lies in the file.
    const auto fileOffset = [&](DWORD address) -> std::optional<std::size_t> {
        for (const IMAGE_SECTION_HEADER& section : sections)
            if (address >= section.VirtualAddress &&
                address - section.VirtualAddress < section.SizeOfRawData)
                return section.PointerToRawData + (address - section.VirtualAddress);
        return std::nullopt;
    };
    const auto nameAt = [&](DWORD address) -> std::optional<std::string> {
        const std::optional<std::size_t> at = fileOffset(address);
        if (!at)
            return std::nullopt;
        std::string name;
        for (std::size_t i = *at; i < image.size() && image[i] != 0; ++i)
            name += static_cast<char>(std::tolower(image[i]));
        return name;
    };

    // Both tables are rows of descriptors up to one without a name; each
    // names its DLL by an address.
    std::vector<std::string> dlls;
    const auto readTable = [&]<typename Descriptor>(int directory, DWORD Descriptor::*dllName) {
        const DWORD address = nt->OptionalHeader.DataDirectory[directory].VirtualAddress;
        if (address == 0)
            return true;
        const std::optional<std::size_t> at = fileOffset(address);
        if (!at)
            return false;
        for (std::size_t entry = *at;; entry += sizeof(Descriptor)) {
            const auto descriptor = RecordAt<Descriptor>(image, entry);
            if (!descriptor)
                return false;
            if ((*descriptor).*dllName == 0)
                return true;
            const std::optional<std::string> name = nameAt((*descriptor).*dllName);
            if (!name)
                return false;
            dlls.push_back(*name);
        }
    };
    if (!readTable(IMAGE_DIRECTORY_ENTRY_IMPORT, &IMAGE_IMPORT_DESCRIPTOR::Name) ||
        !readTable(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT, &IMAGE_DELAYLOAD_DESCRIPTOR::DllNameRVA))
        return std::nullopt;
    return dlls;
}

TEST(DllImports, TheProgramImportsOnlyKnownDllsAndTheCommonControls) {
    const std::optional<std::vector<std::string>> dlls =
        ImportedDlls(testing::ReadFileBytes(testing::LumidorExe()));
    ASSERT_TRUE(dlls.has_value()) << "Lumidor.exe is no 64-bit program file";
    // The reader sees the table at all: every program needs these two.
    EXPECT_NE(std::find(dlls->begin(), dlls->end(), "kernel32.dll"), dlls->end());
    EXPECT_NE(std::find(dlls->begin(), dlls->end(), "comctl32.dll"), dlls->end());
    for (const std::string& dll : *dlls)
        EXPECT_TRUE(AllowedImports.contains(dll))
            << dll << " is looked for beside the program before the system folder";
}

} // namespace
} // namespace lumidor
