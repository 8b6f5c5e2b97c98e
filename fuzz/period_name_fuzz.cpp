// File names from the usage folders: they become period texts, image file
// names and parts of the export document. Whatever the bytes, the document
// line stays printable ASCII, a name never leaves its folder, and the image
// link read back as a browser reads it names the very file written.
#include "reports/html_document.h"
#include "reports/period_list.h"
#include "reports/utf8.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The attribute value as an HTML parser gives it: the four entities and
// decimal references, as UTF-8. Nothing for any other use of '&'.
std::optional<std::string> WithoutReferences(std::string_view attribute) {
    std::string out;
    for (std::size_t at = 0; at < attribute.size();) {
        if (attribute[at] != '&') {
            out += attribute[at++];
            continue;
        }
        const std::size_t end = attribute.find(';', at);
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view name = attribute.substr(at + 1, end - at - 1);
        if (name == "amp") {
            out += '&';
        } else if (name == "lt") {
            out += '<';
        } else if (name == "gt") {
            out += '>';
        } else if (name == "quot") {
            out += '"';
        } else if (name.size() >= 2 && name.size() <= 8 && name[0] == '#') {
            char32_t c = 0;
            for (char digit : name.substr(1)) {
                if (digit < '0' || digit > '9')
                    return std::nullopt;
                c = c * 10 + static_cast<char32_t>(digit - '0');
            }
            // What a parser would not give back as written: controls, the
            // remapped C1 range, surrogates, beyond Unicode.
            if (c < 0xA0 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
                return std::nullopt;
            AppendUtf8(out, c);
        } else {
            return std::nullopt;
        }
        at = end + 1;
    }
    return out;
}

int HexValue(char digit) {
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

// The URL path as the bytes of a file name. Nothing when the path holds what
// a URL parser would read otherwise: '#', '?', '\', controls, a stray '%'.
std::optional<std::string> WithoutPercentEscapes(std::string_view path) {
    std::string out;
    for (std::size_t at = 0; at < path.size(); ++at) {
        const auto byte = static_cast<unsigned char>(path[at]);
        if (byte < 0x20 || byte == 0x7F || byte == '#' || byte == '?' || byte == '\\')
            return std::nullopt;
        if (byte != '%') {
            out += path[at];
            continue;
        }
        if (path.size() - at < 3)
            return std::nullopt;
        const int high = HexValue(path[at + 1]);
        const int low = HexValue(path[at + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        at += 2;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumidor;
    const std::string name(reinterpret_cast<const char*>(data), size);

    const std::vector<std::string> texts = PeriodTextsOf({{name, false}, {name + ".dat", false}});
    for (const std::string& text : texts) {
        if (text.size() > name.size() + 4)
            __builtin_trap();
        const std::string line = ExportImageLine(text);
        for (char byte : line) {
            const auto value = static_cast<unsigned char>(byte);
            if (value >= 0x80 || (value < 0x20 && byte != '\r' && byte != '\n'))
                __builtin_trap();
        }
        constexpr std::string_view Before = "<img src=\"";
        const std::size_t end = line.find('"', Before.size());
        if (line.compare(0, Before.size(), Before) != 0 || end == std::string::npos)
            __builtin_trap();
        const auto path =
            WithoutReferences(std::string_view(line).substr(Before.size(), end - Before.size()));
        const auto link = path ? WithoutPercentEscapes(*path) : std::nullopt;
        if (!link || *link != "Images/" + text + ".png")
            __builtin_trap();
        if (const auto file = FileInFolder("Images", text + ".png")) {
            if (file->parent_path() != "Images" || "Images/" + file->filename().string() != *link)
                __builtin_trap();
        }
    }
    return 0;
}
