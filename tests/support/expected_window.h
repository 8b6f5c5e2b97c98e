// The main window as its user knows it, written out here and nowhere taken
// from the program: title, place, tabs with their status texts, and every
// numbered control with its tab, kind, place in the tab's page area, size and
// text at creation. The window tests on the headless platform and under
// Windows both hold the window they build against it.
#pragma once

#include "platform/toolkit.h"

#include <array>
#include <string_view>

namespace lumidor::testing::expected {

inline constexpr std::string_view WindowTitle = "Quorrel - Lumidor 1.2.2";
inline constexpr int WindowX = 432;
inline constexpr int WindowY = 46;
inline constexpr int ClientWidth = 384;
inline constexpr int ClientHeight = 310;
// With nothing recorded today.
inline constexpr std::string_view NotificationTooltip = "Quorrel - Lumidor\nHeute: 0 Std. 0 Min.";

struct Tab {
    std::string_view caption;
    std::string_view statusText; // shown while the tab is selected
};

// In order; the first is selected at start, and its status text is there from the start.
inline constexpr std::array<Tab, 5> Tabs{{
    {"Aktuell", " Zeigt Laufzeit seit dem Anmelden"},
    {"Grafik", " Zeigt Laufzeit in einer Tage/Monate-Ansicht an"},
    {"Verlauf", " Zeigt Ein- und Ausschaltzeiten"},
    {"Einstellungen", " Legen Sie hier Ihre Einstellungen fest"},
    {"Export", " Exportieren Sie hier die gespeicherten Daten"},
}};

// The tab panel reaches past the left, top and right edges of the client area.
struct Box {
    int x, y, width, height;
};
inline constexpr Box TabPanel{-2, -2, 395, 295};

struct Control {
    int number;
    int tab;
    platform::ControlKind kind;
    int x, y, width, height;
    // The caption of a label, box or button; lists, drop-down lists, spin
    // fields and the image show none.
    std::string_view text;
};

// Every control in the order the window builds them.
inline constexpr std::array<Control, 35> Controls = [] {
    using enum platform::ControlKind;
    return std::array<Control, 35>{{
        {2, 0, Label, 53, 44, 44, 15, "Jahre:"},
        {3, 0, RightAlignedLabel, 123, 44, 138, 15, "0"},
        {4, 0, Label, 53, 71, 52, 15, "Monate:"},
        {5, 0, RightAlignedLabel, 123, 71, 138, 15, "0"},
        {6, 0, Label, 53, 97, 61, 15, "Wochen:"},
        {7, 0, RightAlignedLabel, 123, 97, 138, 15, "0"},
        {8, 0, Label, 53, 124, 42, 14, "Tage:"},
        {9, 0, RightAlignedLabel, 123, 124, 138, 15, "0"},
        {10, 0, Label, 53, 150, 57, 14, "Stunden:"},
        {11, 0, RightAlignedLabel, 123, 150, 138, 15, "0"},
        {12, 0, Label, 53, 177, 57, 13, "Minuten:"},
        {13, 0, RightAlignedLabel, 123, 177, 138, 15, "0"},
        {14, 0, Label, 53, 203, 61, 16, "Sekunden:"},
        {15, 0, RightAlignedLabel, 123, 203, 138, 15, "0"},
        {16, 0, WrappingLabel, 29, 238, 310, 29,
         "Kein Hochleistung-Counter gefunden. Standard-Counter mit 49,7-Tage-Beschränkung ist in "
         "Verwendung."},
        {18, 1, Label, 8, 11, 40, 15, "Ansicht:"},
        {19, 1, DropDownList, 58, 8, 115, 20, ""},
        {20, 1, RightAlignedLabel, 208, 11, 82, 16, "Kalenderwoche:"},
        {21, 1, DropDownList, 303, 8, 74, 20, ""},
        {17, 1, GroupBox, 3, 33, 375, 233, ""},
        {22, 1, ImageView, 8, 40, 365, 220, ""},
        {23, 2, ReportList, 3, 1, 378, 264, ""},
        {24, 3, Checkbox, 13, 18, 320, 15,
         "Laufzeiten aufzeichnen (setzt Programm in Startmenü/Autostart)"},
        {25, 3, Label, 12, 46, 245, 17, "Anzahl der zu aufbewahrenden Kalenderwochen:"},
        {26, 3, SpinField, 270, 46, 43, 18, ""},
        {27, 3, Label, 12, 73, 245, 17, "Anzahl der zu aufbewahrenden Jahre:"},
        {28, 3, SpinField, 270, 73, 43, 17, ""},
        {29, 3, Label, 12, 100, 245, 17, "Anzahl der zu aufbewahrenden Einträge im Verlauf:"},
        {30, 3, SpinField, 270, 100, 43, 18, ""},
        {31, 4, GroupBox, 5, 5, 180, 195, "Wochen-Grafiken"},
        {32, 4, CheckboxList, 10, 20, 170, 175, ""},
        {33, 4, GroupBox, 195, 5, 180, 195, "Monate-Grafiken"},
        {34, 4, CheckboxList, 200, 20, 170, 175, ""},
        {35, 4, Checkbox, 120, 205, 135, 20, "Verlauf-Liste integrieren"},
        {36, 4, PushButton, 120, 235, 140, 25, "HTML-Datei erzeugen"},
    }};
}();

// Whether a control of this kind shows its text as a caption.
constexpr bool ShowsCaption(platform::ControlKind kind) {
    using enum platform::ControlKind;
    return kind == Label || kind == RightAlignedLabel || kind == WrappingLabel ||
           kind == GroupBox || kind == Checkbox || kind == PushButton;
}

struct Column {
    std::string_view title;
    int width;
};

// The columns of the lists: the history list (23), its two described columns
// first, and the two export lists (32, 34).
inline constexpr std::array<Column, 4> HistoryColumns{
    {{"PC eingeschaltet", 178}, {"PC ausgeschaltet", 178}, {"Dauer", 45}, {"Ende", 115}}};
inline constexpr Column ExportListColumn{"", 150};

// The view selector's items (19), the first selected at start.
inline constexpr std::array<std::string_view, 2> ViewItems{"Tage", "Monate"};

// The period caption (20) in the week view and in the year view.
inline constexpr std::string_view WeekPeriodCaption = "Kalenderwoche:";
inline constexpr std::string_view YearPeriodCaption = "Jahr:";

} // namespace lumidor::testing::expected
