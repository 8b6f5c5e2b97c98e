/*
 * Builds the export document as one string, from fixed pieces and from lines that the caller makes
 * per item. EscapeHtmlText and EscapeImageSource walk the UTF-8 text one code point at a time with
 * NextCodePoint and share AppendHtmlCharacter, so every byte they write is ASCII. ExportImageLine
 * and ExportHistoryRow each give one finished line. The caller joins these lines into section
 * texts and passes them to ExportDocument. ExportDocument puts the head first, adds a titled
 * section only for a text that is not empty, and always closes the body.
 */
#include "reports/html_document.h"

#include "core/date_text.h"
#include "core/version.h"
#include "reports/utf8.h"

namespace lumidor {

namespace {

// Every line ends with CR LF, the same ending the head block uses, so the document keeps one line
// ending throughout.
constexpr std::string_view LineEnd = "\r\n";

constexpr std::string_view HeadBlock =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
    "<html>\r\n"
    "  <head>\r\n"
    "    <meta content=\"text/html; charset=ISO-8859-1\" http-equiv=\"content-type\">\r\n"
    "    <title>Quorrel - Lumidor &gt;&gt; Export</title>\r\n"
    "    <style type=\"text/css\">\r\n"
    "      * {font-family: Verdana;}\r\n"
    "      .titles {font-style: italic;}\r\n"
    "    </style>\r\n"
    "</head>\r\n"
    "<body>\r\n"
    "<big><big><b>HTML-Export</b><br></big></big>\r\n"
    "<small>von Quorrel - Lumidor " LUMIDOR_MAJOR_MINOR_VERSION "<br>\r\n"
    "Website: <a href=\"https://www.quorrel.example/\">www.quorrel.example</a></small>\r\n"
    "<hr style=\"width: 100%; height: 2px;\">\r\n"
    "\r\n";

constexpr std::string_view WeeksTitle =
    "<br><br><span class=\"titles\"><big><big>Diagramme der Tage</big></big></span><br><br>";
constexpr std::string_view YearsTitle =
    "<br><br><span class=\"titles\"><big><big>Diagramme der Monate</big></big></span><br><br>";
constexpr std::string_view HistoryTitle =
    "<br><br><span class=\"titles\"><big><big>Verlauf</big></big></span><br><br>";
// This opens the table and its bold header row but does not close it. ExportDocument closes it
// after the rows, so each row passed in must be a whole <tr> line.
constexpr std::string_view HistoryTableHead =
    "<table border=\"0\" cellpadding=\"1\" cellspacing=\"1\"><tbody>\r\n"
    "<tr>\r\n"
    "<td style=\"width: 338px; font-weight: bold;\">PC eingeschaltet</td>\r\n"
    "<td style=\"width: 338px; font-weight: bold;\">PC ausgeschaltet</td>\r\n"
    "</tr>\r\n";
constexpr std::string_view HistoryTableEnd = "</tbody></table>";
constexpr std::string_view DocumentEnd = "</body></html>";

void AppendLine(std::string& out, std::string_view text) {
    out += text;
    out += LineEnd;
}

// &, <, > and " as entities, anything beyond ASCII as a decimal reference.
void AppendHtmlCharacter(std::string& out, char32_t c) {
    switch (c) {
    case '&':
        out += "&amp;";
        break;
    case '<':
        out += "&lt;";
        break;
    case '>':
        out += "&gt;";
        break;
    case '"':
        out += "&quot;";
        break;
    default:
        // The document declares ISO-8859-1, so only ASCII is written as a byte. For example,
        // U+00FC becomes "&#252;" because 0xFC is 252, and the reference gives the same character
        // under any charset.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += "&#";
            out += std::to_string(static_cast<std::uint32_t>(c));
            out += ';';
        }
    }
}

// C0 controls, DEL and C1 controls.
bool IsControlCharacter(char32_t c) {
    // U+0085, for example, lies in the C1 range, and both escapers catch it.
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
}

void AppendPercentEscape(std::string& out, unsigned char byte) {
    constexpr std::string_view Digits = "0123456789ABCDEF";
    out += '%';
    out += Digits[byte >> 4];
    out += Digits[byte & 0x0F];
}

} // namespace

std::string_view ExportHeadBlock() {
    return HeadBlock;
}

std::string EscapeHtmlText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // The loop ends only because NextCodePoint moves at past each code point it reads, including a
    // malformed byte.
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = NextCodePoint(utf8, at);
        // Control characters have no place in an HTML document, not even as references.
        if (IsControlCharacter(c))
            c = ReplacementCharacter;
        AppendHtmlCharacter(out, c);
    }
    return out;
}

std::string EscapeImageSource(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t start = at;
        const char32_t c = NextCodePoint(utf8, at);
        // A malformed byte is read as U+FFFD of one byte; a real U+FFFD takes three.
        const bool malformed = c == ReplacementCharacter && at - start == 1;
        const bool control = IsControlCharacter(c);
        // '%' would start an escape, '#' a fragment, '?' a query; a URL reads '\'
        // as '/'. Controls and malformed bytes have no other form that still
        // names the bytes of the file.
        if (malformed || control || c == '%' || c == '#' || c == '?' || c == '\\') {
            // The whole UTF-8 sequence is escaped byte by byte. U+0085 (C2 85) becomes "%C2%85", a
            // stray byte 0xFF becomes "%FF" and '%' becomes "%25".
            for (std::size_t i = start; i < at; ++i)
                AppendPercentEscape(out, static_cast<unsigned char>(utf8[i]));
            continue;
        }
        // '&' and '"' still become entities here. A browser reads them back before it resolves the
        // path, and '"' could otherwise end the src attribute.
        AppendHtmlCharacter(out, c);
    }
    return out;
}

std::string ExportImageLine(std::string_view periodText) {
    // The path is relative to the document, pointing into the Images subfolder where the export
    // writes the charts.
    std::string line = "<img src=\"Images/";
    line += EscapeImageSource(periodText);
    line += ".png\" border=\"1\">";
    line += LineEnd;
    return line;
}

std::string ExportHistoryRow(const HistoryRecord& record) {
    std::string row = "<tr><td>";
    row += SessionLabel(record.switchOn);
    row += "</td><td>";
    row += SessionLabel(record.switchOff);
    row += "</td></tr>";
    row += LineEnd;
    return row;
}

std::string ExportDocument(std::string_view weekImagesHtml, std::string_view yearImagesHtml,
                           std::string_view historyRowsHtml) {
    // The sections always keep the order weeks, years, history. With all three texts empty, the
    // result is only the head and the closing tags.
    std::string document(HeadBlock);
    if (!weekImagesHtml.empty()) {
        AppendLine(document, WeeksTitle);
        AppendLine(document, weekImagesHtml);
    }
    if (!yearImagesHtml.empty()) {
        AppendLine(document, YearsTitle);
        AppendLine(document, yearImagesHtml);
    }
    if (!historyRowsHtml.empty()) {
        AppendLine(document, HistoryTitle);
        // No line end is added here: HistoryTableHead already ends with CR LF, and so does each
        // row.
        document += HistoryTableHead;
        document += historyRowsHtml;
        // The rows end with CR LF, so the closing tag begins a line of its own.
        AppendLine(document, HistoryTableEnd);
    }
    AppendLine(document, DocumentEnd);
    return document;
}

} // namespace lumidor
