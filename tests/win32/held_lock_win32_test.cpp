// Lumidor.exe started with "/autorun" while another program holds
// Data\Recorder.lock open without sharing and does not answer as a recorder:
// it records with its icon, counts a minute once the holder lets go, and tells
// the user once when the lock stays held for five counted minutes. Counted
// minutes are real minutes here, so both scenes start when the tests start and
// are judged when they end, while the other tests run.
#include "core/date.h"
#include "core/history_record.h"
#include "recording/usage_files.h"
#include "tests/support/failure_notice_texts.h"
#include "tests/support/temp_folder.h"
#include "tests/win32/win32_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// Five counted minutes and the start, with room for a loaded machine.
constexpr DWORD FiveMinutesAtMost = 480000;
// The next counted minute after the one that told: a second notice would come then.
constexpr ULONGLONG AMinuteAndMore = 65000;

HANDLE HoldLockFile(const fs::path& data) {
    return CreateFileW((data / L"Recorder.lock").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Every minute of every week file, whatever day or week it is by now.
std::int32_t MinutesIn(const fs::path& data) {
    std::int32_t minutes = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(data / L"Weeks", error)) {
        const std::vector<std::uint8_t> bytes = testing::ReadFileBytes(entry.path());
        if (bytes.size() != WeekRecordSize)
            continue;
        for (const std::int32_t counted :
             DecodeWeekRecord(
                 std::span<const std::uint8_t, WeekRecordSize>(bytes.data(), WeekRecordSize))
                 .Minutes)
            minutes += counted;
    }
    return minutes;
}

std::wstring MessageTextOf(HWND box) {
    wchar_t text[4096] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 4096);
    return text;
}

// Answers every message box of the process as soon as it shows, from a thread
// of its own, and keeps what they said and when the first was answered.
class MessageBoxWatch {
  public:
    explicit MessageBoxWatch(DWORD processId)
        : processId_(processId), thread_([this] { Watch(); }) {}
    ~MessageBoxWatch() {
        stop_ = true;
        thread_.join();
    }
    MessageBoxWatch(const MessageBoxWatch&) = delete;
    MessageBoxWatch& operator=(const MessageBoxWatch&) = delete;

    std::vector<std::wstring> Texts() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return texts_;
    }
    // GetTickCount64 when the first box was answered; 0 before.
    ULONGLONG FirstAnsweredAt() const { return firstAnsweredAt_; }

  private:
    void Watch() {
        HWND answered = nullptr;
        while (!stop_) {
            HWND box = FindBox();
            if (box != nullptr && box != answered) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    texts_.push_back(MessageTextOf(box));
                }
                PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
                const ULONGLONG deadline = GetTickCount64() + testing::StateDeadline;
                while (IsWindow(box) && GetTickCount64() < deadline)
                    Sleep(20);
                answered = box;
                if (firstAnsweredAt_ == 0)
                    firstAnsweredAt_ = GetTickCount64();
            }
            Sleep(50);
        }
    }

    HWND FindBox() const {
        struct Search {
            DWORD processId;
            HWND found;
        } search{processId_, nullptr};
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto* search = reinterpret_cast<Search*>(data);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                wchar_t name[64] = {};
                GetClassNameW(window, name, 64);
                wchar_t title[64] = {};
                GetWindowTextW(window, title, 64);
                if (owner == search->processId && IsWindowVisible(window) &&
                    wcscmp(name, L"#32770") == 0 && wcscmp(title, L"Lumidor") == 0) {
                    search->found = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    DWORD processId_;
    std::atomic<bool> stop_{false};
    std::atomic<ULONGLONG> firstAnsweredAt_{0};
    mutable std::mutex mutex_;
    std::vector<std::wstring> texts_;
    std::thread thread_;
};

// One recorder started while the test holds its lock file.
struct HeldScene {
    fs::path data;
    HANDLE lock = INVALID_HANDLE_VALUE;
    testing::StartedProcess process;
    HWND window = nullptr;
    bool iconShown = false;
    DateValue startedAfter = InvalidDate;
    DateValue startedBefore = InvalidDate;

    void Start(const testing::TempFolder& temp, const wchar_t* name) {
        const fs::path program = testing::InstallLumidorIn(temp / name);
        data = temp / name / L"Data";
        fs::create_directories(data);
        lock = HoldLockFile(data);
        startedAfter = CurrentDate();
        process = testing::StartProgram(program, L"/autorun", temp.path());
        window = testing::WaitForMainWindow(process);
        startedBefore = CurrentDate();
        iconShown = window != nullptr &&
                    testing::WaitUntil([&] { return testing::HasNotificationIcon(window); });
    }
    void LetGo() {
        if (lock != INVALID_HANDLE_VALUE)
            CloseHandle(lock);
        lock = INVALID_HANDLE_VALUE;
    }
    std::optional<DWORD> Close() {
        if (window != nullptr)
            PostMessageW(window, WM_CLOSE, 0, 0);
        return testing::WaitForExit(process);
    }
};

class HeldLockScenes : public ::testing::Environment {
  public:
    void SetUp() override {
        // Only a run of every test waits for them.
        const std::string filter = ::testing::GTEST_FLAG(filter);
        if (filter != "*" && filter.find("HeldLock") == std::string::npos)
            return;
        running_ = true;
        setUpAt_ = GetTickCount64();
        temp_ = std::make_unique<testing::TempFolder>();
        freed_.Start(*temp_, L"Freigegeben");
        freed_.LetGo();
        held_.Start(*temp_, L"Gehalten für immer");
        if (held_.process.started)
            watch_ = std::make_unique<MessageBoxWatch>(held_.process.info.dwProcessId);
    }

    void TearDown() override {
        if (!running_)
            return;
        JudgeFreed();
        JudgeHeld();
        watch_.reset();
        held_.LetGo();
        temp_.reset();
        const ULONGLONG lasted = GetTickCount64() - setUpAt_;
        std::printf("[ HeldLock ] the scenes lasted %llu s in all\n", lasted / 1000);
    }

  private:
    // Let go right after the start: the first counted minute takes the
    // claim and lands, and the session is the run's whole.
    void JudgeFreed() {
        SCOPED_TRACE("the lock let go after the start");
        EXPECT_NE(freed_.window, nullptr) << "the start with the held lock ended";
        EXPECT_TRUE(freed_.iconShown) << "no icon while the lock was held";
        EXPECT_TRUE(
            testing::WaitUntil([&] { return MinutesIn(freed_.data) >= 1; }, FiveMinutesAtMost))
            << "no minute counted once the lock was free";
        const DateValue closedAt = CurrentDate();
        EXPECT_EQ(freed_.Close(), std::optional<DWORD>(0));
        const std::vector<HistoryRecord> history =
            testing::ReadHistoryFile(freed_.data / L"History.dat");
        ASSERT_EQ(history.size(), 1u);
        EXPECT_GE(history[0].switchOn, freed_.startedAfter);
        EXPECT_LE(history[0].switchOn, freed_.startedBefore);
        EXPECT_GE(history[0].switchOff, closedAt - 2);
        EXPECT_FALSE(fs::exists(freed_.data / L"Session.dat"));
    }

    // Held for good: one notice after five counted minutes, none at the
    // next, and nothing written into the folder.
    void JudgeHeld() {
        SCOPED_TRACE("the lock held for good");
        EXPECT_NE(held_.window, nullptr) << "the start with the held lock ended";
        EXPECT_TRUE(held_.iconShown) << "no icon while the lock was held";
        ASSERT_NE(watch_, nullptr);
        ASSERT_TRUE(
            testing::WaitUntil([&] { return watch_->FirstAnsweredAt() != 0; }, FiveMinutesAtMost))
            << "no notice after five counted minutes";
        const ULONGLONG quietUntil = watch_->FirstAnsweredAt() + AMinuteAndMore;
        testing::WaitUntil([&] { return GetTickCount64() >= quietUntil; }, 2 * AMinuteAndMore);
        const std::vector<std::wstring> texts = watch_->Texts();
        // Wine's Restart Manager names no program that holds a file.
        EXPECT_EQ(texts, std::vector<std::wstring>{testing::Wide(
                             testing::NoticeText(testing::ClaimHeldNotice, held_.data, ""))});
        EXPECT_EQ(held_.Close(), std::optional<DWORD>(0));
        // The start makes the folders; the minutes and the session never
        // reach them, as long as the lock is held.
        EXPECT_FALSE(fs::exists(held_.data / L"Session.dat")) << "written while the lock was held";
        EXPECT_FALSE(fs::exists(held_.data / L"History.dat")) << "written while the lock was held";
        EXPECT_TRUE(fs::is_empty(held_.data / L"Weeks")) << "written while the lock was held";
    }

    bool running_ = false;
    ULONGLONG setUpAt_ = 0;
    std::unique_ptr<testing::TempFolder> temp_;
    HeldScene freed_;
    HeldScene held_;
    std::unique_ptr<MessageBoxWatch> watch_;
};

[[maybe_unused]] ::testing::Environment* const scenes =
    ::testing::AddGlobalTestEnvironment(new HeldLockScenes);

} // namespace
} // namespace lumidor
