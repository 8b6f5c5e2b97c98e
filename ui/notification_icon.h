// The notification icon of a recording run. Without it a hidden recorder can
// be neither shown nor ended, so the run wants it from its start until the
// shutdown begins, also when the notification area does not take it at once:
// at logon the taskbar may not be ready, and a restarted Explorer has to be
// given every icon again. Its tooltip names the program and tells the running
// time recorded today.
#pragma once

#include "core/date.h"
#include "core/start_values.h"
#include "recording/recorder.h"
#include "ui/run_phase.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace lumidor {

// How often a missing icon is asked for again.
inline constexpr unsigned NotificationIconRetryMilliseconds = 5000;

struct IconTooltip {
    // Today's week file as the start read it, for as long as the recorder's
    // record in memory has not seen the file.
    WeekRecord weekAtStart{};
    // The text the icon shows, and is given whenever it is added anew.
    std::string text;
};

// Two lines: the program's name and today's minutes in hours and minutes,
// "Quorrel - Lumidor\nHeute: 3 Std. 12 Min.". A negative count, which only a
// damaged file holds, shows as 0.
std::string TooltipText(std::int32_t minutesToday);

// At the start of a recording run: the text from today's week file; a file
// that is missing or cannot be read counts 0.
void ReadTodayForTooltip(IconTooltip& tooltip, const std::filesystem::path& dataFolder,
                         DateValue now);

// After every tick of a recording run: the text from the minutes of today,
// what the week file holds and the minutes still waiting for it in memory.
// The icon is told only when the text changed, so it changes at a counted
// minute and when the day changes. A week file that another program made
// smaller during the start's day still shows the start's minutes until the
// recorder has counted more.
void RenewTooltip(IconTooltip& tooltip, const StartValues& start, const Recorder& recorder,
                  DateValue now);

// Adds the icon with its tooltip when the run wants it and it is missing.
// While the notification area refuses it, a timer asks again every few
// seconds; the timer ends once the icon is there or no longer wanted. Called
// at start, when the taskbar was created anew, and by that timer.
void KeepNotificationIcon(const StartValues& start, RunPhase& phase, const IconTooltip& tooltip);

} // namespace lumidor
