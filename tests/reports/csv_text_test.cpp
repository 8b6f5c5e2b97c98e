// The CSV encoding: quoting, rows, moments and the minutes of a session.
#include "reports/csv_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace lumidor {
namespace {

// A field is wrapped in double quotes only when it holds a semicolon, a double quote, a CR or an
// LF. Each quote inside is then doubled, so a lone quote becomes four quote characters. Commas and
// leading or trailing spaces leave a field bare, and the empty field stays empty.
TEST(CsvText, QuotesOnlyFieldsWithSeparatorQuoteOrLineBreak) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"Heruntergefahren", "Heruntergefahren"},
        {"Programm beendet", "Programm beendet"},
        {" Leerzeichen bleiben ", " Leerzeichen bleiben "},
        {"Komma, kein Trenner", "Komma, kein Trenner"},
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         "Gr\xC3\xB6\xC3\x9F"
         "e"},
        {"a;b", "\"a;b\""},
        {";", "\";\""},
        {"sagt \"nein\"", "\"sagt \"\"nein\"\"\""},
        {"\"", "\"\"\"\""},
        {"Zeile\r\nzwei", "\"Zeile\r\nzwei\""},
        {"nur\nLF", "\"nur\nLF\""},
        {"nur\rCR", "\"nur\rCR\""},
        {"\"a\";b\r\n", "\"\"\"a\"\";b\r\n\""},
    };
    for (const auto& [text, field] : cases)
        EXPECT_EQ(CsvField(text), field) << text;
}

TEST(CsvText, RowJoinsFieldsWithSemicolonsAndEndsWithCrLf) {
    const std::vector<std::string> fields = {"2011", "a;b", "", "x\"y"};
    // Each field is quoted on its own as above, so the empty third field gives two adjacent
    // semicolons. Every row ends in CR LF, even a row of a single field.
    EXPECT_EQ(CsvRow(fields), "2011;\"a;b\";;\"x\"\"y\"\r\n");
    EXPECT_EQ(CsvRow(std::vector<std::string>{"allein"}), "allein\r\n");
    EXPECT_EQ(CsvByteOrderMark, "\xEF\xBB\xBF");
}

// The largest DateValue prints as 19.01.2038 03:14:07, which is 2147483647 seconds after
// 01.01.1970 00:00:00. InvalidDate and the smallest value print as empty text.
TEST(CsvText, MomentsAsDayMonthYearAndTime) {
    const std::pair<DateValue, std::string> cases[] = {
        {DateFromFields(2011, 3, 7, 8, 15, 0), "07.03.2011 08:15:00"},
        {DateFromFields(2011, 12, 31, 23, 59, 59), "31.12.2011 23:59:59"},
        {0, "01.01.1970 00:00:00"},
        {std::numeric_limits<DateValue>::max(), "19.01.2038 03:14:07"},
        {InvalidDate, ""},
        {std::numeric_limits<DateValue>::min(), ""},
    };
    for (const auto& [moment, text] : cases)
        EXPECT_EQ(CsvMoment(moment), text) << moment;
}

// The minutes are the seconds between the two moments divided by 60 and rounded down, and a
// negative span gives 0. For example, 22:50:00 to 01:10:59 the next day is 8459 seconds, so 140
// minutes. Least to Most spans 4294967295 seconds, which is 71582788 minutes, so the difference
// must not overflow DateValue.
TEST(CsvText, SessionMinutesAreWholeMinutesRoundedDown) {
    const DateValue on = DateFromFields(2011, 3, 7, 22, 50, 0);
    constexpr DateValue Most = std::numeric_limits<DateValue>::max();
    constexpr DateValue Least = std::numeric_limits<DateValue>::min();
    struct Case {
        HistoryRecord session;
        std::int64_t minutes;
    };
    const Case cases[] = {
        {{on, on}, 0},
        {{on, on + 59}, 0},
        {{on, on + 60}, 1},
        {{on, on + 119}, 1},
        {{on, DateFromFields(2011, 3, 8, 1, 10, 59)}, 140}, // across midnight
        {{on, on + 7 * 86400 + 1800}, 10110},
        {{on, on - 60}, 0}, // switch-off before switch-on
        {{0, Most}, 35791394},
        {{Least, Most}, 71582788},
        {{Most, Least}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SessionMinutes(c.session), c.minutes)
            << c.session.switchOn << " .. " << c.session.switchOff;
}

} // namespace
} // namespace lumidor
