// What the headless files (files_headless.cpp) and the fault model that tests
// arm (faults_headless.cpp) ask of each other. Shared by those two files only.
#pragma once

#include "platform/files.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumidor::headless {

// ---- the fault model, for the files ---------------------------------------------

// The failure that a creation, write, replacement or deletion of this file or
// folder meets, when one is armed for it.
std::optional<platform::FileFailure> RefusalOfWrite(const std::filesystem::path& path);
// Takes a write of count bytes from the write budget. When the budget is too
// short, count shrinks to what is left and the failure the write meets is given.
std::optional<platform::FileFailure> SpendWriteBudget(std::size_t& count);
// How many of count bytes the read budget lets through.
std::size_t ReadAllowance(std::size_t count);
void SpendReadBudget(std::size_t count);
bool FlushesFail();
// A write or replacement takes the time a test armed for it: the clocks move on
// by it, once.
void SpendWriteDelay();
// The programs a test named as holders of the file.
std::vector<std::string> HoldersNamedFor(const std::filesystem::path& path);

// ---- the files, for the fault model -----------------------------------------------

// Opens a file as another process would, under the same share rules as the
// program's own opens, without counting it among them. Nullptr when refused.
platform::OpenFile* OpenAsAnotherProcess(const std::filesystem::path& path, bool forWriting);

} // namespace lumidor::headless
