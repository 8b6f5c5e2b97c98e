// The three retention limits and "Settings.ini" in the data folder.
#pragma once

#include "core/limits.h"
#include "platform/files.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace lumidor {

inline constexpr std::string_view SettingsFileName = "Settings.ini";

// The values as the file gives them, defaults for a missing file or key. They
// are not brought into 1..100 here: the limit fields do that when they are set.
// Nothing is written, and a missing file is not created. None when the file
// exists but cannot be read (another program holds it without sharing it, a
// read error): its limits are not known, and the defaults must not stand in
// for them where they would delete or overwrite anything.
std::optional<Limits> ReadSettings(const std::filesystem::path& dataFolder);

// Replaces the file with the three standard lines. A failure leaves the old
// file whole; it gives why, nothing when the file was stored.
std::optional<platform::FileFailure> SaveSettings(const std::filesystem::path& dataFolder,
                                                  const Limits& limits);

} // namespace lumidor
