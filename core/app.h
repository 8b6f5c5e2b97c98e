// The values fixed at start and kept for the whole run.
#pragma once

#include "core/data_folder.h"
#include "core/failure_notice.h"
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
inline constexpr std::string_view ChartFontFamily = "Arial";
inline constexpr int ChartFontPoints = 7;

// Where the recording session stands; session/recording_session.h moves it
// from one state to the next.
enum class SessionState {
    Recording, // a session is open, and Session.dat follows it
    Asleep,    // the computer went to sleep: the session is appended, none is open
    EndAsked,  // Windows asked to end its session: the open session is durable
    Ended,     // the run's end appended the session: nothing more is recorded
};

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
    // The current session is in History.dat: it is appended at most once,
    // however often its end comes.
    bool sessionAppended = false;
    SessionState sessionState = SessionState::Recording;
    // The history list's row of the current session; -1 for none.
    int startRow = -1;
    // The wall-clock moment and the monotonic uptime, in seconds, of the last
    // timer tick or of the session's begin, whichever came later: a stretch
    // without ticks on the monotonic clock is a time the computer or the
    // program did not run.
    DateValue lastTick = InvalidDate;
    std::int64_t lastTickUptime = 0;
    // The monotonic uptime of the suspend that made the run asleep.
    std::int64_t asleepSinceUptime = 0;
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
    // Recording mode: a data folder was missing after the start's creation.
    // Such folders are made as soon as they can be, so the minutes waiting for
    // them reach their files; a folder that was there and went away is never
    // made anew, so that the one that comes back is written again.
    bool dataFoldersMissing = false;
    FailureNotices notices;
    // The limits the start put into the limit fields, as the fields held them:
    // a field that holds another value at the end was changed in this run.
    Limits limitsAtStart;
    // Whether the start read them from Settings.ini (a missing file gives the
    // defaults). When not, they are stand-ins that trim no history.
    bool settingsRead = false;
    // Drawn at the window's scale (chartDpi) with the screen fonts; the
    // exported charts keep ExportImage and ChartFont at 96 dots per inch, so
    // their files are the same at every scale.
    Image ChartImage;
    Image ExportImage;
    platform::ScopedFont ChartFont;
    int chartDpi = platform::BaseDpi;
    // Both null at 96 dots per inch: ChartFont and the default font serve.
    platform::ScopedFont ScreenChartFont;
    platform::ScopedFont ScreenAxisFont;
    // Set once the chart view shows a chart, which a new scale draws anew.
    bool chartShown = false;
    platform::TimerId timer = 0;
    // Asks for a notification icon that the notification area did not take.
    platform::TimerId iconRetryTimer = 0;
};

} // namespace lumidor
