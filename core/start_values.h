// The values fixed at start and kept for the whole run: where the program and
// its data lie, and whether it records.
#pragma once

#include <filesystem>

namespace lumidor {

struct StartValues {
    std::filesystem::path programFile;
    std::filesystem::path programFolder; // with a trailing separator
    std::filesystem::path DataFolder;    // programFolder + "Data", with a trailing separator
    bool recordingMode = false;          // never changes during a run
};

} // namespace lumidor
