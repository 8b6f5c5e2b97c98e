// The limits in force at the end of a run and what it saves, from what the
// start loaded, what the fields hold now and what Settings.ini holds now.
#include "settings/limits_at_end.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace lumidor {
namespace {

// Stands for a Settings.ini that exists but cannot be read. A missing file is written as Limits{}
// instead, which gives the defaults {8, 4, 30}.
constexpr std::optional<Limits> Unreadable = std::nullopt;
// Marks a single limit in a KnownLimits that has no known value.
constexpr std::nullopt_t Unknown = std::nullopt;

// A limit counts as changed when its field differs from what the start loaded. A changed limit
// keeps the field's value. Every other limit takes the file's current value, raised or lowered
// into the field's range. A save is made only when all three limits in force are known.
TEST(LimitsAtEnd, OnlyTheLimitsChangedInTheRunOverrideWhatTheFileHoldsNow) {
    struct EndCase {
        std::string_view name;
        Limits atStart;
        KnownLimits fields;
        std::optional<Limits> inFile;
        KnownLimits inForce;
        // Changes are measured against atStart, not against the file. In "another copy saved 20
        // weeks", the fields equal atStart, so nothing is changed and the file's 20 comes through.
        ChangedLimits changed;
        // A nullopt here means the run writes nothing, for instance when any limit in force is
        // unknown.
        std::optional<Limits> saved;
    };
    const EndCase cases[] = {
        {"nothing changed anywhere",
         {8, 4, 30},
         {8, 4, 30},
         Limits{8, 4, 30},
         {8, 4, 30},
         {},
         Limits{8, 4, 30}},
        {"another copy saved 20 weeks during the run",
         {8, 4, 30},
         {8, 4, 30},
         Limits{20, 4, 30},
         {20, 4, 30},
         {},
         Limits{20, 4, 30}},
        {"this run changed the years, another copy the weeks",
         {8, 4, 30},
         {8, 6, 30},
         Limits{20, 4, 30},
         {20, 6, 30},
         {false, true, false},
         Limits{20, 6, 30}},
        {"both changed the weeks: this run's value wins",
         {8, 4, 30},
         {12, 4, 30},
         Limits{20, 4, 30},
         {12, 4, 30},
         {true, false, false},
         Limits{12, 4, 30}},
        {"every limit changed in this run",
         {8, 4, 30},
         {1, 100, 50},
         Limits{20, 9, 70},
         {1, 100, 50},
         {true, true, true},
         Limits{1, 100, 50}},
        {"values out of range in the file, as a field holds them",
         {8, 4, 30},
         {8, 4, 30},
         Limits{250, 0, -3},
         {100, 1, 1},
         {},
         Limits{100, 1, 1}},
        {"the file went missing: its defaults",
         {20, 10, 3},
         {20, 10, 3},
         Limits{},
         {8, 4, 30},
         {},
         Limits{8, 4, 30}},
        {"unreadable now, nothing changed: nothing known, nothing saved",
         {20, 10, 3},
         {20, 10, 3},
         Unreadable,
         {Unknown, Unknown, Unknown},
         {},
         std::nullopt},
        {"unreadable now, one limit changed: it holds, no save",
         {20, 10, 3},
         {20, 5, 3},
         Unreadable,
         {Unknown, 5, Unknown},
         {false, true, false},
         std::nullopt},
        {"unreadable now, every limit changed: all known, saved",
         {20, 10, 3},
         {21, 11, 4},
         Unreadable,
         {21, 11, 4},
         {true, true, true},
         Limits{21, 11, 4}},
        {"unreadable at the start (defaults shown), readable now",
         {8, 4, 30},
         {8, 4, 30},
         Limits{20, 10, 3},
         {20, 10, 3},
         {},
         Limits{20, 10, 3}},
        {"a field that does not exist: its limit is not known",
         {8, 4, 30},
         {Unknown, 4, 30},
         Limits{8, 4, 30},
         {Unknown, 4, 30},
         {},
         std::nullopt},
    };
    // Each case is independent: DecideLimitsAtEnd sees only that case's three inputs.
    for (const EndCase& c : cases) {
        // Failures name the case that produced them.
        SCOPED_TRACE(c.name);
        const LimitsAtEnd end = DecideLimitsAtEnd(c.atStart, c.fields, c.inFile);
        // The file's 250, 0 and -3 become 100, 1 and 1, the same as a field holding them would
        // show.
        EXPECT_EQ(end.inForce, c.inForce);
        EXPECT_EQ(end.changed, c.changed);
        EXPECT_EQ(end.toSave, c.saved);
    }
}

} // namespace
} // namespace lumidor
