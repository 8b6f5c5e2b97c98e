// What the system, the user and other programs tell the program, in the
// program's own words, and the program's answers. They come in two ways:
//
//   events       wait in a queue until the event loop takes them
//                (WaitForEvent): a control's action, the notification icon,
//                the close event, a second start's show request, a new taskbar;
//   system events are served at once while the system waits for the answer
//                (InstallSystemEventHandler): a close asked for, the end of the
//                Windows session asked, confirmed or cancelled, a suspend, a
//                resume, a minimise or close command, a new display scale.
//
// platform/win32/ translates Windows' messages into them in one place; the
// headless platform raises them directly.
#pragma once

#include <functional>

namespace lumidor::platform {

// ---- events ---------------------------------------------------------------------

enum class EventType {
    Control,
    NotificationIcon,
    // The window was closed: a close asked for went through. Ends the event loop.
    Close,
    // Another copy of the program, started while this one records, asks it to
    // show its window (platform/recorder_claim.h).
    ShowRequest,
    // The taskbar was created anew (Explorer started again, or it is ready at
    // last at logon). An icon the program had is given to it again at once;
    // one that it could not take before may be added now.
    TaskbarCreated,
};

enum class ControlEventKind {
    SelectionChanged, // tab panel: selected tab changed; drop-down list: selection changed
    Clicked,          // buttons and check boxes; a plain click on the tab strip
    FocusGained,
    FocusLost,
    ListOpened,
    ListClosed,
    Other,
};

// What the user does on the notification icon. One action is one event: a
// click that the system reports twice (the button and the selection) comes
// once, as the button going down.
enum class IconEventKind {
    LeftButtonDown,
    RightButtonDown,
    LeftDoubleClick,
    RightDoubleClick,
    // The icon reached with the keyboard (Windows+B and the arrow keys), then
    // Enter or Space: what the left button does.
    KeySelect,
    // Its menu asked for: the right button released on it, or the keyboard's
    // context menu on it (Shift+F10, the menu key).
    MenuAsked,
    Other,
};

// A point on the screen, in the screen's pixels.
struct ScreenPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct Event {
    EventType type = EventType::Close;
    int control = -1;
    ControlEventKind controlKind = ControlEventKind::Other;
    IconEventKind iconKind = IconEventKind::Other;
    // MenuAsked: where the menu opens, at the pointer, or at the icon when the
    // keyboard asked.
    ScreenPoint anchor{};
};

// Waits without a time limit. Timer procedures and the system event handler
// run while it waits.
Event WaitForEvent();

// The program ends its event loop of its own accord: the next WaitForEvent
// gives the close event, with no close asked for.
void EndEventLoop();

// ---- system events --------------------------------------------------------------

enum class SystemEventType {
    // The window is asked to close: its close command went through, or another
    // program closes it.
    CloseAsked,
    // Windows asks whether its session may end. Only a question: the end
    // comes with a confirmation, or another program cancels it.
    EndOfSessionAsked,
    EndOfSessionConfirmed, // the Windows session ends; endKind tells how
    EndOfSessionCancelled,
    // The computer goes to sleep or hibernation; it has about two seconds.
    Suspend,
    // The computer runs again after a sleep. Windows tells this twice (once
    // automatically, once because a user is there), in either order.
    Resume,
    // The title bar's buttons, the system menu, Alt+F4.
    MinimizeCommand,
    CloseCommand,
    // The window now stands on a display of another scale: the toolkit has
    // taken it (WindowDpi, the window's place, its font and icons) before the
    // program hears of it; dpi holds the new dots per inch.
    DisplayScaleChanged,
};

enum class SessionEndKind {
    ShutDown, // a shutdown or restart
    LogOff,   // the user logs off
    CloseApp, // an installer or update asks running programs to close
};

struct SystemEvent {
    SystemEventType type = SystemEventType::CloseAsked;
    SessionEndKind endKind = SessionEndKind::ShutDown;
    int dpi = 0;
};

enum class SystemAnswer {
    // What the system does by default: a close asked for becomes the close
    // event, the Windows session may end, a minimise command minimises the
    // window and a close command asks it to close.
    AsUsual,
    // Nothing more happens: the window is neither minimised nor closed, and
    // the Windows session may not end.
    Refused,
};

using SystemEventHandler = std::function<SystemAnswer(const SystemEvent& event)>;

// Sees every system event; without a handler each is answered AsUsual.
void InstallSystemEventHandler(SystemEventHandler handler);

} // namespace lumidor::platform
