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
//   the notification icon's callback message  notification icon events, by
//                                   the rules below
//   the registered "TaskbarCreated" TaskbarCreated, the icon given again first
//   the registered show request     ShowRequest, answered only by the window
//                                   that holds the claim of the asked folder
// Kept by the toolkit itself: WM_ACTIVATE and WM_SETFOCUS (the focus returns
// to the control that had it). Left to Windows: everything else, other system
// commands and power events among them.
//
// The notification icon speaks version 4 where the notification area takes
// it: the low word of the callback's second parameter is the action, the
// first parameter the point where a menu opens. A click brings the button's
// messages and a selection (NIN_SELECT) after them; a key press on the icon
// brings a keyboard selection (NIN_KEYSELECT), Enter sometimes two. So that
// one click or key press acts once:
//   WM_LBUTTONDOWN                  LeftButtonDown, which acts
//   WM_LBUTTONDBLCLK                LeftDoubleClick (a double click acts by
//                                   its first press)
//   WM_RBUTTONDOWN, WM_RBUTTONDBLCLK  RightButtonDown, RightDoubleClick
//   WM_CONTEXTMENU                  MenuAsked at the point it carries (the
//                                   right button's release, Shift+F10, the
//                                   menu key)
//   WM_RBUTTONUP                    nothing: WM_CONTEXTMENU follows it; without
//                                   version 4 MenuAsked at the pointer
//   NIN_SELECT, NIN_KEYSELECT       KeySelect, unless the left button did
//                                   something on the icon or another selection
//                                   came within the double-click time before:
//                                   then it is the same click or key press
//   anything else (moves, releases of the left button)  nothing
// While a message box or the folder chooser is open, none of these is an
// event: the dialog is answered first.
#include "platform/win32/toolkit_win32.h"

#include <shellapi.h>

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

// Whether a selection acts: not when it belongs to a click or key press that
// has acted already.
bool SelectionActs(ULONGLONG now) {
    const ULONGLONG sameAction = GetDoubleClickTime();
    const auto within = [&](const std::optional<ULONGLONG>& before) {
        return before.has_value() && now - *before <= sameAction;
    };
    const bool acts = !within(State().lastLeftButton) && !within(State().lastSelection);
    State().lastSelection = now;
    return acts;
}

platform::ScreenPoint PointerPosition() {
    POINT pointer{};
    GetCursorPos(&pointer);
    return {pointer.x, pointer.y};
}

// The point that version 4 sends in the first parameter.
platform::ScreenPoint AnchorOf(WPARAM first) {
    if (!State().iconVersion4)
        return PointerPosition();
    return {static_cast<short>(LOWORD(first)), static_cast<short>(HIWORD(first))};
}

std::optional<platform::Event> IconEventOf(WPARAM first, LPARAM second) {
    platform::Event event;
    event.type = platform::EventType::NotificationIcon;
    const ULONGLONG now = GetTickCount64();
    switch (LOWORD(second)) {
    case WM_LBUTTONDOWN:
        State().lastLeftButton = now;
        event.iconKind = platform::IconEventKind::LeftButtonDown;
        return event;
    case WM_LBUTTONDBLCLK:
        State().lastLeftButton = now;
        event.iconKind = platform::IconEventKind::LeftDoubleClick;
        return event;
    case WM_LBUTTONUP:
        State().lastLeftButton = now;
        return std::nullopt;
    case WM_RBUTTONDOWN:
        event.iconKind = platform::IconEventKind::RightButtonDown;
        return event;
    case WM_RBUTTONDBLCLK:
        event.iconKind = platform::IconEventKind::RightDoubleClick;
        return event;
    case WM_RBUTTONUP:
        if (State().iconVersion4)
            return std::nullopt;
        event.iconKind = platform::IconEventKind::MenuAsked;
        event.anchor = PointerPosition();
        return event;
    case WM_CONTEXTMENU:
        event.iconKind = platform::IconEventKind::MenuAsked;
        event.anchor = AnchorOf(first);
        return event;
    case NIN_SELECT:
    case NIN_KEYSELECT:
        if (!SelectionActs(now))
            return std::nullopt;
        event.iconKind = platform::IconEventKind::KeySelect;
        return event;
    default:
        return std::nullopt;
    }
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
        if (State().dialogsOpen > 0)
            return 0;
        if (const std::optional<platform::Event> event = IconEventOf(first, second)) {
            State().events.push_back(*event);
            WakeEventLoop(window);
        }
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
