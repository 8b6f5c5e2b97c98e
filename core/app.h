// The values fixed at start and kept for the whole run.
#pragma once

#include "core/history_record.h"
#include "core/limits.h"
#include "platform/drawing.h"
#include "platform/image.h"
#include "platform/toolkit.h"

#include <filesystem>
#include <string_view>

namespace lumidor {

// The title of every message box the program shows.
inline constexpr std::string_view MessageTitle = "Lumidor";

inline constexpr int ChartImageWidth = 365;
inline constexpr int ChartImageHeight = 220;
inline constexpr int ExportImageWidth = 365;
inline constexpr int ExportImageHeight = 240;

struct App {
    std::filesystem::path programFile;
    std::filesystem::path programFolder; // with a trailing separator
    std::filesystem::path DataFolder;    // programFolder + "Data", with a trailing separator
    bool recordingMode = false;          // never changes during a run
    // Recording mode only: another process records into this data folder, so
    // this one records nothing and ends at once.
    bool anotherRecorderRuns = false;
    // The running session in recording mode; its switch-off is set when it is appended.
    HistoryRecord currentSession;
    // A run appends its session at most once, however often the shutdown runs.
    bool sessionAppended = false;
    // The running session of an earlier recorder is still on disk, because
    // History.dat could not take it at the start: this run's own running
    // session is not stored over it, and the shutdown tries it again first.
    bool endedSessionWaits = false;
    // Set once the start sequence has finished. A close or an end of the
    // Windows session that comes before must not shut down a half-built run:
    // its limit fields would not hold the loaded limits yet.
    bool started = false;
    // The Windows session asked to end while the run was starting; the
    // shutdown runs as soon as the start has finished.
    bool endOfSessionWaits = false;
    // Set by the shutdown sequence; an event loop that ended without it runs it then.
    bool shutdownRan = false;
    // The limits the start put into the limit fields, as the fields held them:
    // a field that holds another value at the end was changed in this run.
    Limits limitsAtStart;
    // Whether the start read them from Settings.ini (a missing file gives the
    // defaults). When not, they are stand-ins that trim no history.
    bool settingsRead = false;
    Image ChartImage;
    Image ExportImage;
    platform::ScopedFont ChartFont;
    platform::TimerId timer = 0;
};

} // namespace lumidor
