// The start of a run: drawing resources, data folders, run mode, switch-on.
#include "app/lumidor.h"
#include "platform/headless/headless.h"
#include "tests/support/headless_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace lumidor {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary folder, and the headless platform is reset before and after, so
// headless state left by one test does not reach the next.
class Start : public ::testing::Test {
  protected:
    void SetUp() override { headless::Reset(); }
    void TearDown() override { headless::Reset(); }
    testing::TempFolder temp;
};

// The /autorun switch selects recording mode, and PrepareApp stamps the session's switch-on from
// the clock set just before; the last check shows both happen before any main window is created.
TEST_F(Start, RecordingModeTakesTheSwitchOnBeforeAnyWindowExists) {
    const DateValue started = DateFromFields(2011, 10, 19, 8, 15, 0);
    testing::SetNow(started);
    App app;
    PrepareApp(app, temp / "Lumidor" / "Lumidor.exe", "\"x\\Lumidor.exe\" /autorun");
    EXPECT_TRUE(app.start.recordingMode);
    EXPECT_EQ(app.session.current.switchOn, started);
    EXPECT_FALSE(headless::MainWindowExists());
}

// The switch is written in capitals and the test expects viewing mode, so the match is
// case-sensitive; without recording mode no switch-on is taken and it stays InvalidDate.
TEST_F(Start, ViewingModeLeavesTheSessionUnset) {
    App app;
    PrepareApp(app, temp / "Lumidor.exe", "Lumidor.exe /AUTORUN");
    EXPECT_FALSE(app.start.recordingMode);
    EXPECT_EQ(app.session.current.switchOn, InvalidDate);
}

TEST_F(Start, PreparesImagesChartFontAndTheDataFolderBesideTheProgram) {
    fs::create_directories(temp / "Pro gramm ");
    App app;
    PrepareApp(app, temp / "Pro gramm " / "Lumidor.exe", "Lumidor.exe");
    // The folder name has a space inside and at its end, which must survive into the data path;
    // the empty last element makes the expected path end in a separator.
    EXPECT_EQ(app.start.DataFolder, temp / "Pro gramm " / "Data" / "");
    EXPECT_TRUE(fs::is_directory(temp / "Pro gramm " / "Data" / "Weeks"));
    EXPECT_TRUE(fs::is_directory(temp / "Pro gramm " / "Data" / "Months"));
    EXPECT_EQ(app.charts.ChartImage.width, 365);
    EXPECT_EQ(app.charts.ChartImage.height, 220);
    EXPECT_EQ(app.charts.ExportImage.width, 365);
    EXPECT_EQ(app.charts.ExportImage.height, 240);
    EXPECT_EQ(headless::FontName(app.charts.ChartFont.get()), "Arial 7");
}

// A program path that names no folder (the system could not give it) must not
// make the data folder a folder of the working folder.
TEST_F(Start, WithoutAProgramFolderNoFolderIsCreated) {
    // The working folder becomes the temporary one, so a data folder made relative to it would
    // show up as temp/Data; failed EXPECT checks do not leave the test, so the restore at the end
    // still runs.
    const fs::path workingFolder = fs::current_path();
    fs::current_path(temp.path());
    for (const fs::path& programFile : {fs::path(), fs::path("Lumidor.exe")}) {
        SCOPED_TRACE(programFile.string());
        App app;
        PrepareApp(app, programFile, "Lumidor.exe /autorun");
        EXPECT_TRUE(app.start.programFolder.empty());
        EXPECT_TRUE(app.start.recordingMode);
        EXPECT_FALSE(fs::exists(temp / "Data"));
    }
    fs::current_path(workingFolder);
}

} // namespace
} // namespace lumidor
