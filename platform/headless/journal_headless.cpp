// The journal: the calls of the program that leave a trace outside it, in the
// order they came, so a test can check the order of steps whose results alone
// would not tell it.
#include "platform/headless/headless.h"
#include "platform/headless/internal.h"

namespace lumidor {
namespace {

struct JournalState {
    bool started = false;
    std::filesystem::path base;
    std::vector<std::string> entries;
};

JournalState journal;

} // namespace

namespace headless {

void ResetJournal() {
    journal = JournalState{};
}

void StartJournal(const std::filesystem::path& base) {
    journal = JournalState{true, base, {}};
}

const std::vector<std::string>& Journal() {
    return journal.entries;
}

void Note(std::string_view call) {
    if (journal.started)
        journal.entries.emplace_back(call);
}

void NoteFile(std::string_view call, const std::filesystem::path& path) {
    if (!journal.started)
        return;
    const std::filesystem::path relative = path.lexically_relative(journal.base);
    const bool inside = !relative.empty() && *relative.begin() != "..";
    journal.entries.push_back(std::string(call) + " " +
                              (inside ? relative : path).generic_string());
}

} // namespace headless
} // namespace lumidor
