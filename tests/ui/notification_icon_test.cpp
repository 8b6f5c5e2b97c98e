// The recorder's notification icon when the notification area does not take
// it at once (a taskbar not ready at logon, an Explorer started anew), and its
// tooltip with the running time recorded today.
#include "recording/usage_files.h"
#include "tests/support/headless_support.h"
#include "tests/ui/ui_fixture.h"
#include "ui/event_loop.h"
#include "ui/notification_icon.h"
#include "ui/shutdown_sequence.h"
#include "ui/window_callback.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace lumidor {
namespace {

// What the event loop does with the events queued so far.
void ServeQueuedEvents(App& app) {
    // The step queues one plain event behind those already waiting, such as the taskbar's
    // creation, so RunEventLoop handles the earlier ones before it reaches this one.
    headless::QueueStep([] { headless::QueueEvent(platform::Event{}); });
    RunEventLoop(app);
}

// One tick of the retry timer; while that timer runs, each tick asks the notification area for the
// icon again.
void Tick() {
    headless::DeliverTicks(1);
}

// One row: the run mode, whether the notification area takes the icon at the start, the steps
// after the start, and whether the icon is shown and the retry timer still runs once they are
// done.
struct Scene {
    const char* what;
    bool recording;
    bool readyAtStart;
    std::function<void(App&)> then;
    bool iconPresent;
    bool retrying;
};

class NotificationIcon : public testing::UiFixture {};

TEST_F(NotificationIcon, IsWantedFromTheStartUntilTheShutdown) {
    // The rows cover a first refusal that is met by timer retries or by the taskbar's creation
    // event, and a taskbar made anew that takes or refuses the icon. They also cover the shutdown
    // and viewing mode, which both leave no icon and no timer.
    const Scene table[] = {
        {"ready at start", true, true, [](App&) {}, true, false},
        {"not ready at start: asked for again", true, false,
         [](App&) {
             // Two failed retries leave the timer running, so a refusal never ends the asking.
             Tick();
             Tick();
         },
         false, true},
        {"ready later: the next retry adds it", true, false,
         [](App&) {
             // The first tick still fails; once the area takes the icon, the second tick adds it,
             // and the timer stops because retrying is false.
             Tick();
             headless::SetNotificationAreaReady(true);
             Tick();
         },
         true, false},
        {"ready later: the taskbar's creation adds it at once", true, false,
         [](App& app) {
             // No tick is delivered here: the taskbar's creation event alone adds the icon and
             // stops the timer.
             headless::SetNotificationAreaReady(true);
             headless::RecreateTaskbar();
             ServeQueuedEvents(app);
         },
         true, false},
        {"Explorer starts anew and takes the icon again", true, true,
         [](App& app) {
             // The icon is already present; a taskbar made anew has lost it, so the creation event
             // adds it again.
             headless::RecreateTaskbar();
             ServeQueuedEvents(app);
         },
         true, false},
        {"Explorer starts anew and refuses the icon at first", true, true,
         [](App& app) {
             // The creation event meets a refusal and starts the retry timer; the later tick is
             // refused as well.
             headless::SetNotificationAreaReady(false);
             headless::RecreateTaskbar();
             ServeQueuedEvents(app);
             Tick();
         },
         false, true},
        {"Explorer starts anew, refuses the icon, then takes it at a retry", true, true,
         [](App& app) {
             headless::SetNotificationAreaReady(false);
             headless::RecreateTaskbar();
             ServeQueuedEvents(app);
             // The tick after the area turns ready adds the icon and stops the timer.
             headless::SetNotificationAreaReady(true);
             Tick();
         },
         true, false},
        {"the shutdown ends the retries, and no icon comes after it", true, false,
         [](App& app) {
             // The shutdown runs first, so neither the later tick nor the creation event brings
             // the icon back.
             RunShutdownSequence(app, SessionEnd::Closed);
             headless::SetNotificationAreaReady(true);
             Tick();
             headless::RecreateTaskbar();
             ServeQueuedEvents(app);
         },
         false, false},
        {"viewing mode never wants one", false, false,
         [](App& app) {
             // In viewing mode no timer runs, so this tick does nothing, and the creation event
             // adds no icon either.
             Tick();
             headless::SetNotificationAreaReady(true);
             headless::RecreateTaskbar();
             ServeQueuedEvents(app);
         },
         false, false},
    };
    for (const Scene& scene : table) {
        SCOPED_TRACE(scene.what);
        // Each row starts from a fresh platform and App, so no icon, timer or readiness carries
        // over from the row before.
        headless::Reset();
        app = App{};
        // This is set before Start, because Start makes the first attempt to add the icon.
        headless::SetNotificationAreaReady(scene.readyAtStart);
        Start(scene.recording);
        scene.then(app);
        EXPECT_FALSE(headless::ScriptRanOut());
        EXPECT_EQ(headless::NotificationIconPresent(), scene.iconPresent);
        if (scene.iconPresent) {
            // With nothing recorded today, the tooltip shows zero hours and zero minutes.
            EXPECT_EQ(headless::NotificationTooltip(), "Quorrel - Lumidor\nHeute: 0 Std. 0 Min.");
            // The icon comes from the program file the fixture prepared.
            EXPECT_EQ(headless::NotificationIconFile(), app.start.programFile);
        }
        // The fixture starts no timer of its own: a running one asks for the icon.
        EXPECT_EQ(headless::TimerRunning(), scene.retrying);
    }
}

// TooltipText divides the minutes by 60 for the hours and keeps the rest as minutes: 192 gives 3
// and 12.
TEST(IconTooltipText, TellsTodaysMinutesInHoursAndMinutesOnASecondLine) {
    // Negative counts show as zero. The int32 maximum, 2147483647, gives 35791394 hours, since
    // 35791394 × 60 = 2147483640, with 7 minutes left over.
    const std::pair<std::int32_t, std::string> table[] = {
        {0, "Quorrel - Lumidor\nHeute: 0 Std. 0 Min."},
        {1, "Quorrel - Lumidor\nHeute: 0 Std. 1 Min."},
        {59, "Quorrel - Lumidor\nHeute: 0 Std. 59 Min."},
        {60, "Quorrel - Lumidor\nHeute: 1 Std. 0 Min."},
        {61, "Quorrel - Lumidor\nHeute: 1 Std. 1 Min."},
        {192, "Quorrel - Lumidor\nHeute: 3 Std. 12 Min."},
        {1439, "Quorrel - Lumidor\nHeute: 23 Std. 59 Min."},
        {1440, "Quorrel - Lumidor\nHeute: 24 Std. 0 Min."},
        // Only a damaged week file holds these.
        {-5, "Quorrel - Lumidor\nHeute: 0 Std. 0 Min."},
        {std::numeric_limits<std::int32_t>::max(),
         "Quorrel - Lumidor\nHeute: 35791394 Std. 7 Min."},
    };
    for (const auto& [minutes, text] : table) {
        SCOPED_TRACE(minutes);
        EXPECT_EQ(TooltipText(minutes), text);
        // The notification area shows 127 characters.
        EXPECT_LE(TooltipText(minutes).size(), 127u);
    }
}

// 19 October 2011 is the Wednesday of week 42; the week file holds 192
// minutes for it, 95 for the Thursday and 30 for the Sunday.
const DateValue Wednesday = DateFromFields(2011, 10, 19, 14, 0, 0);
// The seven counters run from Monday to Sunday: Wednesday's 192 is the third, Thursday's 95 the
// fourth and Sunday's 30 the last.
const WeekRecord Week42{42, 2011, {480, 525, 192, 95, 0, 0, 30}};

// One row: the start time, the week file written before the start (if any), whether another
// program holds that file from the start, the steps to run, and the tooltip expected before and
// after those steps.
struct Today {
    const char* what;
    DateValue start;
    std::optional<WeekRecord> weekFile; // as Weeks/2011-42.dat
    bool heldFromTheStart;              // by another program, until the run releases it
    // Runs in the event loop once the start's tooltip is taken, with the week
    // file's path.
    std::function<void(const std::filesystem::path&)> run;
    std::string atStart;
    std::string after;
};

TEST_F(NotificationIcon, TheTooltipTellsTheMinutesRecordedTodayFromTheStartOn) {
    const std::string name = "Quorrel - Lumidor\nHeute: ";
    // Sixty seconds make one counted minute; the row with 59 seconds shows that a part minute
    // leaves the tooltip as it was.
    const auto minute = [](const std::filesystem::path&) { testing::RunSeconds(60); };
    // Midnight rows: from 23:59:30, 40 seconds reach Thursday and show its 95 minutes (1 h 35
    // min); a full minute also counts into Thursday, giving 96 (1 h 36 min). From Sunday's 30
    // minutes, one minute into week 43, which has no file, gives 0 h 1 min.
    const Today table[] = {
        {"no week file: none yet, then the counted minute", Wednesday, std::nullopt, false, minute,
         name + "0 Std. 0 Min.", name + "0 Std. 1 Min."},
        {"today's counter of the week file, then one more", Wednesday, Week42, false, minute,
         name + "3 Std. 12 Min.", name + "3 Std. 13 Min."},
        {"only a counted minute renews it", Wednesday, Week42, false,
         [](const std::filesystem::path&) { testing::RunSeconds(59); }, name + "3 Std. 12 Min.",
         name + "3 Std. 12 Min."},
        {"a file that names another week holds nothing of today's", Wednesday,
         WeekRecord{41, 2011, {480, 525, 192}}, false, minute, name + "0 Std. 0 Min.",
         name + "0 Std. 1 Min."},
        {"a file held by another program: the minute waits in memory and counts", Wednesday, Week42,
         false,
         [](const std::filesystem::path& weekFile) {
             // While the file is held, the minute is kept in memory and still shows: 192 + 1 =
             // 193, or 3 h 13 min.
             ASSERT_TRUE(headless::HoldFile(weekFile, true));
             testing::RunSeconds(60);
             EXPECT_EQ(headless::NotificationTooltip(), "Quorrel - Lumidor\nHeute: 3 Std. 13 Min.");
             // After the release, the kept minute and the next one both count: 194, or 3 h 14 min.
             headless::ReleaseHeldFiles();
             testing::RunSeconds(60);
         },
         name + "3 Std. 12 Min.", name + "3 Std. 14 Min."},
        {"a file held since the start counts once it can be read", Wednesday, Week42, true,
         [](const std::filesystem::path&) {
             testing::RunSeconds(60);
             // The held file could not be read at the start, so only the minute counted in memory
             // shows.
             EXPECT_EQ(headless::NotificationTooltip(), "Quorrel - Lumidor\nHeute: 0 Std. 1 Min.");
             headless::ReleaseHeldFiles();
             // Once the file is readable, its 192 minutes and the two counted ones give 194, or 3
             // h 14 min.
             testing::RunSeconds(60);
         },
         name + "0 Std. 0 Min.", name + "3 Std. 14 Min."},
        {"midnight: the new day shows its own minutes", DateFromFields(2011, 10, 19, 23, 59, 30),
         Week42, false, [](const std::filesystem::path&) { testing::RunSeconds(40); },
         name + "3 Std. 12 Min.", name + "1 Std. 35 Min."},
        {"the minute after midnight counts into the new day",
         DateFromFields(2011, 10, 19, 23, 59, 30), Week42, false, minute, name + "3 Std. 12 Min.",
         name + "1 Std. 36 Min."},
        {"a new week begins with its own file", DateFromFields(2011, 10, 23, 23, 59, 30), Week42,
         false, minute, name + "0 Std. 30 Min.", name + "0 Std. 1 Min."},
    };
    for (const Today& row : table) {
        SCOPED_TRACE(row.what);
        headless::Reset();
        app = App{};
        // The clock is set before PrepareApp, so the start reads the row's day and week.
        testing::SetNow(row.start);
        const std::filesystem::path programFile = temp / "Lumidor" / "Lumidor.exe";
        std::filesystem::create_directories(programFile.parent_path());
        // Removing the data folder keeps the previous row's week file out of this row.
        std::filesystem::remove_all(programFile.parent_path() / "Data");
        // Starts in recording mode, the mode that counts minutes and shows the icon.
        ASSERT_TRUE(PrepareApp(app, programFile, "\"Lumidor.exe\" /autorun"));
        // Every row writes week 42's file, even the row about week 43, which shows that a new week
        // reads nothing from it.
        const std::filesystem::path weekFile = app.start.DataFolder / "Weeks" / "2011-42.dat";
        if (row.weekFile) {
            const WeekRecordBytes bytes = EncodeWeekRecord(*row.weekFile);
            testing::WriteFileBytes(weekFile, {bytes.begin(), bytes.end()});
        }
        // The file is held before the run, so the start's read of it fails.
        if (row.heldFromTheStart) {
            ASSERT_TRUE(headless::HoldFile(weekFile, true));
        }
        std::string atStart;
        std::string after;
        // The step runs inside the event loop after the start. It takes the first tooltip, runs
        // the row's steps and takes the second, then asks the run to close so that RunStartedApp
        // returns.
        headless::QueueStep([&] {
            atStart = headless::NotificationTooltip();
            row.run(weekFile);
            after = headless::NotificationTooltip();
            headless::RaiseSystemEvent(platform::SystemEventType::CloseAsked);
        });
        RunStartedApp(app);
        EXPECT_FALSE(headless::ScriptRanOut());
        EXPECT_EQ(atStart, row.atStart);
        EXPECT_EQ(after, row.after);
    }
}

} // namespace
} // namespace lumidor
