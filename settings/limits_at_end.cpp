/*
 * Decides, limit by limit, which retention limit holds at the end of a run and whether
 * Settings.ini gets rewritten. DecideLimitsAtEnd passes each of the three limits through
 * LimitInForce, with Of taking the matching member out of the file's optional Limits. The results
 * fill inForce and changed, and toSave is set only when all three limits are known.
 */
#include "settings/limits_at_end.h"

namespace lumidor {
namespace {

// One limit: whether its field changed, and its value in force.
std::optional<std::int32_t> LimitInForce(std::int32_t atStart, std::optional<std::int32_t> field,
                                         std::optional<std::int32_t> inFile, bool& changed) {
    // The comparison comes before any return, so changed is set on every path, including the ones
    // that give none.
    changed = field.has_value() && *field != atStart;
    // Without its field the run cannot tell what the user wants.
    if (!field)
        return std::nullopt;
    if (changed)
        return *field;
    // An unchanged field defers to the file. For example, start 10, field 10 and file 20 give 20,
    // converted as a field would hold it. An unreadable file gives none.
    if (inFile)
        return LimitAsFieldHoldsIt(*inFile);
    return std::nullopt;
}

std::optional<std::int32_t> Of(const std::optional<Limits>& limits, std::int32_t Limits::*limit) {
    if (!limits)
        return std::nullopt;
    return (*limits).*limit;
}

} // namespace

LimitsAtEnd DecideLimitsAtEnd(const Limits& atStart, const KnownLimits& fields,
                              const std::optional<Limits>& inFile) {
    LimitsAtEnd end;
    end.inForce.calendarWeeks =
        LimitInForce(atStart.calendarWeeks, fields.calendarWeeks,
                     Of(inFile, &Limits::calendarWeeks), end.changed.calendarWeeks);
    end.inForce.years =
        LimitInForce(atStart.years, fields.years, Of(inFile, &Limits::years), end.changed.years);
    end.inForce.historyItems =
        LimitInForce(atStart.historyItems, fields.historyItems, Of(inFile, &Limits::historyItems),
                     end.changed.historyItems);
    const KnownLimits& known = end.inForce;
    if (known.calendarWeeks && known.years && known.historyItems)
        end.toSave = Limits{*known.calendarWeeks, *known.years, *known.historyItems};
    return end;
}

} // namespace lumidor
