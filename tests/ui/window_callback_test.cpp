// The window callback and the shutdown sequence: closing, the end of the
// Windows session, and in recording mode minimising and the close question.
#include "tests/ui/ui_fixture.h"
#include "ui/control_layout.h"
#include "ui/event_loop.h"
#include "ui/shutdown_sequence.h"
#include "ui/window_callback.h"

namespace lumidor {
namespace {

using platform::MessageAnswer;
using platform::SystemAnswer;
using platform::SystemEventType;

// The answer to Windows' question whether its session may end: yes.
constexpr SystemAnswer MayEnd = SystemAnswer::AsUsual;

const std::string CloseQuestion =
    "Nach dem Beenden werden keine Laufzeiten mehr aufgezeichnet.\r\nWirklich beenden?";

class WindowCallback : public testing::UiFixture {
  protected:
    // The start as far as the timer, which the shutdown must stop.
    void StartWithTimer(bool recording) {
        Start(recording);
        app.phase.timer = platform::StartTimer(1000, [this] { ++ticks; });
    }

    bool ShutdownRan() {
        const int before = ticks;
        headless::DeliverTicks(1);
        return ticks == before && !headless::NotificationIconPresent();
    }

    int ticks = 0;
};

TEST_F(WindowCallback, ShutdownStopsTheTimerAndRemovesTheIcon) {
    StartWithTimer(true);
    ASSERT_TRUE(headless::NotificationIconPresent());
    RunShutdownSequence(app, SessionEnd::Closed);
    EXPECT_FALSE(headless::TimerRunning());
    EXPECT_EQ(app.phase.timer, 0u);
    EXPECT_FALSE(headless::NotificationIconPresent());
    // A second run, a close after the end of the Windows session, does no harm.
    RunShutdownSequence(app, SessionEnd::Closed);
    EXPECT_TRUE(headless::MainWindowExists());
}

TEST_F(WindowCallback, CloseFromAnotherProgramEndsTheRunWithoutAQuestion) {
    for (bool recording : {true, false}) {
        SCOPED_TRACE(recording ? "recording mode" : "viewing mode");
        headless::Reset();
        app = App{};
        StartWithTimer(recording);
        headless::QueueStep([] { headless::RaiseSystemEvent(SystemEventType::CloseAsked); });
        RunEventLoop(app);
        EXPECT_FALSE(headless::ScriptRanOut());
        EXPECT_TRUE(headless::ShownMessages().empty());
        EXPECT_TRUE(ShutdownRan());
    }
}

// The question whether the Windows session may end is answered at once and
// ends nothing; the end itself shuts down, a cancelled end leaves the run as
// it was. No close event comes, as Windows ends the process; but when an
// installer asks programs to close, Windows leaves that to the program.
TEST_F(WindowCallback, TheWindowsSessionEndsOnlyWhenItsEndIsConfirmed) {
    struct EndCase {
        const char* name;
        bool recording;
        bool confirmed; // else another program cancelled the end
        platform::SessionEndKind kind = platform::SessionEndKind::ShutDown;
    };
    const EndCase cases[] = {
        {"recording mode, confirmed", true, true},
        {"recording mode, cancelled", true, false},
        {"viewing mode, confirmed", false, true},
        {"viewing mode, cancelled", false, false},
        {"recording mode, a logoff", true, true, platform::SessionEndKind::LogOff},
        {"recording mode, an installer's request to close", true, true,
         platform::SessionEndKind::CloseApp},
        {"viewing mode, an installer's request to close", false, true,
         platform::SessionEndKind::CloseApp},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        headless::Reset();
        app = App{};
        StartWithTimer(c.recording);
        EXPECT_EQ(headless::RaiseSystemEvent(SystemEventType::EndOfSessionAsked), MayEnd);
        EXPECT_TRUE(headless::TimerRunning());
        EXPECT_EQ(headless::NotificationIconPresent(), c.recording);
        if (c.confirmed)
            headless::EndWindowsSession(c.kind);
        else
            headless::RaiseSystemEvent(SystemEventType::EndOfSessionCancelled);
        EXPECT_TRUE(headless::ShownMessages().empty());
        EXPECT_EQ(headless::TimerRunning(), !c.confirmed);
        EXPECT_EQ(headless::NotificationIconPresent(), c.recording && !c.confirmed);
        headless::QueueEvent({platform::EventType::Control, control::YearsCaption});
        const bool closes = c.kind == platform::SessionEndKind::CloseApp;
        EXPECT_EQ(platform::WaitForEvent().type,
                  closes ? platform::EventType::Close : platform::EventType::Control);
    }
}

TEST_F(WindowCallback, RecordingModeAsksBeforeClosing) {
    for (MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        SCOPED_TRACE(answer == MessageAnswer::Yes ? "Yes" : "No");
        headless::Reset();
        app = App{};
        StartWithTimer(true);
        // The user opened the window from the icon and clicks its close button.
        platform::ShowMainWindow();
        platform::BringMainWindowToFront();
        headless::QueueMessageAnswer(answer);
        const SystemAnswer answerToClose =
            headless::RaiseSystemEvent(SystemEventType::CloseCommand);

        ASSERT_EQ(headless::ShownMessages().size(), 1u);
        const headless::ShownMessage& question = headless::ShownMessages().front();
        EXPECT_EQ(question.title, "Lumidor");
        EXPECT_EQ(question.text, CloseQuestion);
        EXPECT_EQ(question.icon, platform::MessageIcon::Warning);
        EXPECT_EQ(question.buttons, platform::MessageButtons::YesNoDefaultNo);
        EXPECT_TRUE(question.ownedByMainWindow);
        EXPECT_EQ(answerToClose,
                  answer == MessageAnswer::No ? SystemAnswer::Refused : SystemAnswer::AsUsual);
        if (answer == MessageAnswer::No) {
            // Nothing closes, recording goes on.
            EXPECT_FALSE(ShutdownRan());
            EXPECT_TRUE(headless::TimerRunning());
            EXPECT_TRUE(headless::NotificationIconPresent());
            headless::QueueEvent({platform::EventType::Control, control::YearsCaption});
            EXPECT_EQ(platform::WaitForEvent().type, platform::EventType::Control);
        } else {
            EXPECT_TRUE(ShutdownRan());
            EXPECT_EQ(platform::WaitForEvent().type, platform::EventType::Close);
            EXPECT_FALSE(headless::ScriptRanOut());
        }
    }
}

TEST_F(WindowCallback, ASessionEndDuringTheQuestionShutsDownFirst) {
    StartWithTimer(true);
    SystemAnswer endSessionAnswer = SystemAnswer::Refused;
    headless::WhileNextMessageOpen([&] {
        endSessionAnswer = headless::RaiseSystemEvent(SystemEventType::EndOfSessionAsked);
        headless::EndWindowsSession();
        EXPECT_TRUE(ShutdownRan());
    });
    headless::QueueMessageAnswer(MessageAnswer::Yes);
    headless::QueueStep([] { headless::RaiseSystemEvent(SystemEventType::CloseCommand); });
    RunEventLoop(app);
    EXPECT_EQ(endSessionAnswer, MayEnd);
    EXPECT_FALSE(headless::ScriptRanOut());
}

TEST_F(WindowCallback, MinimisingHidesInRecordingModeOnly) {
    for (bool recording : {true, false}) {
        SCOPED_TRACE(recording ? "recording mode" : "viewing mode");
        headless::Reset();
        app = App{};
        StartWithTimer(recording);
        platform::ShowMainWindow();
        // Refused: the window is not minimised, it is hidden.
        EXPECT_EQ(headless::RaiseSystemEvent(SystemEventType::MinimizeCommand),
                  recording ? SystemAnswer::Refused : SystemAnswer::AsUsual);
        EXPECT_EQ(headless::MainWindowVisible(), !recording);
        EXPECT_EQ(headless::MainWindowMinimized(), !recording);
        EXPECT_FALSE(ShutdownRan());
        if (recording) {
            // A press on the icon brings it back in front.
            headless::ClickNotificationIcon();
            HandleEvent(app, platform::WaitForEvent());
            EXPECT_TRUE(headless::MainWindowInFront());
        }
    }
}

TEST_F(WindowCallback, ViewingModeClosesWithoutAQuestion) {
    StartWithTimer(false);
    headless::QueueStep([] { headless::RaiseSystemEvent(SystemEventType::CloseCommand); });
    RunEventLoop(app);
    EXPECT_TRUE(headless::ShownMessages().empty());
    EXPECT_TRUE(ShutdownRan());
    EXPECT_FALSE(headless::ScriptRanOut());
}

} // namespace
} // namespace lumidor
