// One recording process per data folder, among all processes that reach it:
// every user, every logon session, and other computers through a share. Only
// who may write the folder can claim it. The claim is held by something the
// system itself gives up when the process ends, however it ends, so a crash or
// a power cut never leaves a folder claimed.
#pragma once

#include <chrono>
#include <filesystem>

namespace lumidor::platform {

enum class RecorderClaim {
    Taken,         // this process holds the claim of the folder now
    HeldElsewhere, // another process holds it
    Unavailable,   // nothing could be made to hold a claim (a folder that cannot be
                   // written or is missing): whether another process records is unknown
};

// Claims the data folder for this process until ReleaseRecorderClaim or the end
// of the process. A claim held elsewhere is waited for up to the patience given:
// another copy may hold it for a moment only. Two spellings of one folder (upper
// and lower case, another drive letter for it) name the same claim. Claiming a
// folder this process holds again changes nothing.
RecorderClaim ClaimRecorder(const std::filesystem::path& dataFolder,
                            std::chrono::milliseconds patience);

// Gives the claim up; nothing happens when this process holds none.
void ReleaseRecorderClaim();

// This process records into the folder while another process holds its claim
// without answering a request to show itself (something that is no recorder:
// a backup, a virus scanner, a file server that keeps a crashed computer's
// handle). Until this process takes the claim, a later start's request to show
// reaches it as it would reach the holder, so that start ends.
void AwaitRecorderClaim(const std::filesystem::path& dataFolder);

// The file whose being open makes the claim of the folder, to name it to the
// user when something else holds it.
std::filesystem::path RecorderClaimFile(const std::filesystem::path& dataFolder);

// Asks the process that holds the folder's claim (or awaits it) to show its
// main window in front, as a click on its notification icon does. False when no
// such window answers (another user's desktop, a holder that is no recorder, or
// no holder at all). The holder sees the request as the event ShowRequest.
bool ShowRunningRecorder(const std::filesystem::path& dataFolder);

} // namespace lumidor::platform
