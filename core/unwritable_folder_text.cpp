/*
 * Builds the German texts of the failure notices. Most follow one pattern: what is affected, the
 * path on a line of its own, a reason sentence when the platform gave one, then what the program
 * does meanwhile and what helps. A FolderFailure with file set speaks of the history file and
 * advises freeing it; a folder failure advises moving the program to a writable folder. Lines are
 * joined with CRLF for the message boxes.
 */
#include "core/unwritable_folder_text.h"

#include <string_view>

namespace lumidor {
namespace {

// The path as the user knows it, without a trailing separator.
std::string PathText(const std::filesystem::path& path) {
    // The UTF-8 bytes are copied into the std::string unchanged, so umlauts in the path stay UTF-8
    // like the texts around them.
    const std::u8string text = StripTrailingSeparators(path).u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

// Each reason starts with a space so it can follow a sentence directly; Other gives an empty text,
// so the sentence ends without a reason.
std::string_view FailureReasonText(platform::FileFailure why) {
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

namespace {

// What helps when History.dat cannot be written while its folder takes files.
constexpr std::string_view FreeTheHistoryFile =
    "Schließen Sie das Programm, das die Datei geöffnet hält, oder heben Sie ihren "
    "Schreibschutz auf.";

// Example: "Die Datei" and the path "C:\Tools\Data\History.dat" give "Die Datei", CRLF, the path,
// CRLF, "kann nicht geschrieben werden." and then the reason, if any.
std::string Unwritable(std::string_view what, const FolderFailure& failure) {
    std::string text(what);
    text += "\r\n";
    text += PathText(failure.folder);
    text += "\r\nkann nicht geschrieben werden.";
    text += FailureReasonText(failure.why);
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

// The file case says the run time is still recorded and only the history entries wait; the folder
// case says nothing is recorded until the folder takes files.
std::string RecordingStartFailureText(const FolderFailure& failure) {
    if (failure.file)
        return "Die Sitzungen werden nicht in den Verlauf eingetragen. " +
               Unwritable("Die Datei", failure) +
               "\r\n\r\nLumidor zeichnet die Laufzeit weiter auf und trägt die Sitzungen ein, "
               "sobald die Datei beschrieben werden kann.\r\n\r\nSo hilft es: " +
               std::string(FreeTheHistoryFile);
    return "Die Laufzeit wird nicht aufgezeichnet. " + Unwritable("In den Ordner", failure) +
           "\r\n\r\nLumidor läuft weiter und speichert die Minuten, sobald der Ordner "
           "beschrieben werden kann." +
           std::string(MoveTheProgram);
}

// The same two cases for a failure that lasts while recording: the texts tell where the sessions
// or minutes wait, and the folder case lists ways to make the folder writable again instead of
// moving the program.
std::string RecordingStalledText(const FolderFailure& failure) {
    if (failure.file)
        return "Seit 5 Minuten können die Sitzungen nicht in den Verlauf eingetragen werden. " +
               Unwritable("Die Datei", failure) +
               "\r\n\r\nDie Sitzungen warten in Session.dat und werden eingetragen, sobald die "
               "Datei wieder beschrieben werden kann. " +
               std::string(FreeTheHistoryFile);
    return "Seit 5 Minuten kann die Laufzeit nicht gespeichert werden. " +
           Unwritable("In den Ordner", failure) +
           "\r\n\r\nDie Minuten warten im Speicher und werden gespeichert, sobald der Ordner "
           "wieder beschrieben werden kann. Stecken Sie den Datenträger wieder ein, schaffen "
           "Sie Platz oder schließen Sie das Programm, das eine Datei darin geöffnet hält.";
}

// The folder goes on its own line and the file name sits inside the sentence.
std::string ClaimHeldText(const std::filesystem::path& lockFile,
                          const std::vector<std::string>& holders) {
    std::string text =
        "Seit 5 Minuten kann die Laufzeit nicht gespeichert werden. In den Ordner\r\n" +
        PathText(lockFile.parent_path()) +
        "\r\nschreibt Lumidor nicht, solange ein anderes Programm die Datei " +
        PathText(lockFile.filename()) + " darin geöffnet hält.";
    // Example: holders {"A", "B"} append " Geöffnet hält sie: A, B."; an empty list adds nothing,
    // not even the period.
    for (std::size_t at = 0; at < holders.size(); ++at)
        text += (at == 0 ? " Geöffnet hält sie: " : ", ") + holders[at];
    if (!holders.empty())
        text += ".";
    return text + "\r\n\r\nDie Minuten warten im Speicher und werden gespeichert, sobald die "
                  "Datei frei ist; wird Lumidor vorher beendet, gehen sie verloren. So hilft es: "
                  "Schließen Sie das Programm, das die Datei geöffnet hält. Hält sie ein "
                  "Dateiserver noch für einen abgestürzten Computer offen, starten Sie diesen "
                  "Computer neu.";
}

// Reuses the folder-failure pattern and the advice to move the program, since the autostart entry
// was refused for that folder.
std::string AutostartRefusedText(const FolderFailure& failure) {
    return "Das Programm wurde nicht in den Autostart eingetragen, denn es könnte keine "
           "Laufzeiten aufzeichnen. " +
           Unwritable("In den Ordner", failure) + std::string(MoveTheProgram);
}

// The path in failure.folder is told as a file, and the text adds that the earlier settings apply
// at the next start.
std::string LimitsNotSavedText(const FolderFailure& failure) {
    return "Die geänderten Einstellungen wurden nicht gespeichert. " +
           Unwritable("Die Datei", failure) +
           "\r\n\r\nBeim nächsten Start gelten wieder die bisherigen Einstellungen.";
}

} // namespace lumidor
