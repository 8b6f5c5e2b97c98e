// Claims of data folders within this process; a test plays the other process
// that holds one, a recorder that answers a request to show itself or
// something that does not.
#include "platform/headless/headless.h"
#include "platform/headless/internal.h"
#include "platform/recorder_claim.h"

#include <map>
#include <string>

namespace lumidor {
namespace {

struct ClaimState {
    // Folders whose claim another process holds, and whether it answers a
    // request to show itself.
    std::map<std::string, bool> heldElsewhere;
    bool unavailable = false;
    bool held = false;
    std::filesystem::path heldFolder;
    std::filesystem::path awaitedFolder;
    std::vector<std::filesystem::path> showRequests;
};

ClaimState claims;

// One folder, whatever the spelling, with a trailing separator or without.
std::string KeyOf(const std::filesystem::path& folder) {
    std::string key = headless::NormalPath(folder).generic_string();
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

} // namespace

namespace headless {

void ResetRecorderClaim() {
    claims = ClaimState{};
}

void HoldRecorderClaimElsewhere(const std::filesystem::path& dataFolder, bool answersShowRequests) {
    claims.heldElsewhere[KeyOf(dataFolder)] = answersShowRequests;
}

void ReleaseRecorderClaimElsewhere(const std::filesystem::path& dataFolder) {
    claims.heldElsewhere.erase(KeyOf(dataFolder));
}

void MakeRecorderClaimsUnavailable() {
    claims.unavailable = true;
}

bool RecorderClaimHeld() {
    return claims.held;
}

std::filesystem::path RecorderClaimFolder() {
    return claims.held ? claims.heldFolder : std::filesystem::path();
}

const std::vector<std::filesystem::path>& ShowRecorderRequests() {
    return claims.showRequests;
}

std::filesystem::path AwaitedRecorderClaim() {
    return claims.awaitedFolder;
}

} // namespace headless

namespace platform {

RecorderClaim ClaimRecorder(const std::filesystem::path& dataFolder, std::chrono::milliseconds) {
    if (claims.unavailable)
        return RecorderClaim::Unavailable;
    if (claims.heldElsewhere.contains(KeyOf(dataFolder)))
        return RecorderClaim::HeldElsewhere;
    claims.held = true;
    claims.heldFolder = dataFolder;
    claims.awaitedFolder.clear();
    return RecorderClaim::Taken;
}

void ReleaseRecorderClaim() {
    if (!claims.held)
        return;
    headless::Note("release claim");
    claims.held = false;
    claims.heldFolder.clear();
}

void AwaitRecorderClaim(const std::filesystem::path& dataFolder) {
    claims.awaitedFolder = dataFolder;
}

std::filesystem::path RecorderClaimFile(const std::filesystem::path& dataFolder) {
    return dataFolder / "Recorder.lock";
}

bool ShowRunningRecorder(const std::filesystem::path& dataFolder) {
    claims.showRequests.push_back(dataFolder);
    const auto holder = claims.heldElsewhere.find(KeyOf(dataFolder));
    return holder != claims.heldElsewhere.end() && holder->second;
}

} // namespace platform
} // namespace lumidor
