#include "ui/icon_actions.h"

#include "ui/close_question.h"
#include "ui/control_layout.h"
#include "ui/main_window.h"

#include <optional>
#include <string>
#include <vector>

namespace lumidor {
namespace {

// The entries of the icon's menu, by index.
enum MenuEntryIndex { ShowOrHideEntry, SeparatorEntry, EndRecordingEntry };

void ToggleMainWindow() {
    if (platform::IsMainWindowVisible())
        platform::HideMainWindow();
    else
        ShowMainWindowInFront();
}

void OpenIconMenu(RunPhase& phase, platform::ScreenPoint anchor) {
    // The entry says what it does for the window as the menu opens.
    const bool shown = platform::IsMainWindowVisible();
    const std::vector<platform::MenuEntry> entries{
        {std::string(shown ? ui::HideWindowEntry : ui::ShowWindowEntry), true},
        {},
        {std::string(ui::EndRecordingEntry), false},
    };
    const std::optional<int> chosen = platform::ShowIconMenu(entries, anchor);
    // The Windows session may have ended while the menu was open.
    if (!chosen || phase.shutdownRan)
        return;
    switch (*chosen) {
    case ShowOrHideEntry:
        if (shown)
            platform::HideMainWindow();
        else
            ShowMainWindowInFront();
        return;
    case EndRecordingEntry:
        // As the close button's Yes: the close runs the shutdown and ends the
        // event loop.
        if (AskToEndRecording(phase))
            platform::CloseMainWindow();
        return;
    default:
        return;
    }
}

} // namespace

void OnNotificationIconEvent(RunPhase& phase, const platform::Event& event) {
    // Reported before the shutdown removed the icon, and served after it.
    if (phase.shutdownRan)
        return;
    switch (event.iconKind) {
    case platform::IconEventKind::LeftButtonDown:
    case platform::IconEventKind::KeySelect:
        // The button going down: a double-click toggles once, by its first press.
        ToggleMainWindow();
        return;
    case platform::IconEventKind::MenuAsked:
        OpenIconMenu(phase, event.anchor);
        return;
    default:
        return;
    }
}

} // namespace lumidor
