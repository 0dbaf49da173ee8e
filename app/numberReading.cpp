// Text lines, columns and number conversions shared by the readers of the three piece files.
// Files are mapped rather than copied: fresh heap pages are costly to fault in.
// Conversions parse the bytes themselves (std::from_chars, strtod_l with a "C" locale
// object for the rare forms), so the process locale never changes a result.
// Pure logic: must not include any GL, GLUT, OpenAL or GTK header.
#include "numberReading.h"

#include <cerrno>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <locale.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ofFileUtils.h"

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "out-of-range double to float conversions rely on IEEE infinities");

FileBytes::FileBytes(const std::string& path) {
    const int fd = ofOpenRegularFile(path);
    if (fd < 0) return;
    open = true;
    struct stat info {};
    if (fstat(fd, &info) == 0 && info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (map != MAP_FAILED) {
            mapped = map;
            mappedSize = size;
            contents = std::string_view(static_cast<const char*>(map), size);
            ::close(fd);
            return;
        }
    }
    // Regular files that report no size (such as those under /proc) are read to their end.
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got > 0) {
            copy.append(chunk, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(fd);
    contents = copy;
}

FileBytes::~FileBytes() {
    if (mapped) munmap(mapped, mappedSize);
}

bool LineSplitter::next(std::string_view& line) {
    if (pos >= text.size()) return false;
    const char* start = text.data() + pos;
    const std::size_t left = text.size() - pos;
    const void* found = std::memchr(start, '\n', left);
    if (!found) {
        line = std::string_view(start, left);
        pos = text.size();
        return true;
    }
    std::size_t length = static_cast<const char*>(found) - start;
    pos += length + 1;
    if (length > 0 && start[length - 1] == '\r') --length;
    line = std::string_view(start, length);
    return true;
}

std::string_view ColumnCursor::next() {
    if (atEnd) return last;
    // Columns are short: a plain scan beats a library call per column.
    std::size_t comma = pos;
    while (comma < line.size() && line[comma] != ',') ++comma;
    last = line.substr(pos, comma - pos);
    if (comma == line.size()) {
        atEnd = true;
    } else {
        pos = comma + 1;
    }
    return last;
}

namespace {

// White space of the "C" locale.
inline bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

inline bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

const char* skipBlanks(const char* p, const char* end) {
    while (p != end && isBlank(*p)) ++p;
    return p;
}

// Optional sign and decimal digits from p; 0 without digits; clamped to the int range.
int parseClampedInt(const char* p, const char* end) {
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    constexpr std::int64_t cap = std::int64_t(1) << 40;  // far beyond the int range
    std::int64_t magnitude = 0;
    for (; p != end && isDigit(*p); ++p) {
        if (magnitude < cap) magnitude = magnitude * 10 + (*p - '0');
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// For a decimal number text (digits, optional point, optional exponent, no sign) that
// from_chars found out of range: true when it overflowed, false when it underflowed.
bool outOfRangeIsOverflow(const char* p, const char* end) {
    constexpr std::int64_t cap = std::int64_t(1) << 50;
    std::int64_t position = 0;  // decimal exponent of the leading digit, plus one
    bool seenNonZero = false, inFraction = false;
    for (; p != end && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            inFraction = true;
        } else if (!inFraction) {
            if (seenNonZero || *p != '0') {
                seenNonZero = true;
                if (position < cap) ++position;
            }
        } else if (!seenNonZero) {
            if (*p == '0') {
                if (position > -cap) --position;
            } else {
                seenNonZero = true;
            }
        }
    }
    std::int64_t exponent = 0;
    if (p != end) {
        ++p;
        bool negative = false;
        if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
        for (; p != end && isDigit(*p); ++p) {
            if (exponent < cap) exponent = exponent * 10 + (*p - '0');
        }
        if (negative) exponent = -exponent;
    }
    return position - 1 + exponent >= 0;
}

locale_t classicLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// strtod in the "C" locale on a copy of the characters that may belong to a number
// (hex forms, inf, nan with its payload); p stands at the sign or the first character.
double strtodFallback(const char* p, const char* end) {
    const char* stop = p;
    while (stop != end && (isDigit(*stop) || isLetter(*stop) || *stop == '_' || *stop == '.' ||
                           *stop == '+' || *stop == '-' || *stop == '(' || *stop == ')'))
        ++stop;
    const std::string copy(p, stop);
    locale_t c = classicLocale();
    if (c == static_cast<locale_t>(nullptr)) return std::strtod(copy.c_str(), nullptr);
    return strtod_l(copy.c_str(), nullptr, c);
}

}  // namespace

double cAtof(std::string_view text) {
    const char* end = text.data() + text.size();
    const char* p = skipBlanks(text.data(), end);
    const char* q = p;
    bool negative = false;
    if (q != end && (*q == '+' || *q == '-')) negative = *q++ == '-';
    if (q == end) return 0.0;
    if (isDigit(*q) || *q == '.') {
        if (*q == '0' && q + 1 != end && (q[1] == 'x' || q[1] == 'X')) return strtodFallback(p, end);
        double value = 0.0;
        const auto result = std::from_chars(q, end, value, std::chars_format::general);
        if (result.ec == std::errc::invalid_argument) return 0.0;
        if (result.ec == std::errc::result_out_of_range)
            value = outOfRangeIsOverflow(q, result.ptr) ? HUGE_VAL : 0.0;
        return negative ? -value : value;
    }
    // Only inf, infinity and nan begin with a letter.
    if (*q == 'i' || *q == 'I' || *q == 'n' || *q == 'N') return strtodFallback(p, end);
    return 0.0;
}

int cAtoi(std::string_view text) {
    const char* end = text.data() + text.size();
    return parseClampedInt(skipBlanks(text.data(), end), end);
}

void streamReadInt(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const char* p = skipBlanks(text.data(), end);
    if (p == end) return;
    value = parseClampedInt(p, end);
}

void streamReadFloat(std::string_view text, float& value) {
    const char* end = text.data() + text.size();
    const char* p = skipBlanks(text.data(), end);
    if (p == end) return;
    // The characters a stream gathers for a float: sign, digits with one point, then
    // an 'e' (only after a digit) with an optional sign and digits.
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    const char* digitsStart = p;
    std::size_t mantissaDigits = 0, exponentDigits = 0;
    bool point = false, scientific = false;
    while (p != end) {
        const char c = *p;
        if (isDigit(c)) {
            ++(scientific ? exponentDigits : mantissaDigits);
        } else if (c == '.' && !point && !scientific) {
            point = true;
        } else if ((c == 'e' || c == 'E') && !scientific && mantissaDigits > 0) {
            scientific = true;
            if (++p != end && (*p == '+' || *p == '-')) ++p;
            continue;
        } else {
            break;
        }
        ++p;
    }
    if (mantissaDigits == 0 || (scientific && exponentDigits == 0)) {
        value = 0.0f;
        return;
    }
    float parsed = 0.0f;
    const auto result = std::from_chars(digitsStart, p, parsed, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        parsed = outOfRangeIsOverflow(digitsStart, p) ? FLT_MAX : 0.0f;
    } else if (result.ec != std::errc() || result.ptr != p) {
        parsed = 0.0f;
    }
    value = negative ? -parsed : parsed;
}
