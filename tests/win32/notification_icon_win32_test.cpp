// The recorder's notification icon when the taskbar does not take it at once
// (not ready at logon) and when Explorer starts anew and has to be given every
// icon again, with the shell's own messages.
#include "platform/toolkit.h"
#include "tests/support/temp_folder.h"
#include "tests/win32/win32_support.h"

#include <shellapi.h>

#include <gtest/gtest.h>

#include <optional>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

constexpr wchar_t TrayClass[] = L"Shell_TrayWnd";

// The taskbar of Explorer (Wine's explorer.exe here), not the one of this process.
HWND RealTray() {
    HWND tray = nullptr;
    while ((tray = FindWindowExW(nullptr, tray, TrayClass, nullptr)) != nullptr) {
        DWORD process = 0;
        GetWindowThreadProcessId(tray, &process);
        if (process != GetCurrentProcessId())
            return tray;
    }
    return nullptr;
}

// A taskbar that is not ready: it stands in front of the real one, where the
// shell looks for it, and refuses every icon of other programs. This
// process's own questions go on to the real one, so that the test sees what
// the real one holds.
class UnreadyTaskbar {
  public:
    UnreadyTaskbar() {
        refused = 0;
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = TrayClass;
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TrayClass, nullptr, WS_POPUP, 0,
                                  0, 0, 0, nullptr, nullptr, windowClass.hInstance, nullptr);
    }
    ~UnreadyTaskbar() {
        DestroyWindow(window_);
        UnregisterClassW(TrayClass, GetModuleHandleW(nullptr));
    }
    UnreadyTaskbar(const UnreadyTaskbar&) = delete;
    UnreadyTaskbar& operator=(const UnreadyTaskbar&) = delete;

    bool inFront() const {
        return window_ != nullptr && FindWindowExW(nullptr, nullptr, TrayClass, nullptr) == window_;
    }
    static inline int refused = 0;

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM first, LPARAM second) {
        if (message != WM_COPYDATA)
            return DefWindowProcW(window, message, first, second);
        if (!InSendMessage())
            return SendMessageW(RealTray(), message, first, second);
        ++refused;
        return FALSE;
    }

    HWND window_ = nullptr;
};

// Explorer, started anew, holds no icon of before until it is given again.
void ForgetIconOf(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = 0;
    Shell_NotifyIconW(NIM_DELETE, &data);
}

// What Explorer tells every top-level window once its taskbar is there.
void BroadcastTaskbarCreated() {
    SendNotifyMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
}

TEST(NotificationIconWin32, ARefusedIconIsAskedForAgainAndGivenAgainToANewTaskbar) {
    testing::TempFolder temp;
    const fs::path program = testing::InstallLumidorIn(temp / L"Lumidor");
    std::optional<UnreadyTaskbar> unready(std::in_place);
    ASSERT_TRUE(unready->inFront());
    testing::StartedProcess process = testing::StartProgram(program, L"/autorun", temp.path());
    HWND window = testing::WaitForMainWindow(process);
    ASSERT_NE(window, nullptr);
    // Refused: the add, and the change that would have found an add taken
    // after all.
    EXPECT_TRUE(testing::WaitUntil([] { return UnreadyTaskbar::refused >= 2; }));
    EXPECT_FALSE(testing::HasNotificationIcon(window));

    // The taskbar becomes ready without a word: a later retry adds the icon.
    unready.reset();
    EXPECT_TRUE(testing::WaitUntil([&] { return testing::HasNotificationIcon(window); }))
        << "the refused icon was not asked for again";

    // Explorer starts anew. The program believes its icon there, so only the
    // broadcast can bring it back.
    ForgetIconOf(window);
    ASSERT_FALSE(testing::HasNotificationIcon(window));
    BroadcastTaskbarCreated();
    EXPECT_TRUE(testing::WaitUntil([&] { return testing::HasNotificationIcon(window); }))
        << "the new taskbar was not given the icon";

    // Explorer starts anew and refuses the icon at first, then broadcasts
    // again once its taskbar is ready.
    unready.emplace();
    ForgetIconOf(window);
    BroadcastTaskbarCreated();
    EXPECT_TRUE(testing::WaitUntil([] { return UnreadyTaskbar::refused >= 2; }));
    EXPECT_FALSE(testing::HasNotificationIcon(window));
    unready.reset();
    BroadcastTaskbarCreated();
    EXPECT_TRUE(testing::WaitUntil([&] { return testing::HasNotificationIcon(window); }))
        << "the icon did not come back to the ready taskbar";

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(testing::WaitForExit(process), std::optional<DWORD>(0));
    EXPECT_FALSE(testing::HasNotificationIcon(window));
}

// The program's own toolkit in this process, with its main window hidden.
class IconOfTheToolkit : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::MainWindowSetup setup;
        setup.title = "Lumidor";
        setup.visible = false;
        ASSERT_TRUE(platform::CreateMainWindow(setup));
        window = testing::OwnTopLevelWindow(L"LumidorMainWindow");
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        ForgetIconOf(window);
        platform::ReleaseToolkit();
    }
    HWND window = nullptr;
};

// An add whose answer timed out may have been taken all the same; the shell
// then refuses a second add of the icon it holds.
TEST_F(IconOfTheToolkit, AnIconTheShellAlreadyHoldsCountsAsAdded) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = 0;
    data.uFlags = NIF_ICON;
    data.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
    ASSERT_FALSE(Shell_NotifyIconW(NIM_ADD, &data)) << "the shell takes an icon twice";

    EXPECT_TRUE(platform::AddNotificationIcon(testing::LumidorExe(), 0));
    EXPECT_TRUE(platform::NotificationIconExists());
    platform::RemoveNotificationIcon();
    EXPECT_FALSE(testing::HasNotificationIcon(window));
}

} // namespace
} // namespace lumidor
