// The export button from the chooser to the closing message, on real files.
#include "core/control_numbers.h"
#include "platform/toolkit.h"
#include "reports/html_document.h"
#include "reports/html_export.h"
#include "reports/period_list.h"
#include "reports/png_batch.h"
#include "reports/usage_chart.h"
#include "tests/reports/png_test_support.h"
#include "tests/reports/reports_fixture.h"
#include "tests/support/headless_support.h"

#include <gtest/gtest.h>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

const std::string WeeksTitle =
    "<br><br><span class=\"titles\"><big><big>Diagramme der Tage</big></big></span><br><br>\r\n";
const std::string YearsTitle =
    "<br><br><span class=\"titles\"><big><big>Diagramme der Monate</big></big></span><br><br>\r\n";
const std::string HistoryHead =
    "<br><br><span class=\"titles\"><big><big>Verlauf</big></big></span><br><br>\r\n"
    "<table border=\"0\" cellpadding=\"1\" cellspacing=\"1\"><tbody>\r\n"
    "<tr>\r\n"
    "<td style=\"width: 338px; font-weight: bold;\">PC eingeschaltet</td>\r\n"
    "<td style=\"width: 338px; font-weight: bold;\">PC ausgeschaltet</td>\r\n"
    "</tr>\r\n";
const std::string HistoryEnd = "</tbody></table>\r\n";
const std::string End = "</body></html>\r\n";

std::string Text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Drives the whole export through the headless toolkit. Period files are written into dataFolder,
// then listed and ticked, and Export answers the folder chooser with exportFolder before
// ExportHtml runs.
class HtmlExport : public testing::ReportsTest {
  protected:
    // Each test runs with the clock at noon on 09.02.2011. The export folder is created up front,
    // so the chooser can return a folder that exists.
    void SetUp() override {
        testing::ReportsTest::SetUp();
        testing::SetNow(DateFromFields(2011, 2, 9, 12, 0, 0));
        fs::create_directories(exportFolder);
    }

    // Must run after the period files are written and before any Tick, since ticks look up the
    // items filled here.
    void FillExportLists() {
        FillPeriodList(dataFolder, 0, control::WeekExportList);
        FillPeriodList(dataFolder, 1, control::YearExportList);
    }
    // Ticks the item whose text matches exactly. A missing text fails the test, but ASSERT_NE
    // returns only from this helper, so the calling test goes on.
    void Tick(int control, const std::string& text) {
        const std::vector<std::string> items = Items(control);
        const auto found = std::find(items.begin(), items.end(), text);
        ASSERT_NE(found, items.end()) << text;
        headless::SetItemChecked(control, static_cast<int>(found - items.begin()), true);
    }
    // The records go back to back into History.dat, each one as EncodeHistoryRecord gives it.
    void WriteHistory(const std::vector<HistoryRecord>& records) {
        std::vector<std::uint8_t> bytes;
        for (const HistoryRecord& record : records) {
            const auto encoded = EncodeHistoryRecord(record);
            bytes.insert(bytes.end(), encoded.begin(), encoded.end());
        }
        testing::WriteFileBytes(dataFolder / "History.dat", bytes);
    }
    void IncludeHistory() { platform::SetControlState(control::IncludeHistoryCheckbox, 1); }
    // The answer must be queued before ExportHtml, because the export asks the chooser first. Each
    // call queues exactly one answer.
    void Export() {
        headless::QueueChosenFolder(exportFolder);
        ExportHtml(charts, dataFolder);
    }
    std::string Document() const { return Text(testing::ReadFileBytes(DocumentFile())); }
    fs::path DocumentFile() const { return exportFolder / "Lumidor Export.html"; }
    fs::path Png(const std::string& name) const {
        return exportFolder / "Images" / (name + ".png");
    }

    // The last message box shown, and that it is the count-th of the test.
    void ExpectMessage(std::size_t count, std::string_view text, platform::MessageIcon icon) {
        const auto& messages = headless::ShownMessages();
        // Checking the count first, with an ASSERT, also keeps messages.back() from being read
        // when no message was shown.
        ASSERT_EQ(messages.size(), count);
        EXPECT_EQ(messages.back().title, "Lumidor");
        EXPECT_EQ(messages.back().text, text);
        EXPECT_EQ(messages.back().icon, icon);
        EXPECT_EQ(messages.back().buttons, platform::MessageButtons::Ok);
    }
    void ExpectOnlyMessage(std::string_view text, platform::MessageIcon icon) {
        ExpectMessage(1, text, icon);
    }

    // The umlaut makes every export write below a path with a non-ASCII character.
    fs::path exportFolder = temp / "Export mit Ümlaut";
};

TEST_F(HtmlExport, OneWeekAloneGivesItsChartAndTheDaysSection) {
    WriteWeek("2011-5", {1440, 600, 60, 0, 720, 1000, 30});
    WriteWeek("2011-6", {60, 60, 60, 60, 60, 60, 60});
    WriteYear("2011", {});
    WriteHistory({{DateFromFields(2011, 1, 3, 8, 15, 0), DateFromFields(2011, 1, 3, 17, 30, 5)}});
    FillExportLists();
    // Only the ticked week reaches the document. 2011-6, the year and the history exist but are
    // unticked or not included, so they get no section and no image.
    Tick(control::WeekExportList, "2011-5");
    Export();

    ASSERT_EQ(headless::FolderChooserCalls().size(), 1u);
    EXPECT_EQ(headless::FolderChooserCalls()[0].caption, "Exportiere HTML-Datei");
    EXPECT_EQ(headless::FolderChooserCalls()[0].initialSelection, fs::path("Lumidor Export"));
    ExpectOnlyMessage("Daten wurden exportiert!", platform::MessageIcon::Information);
    EXPECT_EQ(Document(), std::string(ExportHeadBlock()) + WeeksTitle +
                              "<img src=\"Images/2011-5.png\" border=\"1\">\r\n\r\n" + End);
    // Listing the Images folder shows that exactly one PNG was written.
    std::vector<std::string> images;
    for (const auto& entry : fs::directory_iterator(exportFolder / "Images"))
        images.push_back(entry.path().filename().string());
    EXPECT_EQ(images, std::vector<std::string>{"2011-5.png"});
    EXPECT_TRUE(platform::IsItemChecked(control::WeekExportList, 0)) << "ticks stay";
}

// Each PNG is its chart 20 rows lower, with the caption below it: the text
// written out here, in the chart font at (2, 226), black on an opaque white cell.
TEST_F(HtmlExport, EachChartIsTheChartTwentyRowsLowerWithItsCaption) {
    WriteWeek("2011-5", {1440, 600, 60, 0, 720, 1000, 30});
    WriteYear("2011", {44640, 0, 7 * 1440});
    FillExportLists();
    Tick(control::WeekExportList, "2011-5");
    Tick(control::YearExportList, "2011");
    // Recording starts before the export, so every text the export draws is captured in drawing
    // order.
    headless::StartTextRecord();
    Export();
    // The year is exported after the week, so the export image still holds the year's chart when
    // the export returns.
    const auto lastChart = testing::CheckedPngPixels(testing::ReadFileBytes(Png("2011")));
    ASSERT_TRUE(lastChart.has_value());
    EXPECT_EQ(lastChart->pixels, charts.ExportImage.pixels)
        << "the export image keeps the last chart";

    struct Chart {
        int view;
        std::string period;
        std::string caption;
    };
    const Chart exported[] = {{WeekView, "2011-5", " Woche: 2011-5 "},
                              {YearView, "2011", " Jahr: 2011 "}};
    // Only drawn texts at y 220 or below are kept, which leaves one caption per PNG, with the week
    // first.
    std::vector<headless::DrawnText> captions;
    for (const headless::DrawnText& drawn : headless::DrawnTexts())
        if (drawn.y >= 220)
            captions.push_back(drawn);
    EXPECT_EQ(captions, (std::vector<headless::DrawnText>{
                            {"Arial 7", 2, 226, " Woche: 2011-5 ", Black, White},
                            {"Arial 7", 2, 226, " Jahr: 2011 ", Black, White}}));

    const platform::ScopedFont chartFont(platform::LoadFont("Arial", 7));
    ASSERT_NE(chartFont, nullptr);
    // For each PNG, rows 0 to 19 are white, and rows 20 to 225 equal rows 0 to 205 of the bare
    // chart. Rows 206 to 239 equal the export image drawn bare and then captioned with the font
    // loaded here. Redrawing overwrites what the export left in ChartImage and ExportImage.
    for (const Chart& chart : exported) {
        SCOPED_TRACE(chart.caption);
        const auto png = testing::CheckedPngPixels(testing::ReadFileBytes(Png(chart.period)));
        ASSERT_TRUE(png.has_value());
        DrawUsageChart(charts.ChartImage, charts.ChartFont.get(), dataFolder, chart.view,
                       chart.period);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 365; ++x)
                ASSERT_EQ(PixelAt(*png, x, y), White) << x << ", " << y;
        for (int y = 0; y < 206; ++y)
            for (int x = 0; x < 365; ++x)
                ASSERT_EQ(PixelAt(*png, x, y + 20), PixelAt(charts.ChartImage, x, y))
                    << x << ", " << y;

        // The reference: the bare chart with the caption drawn from the text above.
        DrawUsageChart(charts.ExportImage, charts.ChartFont.get(), dataFolder, chart.view,
                       chart.period);
        Image reference = charts.ExportImage;
        platform::DrawTextOnImage(reference, chartFont.get(), 2, 226, chart.caption, Black, &White);
        int differing = 0;
        // Counting the mismatches, rather than asserting at the first one, gives the size of a
        // difference in one message.
        for (int y = 206; y < 240; ++y)
            for (int x = 0; x < 365; ++x)
                differing += PixelAt(*png, x, y) == PixelAt(reference, x, y) ? 0 : 1;
        EXPECT_EQ(differing, 0) << "pixels of the caption rows";
    }
}

TEST_F(HtmlExport, TheCaptionCellIsFilledWhiteOverWhatLiesBelow) {
    // The week has no minutes, so its chart draws no green bar. Any green left in the caption rows
    // could only come from the fill below.
    WriteWeek("2011-5", {});
    FillExportLists();
    Tick(control::WeekExportList, "2011-5");
    // Whatever the image held before is covered by the white chart, then the
    // caption cell is filled again before its glyphs.
    FillBox(charts.ExportImage, 0, 0, 365, 240, Green);
    Export();
    for (int y = 220; y < 240; ++y)
        for (int x = 0; x < 365; ++x)
            ASSERT_NE(PixelAt(charts.ExportImage, x, y), Green);
}

TEST_F(HtmlExport, HistoryAloneGivesTheTableAndAnEmptyImagesFolder) {
    // A week exists but is never ticked, so the included history alone is enough for the export to
    // succeed.
    WriteWeek("2011-5", {60});
    WriteHistory({{DateFromFields(2011, 1, 3, 8, 15, 0), DateFromFields(2011, 1, 3, 17, 30, 5)},
                  {DateFromFields(2011, 1, 4, 23, 0, 0), DateFromFields(2011, 1, 5, 1, 2, 3)}});
    FillExportLists();
    IncludeHistory();
    Export();

    ExpectOnlyMessage("Daten wurden exportiert!", platform::MessageIcon::Information);
    EXPECT_EQ(Document(), std::string(ExportHeadBlock()) + HistoryHead +
                              "<tr><td>Montag, 03.01.2011 - 08:15:00</td><td>Montag, 03.01.2011 - "
                              "17:30:05</td></tr>\r\n"
                              "<tr><td>Dienstag, 04.01.2011 - 23:00:00</td><td>Mittwoch, "
                              "05.01.2011 - 01:02:03</td></tr>\r\n" +
                              HistoryEnd + End);
    // The Images folder is created even when no chart is written into it.
    EXPECT_TRUE(fs::is_directory(exportFolder / "Images"));
    EXPECT_TRUE(fs::is_empty(exportFolder / "Images"));
}

TEST_F(HtmlExport, AWeekAndAYearOfTheSameYearGiveTwoFiles) {
    WriteWeek("2011-5", {1440});
    WriteWeek("2010-52", {60});
    WriteYear("2011", {44640});
    WriteYear("2010", {1440});
    FillExportLists();
    Tick(control::WeekExportList, "2011-5");
    Tick(control::WeekExportList, "2010-52");
    Tick(control::YearExportList, "2011");
    Export();

    // Weeks follow the list order, 2010-52 before 2011-5, not the order in which they were ticked.
    // Each section ends with a blank line.
    EXPECT_EQ(Document(), std::string(ExportHeadBlock()) + WeeksTitle +
                              "<img src=\"Images/2010-52.png\" border=\"1\">\r\n"
                              "<img src=\"Images/2011-5.png\" border=\"1\">\r\n\r\n" +
                              YearsTitle + "<img src=\"Images/2011.png\" border=\"1\">\r\n\r\n" +
                              End);
    const auto week = testing::CheckedPngPixels(testing::ReadFileBytes(Png("2011-5")));
    const auto year = testing::CheckedPngPixels(testing::ReadFileBytes(Png("2011")));
    ASSERT_TRUE(week && year);
    EXPECT_TRUE(fs::exists(Png("2010-52")));
    // Each chart is its own view: Monday's bar in the week, January's in the year.
    EXPECT_EQ(PixelAt(*week, 45, 100), Green);
    EXPECT_EQ(PixelAt(*week, 38, 100), White);
    EXPECT_EQ(PixelAt(*year, 38, 100), Green);
    EXPECT_EQ(PixelAt(*year, 45, 100), Green);
    EXPECT_EQ(PixelAt(*year, 64, 100), White);
}

// The charts are encoded on worker threads but written in list order: the
// year written after the week of the same name replaces it.
TEST_F(HtmlExport, AWeekAndAYearOfTheSameNameShareTheFileAndTheYearWins) {
    WriteWeek("2011", {1440, 1440});
    WriteYear("2011", {0, 0, 44640, 44640});
    FillExportLists();
    Tick(control::WeekExportList, "2011");
    Tick(control::YearExportList, "2011");
    Export();

    EXPECT_EQ(Document(), std::string(ExportHeadBlock()) + WeeksTitle +
                              "<img src=\"Images/2011.png\" border=\"1\">\r\n\r\n" + YearsTitle +
                              "<img src=\"Images/2011.png\" border=\"1\">\r\n\r\n" + End);
    const auto png = testing::CheckedPngPixels(testing::ReadFileBytes(Png("2011")));
    ASSERT_TRUE(png.has_value());
    // Both charts are drawn again to show that they differ; otherwise the last check could not
    // tell which one was written last.
    DrawExportChart(charts, dataFolder, WeekView, "2011");
    const Image week = charts.ExportImage;
    DrawExportChart(charts, dataFolder, YearView, "2011");
    ASSERT_NE(week.pixels, charts.ExportImage.pixels);
    EXPECT_EQ(png->pixels, charts.ExportImage.pixels);
}

TEST_F(HtmlExport, MoreChartsThanEncodersEachGetTheirOwnFile) {
    // Three rounds of encoders plus one gives the batch more charts than it has workers.
    const int weeks = static_cast<int>(StartPngBatch().encoders) * 3 + 1;
    std::vector<std::string> names;
    for (int week = 1; week <= weeks; ++week) {
        names.push_back("2011-" + std::to_string(week));
        // A bar of its own height on a day of its own.
        std::array<std::int32_t, 7> minutes{};
        // Week n gets 60 times n minutes on day n % 7, so no two charts are alike. With 4
        // encoders, for example, week 13 has 780 minutes on day 6.
        minutes[static_cast<std::size_t>(week % 7)] = 60 * week;
        WriteWeek(names.back(), minutes);
    }
    FillExportLists();
    for (const std::string& name : names)
        Tick(control::WeekExportList, name);
    Export();

    ExpectOnlyMessage("Daten wurden exportiert!", platform::MessageIcon::Information);
    for (const std::string& name : names) {
        const auto png = testing::CheckedPngPixels(testing::ReadFileBytes(Png(name)));
        ASSERT_TRUE(png.has_value()) << name;
        DrawExportChart(charts, dataFolder, WeekView, name);
        EXPECT_EQ(png->pixels, charts.ExportImage.pixels) << name;
    }
}

TEST_F(HtmlExport, NothingToExportWarnsAndWritesNoDocument) {
    WriteWeek("2011-5", {60});
    FillExportLists();
    struct Case {
        bool includeHistory;
        std::optional<std::vector<std::uint8_t>> history;
    };
    // History is left out both with no file and with 16 bytes of records. History is included with
    // no file, with an empty file, and with 7 bytes, fewer than one whole record. Since nothing is
    // ticked, every case must warn.
    const Case cases[] = {
        {false, std::nullopt},
        {false, std::vector<std::uint8_t>(16, 1)},
        {true, std::nullopt},
        {true, std::vector<std::uint8_t>{}},
        {true, std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7}},
    };
    // Each case adds one message, so the expected count grows by one each time round.
    std::size_t shown = 0;
    for (const Case& c : cases) {
        // The previous case's file is removed first, so the cases without a file really have none.
        fs::remove(dataFolder / "History.dat");
        if (c.history)
            testing::WriteFileBytes(dataFolder / "History.dat", *c.history);
        platform::SetControlState(control::IncludeHistoryCheckbox, c.includeHistory ? 1 : 0);
        Export();
        ExpectMessage(++shown, "Keine Daten zum exportieren gewählt!",
                      platform::MessageIcon::Warning);
        EXPECT_FALSE(fs::exists(DocumentFile()));
        // The Images folder exists even though no document was written.
        EXPECT_TRUE(fs::is_directory(exportFolder / "Images"));
    }
}

TEST_F(HtmlExport, CancelledChooserEndsSilently) {
    WriteWeek("2011-5", {60});
    FillExportLists();
    Tick(control::WeekExportList, "2011-5");
    // An empty path answers the chooser as a cancel. The export then shows nothing and creates
    // nothing, not even the Images folder.
    headless::QueueChosenFolder({});
    ExportHtml(charts, dataFolder);
    EXPECT_EQ(headless::FolderChooserCalls().size(), 1u);
    EXPECT_TRUE(headless::ShownMessages().empty());
    EXPECT_TRUE(fs::is_empty(exportFolder));
}

TEST_F(HtmlExport, ADocumentThatCannotBeWrittenIsReportedAndTheOldOneKept) {
    WriteWeek("2011-5", {60});
    FillExportLists();
    Tick(control::WeekExportList, "2011-5");
    testing::WriteFileText(DocumentFile(), "earlier export");

    // Held open by a browser as Windows would refuse to replace it.
    ASSERT_TRUE(headless::HoldFile(DocumentFile(), false));
    // The held document makes the write fail. The old text stays, and so does the PNG written
    // before it.
    Export();
    ExpectOnlyMessage("Daten konnten nicht exportiert werden!", platform::MessageIcon::Error);
    EXPECT_EQ(Document(), "earlier export");
    EXPECT_TRUE(fs::exists(Png("2011-5"))) << "the images already written stay";
    headless::ReleaseHeldFiles();

    // A disk that fills up while the document is written: not a success.
    const auto chartSize = static_cast<long long>(fs::file_size(Png("2011-5")));
    // The table beside it is written first, and whole.
    const auto tableSize =
        static_cast<long long>(fs::file_size(exportFolder / "Lumidor Wochen.csv"));
    // Removing the PNG makes the second export write it again. The budget then covers the PNG, the
    // week table and only 100 bytes of the document, which is longer than that with its head
    // block. The value -1 lifts the limit afterwards.
    fs::remove(Png("2011-5"));
    headless::SetWriteBudget(chartSize + tableSize + 100);
    Export();
    headless::SetWriteBudget(-1);
    ExpectMessage(2, "Daten konnten nicht exportiert werden!", platform::MessageIcon::Error);
    EXPECT_EQ(Document(), "earlier export");
    EXPECT_TRUE(fs::exists(Png("2011-5")));
    // No staging file named .new is left beside the document after the failed write.
    EXPECT_FALSE(fs::exists(exportFolder / "Lumidor Export.html.new"));
}

TEST_F(HtmlExport, ImagesThatCannotBeWrittenAreLeftOutButStillNamed) {
    WriteWeek("2011-5", {60});
    FillExportLists();
    Tick(control::WeekExportList, "2011-5");
    // A plain file named Images takes the folder's place, so no PNG can be written. The export
    // still reports success and still links the chart.
    testing::WriteFileText(exportFolder / "Images", "a file where the folder belongs");
    Export();
    ExpectOnlyMessage("Daten wurden exportiert!", platform::MessageIcon::Information);
    EXPECT_EQ(Document(), std::string(ExportHeadBlock()) + WeeksTitle +
                              "<img src=\"Images/2011-5.png\" border=\"1\">\r\n\r\n" + End);
}

TEST_F(HtmlExport, ExportingAgainReplacesDocumentAndCharts) {
    WriteWeek("2011-5", {60});
    WriteWeek("2011-6", {60});
    FillExportLists();
    Tick(control::WeekExportList, "2011-5");
    Tick(control::WeekExportList, "2011-6");
    Export();
    const auto firstChart = testing::ReadFileBytes(Png("2011-5"));
    const auto untouched = testing::ReadFileBytes(Png("2011-6"));

    // After the lists are refilled only 2011-5 is ticked, as the document shows, and it now has a
    // different chart.
    WriteWeek("2011-5", {1440, 1440});
    FillExportLists();
    Tick(control::WeekExportList, "2011-5");
    Export();
    EXPECT_NE(testing::ReadFileBytes(Png("2011-5")), firstChart);
    EXPECT_EQ(testing::ReadFileBytes(Png("2011-6")), untouched) << "earlier files stay";
    EXPECT_EQ(Document(), std::string(ExportHeadBlock()) + WeeksTitle +
                              "<img src=\"Images/2011-5.png\" border=\"1\">\r\n\r\n" + End);
    // One success message per export.
    EXPECT_EQ(headless::ShownMessages().size(), 2u);
}

TEST_F(HtmlExport, AnyFileNameGivesAValidDocumentAndItsOwnImage) {
    // The names hold markup characters, a non-ASCII letter, an invalid byte and URL delimiters.
    // The folder named abc beside abc.dat adds no second abc item.
    for (const char* name : {"<b>&\"x\"", "M\xC3\xA4rz", "bad\xFF", "abc", "a#1?", "100%"})
        testing::WriteFileText(Weeks() / (std::string(name) + ".dat"), "");
    fs::create_directory(Weeks() / "abc");
    FillExportLists();
    const std::vector<std::string> texts = {"",     "100%", "<b>&\"x\"", "M\xC3\xA4rz",
                                            "a#1?", "abc",  "bad\xFF"};
    // The items come in byte order of their names, with the empty name first.
    ASSERT_EQ(Items(control::WeekExportList), texts);
    for (int item = 0; item < static_cast<int>(texts.size()); ++item)
        headless::SetItemChecked(control::WeekExportList, item, true);
    Export();

    // Each link leads to the file written under the period's own name.
    EXPECT_EQ(Document(),
              std::string(ExportHeadBlock()) + WeeksTitle +
                  "<img src=\"Images/.png\" border=\"1\">\r\n"
                  "<img src=\"Images/100%25.png\" border=\"1\">\r\n"
                  "<img src=\"Images/&lt;b&gt;&amp;&quot;x&quot;.png\" border=\"1\">\r\n"
                  "<img src=\"Images/M&#228;rz.png\" border=\"1\">\r\n"
                  "<img src=\"Images/a%231%3F.png\" border=\"1\">\r\n"
                  "<img src=\"Images/abc.png\" border=\"1\">\r\n"
                  "<img src=\"Images/bad%FF.png\" border=\"1\">\r\n\r\n" +
                  End);
    // Each PNG is named by the raw period bytes; only the link to it is escaped.
    for (const std::string& name : texts)
        EXPECT_TRUE(fs::exists(Png(name))) << name;
    // Every byte of the page must be below 0x80.
    for (char byte : Document())
        EXPECT_TRUE(static_cast<unsigned char>(byte) < 0x80) << "ASCII only";
}

TEST_F(HtmlExport, APeriodWhoseFileVanishedExportsTheEmptyChart) {
    WriteWeek("2011-5", {1440, 1440, 1440, 1440, 1440, 1440, 1440});
    FillExportLists();
    Tick(control::WeekExportList, "2011-5");
    // The period file is deleted after the list was filled, so the export asks for a period that
    // no longer exists.
    fs::remove(Weeks() / "2011-5.dat");
    Export();
    const auto png = testing::CheckedPngPixels(testing::ReadFileBytes(Png("2011-5")));
    ASSERT_TRUE(png.has_value());
    // Each pixel takes three bytes, so i / 3 is the pixel index. Its remainder by the width 365 is
    // x and its quotient is y, and no pixel may be green.
    for (std::size_t i = 0; i < png->pixels.size(); i += 3)
        ASSERT_NE(PixelAt(*png, int(i / 3 % 365), int(i / 3 / 365)), Green);
    EXPECT_NE(Document().find("Images/2011-5.png"), std::string::npos);
}

TEST_F(HtmlExport, HistoryRowsComeFromWholeRecordsOnly) {
    // The record {-5, 0} prints its negative switch-on like an invalid moment and 0 as Thursday,
    // 01.01.1970. The five bytes appended after the records make no whole record and give no row.
    WriteHistory(
        {{DateFromFields(2011, 1, 3, 8, 15, 0), DateFromFields(2011, 1, 3, 17, 30, 5)}, {-5, 0}});
    std::vector<std::uint8_t> bytes = testing::ReadFileBytes(dataFolder / "History.dat");
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5});
    testing::WriteFileBytes(dataFolder / "History.dat", bytes);
    EXPECT_EQ(HistoryRowsHtml(dataFolder),
              "<tr><td>Montag, 03.01.2011 - 08:15:00</td><td>Montag, 03.01.2011 - "
              "17:30:05</td></tr>\r\n"
              "<tr><td>Sonntag, 00.00.0000 - 00:00:00</td><td>Donnerstag, 01.01.1970 - "
              "00:00:00</td></tr>\r\n");

    // Many records, read in pieces of any size.
    std::vector<HistoryRecord> many;
    for (int i = 0; i < 10000; ++i)
        many.push_back({1300000000 + i * 3600, 1300000000 + i * 3600 + 1800});
    WriteHistory(many);
    const std::string rows = HistoryRowsHtml(dataFolder);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 10000);
    EXPECT_EQ(rows.substr(rows.size() - ExportHistoryRow(many.back()).size()),
              ExportHistoryRow(many.back()));

    // A read that fails part-way gives the rows of the whole records read.
    headless::SetReadBudget(8 * 1000 + 3);
    // 8003 bytes hold 1000 records of 8 bytes plus 3 bytes of the next record, which are dropped.
    // So 1000 rows come out, the same as the first 1000 of the full read.
    const std::string readRows = HistoryRowsHtml(dataFolder);
    headless::SetReadBudget(-1);
    EXPECT_EQ(std::count(readRows.begin(), readRows.end(), '\n'), 1000);
    EXPECT_EQ(readRows, rows.substr(0, readRows.size()));
    EXPECT_EQ(readRows.substr(readRows.size() - ExportHistoryRow(many[999]).size()),
              ExportHistoryRow(many[999]));

    // A folder that does not exist gives no rows rather than an error.
    EXPECT_EQ(HistoryRowsHtml(temp / "nowhere" / ""), "");
}

// Beside the page, the export writes its tables for a spreadsheet: one file
// per table the page shows, none for a table it does not, with the ends of the
// sessions as the history list tells them. A file a spreadsheet holds open
// fails the export with its name; the page is then not replaced.
TEST_F(HtmlExport, TheTablesGoBesideThePageAsCsvFiles) {
    WriteWeek("2011-10", {60, 0, 0, 0, 0, 0, 0});
    WriteWeek("2011-9", {0, 30, 0, 0, 0, 0, 0});
    WriteYear("2011", {100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12000});
    const DateValue on = DateFromFields(2011, 3, 7, 8, 15, 0);
    // The second session lasts 90 seconds, so its table row shows 1 minute. The SessionEnds.dat
    // written next pairs the first session's switch-on, written low byte first, with one more
    // 32-bit value. The second session has no entry there, so its Ende cell stays empty.
    WriteHistory({{on, on + 3600}, {on + 7200, on + 7200 + 90}});
    // The first session ended with a sleep; of the second nothing is known.
    testing::WriteFileBytes(dataFolder / "SessionEnds.dat",
                            {static_cast<std::uint8_t>(on), static_cast<std::uint8_t>(on >> 8),
                             static_cast<std::uint8_t>(on >> 16),
                             static_cast<std::uint8_t>(on >> 24), 3, 0, 0, 0});
    const std::string bom = "\xEF\xBB\xBF";
    // Each table starts with the same three bytes as CsvByteOrderMark. Week rows list 2011-9
    // before 2011-10 and end with the sum of their days; year rows end with the sum of their
    // months.
    const std::string weeks = bom + "Jahr;KW;Montag;Dienstag;Mittwoch;Donnerstag;Freitag;Samstag;"
                                    "Sonntag;Summe\r\n"
                                    "2011;9;0;30;0;0;0;0;0;30\r\n"
                                    "2011;10;60;0;0;0;0;0;0;60\r\n";
    const std::string years = bom + "Jahr;Januar;Februar;März;April;Mai;Juni;Juli;August;September;"
                                    "Oktober;November;Dezember;Summe\r\n"
                                    "2011;100;0;0;0;0;0;0;0;0;0;0;12000;12100\r\n";
    const std::string sessions = bom +
                                 "Eingeschaltet;Ausgeschaltet;Minuten;Ende\r\n"
                                 "07.03.2011 08:15:00;07.03.2011 09:15:00;60;Energiesparmodus\r\n"
                                 "07.03.2011 10:15:00;07.03.2011 10:16:30;1;\r\n";
    // Gives the file's bytes as text, or nullopt when the file is absent, so a table that was
    // never written differs from any content.
    const auto csv = [this](const char* name) {
        return fs::exists(exportFolder / name)
                   ? std::optional<std::string>(Text(testing::ReadFileBytes(exportFolder / name)))
                   : std::nullopt;
    };
    FillExportLists();

    // Only the weeks ticked: only their table.
    Tick(control::WeekExportList, "2011-9");
    Tick(control::WeekExportList, "2011-10");
    Export();
    ExpectOnlyMessage("Daten wurden exportiert!", platform::MessageIcon::Information);
    EXPECT_EQ(csv("Lumidor Wochen.csv"), weeks);
    EXPECT_EQ(csv("Lumidor Jahre.csv"), std::nullopt);
    EXPECT_EQ(csv("Lumidor Verlauf.csv"), std::nullopt);
    const std::string pageOfWeeks = Document();

    // All three, the same page as without the tables.
    Tick(control::YearExportList, "2011");
    IncludeHistory();
    Export();
    ExpectMessage(2, "Daten wurden exportiert!", platform::MessageIcon::Information);
    EXPECT_EQ(csv("Lumidor Wochen.csv"), weeks);
    EXPECT_EQ(csv("Lumidor Jahre.csv"), years);
    EXPECT_EQ(csv("Lumidor Verlauf.csv"), sessions);
    const std::string page = Document();
    // The page gains the year and history sections, yet it never names a table.
    EXPECT_NE(page, pageOfWeeks);
    EXPECT_EQ(page.find("csv"), std::string::npos) << "the page names no table";

    // A spreadsheet holds the year table open.
    testing::WriteFileText(exportFolder / "Lumidor Jahre.csv", "in use");
    // Giving the year table other text first lets the checks below show that the held file was not
    // replaced.
    testing::WriteFileText(DocumentFile(), "earlier export");
    ASSERT_TRUE(headless::HoldFile(exportFolder / "Lumidor Jahre.csv", false));
    Export();
    headless::ReleaseHeldFiles();
    ExpectMessage(3,
                  "Daten konnten nicht exportiert werden!\r\nDie Datei \"Lumidor Jahre.csv\" kann "
                  "nicht geschrieben werden. Ist sie in einem anderen Programm geöffnet, etwa in "
                  "einer Tabellenkalkulation? Dann schließen Sie sie dort und exportieren Sie noch "
                  "einmal.",
                  platform::MessageIcon::Error);
    // The week and session tables keep their content, the page keeps its earlier text, and no
    // staging file is left for the year table.
    EXPECT_EQ(csv("Lumidor Wochen.csv"), weeks);
    EXPECT_EQ(csv("Lumidor Jahre.csv"), "in use");
    EXPECT_EQ(csv("Lumidor Verlauf.csv"), sessions);
    EXPECT_EQ(Document(), "earlier export");
    EXPECT_FALSE(fs::exists(exportFolder / "Lumidor Jahre.csv.new"));
}

} // namespace
} // namespace lumidor
