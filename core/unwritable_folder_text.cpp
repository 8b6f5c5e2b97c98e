#include "core/unwritable_folder_text.h"

#include <string_view>

namespace lumidor {
namespace {

// The path as the user knows it, without a trailing separator.
std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = StripTrailingSeparators(path).u8string();
    return std::string(text.begin(), text.end());
}

// Nothing where Windows named no reason a user could act on.
std::string_view ReasonText(platform::FileFailure why) {
    switch (why) {
    case platform::FileFailure::NoPermission:
        return " Sie haben dort keine Schreibrechte.";
    case platform::FileFailure::ReadOnly:
        return " Der Datenträger ist schreibgeschützt.";
    case platform::FileFailure::DiskFull:
        return " Der Datenträger ist voll.";
    case platform::FileFailure::NotFound:
        return " Der Ordner oder ein Teil seines Pfades fehlt.";
    case platform::FileFailure::Other:
        break;
    }
    return "";
}

std::string Unwritable(std::string_view what, const FolderFailure& failure) {
    std::string text(what);
    text += "\r\n";
    text += PathText(failure.folder);
    text += "\r\nkann nicht geschrieben werden.";
    text += ReasonText(failure.why);
    return text;
}

// Not among the documents: Windows' Controlled Folder Access keeps an unknown
// program out of them, and with them synced two computers would record into
// copies of one folder that no claim keeps apart.
constexpr std::string_view MoveTheProgram =
    "\r\n\r\nSo hilft es: Legen Sie Lumidor.exe in einen eigenen Ordner, in den Sie schreiben "
    "dürfen und der weder synchronisiert noch vom überwachten Ordnerzugriff geschützt wird, zum "
    "Beispiel direkt in Ihrem Benutzerordner (nicht unter „Dokumente“ oder „Desktop“) oder auf "
    "einem eigenen Laufwerk, und tragen Sie es von dort aus in den Autostart ein.";

} // namespace

std::string RecordingStartFailureText(const FolderFailure& failure) {
    return "Die Laufzeit wird nicht aufgezeichnet. " + Unwritable("In den Ordner", failure) +
           "\r\n\r\nLumidor läuft weiter und speichert die Minuten, sobald der Ordner "
           "beschrieben werden kann." +
           std::string(MoveTheProgram);
}

std::string RecordingStalledText(const FolderFailure& failure) {
    return "Seit 5 Minuten kann die Laufzeit nicht gespeichert werden. " +
           Unwritable("In den Ordner", failure) +
           "\r\n\r\nDie Minuten warten im Speicher und werden gespeichert, sobald der Ordner "
           "wieder beschrieben werden kann. Stecken Sie den Datenträger wieder ein, schaffen "
           "Sie Platz oder schließen Sie das Programm, das eine Datei darin geöffnet hält.";
}

std::string AutostartRefusedText(const FolderFailure& failure) {
    return "Das Programm wurde nicht in den Autostart eingetragen, denn es könnte keine "
           "Laufzeiten aufzeichnen. " +
           Unwritable("In den Ordner", failure) + std::string(MoveTheProgram);
}

std::string LimitsNotSavedText(const FolderFailure& failure) {
    return "Die geänderten Einstellungen wurden nicht gespeichert. " +
           Unwritable("Die Datei", failure) +
           "\r\n\r\nBeim nächsten Start gelten wieder die bisherigen Einstellungen.";
}

} // namespace lumidor
