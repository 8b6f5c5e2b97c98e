// Timers bound to no window: SetTimer with a null window and a procedure. The
// procedure runs from the dispatch of the thread's messages, in the event loop
// and in every modal loop (message boxes, the folder chooser).
#include "platform/win32/toolkit_win32.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace lumidor::win32 {
namespace {

struct Timer {
    std::function<void()> procedure;
    // Calls under way: a procedure that opens a message box runs again inside it.
    int calls = 0;
};

// Each procedure stays at its place from start to stop, so a tick calls it
// where it is, without a copy or an allocation, whatever it captures.
std::map<UINT_PTR, std::unique_ptr<Timer>> timers;
// Timers stopped by their own procedure, or inside it; freed once it returns.
std::vector<std::unique_ptr<Timer>> stoppedWhileRunning;

void CALLBACK TimerProcedure(HWND, UINT, UINT_PTR id, DWORD) {
    const auto found = timers.find(id);
    if (found == timers.end())
        return;
    Timer* timer = found->second.get();
    ++timer->calls;
    timer->procedure();
    if (--timer->calls == 0)
        std::erase_if(stoppedWhileRunning, [timer](const std::unique_ptr<Timer>& stopped) {
            return stopped.get() == timer;
        });
}

// Kills the timer; its procedure goes now, or when the call under way returns.
void Stop(std::map<UINT_PTR, std::unique_ptr<Timer>>::iterator found) {
    KillTimer(nullptr, found->first);
    if (found->second->calls > 0)
        stoppedWhileRunning.push_back(std::move(found->second));
    timers.erase(found);
}

} // namespace

void StopAllTimers() {
    while (!timers.empty())
        Stop(timers.begin());
}

} // namespace lumidor::win32

namespace lumidor::platform {

TimerId StartTimer(unsigned periodMilliseconds, std::function<void()> onTick) {
    if (!onTick)
        return 0;
    auto timer = std::make_unique<win32::Timer>();
    timer->procedure = std::move(onTick);
    const UINT_PTR id = SetTimer(nullptr, 0, periodMilliseconds, win32::TimerProcedure);
    if (id == 0)
        return 0;
    win32::timers[id] = std::move(timer);
    return id;
}

void StopTimer(TimerId timer) {
    const auto found = win32::timers.find(timer);
    if (timer != 0 && found != win32::timers.end())
        win32::Stop(found);
}

} // namespace lumidor::platform
