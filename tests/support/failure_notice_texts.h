// The failure notices as the user reads them, written out for the tests. The
// folder or file named goes where "<Ordner>" stands, the reason sentence where
// "<Grund>" stands.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace lumidor::testing {

inline constexpr std::string_view StartNotice =
    "Die Laufzeit wird nicht aufgezeichnet. In den Ordner\r\n<Ordner>\r\nkann nicht geschrieben "
    "werden.<Grund>\r\n\r\nLumidor läuft weiter und speichert die Minuten, sobald der Ordner "
    "beschrieben werden kann.\r\n\r\nSo hilft es: Legen Sie Lumidor.exe in einen eigenen "
    "Ordner, in den Sie schreiben dürfen und der weder synchronisiert noch vom überwachten "
    "Ordnerzugriff geschützt wird, zum Beispiel direkt in Ihrem Benutzerordner (nicht unter "
    "„Dokumente“ oder „Desktop“) oder auf einem eigenen Laufwerk, und tragen Sie es von dort "
    "aus in den Autostart ein.";

inline constexpr std::string_view StalledNotice =
    "Seit 5 Minuten kann die Laufzeit nicht gespeichert werden. In den Ordner\r\n<Ordner>\r\n"
    "kann nicht geschrieben werden.<Grund>\r\n\r\nDie Minuten warten im Speicher und werden "
    "gespeichert, sobald der Ordner wieder beschrieben werden kann. Stecken Sie den Datenträger "
    "wieder ein, schaffen Sie Platz oder schließen Sie das Programm, das eine Datei darin "
    "geöffnet hält.";

inline constexpr std::string_view AutostartRefusedNotice =
    "Das Programm wurde nicht in den Autostart eingetragen, denn es könnte keine Laufzeiten "
    "aufzeichnen. In den Ordner\r\n<Ordner>\r\nkann nicht geschrieben werden.<Grund>\r\n\r\nSo "
    "hilft es: Legen Sie Lumidor.exe in einen eigenen Ordner, in den Sie schreiben dürfen und der "
    "weder synchronisiert noch vom überwachten Ordnerzugriff geschützt wird, zum Beispiel direkt "
    "in Ihrem Benutzerordner (nicht unter „Dokumente“ oder „Desktop“) oder auf einem eigenen "
    "Laufwerk, und tragen Sie es von dort aus in den Autostart ein.";

inline constexpr std::string_view LimitsNotSavedNotice =
    "Die geänderten Einstellungen wurden nicht gespeichert. Die Datei\r\n<Ordner>\r\nkann nicht "
    "geschrieben werden.<Grund>\r\n\r\nBeim nächsten Start gelten wieder die bisherigen "
    "Einstellungen.";

// Sessions that History.dat does not take while its folder takes files: at a
// recording start, and after five counted minutes.
inline constexpr std::string_view HistoryStartNotice =
    "Die Sitzungen werden nicht in den Verlauf eingetragen. Die Datei\r\n<Ordner>\r\nkann nicht "
    "geschrieben werden.<Grund>\r\n\r\nLumidor zeichnet die Laufzeit weiter auf und trägt die "
    "Sitzungen ein, sobald die Datei beschrieben werden kann.\r\n\r\nSo hilft es: Schließen Sie "
    "das Programm, das die Datei geöffnet hält, oder heben Sie ihren Schreibschutz auf.";

inline constexpr std::string_view HistoryStalledNotice =
    "Seit 5 Minuten können die Sitzungen nicht in den Verlauf eingetragen werden. Die "
    "Datei\r\n<Ordner>\r\nkann nicht geschrieben werden.<Grund>\r\n\r\nDie Sitzungen warten in "
    "Session.dat und werden eingetragen, sobald die Datei wieder beschrieben werden kann. "
    "Schließen Sie das Programm, das die Datei geöffnet hält, oder heben Sie ihren "
    "Schreibschutz auf.";

// Another program holds Recorder.lock open: "<Grund>" stands for the sentence
// that names the programs where Windows names them.
inline constexpr std::string_view ClaimHeldNotice =
    "Seit 5 Minuten kann die Laufzeit nicht gespeichert werden. In den Ordner\r\n<Ordner>\r\n"
    "schreibt Lumidor nicht, solange ein anderes Programm die Datei Recorder.lock darin geöffnet "
    "hält.<Grund>\r\n\r\nDie Minuten warten im Speicher und werden gespeichert, sobald die "
    "Datei frei ist; wird Lumidor vorher beendet, gehen sie verloren. So hilft es: Schließen Sie "
    "das Programm, das die Datei geöffnet hält. Hält sie ein Dateiserver noch für einen "
    "abgestürzten Computer offen, starten Sie diesen Computer neu.";

// The reason sentences; none where Windows named no reason a user can act on.
inline constexpr std::string_view NoPermissionReason = " Sie haben dort keine Schreibrechte.";
inline constexpr std::string_view ReadOnlyReason = " Der Datenträger ist schreibgeschützt.";
inline constexpr std::string_view DiskFullReason = " Der Datenträger ist voll.";
inline constexpr std::string_view NotFoundReason = " Der Ordner oder ein Teil seines Pfades fehlt.";
inline constexpr std::string_view NoReason = "";

// The notice with the folder (without a trailing separator) and the reason in place.
inline std::string NoticeText(std::string_view notice, const std::filesystem::path& folder,
                              std::string_view reason) {
    std::string text(notice);
    const std::u8string folderText = folder.u8string();
    for (const auto& [mark, value] :
         {std::pair<std::string_view, std::string>{"<Ordner>",
                                                   {folderText.begin(), folderText.end()}},
          std::pair<std::string_view, std::string>{"<Grund>", std::string(reason)}}) {
        const std::size_t at = text.find(mark);
        if (at != std::string::npos)
            text.replace(at, mark.size(), value);
    }
    return text;
}

} // namespace lumidor::testing
