// Session.dat from outside: any bytes may stand in it (a damaged disk, a file
// of another program). Bringing its sessions into History.dat must neither
// crash nor append a record that is not a valid session of the file, and
// every valid one must land once, in file order, before the file goes.
#include "core/history_record.h"
#include "history/ended_session.h"
#include "platform/headless/headless.h"
#include "recording/running_session.h"
#include "tests/support/temp_folder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumidor;
    static testing::TempFolder temp;
    headless::Reset();
    const std::filesystem::path folder = temp.path() / "Data" / "";
    std::filesystem::create_directories(folder);
    std::filesystem::remove(folder / "History.dat");
    {
        std::ofstream out(folder / RunningSessionFileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    // The valid sessions of the file, its newest records only when it is long.
    std::vector<HistoryRecord> valid;
    const std::size_t whole = size / HistoryRecordSize;
    const std::size_t first = whole > MostRunningSessions ? whole - MostRunningSessions : 0;
    for (std::size_t at = first; at < whole; ++at) {
        const HistoryRecord session = DecodeHistoryRecord(data + at * HistoryRecordSize);
        if (session.switchOn >= 0 && session.switchOff >= session.switchOn)
            valid.push_back(session);
    }

    RecoverEndedSessions(folder);
    std::vector<HistoryRecord> appended;
    {
        std::ifstream in(folder / "History.dat", std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        for (std::size_t at = 0; at + HistoryRecordSize <= bytes.size(); at += HistoryRecordSize)
            appended.push_back(DecodeHistoryRecord(bytes.data() + at));
    }
    if (appended != valid || std::filesystem::exists(folder / RunningSessionFileName))
        __builtin_trap();
    headless::Reset();
    return 0;
}
