// Which limits hold at the end of a run, and what the run saves. Two copies of
// the program may run at once, a recorder all day and a viewing copy in which
// the user changes a limit; each read Settings.ini at its own start. So a run
// saves only the limits the user changed in it, onto what the file holds now,
// and the retention goes by the limits after that. A limit that is not known
// (its field is missing, or the file cannot be read) deletes nothing and is
// never saved over the file.
#pragma once

#include "core/limits.h"

#include <cstdint>
#include <optional>

namespace lumidor {

// What the start put into the limit fields, as the fields held it: a field
// that holds another value at the end was changed in this run.
struct LimitsAtStart {
    Limits shown;
    // Whether the start read them from Settings.ini (a missing file gives the
    // defaults). When not, they are stand-ins that trim no history.
    bool read = false;
};

// One value per limit; none where it is not known.
struct KnownLimits {
    std::optional<std::int32_t> calendarWeeks;
    std::optional<std::int32_t> years;
    std::optional<std::int32_t> historyItems;
    friend bool operator==(const KnownLimits&, const KnownLimits&) = default;
};

struct ChangedLimits {
    bool calendarWeeks = false;
    bool years = false;
    bool historyItems = false;
    bool Any() const { return calendarWeeks || years || historyItems; }
    friend bool operator==(const ChangedLimits&, const ChangedLimits&) = default;
};

struct LimitsAtEnd {
    // The limits in force, for the retention; none deletes nothing.
    KnownLimits inForce;
    // The limits whose fields the user changed in this run.
    ChangedLimits changed;
    // What Settings.ini is to hold; none leaves the file as it is, since one
    // of its limits is not known.
    std::optional<Limits> toSave;
    friend bool operator==(const LimitsAtEnd&, const LimitsAtEnd&) = default;
};

// atStart: what the start put into the limit fields, as they held it then.
// fields: what they hold now (none for a field that does not exist). inFile:
// what Settings.ini holds now (ReadSettings: none when it cannot be read).
// A field that differs from its start value was changed in this run and
// holds; any other limit is the file's, as a field would hold it.
LimitsAtEnd DecideLimitsAtEnd(const Limits& atStart, const KnownLimits& fields,
                              const std::optional<Limits>& inFile);

} // namespace lumidor
