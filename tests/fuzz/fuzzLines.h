// Independent line and keyword counting for the fuzz targets' cross-checks: the readers' line
// rule (LF ends a line, a CR before it belongs to the line end, the last line needs no LF).
// Test-only code; must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz {

inline std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (end != std::string_view::npos && stop > pos && text[stop - 1] == '\r') --stop;
        lines.push_back(text.substr(pos, stop - pos));
        pos = next;
    }
    return lines;
}

inline std::string_view asText(const uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
