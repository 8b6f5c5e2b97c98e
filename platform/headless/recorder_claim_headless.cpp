// Claims of data folders within this process; a test plays the other process
// that holds one.
#include "platform/headless/headless.h"
#include "platform/headless/internal.h"
#include "platform/recorder_claim.h"

#include <set>
#include <string>

namespace lumidor {
namespace {

struct ClaimState {
    std::set<std::string> heldElsewhere;
    bool unavailable = false;
    bool held = false;
    std::filesystem::path heldFolder;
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

void HoldRecorderClaimElsewhere(const std::filesystem::path& dataFolder) {
    claims.heldElsewhere.insert(KeyOf(dataFolder));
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

} // namespace headless

namespace platform {

RecorderClaim ClaimRecorder(const std::filesystem::path& dataFolder, std::chrono::milliseconds) {
    if (claims.unavailable)
        return RecorderClaim::Unavailable;
    if (claims.heldElsewhere.contains(KeyOf(dataFolder)))
        return RecorderClaim::HeldElsewhere;
    claims.held = true;
    claims.heldFolder = dataFolder;
    return RecorderClaim::Taken;
}

void ReleaseRecorderClaim() {
    if (!claims.held)
        return;
    headless::Note("release claim");
    claims.held = false;
    claims.heldFolder.clear();
}

bool ShowRunningRecorder(const std::filesystem::path& dataFolder) {
    claims.showRequests.push_back(dataFolder);
    return claims.heldElsewhere.contains(KeyOf(dataFolder));
}

} // namespace platform
} // namespace lumidor
