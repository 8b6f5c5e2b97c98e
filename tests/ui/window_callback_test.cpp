// The window callback and the shutdown sequence: closing, the end of the
// Windows session, and in recording mode minimising and the close question.
#include "tests/ui/ui_fixture.h"
#include "ui/control_layout.h"
#include "ui/event_loop.h"
#include "ui/window_callback.h"

namespace lumidor {
namespace {

using platform::MessageAnswer;

const std::string CloseQuestion =
    "Nach dem Beenden werden keine Laufzeiten mehr aufgezeichnet.\r\nWirklich beenden?";

class WindowCallback : public testing::UiFixture {
  protected:
    // The start as far as the timer, which the shutdown must stop.
    void StartWithTimer(bool recording) {
        Start(recording);
        app.timer = platform::StartTimer(1000, [this] { ++ticks; });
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
    RunShutdownSequence(app, recorder);
    EXPECT_FALSE(headless::TimerRunning());
    EXPECT_EQ(app.timer, 0u);
    EXPECT_FALSE(headless::NotificationIconPresent());
    // A second run, a close after the end of the Windows session, does no harm.
    RunShutdownSequence(app, recorder);
    EXPECT_TRUE(headless::MainWindowExists());
}

TEST_F(WindowCallback, CloseFromAnotherProgramEndsTheRunWithoutAQuestion) {
    for (bool recording : {true, false}) {
        SCOPED_TRACE(recording ? "recording mode" : "viewing mode");
        headless::Reset();
        app = App{};
        StartWithTimer(recording);
        headless::QueueStep([] { headless::SendWindowMessage(platform::MessageClose); });
        RunEventLoop(app);
        EXPECT_FALSE(headless::ScriptRanOut());
        EXPECT_TRUE(headless::ShownMessages().empty());
        EXPECT_TRUE(ShutdownRan());
    }
}

// The question whether the Windows session may end is answered at once and
// ends nothing; the end itself shuts down, a cancelled end leaves the run as
// it was. Either way no close event comes: Windows ends the process.
TEST_F(WindowCallback, TheWindowsSessionEndsOnlyWhenItsEndIsConfirmed) {
    struct EndCase {
        const char* name;
        bool recording;
        std::uintptr_t ending; // the first parameter of the end message
    };
    const EndCase cases[] = {
        {"recording mode, confirmed", true, 1},
        {"recording mode, cancelled", true, 0},
        {"viewing mode, confirmed", false, 1},
        {"viewing mode, cancelled", false, 0},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        headless::Reset();
        app = App{};
        StartWithTimer(c.recording);
        EXPECT_EQ(headless::SendWindowMessage(platform::MessageQueryEndSession), 1);
        EXPECT_TRUE(headless::TimerRunning());
        EXPECT_EQ(headless::NotificationIconPresent(), c.recording);
        EXPECT_EQ(headless::SendWindowMessage(platform::MessageEndSession, c.ending), 0);
        EXPECT_TRUE(headless::ShownMessages().empty());
        EXPECT_EQ(headless::TimerRunning(), c.ending == 0);
        EXPECT_EQ(headless::NotificationIconPresent(), c.recording && c.ending == 0);
        headless::QueueEvent({platform::EventType::Control, control::YearsCaption});
        EXPECT_EQ(platform::WaitForEvent().type, platform::EventType::Control);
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
        const std::intptr_t result =
            headless::SendWindowMessage(platform::MessageSysCommand, platform::SysCommandClose);

        ASSERT_EQ(headless::ShownMessages().size(), 1u);
        const headless::ShownMessage& question = headless::ShownMessages().front();
        EXPECT_EQ(question.title, "Lumidor");
        EXPECT_EQ(question.text, CloseQuestion);
        EXPECT_EQ(question.icon, platform::MessageIcon::Warning);
        EXPECT_EQ(question.buttons, platform::MessageButtons::YesNoDefaultNo);
        EXPECT_TRUE(question.ownedByMainWindow);
        EXPECT_EQ(result, 0);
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
    std::intptr_t endSessionAnswer = 0;
    headless::WhileNextMessageOpen([&] {
        endSessionAnswer = headless::SendWindowMessage(platform::MessageQueryEndSession);
        headless::SendWindowMessage(platform::MessageEndSession, 1);
        EXPECT_TRUE(ShutdownRan());
    });
    headless::QueueMessageAnswer(MessageAnswer::Yes);
    headless::QueueStep([] {
        headless::SendWindowMessage(platform::MessageSysCommand, platform::SysCommandClose);
    });
    RunEventLoop(app);
    EXPECT_EQ(endSessionAnswer, 1);
    EXPECT_FALSE(headless::ScriptRanOut());
}

TEST_F(WindowCallback, MinimisingHidesInRecordingModeOnly) {
    for (bool recording : {true, false}) {
        SCOPED_TRACE(recording ? "recording mode" : "viewing mode");
        headless::Reset();
        app = App{};
        StartWithTimer(recording);
        platform::ShowMainWindow();
        EXPECT_EQ(
            headless::SendWindowMessage(platform::MessageSysCommand, platform::SysCommandMinimize),
            0);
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
    headless::QueueStep([] {
        headless::SendWindowMessage(platform::MessageSysCommand, platform::SysCommandClose);
    });
    RunEventLoop(app);
    EXPECT_TRUE(headless::ShownMessages().empty());
    EXPECT_TRUE(ShutdownRan());
    EXPECT_FALSE(headless::ScriptRanOut());
}

TEST_F(WindowCallback, OtherMessagesAndCommandsGoToTheToolkit) {
    StartWithTimer(true);
    EXPECT_EQ(HandleWindowMessage(app, recorder, platform::MessageSysCommand, 0xF030, 0),
              std::nullopt);
    EXPECT_EQ(HandleWindowMessage(app, recorder, 0x0111, 0, 0), std::nullopt);
    EXPECT_TRUE(headless::ShownMessages().empty());
    EXPECT_FALSE(ShutdownRan());
}

// A system command is told by its upper twelve bits; Windows fills the lowest
// four itself, as a double click on the caption's icon closes with 0xF063.
TEST_F(WindowCallback, SystemCommandsAreToldApartWithoutTheirLowBits) {
    enum class Outcome { Question, Hidden, Default };
    struct Command {
        std::uintptr_t value;
        Outcome outcome;
    };
    const Command table[] = {
        {0xF060, Outcome::Question}, {0xF063, Outcome::Question}, {0xF06F, Outcome::Question},
        {0xF020, Outcome::Hidden},   {0xF022, Outcome::Hidden},   {0xF02F, Outcome::Hidden},
        {0xF030, Outcome::Default},  {0xF012, Outcome::Default},  {0xF120, Outcome::Default},
        {0xF070, Outcome::Default},  {0xF050, Outcome::Default},
    };
    for (const Command& command : table) {
        SCOPED_TRACE(::testing::Message() << std::hex << "0x" << command.value);
        headless::Reset();
        app = App{};
        StartWithTimer(true);
        platform::ShowMainWindow();
        if (command.outcome == Outcome::Question)
            headless::QueueMessageAnswer(MessageAnswer::No);
        const std::optional<std::intptr_t> result =
            HandleWindowMessage(app, recorder, platform::MessageSysCommand, command.value, 0);

        EXPECT_EQ(result, command.outcome == Outcome::Default ? std::nullopt
                                                              : std::optional<std::intptr_t>(0));
        const bool asked = headless::ShownMessages().size() == 1 &&
                           headless::ShownMessages()[0].text == CloseQuestion;
        EXPECT_EQ(asked, command.outcome == Outcome::Question);
        EXPECT_EQ(headless::ShownMessages().size(), asked ? 1u : 0u);
        EXPECT_EQ(headless::MainWindowVisible(), command.outcome != Outcome::Hidden);
        EXPECT_FALSE(ShutdownRan());
    }
}

} // namespace
} // namespace lumidor
