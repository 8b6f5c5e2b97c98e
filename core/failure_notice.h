// Failure notices: the message boxes that tell the user that nothing can be
// recorded or saved. They come only where the user can act on them: once the
// start has finished, never while the Windows session ends, and one at a time.
#pragma once

#include "core/data_folder.h"

#include <optional>
#include <string_view>

namespace lumidor {

struct FailureNotices {
    // The start has not finished: what it found is told once it has.
    bool starting = true;
    // A notice is on screen; ticks and messages run meanwhile, and no second
    // one opens over it.
    bool open = false;
    // The Windows session is ending: no box may hold it up.
    bool sessionEnds = false;
    // A recording start that could not write its data folder, told once the
    // start has finished.
    std::optional<FolderFailure> recordingStart;
    // The user has heard in this run that recording fails; once is enough.
    bool recordingTold = false;
    // A close told that limits changed in this run could not be saved; once
    // is enough.
    bool limitsTold = false;
};

// Whether a notice may come now.
bool FailureNoticeMayShow(const FailureNotices& notices);

// Shows the text in an error box titled "Lumidor" when a notice may come now;
// false, and nothing shown, when it may not.
bool ShowFailureNotice(FailureNotices& notices, std::string_view text);

} // namespace lumidor
