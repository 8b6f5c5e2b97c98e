// The recorder's notification icon when the notification area does not take
// it at once: a taskbar not ready at logon, an Explorer started anew.
#include "tests/ui/ui_fixture.h"
#include "ui/event_loop.h"
#include "ui/shutdown_sequence.h"
#include "ui/window_callback.h"

#include <functional>

namespace lumidor {
namespace {

// What the event loop does with the events queued so far.
void ServeQueuedEvents(App& app) {
    headless::QueueStep([] { headless::QueueEvent(platform::Event{}); });
    RunEventLoop(app);
}

void Tick() {
    headless::DeliverTicks(1);
}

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
    const Scene table[] = {
        {"ready at start", true, true, [](App&) {}, true, false},
        {"not ready at start: asked for again", true, false,
         [](App&) {
             Tick();
             Tick();
         },
         false, true},
        {"ready later: the next retry adds it", true, false,
         [](App&) {
             Tick();
             headless::SetNotificationAreaReady(true);
             Tick();
         },
         true, false},
        {"ready later: the taskbar's creation adds it at once", true, false,
         [](App& app) {
             headless::SetNotificationAreaReady(true);
             headless::RecreateTaskbar();
             ServeQueuedEvents(app);
         },
         true, false},
        {"Explorer starts anew and takes the icon again", true, true,
         [](App& app) {
             headless::RecreateTaskbar();
             ServeQueuedEvents(app);
         },
         true, false},
        {"Explorer starts anew and refuses the icon at first", true, true,
         [](App& app) {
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
             headless::SetNotificationAreaReady(true);
             Tick();
         },
         true, false},
        {"the shutdown ends the retries, and no icon comes after it", true, false,
         [](App& app) {
             RunShutdownSequence(app);
             headless::SetNotificationAreaReady(true);
             Tick();
             headless::RecreateTaskbar();
             ServeQueuedEvents(app);
         },
         false, false},
        {"viewing mode never wants one", false, false,
         [](App& app) {
             Tick();
             headless::SetNotificationAreaReady(true);
             headless::RecreateTaskbar();
             ServeQueuedEvents(app);
         },
         false, false},
    };
    for (const Scene& scene : table) {
        SCOPED_TRACE(scene.what);
        headless::Reset();
        app = App{};
        headless::SetNotificationAreaReady(scene.readyAtStart);
        Start(scene.recording);
        scene.then(app);
        EXPECT_FALSE(headless::ScriptRanOut());
        EXPECT_EQ(headless::NotificationIconPresent(), scene.iconPresent);
        if (scene.iconPresent) {
            EXPECT_EQ(headless::NotificationTooltip(), "Quorrel - Lumidor");
            EXPECT_EQ(headless::NotificationIconFile(), app.start.programFile);
        }
        // The fixture starts no timer of its own: a running one asks for the icon.
        EXPECT_EQ(headless::TimerRunning(), scene.retrying);
    }
}

} // namespace
} // namespace lumidor
