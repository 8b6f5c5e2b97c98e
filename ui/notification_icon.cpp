#include "ui/notification_icon.h"

#include "recording/usage_file_store.h"
#include "ui/control_layout.h"

#include <algorithm>
#include <limits>

namespace lumidor {
namespace {

// Only a recorder has the icon, and the shutdown removes it for good.
bool IconWanted(const StartValues& start, const RunPhase& phase) {
    return start.recordingMode && !phase.shutdownRan;
}

void StopRetrying(RunPhase& phase) {
    if (phase.iconRetryTimer == 0)
        return;
    platform::StopTimer(phase.iconRetryTimer);
    phase.iconRetryTimer = 0;
}

bool OfWeek(const WeekRecord& record, const WeekRecord& week) {
    return record.Week == week.Week && record.Year == week.Year;
}

// The minutes of the moment's day. The recorder's record of the week holds
// what its file holds and the minutes still waiting for it once it has read
// the file; while the file could not be read since the start, the file as the
// start read it and the minutes waiting for it tell more.
std::int32_t MinutesOfDay(const Recorder& recorder, const WeekRecord& atStart, DateValue moment) {
    const WeekRecord week = EmptyWeekRecord(moment);
    const auto counter = static_cast<std::size_t>(WeekdayCounter(WeekdayOfDate(moment)));
    const auto today = [&](const WeekRecord& record) -> std::int64_t {
        return OfWeek(record, week) ? record.Minutes[counter] : 0;
    };
    std::int64_t waiting = 0;
    for (const WeekRecord& minutes : recorder.waitingWeekMinutes)
        waiting += today(minutes);
    const std::int64_t minutes =
        std::max(today(recorder.CurrentWeekRecord), today(atStart) + waiting);
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(minutes, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

std::string TooltipText(std::int32_t minutesToday) {
    const std::int32_t minutes = std::max<std::int32_t>(minutesToday, 0);
    return std::string(ui::NotificationTooltip) + "\nHeute: " + std::to_string(minutes / 60) +
           " Std. " + std::to_string(minutes % 60) + " Min.";
}

void ReadTodayForTooltip(IconTooltip& tooltip, const std::filesystem::path& dataFolder,
                         DateValue now) {
    tooltip.weekAtStart = WeekRecord{};
    if (now >= 0)
        LoadRecord(WeekFilePath(dataFolder, now), tooltip.weekAtStart);
    tooltip.text = TooltipText(MinutesOfDay(Recorder{}, tooltip.weekAtStart, now));
}

void RenewTooltip(IconTooltip& tooltip, const StartValues& start, const Recorder& recorder,
                  DateValue now) {
    if (!start.recordingMode || now < 0)
        return;
    std::string text = TooltipText(MinutesOfDay(recorder, tooltip.weekAtStart, now));
    if (text == tooltip.text)
        return;
    tooltip.text = std::move(text);
    platform::SetNotificationTooltip(tooltip.text);
}

void KeepNotificationIcon(const StartValues& start, RunPhase& phase, const IconTooltip& tooltip) {
    if (IconWanted(start, phase) && !platform::NotificationIconExists() &&
        platform::AddNotificationIcon(start.programFile, 0))
        platform::SetNotificationTooltip(tooltip.text);

    if (!IconWanted(start, phase) || platform::NotificationIconExists()) {
        StopRetrying(phase);
        return;
    }
    if (phase.iconRetryTimer == 0)
        phase.iconRetryTimer =
            platform::StartTimer(NotificationIconRetryMilliseconds, [&start, &phase, &tooltip] {
                KeepNotificationIcon(start, phase, tooltip);
            });
}

} // namespace lumidor
