// The state of the headless toolkit, shared by the toolkit that the program
// calls (toolkit_headless.cpp) and the scene that a test acts in and reads
// (scene_headless.cpp). Shared by those two files only.
#pragma once

#include "platform/headless/headless.h"
#include "platform/toolkit.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumidor::headless {

struct ToolkitState {
    bool mainWindowAllowed = true;
    bool mainWindowExists = false;
    int dpi = platform::BaseDpi;
    platform::MainWindowSetup mainWindow;
    bool visible = false;
    bool minimized = false;
    bool inFront = false;
    platform::SystemEventHandler systemEventHandler;

    bool statusBarExists = false;
    std::string statusText;
    bool iconPresent = false;
    bool notificationAreaReady = true;
    std::string tooltip;
    std::filesystem::path iconFile;

    std::vector<std::string> tabs;
    int selectedTab = 0;
    std::vector<Control> controls;
    std::vector<int> refusedControls;
    std::map<int, std::function<void()>> whenCreated;
    // The toolkit's calls on numbers that name no control, as "SetControlText 99".
    std::vector<std::string> callsOnMissingControls;

    std::deque<platform::Event> events;
    std::deque<std::function<void()>> script;
    bool scriptRanOut = false;

    std::deque<platform::MessageAnswer> messageAnswers;
    std::deque<std::function<void()>> whileMessageOpen;
    std::vector<ShownMessage> shownMessages;
    // Message boxes open now: the notification icon reports nothing meanwhile.
    int dialogsOpen = 0;
    std::deque<std::optional<int>> menuChoices;
    std::deque<std::function<void()>> whileMenuOpen;
    std::vector<ShownMenu> shownMenus;
    std::deque<std::filesystem::path> chosenFolders;
    std::vector<FolderChooserCall> folderChooserCalls;

    std::map<platform::TimerId, std::function<void()>> timers;
    platform::TimerId lastTimer = 0;
    bool released = false;
};

extern ToolkitState toolkit;

// The control of this number, or nullptr.
Control* FindControlRecord(int number);
void QueueControlEvent(int control, platform::ControlEventKind kind);
void DropNotificationIcon();

} // namespace lumidor::headless
