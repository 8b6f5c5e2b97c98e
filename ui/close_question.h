// The question before a recording run ends, asked by the window's close
// button and by the notification icon's menu.
#pragma once

#include "ui/run_phase.h"

namespace lumidor {

// Asks whether recording may end: Yes and No, No the default. True for Yes.
// While the question is open (a close command that another program sends
// meanwhile), a second ask shows nothing and is answered No: the open
// question decides.
bool AskToEndRecording(RunPhase& phase);

} // namespace lumidor
