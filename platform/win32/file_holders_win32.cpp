// Implemented: the programs that hold a file open, as the Restart Manager
// names them (Windows Vista on), loaded from the system folder at run time.
// Lacking: names of processes of other users where the Restart Manager keeps
// them to itself, and any handle of another computer on a share; Wine names
// none.
#include "platform/files.h"
#include "platform/win32/system_dlls_win32.h"
#include "platform/win32/text_win32.h"

#include <windows.h>

#include <restartmanager.h>

#include <algorithm>
#include <vector>

namespace lumidor::platform {
namespace {

struct RestartManager {
    decltype(&RmStartSession) startSession = nullptr;
    decltype(&RmRegisterResources) registerResources = nullptr;
    decltype(&RmGetList) getList = nullptr;
    decltype(&RmEndSession) endSession = nullptr;
};

RestartManager LoadRestartManager() {
    constexpr const wchar_t* Dll = L"rstrtmgr.dll";
    return {win32::SystemFunction<decltype(&RmStartSession)>(Dll, "RmStartSession"),
            win32::SystemFunction<decltype(&RmRegisterResources)>(Dll, "RmRegisterResources"),
            win32::SystemFunction<decltype(&RmGetList)>(Dll, "RmGetList"),
            win32::SystemFunction<decltype(&RmEndSession)>(Dll, "RmEndSession")};
}

// The full path as the Restart Manager compares it; it knows no \\?\ prefix.
std::wstring FullPath(const std::filesystem::path& path) {
    const std::wstring given = path.wstring();
    const DWORD length = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return given;
    std::wstring full(length, L'\0');
    full.resize(GetFullPathNameW(given.c_str(), length, full.data(), nullptr));
    return full;
}

} // namespace

std::vector<std::string> ProgramsHoldingFile(const std::filesystem::path& path) {
    static const RestartManager manager = LoadRestartManager();
    if (manager.startSession == nullptr || manager.registerResources == nullptr ||
        manager.getList == nullptr || manager.endSession == nullptr)
        return {};
    DWORD session = 0;
    WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
    if (manager.startSession(&session, 0, key) != ERROR_SUCCESS)
        return {};
    std::vector<std::string> names;
    const std::wstring file = FullPath(path);
    LPCWSTR files[] = {file.c_str()};
    if (manager.registerResources(session, 1, files, 0, nullptr, 0, nullptr) == ERROR_SUCCESS) {
        // The list may grow between the two calls; a few rounds settle it.
        std::vector<RM_PROCESS_INFO> processes(4);
        for (int round = 0; round < 3; ++round) {
            UINT needed = 0;
            UINT count = static_cast<UINT>(processes.size());
            DWORD reasons = 0;
            const DWORD result =
                manager.getList(session, &needed, &count, processes.data(), &reasons);
            if (result == ERROR_MORE_DATA) {
                processes.resize(needed + 2);
                continue;
            }
            if (result == ERROR_SUCCESS) {
                for (UINT at = 0; at < count && at < processes.size(); ++at) {
                    std::string name = win32::Narrow(processes[at].strAppName);
                    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
                        names.push_back(std::move(name));
                }
            }
            break;
        }
    }
    manager.endSession(session);
    return names;
}

} // namespace lumidor::platform
