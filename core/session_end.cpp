/*
 * Maps each session end to the German text of the history list's end column; Unknown, and any
 * other stored byte outside the enum, falls through to an empty text.
 */
#include "core/session_end.h"

namespace lumidor {

std::string_view SessionEndText(SessionEnd end) {
    switch (end) {
    case SessionEnd::ShutDown:
        return "Heruntergefahren";
    case SessionEnd::LogOff:
        return "Abgemeldet";
    case SessionEnd::Sleep:
        return "Energiesparmodus";
    case SessionEnd::Standstill:
        return "Angehalten";
    case SessionEnd::Closed:
        return "Programm beendet";
    case SessionEnd::HardEnd:
        return "Unerwartet beendet";
    case SessionEnd::Unknown:
        break;
    }
    return "";
}

} // namespace lumidor
