// The main window's procedure: the one place where Windows' messages to the
// main window become the program's events (platform/events.h).
//
// Translated into system events, served at once with the program's answer:
//   WM_CLOSE                        CloseAsked; as usual: the close event
//   WM_QUERYENDSESSION              EndOfSessionAsked; as usual: TRUE
//   WM_ENDSESSION TRUE / FALSE      EndOfSessionConfirmed with its kind from
//                                   ENDSESSION_CLOSEAPP and ENDSESSION_LOGOFF /
//                                   EndOfSessionCancelled
//   WM_POWERBROADCAST PBT_APMSUSPEND  Suspend
//     PBT_APMRESUMEAUTOMATIC, PBT_APMRESUMESUSPEND  Resume
//   WM_SYSCOMMAND SC_MINIMIZE, SC_CLOSE  MinimizeCommand, CloseCommand (told
//                                   apart by the upper twelve bits); refused:
//                                   0, else Windows' own handling
//   WM_DPICHANGED                   the toolkit takes the new scale first, then
//                                   DisplayScaleChanged
// Translated into queued events:
//   WM_COMMAND, WM_NOTIFY           control events (controls_win32.cpp)
//   the notification icon's callback message  notification icon events
//   the registered "TaskbarCreated" TaskbarCreated, the icon given again first
//   the registered show request     ShowRequest, answered only by the window
//                                   that holds the claim of the asked folder
// Kept by the toolkit itself: WM_ACTIVATE and WM_SETFOCUS (the focus returns
// to the control that had it). Left to Windows: everything else, other system
// commands and power events among them.
#include "platform/win32/toolkit_win32.h"

namespace lumidor::win32 {
namespace {

using platform::SystemAnswer;
using platform::SystemEvent;
using platform::SystemEventType;

// A system command is told by its upper twelve bits; Windows uses the lowest
// four itself (a double click on the caption's icon closes with 0xF063).
constexpr WPARAM SystemCommandMask = 0xFFF0;

platform::SessionEndKind SessionEndKindOf(LPARAM flags) {
    const auto bits = static_cast<DWORD>(flags);
    if ((bits & ENDSESSION_CLOSEAPP) != 0)
        return platform::SessionEndKind::CloseApp;
    if ((bits & ENDSESSION_LOGOFF) != 0)
        return platform::SessionEndKind::LogOff;
    return platform::SessionEndKind::ShutDown;
}

std::optional<SystemEvent> PowerEventOf(WPARAM powerEvent) {
    switch (powerEvent) {
    case PBT_APMSUSPEND:
        return SystemEvent{SystemEventType::Suspend};
    case PBT_APMRESUMEAUTOMATIC:
    case PBT_APMRESUMESUSPEND:
        return SystemEvent{SystemEventType::Resume};
    default:
        return std::nullopt;
    }
}

std::optional<SystemEvent> SystemCommandOf(WPARAM command) {
    switch (command & SystemCommandMask) {
    case SC_MINIMIZE:
        return SystemEvent{SystemEventType::MinimizeCommand};
    case SC_CLOSE:
        return SystemEvent{SystemEventType::CloseCommand};
    default:
        return std::nullopt;
    }
}

void QueueIconEvent(LPARAM mouseMessage) {
    platform::IconEventKind kind;
    switch (LOWORD(mouseMessage)) {
    case WM_LBUTTONDOWN:
        kind = platform::IconEventKind::LeftButtonDown;
        break;
    case WM_RBUTTONDOWN:
        kind = platform::IconEventKind::RightButtonDown;
        break;
    case WM_LBUTTONDBLCLK:
        kind = platform::IconEventKind::LeftDoubleClick;
        break;
    case WM_RBUTTONDBLCLK:
        kind = platform::IconEventKind::RightDoubleClick;
        break;
    default:
        // Mouse moves and button releases are no events.
        return;
    }
    platform::Event event;
    event.type = platform::EventType::NotificationIcon;
    event.iconKind = kind;
    State().events.push_back(event);
}

// A sent message is served inside GetMessage, which goes on waiting: a posted
// one lets the event loop see a queued event at once.
void WakeEventLoop(HWND window) {
    PostMessageW(window, WM_NULL, 0, 0);
}

void RestoreFocus() {
    HWND target = State().lastFocus;
    if (target == nullptr || !IsWindow(target) || !IsWindowVisible(target) ||
        !IsWindowEnabled(target))
        target = State().tabPanel;
    if (target != nullptr)
        SetFocus(target);
}

LRESULT Default(HWND window, UINT message, WPARAM first, LPARAM second) {
    return DefWindowProcW(window, message, first, second);
}

} // namespace

LRESULT CALLBACK MainWindowProcedure(HWND window, UINT message, WPARAM first, LPARAM second) {
    if (window != State().mainWindow)
        return Default(window, message, first, second);
    switch (message) {
    case WM_CLOSE:
        if (RaiseSystemEvent({SystemEventType::CloseAsked}) == SystemAnswer::AsUsual)
            // The window stays until the toolkit is released.
            State().events.push_back(platform::Event{});
        return 0;
    case WM_QUERYENDSESSION:
        return RaiseSystemEvent({SystemEventType::EndOfSessionAsked}) == SystemAnswer::AsUsual;
    case WM_ENDSESSION:
        if (first != FALSE)
            RaiseSystemEvent({SystemEventType::EndOfSessionConfirmed, SessionEndKindOf(second)});
        else
            RaiseSystemEvent({SystemEventType::EndOfSessionCancelled});
        return 0;
    case WM_POWERBROADCAST:
        if (const std::optional<SystemEvent> event = PowerEventOf(first))
            RaiseSystemEvent(*event);
        return TRUE;
    case WM_SYSCOMMAND:
        if (const std::optional<SystemEvent> event = SystemCommandOf(first))
            if (RaiseSystemEvent(*event) == SystemAnswer::Refused)
                return 0;
        return Default(window, message, first, second);
    case WM_DPICHANGED: {
        const int dpi = LOWORD(first);
        AdoptDpi(dpi, *reinterpret_cast<const RECT*>(second));
        SystemEvent event{SystemEventType::DisplayScaleChanged};
        event.dpi = dpi;
        RaiseSystemEvent(event);
        return 0;
    }
    case WM_COMMAND:
        TranslateCommand(first, second);
        return 0;
    case WM_NOTIFY:
        return TranslateNotify(*reinterpret_cast<const NMHDR*>(second));
    case NotificationIconMessage:
        QueueIconEvent(second);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(first) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus != nullptr && IsChild(window, focus))
                State().lastFocus = focus;
        }
        return Default(window, message, first, second);
    case WM_SETFOCUS:
        RestoreFocus();
        return 0;
    default:
        break;
    }
    if (message == State().showRecorderMessage && message != 0) {
        if (!HoldsRecorderClaim(first))
            return 0;
        State().events.push_back(platform::Event{platform::EventType::ShowRequest});
        WakeEventLoop(window);
        return ShowRecorderAnswer;
    }
    if (message == State().taskbarCreatedMessage && message != 0) {
        GiveIconToNewTaskbar();
        State().events.push_back(platform::Event{platform::EventType::TaskbarCreated});
        WakeEventLoop(window);
    }
    return Default(window, message, first, second);
}

} // namespace lumidor::win32
