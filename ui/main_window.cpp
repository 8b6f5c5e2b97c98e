#include "ui/main_window.h"

#include "autostart/autostart.h"
#include "autostart/autostart_checkbox.h"
#include "core/date.h"
#include "reports/chart_view.h"
#include "ui/control_layout.h"
#include "ui/notification_icon.h"
#include "ui/window_callback.h"
#include "ui/window_scale.h"

namespace lumidor {
namespace {

void CreateTabControls(int tab, int dpi) {
    for (const ui::ControlLayout& layout : ui::ControlLayouts) {
        if (layout.tab != tab)
            continue;
        platform::CreateControl(ui::ScaledSetup(ui::SetupOf(layout), dpi));
        if (layout.columnWidth > 0)
            platform::AddColumn(layout.number, layout.text,
                                platform::ScaleToDpi(layout.columnWidth, dpi));

        switch (layout.number) {
        case control::CounterWarningLabel:
            platform::ShowControl(layout.number, false);
            break;
        case control::ViewSelector:
            for (std::string_view item : ui::ViewSelectorItems)
                platform::AddItem(layout.number, item);
            platform::SetControlState(layout.number, 0);
            break;
        case control::HistoryList:
            for (const ui::ListColumn& column : ui::HistoryFurtherColumns)
                platform::AddColumn(layout.number, column.title,
                                    platform::ScaleToDpi(column.width, dpi));
            break;
        case control::AutostartCheckbox:
            platform::SetControlState(layout.number, IsAutostartEnabled() ? 1 : 0);
            break;
        default:
            break;
        }
    }
}

} // namespace

bool BuildMainWindow(App& app) {
    // Made at the primary display's scale; a window that opens on a display
    // of another scale is laid out anew for it.
    const int startDpi = platform::WindowDpi();
    platform::MainWindowSetup window = ui::ScaledWindowSetup(startDpi);
    window.visible = !app.start.recordingMode;
    window.iconFile = app.start.programFile;
    if (!platform::CreateMainWindow(window))
        return false;

    platform::InstallSystemEventHandler(
        [&app](const platform::SystemEvent& event) { return HandleSystemEvent(app, event); });

    // A window without status bar still works; a notification icon that the
    // taskbar does not take yet is asked for again.
    platform::CreateStatusBar(ui::StatusTexts[ui::Aktuell]);
    if (app.start.recordingMode)
        ReadTodayForTooltip(app.tooltip, app.start.DataFolder, CurrentDate());
    KeepNotificationIcon(app.start, app.phase, app.tooltip);

    const int dpi = platform::WindowDpi();
    platform::CreateControl(ui::ScaledSetup(ui::TabPanelSetup, dpi));
    for (int tab = 0; tab < ui::TabCount; ++tab) {
        platform::AddTab(ui::TabCaptions[static_cast<std::size_t>(tab)]);
        CreateTabControls(tab, dpi);
    }
    if (dpi != startDpi)
        platform::FitMainWindow(platform::ScaleToDpi(ui::ClientWidth, dpi),
                                platform::ScaleToDpi(ui::ClientHeight, dpi));
    FitChartViewToDpi(app.charts, dpi);

    // The shortcut is asked for again; while it is absent the limit captions
    // and fields are greyed out, their values still loaded.
    if (!IsAutostartEnabled())
        for (int number : LimitControls)
            platform::EnableControl(number, false);
    return true;
}

void ShowMainWindowInFront() {
    platform::ShowMainWindow();
    platform::BringMainWindowToFront();
}

} // namespace lumidor
