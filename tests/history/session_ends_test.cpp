// SessionEnds.dat, how each session ended beside History.dat, and the texts
// the history list shows of it.
#include "history/history.h"
#include "history/session_ends.h"

#include "platform/headless/headless.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// A fixed start time for the duration cases; DateValue counts seconds, so Monday + 60 is one
// minute later and gives "0:01".
const DateValue Monday = DateFromFields(2011, 3, 7, 8, 15, 0);

// Unknown maps to an empty text, so a session without a note shows an empty cell, while a session
// still running takes its text from the separate RunningSessionEndText constant.
TEST(SessionEndTexts, EachEndHasItsText) {
    const std::pair<SessionEnd, std::string> table[] = {
        {SessionEnd::Unknown, ""},
        {SessionEnd::ShutDown, "Heruntergefahren"},
        {SessionEnd::LogOff, "Abgemeldet"},
        {SessionEnd::Sleep, "Energiesparmodus"},
        {SessionEnd::Standstill, "Angehalten"},
        {SessionEnd::Closed, "Programm beendet"},
        {SessionEnd::HardEnd, "Unerwartet beendet"},
    };
    for (const auto& [end, text] : table)
        EXPECT_EQ(SessionEndText(end), text);
    EXPECT_EQ(RunningSessionEndText, "läuft");
}

// Seconds are cut off, not rounded, and hours do not wrap at a day. For example, 2147483647 s is
// 596523 h with 847 s left, which is 14 min 7 s, so the text is "596523:14". A negative span reads
// "0:00", and an InvalidDate at either end gives an empty text.
TEST(SessionEndTexts, DurationInHoursAndMinutes) {
    const struct {
        const char* name;
        DateValue switchOn;
        DateValue switchOff;
        std::string text;
    } table[] = {
        {"0 s", Monday, Monday, "0:00"},
        {"59 s", Monday, Monday + 59, "0:00"},
        {"60 s", Monday, Monday + 60, "0:01"},
        {"9 h 25 min", Monday, Monday + 9 * 3600 + 25 * 60 + 30, "9:25"},
        {"31 h 5 min, past a day", Monday, Monday + 31 * 3600 + 5 * 60, "31:05"},
        {"a switch-off before the switch-on", Monday, Monday - 3600, "0:00"},
        {"the longest a DateValue holds", 0, 2147483647, "596523:14"},
        {"a damaged switch-on", InvalidDate, Monday, ""},
        {"a damaged switch-off", Monday, InvalidDate, ""},
    };
    for (const auto& c : table)
        EXPECT_EQ(SessionDurationText({c.switchOn, c.switchOff}), c.text) << c.name;
}

// Each test gets its own temporary folder with a Data subfolder, and headless::Reset runs before
// and after it so that held files set in one test do not reach the next.
class SessionEndsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        fs::create_directories(data);
    }
    void TearDown() override { headless::Reset(); }

    // Reads the file raw, so the tests check the exact bytes on disk rather than what
    // ReadSessionEnds makes of them.
    std::vector<std::uint8_t> Bytes() const { return testing::ReadFileBytes(file); }

    testing::TempFolder temp;
    // Appending an empty element gives the folder path a trailing separator; file is the path the
    // session-end functions are expected to use inside it.
    const fs::path data = temp / "Data" / "";
    const fs::path file = temp / "Data" / "SessionEnds.dat";
};

// 8 bytes a session: the switch-on, the end, three zero bytes.
TEST_F(SessionEndsFile, NotesEachEndBySwitchOnInEightBytes) {
    // With no file there are no ends, and reading must not create the file.
    EXPECT_EQ(ReadSessionEnds(data).ends.size(), 0u);
    EXPECT_FALSE(fs::exists(file)) << "reading creates nothing";

    ASSERT_TRUE(NoteSessionEnd(data, 0x01020304, SessionEnd::Sleep));
    ASSERT_TRUE(NoteSessionEnd(data, 0x01000000, SessionEnd::ShutDown));
    // Records are kept in ascending switch-on order, not in write order: 0x01000000 was written
    // second but comes first. Each record is the switch-on in little-endian order, then the end
    // code (ShutDown 1, Sleep 3), then zero padding.
    EXPECT_EQ(Bytes(), (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x01, 1, 0, 0, 0, //
                                                  0x04, 0x03, 0x02, 0x01, 3, 0, 0, 0}));

    // A note of a session found after a hard end leaves the one of its own end.
    ASSERT_TRUE(NoteSessionEnd(data, 0x01020304, SessionEnd::HardEnd, false));
    // With false as the last argument, a note that already exists for the same switch-on stays:
    // Sleep is kept and HardEnd is dropped.
    EXPECT_EQ(SessionEndOf(ReadSessionEnds(data), 0x01020304), SessionEnd::Sleep);
    // With the default last argument, the new end replaces the old one, so each switch-on still
    // has a single record.
    ASSERT_TRUE(NoteSessionEnd(data, 0x01020304, SessionEnd::Closed));
    const SessionEnds read = ReadSessionEnds(data);
    EXPECT_TRUE(read.readable);
    EXPECT_FALSE(read.damaged);
    EXPECT_EQ(SessionEndOf(read, 0x01020304), SessionEnd::Closed);
    EXPECT_EQ(SessionEndOf(read, 0x01000000), SessionEnd::ShutDown);
    // A switch-on with no record reads as Unknown.
    EXPECT_EQ(SessionEndOf(read, 0x01000001), SessionEnd::Unknown);
    // The write must leave no .new file behind.
    EXPECT_FALSE(fs::exists(temp / "Data" / "SessionEnds.dat.new"));
}

// A damaged, short or foreign file gives what it holds of whole, valid
// records, and the next write leaves the rest out.
TEST_F(SessionEndsFile, ADamagedOrForeignFileGivesItsValidNotesAndIsMendedAtTheNextWrite) {
    // The one valid record that the longer cases start with: switch-on 0x10, end 5.
    const std::vector<std::uint8_t> good = {0x10, 0, 0, 0, 5, 0, 0, 0};
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // Counts only the whole, valid records before the bad part. An end of 0 or 7, a set
        // padding byte, or a switch-on of 0xFFFFFFFF (negative) makes a record invalid.
        std::size_t valid;
    } cases[] = {
        {"empty", {}, 0},
        {"a piece", {0x10, 0, 0}, 0},
        {"a record and a piece", {0x10, 0, 0, 0, 5, 0, 0, 0, 0x20, 0}, 1},
        {"an end of 0", {0x10, 0, 0, 0, 5, 0, 0, 0, 0x20, 0, 0, 0, 0, 0, 0, 0}, 1},
        {"an end of 7", {0x10, 0, 0, 0, 5, 0, 0, 0, 0x20, 0, 0, 0, 7, 0, 0, 0}, 1},
        {"a padding byte set", {0x10, 0, 0, 0, 5, 0, 0, 0, 0x20, 0, 0, 0, 2, 0, 1, 0}, 1},
        {"a negative switch-on",
         {0x10, 0, 0, 0, 5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0},
         1},
        {"text",
         std::vector<std::uint8_t>(std::begin("[Sitzungen]\r\nEnde=1\r\n"),
                                   std::end("[Sitzungen]\r\nEnde=1\r\n")),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::WriteFileBytes(file, c.bytes);
        const SessionEnds read = ReadSessionEnds(data);
        EXPECT_TRUE(read.readable);
        EXPECT_EQ(read.ends.size(), c.valid);
        // The file is damaged exactly when some bytes did not form valid records. For example, "a
        // record and a piece" is 10 bytes with 1 valid record, and 10 ≠ 8, so it is damaged; an
        // empty file is 0 bytes with 0 records and is not damaged.
        EXPECT_EQ(read.damaged, c.bytes.size() != c.valid * 8);
        ASSERT_TRUE(NoteSessionEnd(data, 0x30, SessionEnd::LogOff));
        // After the write, only the valid record survives, and the new note (0x30, LogOff = 2)
        // follows it in switch-on order.
        std::vector<std::uint8_t> mended = c.valid == 1 ? good : std::vector<std::uint8_t>{};
        mended.insert(mended.end(), {0x30, 0, 0, 0, 2, 0, 0, 0});
        EXPECT_EQ(Bytes(), mended);
    }
}

// A file held by another program may hold notes this run has not seen: it is
// not written over, and its cells stay empty.
TEST_F(SessionEndsFile, AFileThatCannotBeReadIsNotWrittenOver) {
    testing::WriteFileBytes(file, {0x10, 0, 0, 0, 5, 0, 0, 0});
    // With true, the hold is exclusive: the headless layer then refuses readers as well.
    ASSERT_TRUE(headless::HoldFile(file, true));
    // readable is false here, which separates a file that could not be opened from one with no
    // notes.
    EXPECT_FALSE(ReadSessionEnds(data).readable);
    EXPECT_FALSE(NoteSessionEnd(data, 0x30, SessionEnd::LogOff));
    // Both writers refuse, rather than replace the file with only the notes they know.
    EXPECT_FALSE(KeepSessionEndsFrom(data, 0x30));
    headless::ReleaseHeldFiles();
    EXPECT_EQ(Bytes(), (std::vector<std::uint8_t>{0x10, 0, 0, 0, 5, 0, 0, 0}));
}

TEST_F(SessionEndsFile, TheTrimKeepsTheNotesFromTheOldestKeptSessionOn) {
    for (DateValue switchOn : {0x10, 0x20, 0x30})
        ASSERT_TRUE(NoteSessionEnd(data, switchOn, SessionEnd::ShutDown));
    // Records before switch-on 0x20 are dropped; the record at 0x20 itself is kept.
    ASSERT_TRUE(KeepSessionEndsFrom(data, 0x20));
    EXPECT_EQ(Bytes(), (std::vector<std::uint8_t>{0x20, 0, 0, 0, 1, 0, 0, 0, //
                                                  0x30, 0, 0, 0, 1, 0, 0, 0}));
    // Nothing to drop: nothing written, and no file made where there is none.
    const int opensBefore = headless::FileOpenCount();
    ASSERT_TRUE(KeepSessionEndsFrom(data, 0x20));
    // When nothing is to be dropped, the trim opens the file once to read it and does not write.
    EXPECT_EQ(headless::FileOpenCount() - opensBefore, 1);
    fs::remove(file);
    // With no file at all, the trim still succeeds and creates none.
    ASSERT_TRUE(KeepSessionEndsFrom(data, 0x20));
    EXPECT_FALSE(fs::exists(file));
}

} // namespace
} // namespace lumidor
