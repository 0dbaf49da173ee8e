// Tests of the shared text and number reading: line and column splitting, the atof/atoi
// conversions and the stream-style integer and float reads, including a comparison with
// the C library and with literal std::istringstream readings on many generated columns.
// Must not include any GL header.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <locale.h>

#include "numberReading.h"
#include "readerTempFiles.h"

namespace {

// Drains the splitter until next() returns false, copying each view into an owned string, so a
// whole text's lines can be compared with one EXPECT_EQ.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    LineSplitter splitter(text);
    std::string_view line;
    while (splitter.next(line)) lines.emplace_back(line);
    return lines;
}

// Calls next() exactly count times, whatever the line holds, so the test can see what reads past
// the last column return.
std::vector<std::string> takeColumns(const std::string& line, int count) {
    std::vector<std::string> columns;
    ColumnCursor cursor(line);
    for (int i = 0; i < count; ++i) columns.emplace_back(cursor.next());
    return columns;
}

locale_t cLocale() {
    // Built once, on the first call, and kept for the whole process. The strtod_l and strtol_l
    // references read through it, so a setlocale call, as in the comma-locale test, cannot change
    // them.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// The literal readings the fast ones must agree with.
int referenceStreamInt(const std::string& text, int start) {
    std::istringstream in(text);
    // The classic locale keeps the global C++ locale out of the reference.
    in.imbue(std::locale::classic());
    // The value starts at the caller's start. When extraction never begins, as on empty or
    // all-blank text, it stays there. A failed or overflowing read writes 0 or a limit instead, so
    // the result tells these cases apart.
    int value = start;
    in >> value;
    return value;
}

float referenceStreamFloat(const std::string& text, float start) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    float value = start;
    in >> value;
    return value;
}

double referenceAtof(const std::string& text) { return strtod_l(text.c_str(), nullptr, cLocale()); }

int referenceAtoi(const std::string& text) {
    // strtol_l already saturates at the limits of long. Where long is wider than int, this clamp
    // brings the result into int, so "99999999999" gives INT_MAX, as the cAtoi case table expects.
    const long value = strtol_l(text.c_str(), nullptr, 10, cLocale());
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

template <class T>
bool sameBits(T a, T b) {
    // Compares the bytes, so +0 and -0 differ and a NaN equals a NaN with the same bits, which ==
    // cannot show.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

std::string printable(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // Bytes outside printable ASCII, NUL among them, are written as \xNN so a failure message
        // shows exactly what the column held.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte < 127) {
            out += c;
        } else {
            // Eight bytes hold the four characters of \xNN plus the terminating NUL.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    // Messages are cut at 200 characters, since some test texts run to thousands.
    return out.size() > 200 ? out.substr(0, 200) + "..." : out;
}

// A random column: a mix of the pieces numbers are made of and the text around them.
std::string randomColumn(std::mt19937& random) {
    // The pieces mix digit runs, numbers at and past the int and float limits, signs, exponent
    // markers, every whitespace byte, hex prefixes, spellings of nan and infinity, bytes above 127
    // and an embedded NUL. Joined together they reach borders such as a sign with no digits or an
    // exponent with no digits.
    static const std::vector<std::string> pieces = {
        "0", "1", "5", "9", "00", "123", "4294967296", "99999999999999999999", "2147483647",
        "2147483648", "-2147483648", "3.4028235e38", "3.40282357e38", "1e-45", "7e-46",
        "1e-400", "1e309", "340282356779733661637539395458142568448", ".", "-", "+", "e", "E",
        "e+", "e-", "e5", "E-3", " ", "\t", "\r", "\v", "\f", "\n", "x", "0x", "0X1p3", "a",
        "nan", "NaN", "inf", "-inf", "INFINITY", "nan(123)", "(", ")", "_", ",", "#", "\xff",
        "\x80", std::string(1, '\0'), "000000000000000000000000000000000001", "1e0000000000000000000045"};
    // Zero to seven pieces, so empty columns are generated too.
    std::uniform_int_distribution<int> length(0, 7);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::string column;
    for (int n = length(random); n > 0; --n) column += pieces[pick(random)];
    return column;
}

}  // namespace

// A \n ends a line, and a final \n adds no empty line. A \r is dropped only right before \n, so
// "a\r\r\n" keeps one \r and a lone \r stays in the line. NUL bytes are kept as text.
TEST(LineSplitterTest, lineEndsFollowTheTextFileRules) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"\n", {""}},
        {"\na", {"", "a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\r\n", {"a\r"}},
        {"a\rb\n", {"a\rb"}},
        {"a\r", {"a\r"}},
        {"a\nb", {"a", "b"}},
        {std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitLines(c.text), c.lines) << printable(c.text);
}

// A trailing comma gives an empty last column, which then repeats; spaces stay part of their
// column.
TEST(ColumnCursorTest, columnsBeyondTheEndRepeatTheLastOne) {
    struct Case {
        std::string line;
        std::vector<std::string> columns;
    };
    const Case cases[] = {
        {"0,60,35,1,1", {"0", "60", "35", "1", "1", "1", "1"}},
        {"1,60", {"1", "60", "60", "60", "60", "60", "60"}},
        {"2,62,36,", {"2", "62", "36", "", "", "", ""}},
        {"", {"", "", "", "", "", "", ""}},
        {",,", {"", "", "", "", "", "", ""}},
        {" 7.5 ,  45.0", {" 7.5 ", "  45.0", "  45.0", "  45.0", "  45.0", "  45.0", "  45.0"}},
    };
    for (const Case& c : cases) EXPECT_EQ(takeColumns(c.line, 7), c.columns) << c.line;
}

// Reading stops at the first non-digit, so "60.7" gives 60 and "6e1" gives 6. Empty or blank text
// leaves the start, text with no leading digit gives 0, and out-of-range values are clamped to
// INT_MAX or INT_MIN.
TEST(NumberReadingTest, integerReadCases) {
    struct Case {
        const char* text;
        int start;
        int expected;
    };
    const Case cases[] = {
        {"60", 7, 60},          {"60.0", 7, 60},        {"60.7", 7, 60},
        {"6e1", 7, 6},          {"  -12abc", 7, -12},   {"+5", 7, 5},
        {"", 7, 7},             {"   ", 7, 7},          {" \t\r", 7, 7},
        {"abc", 7, 0},          {"-", 7, 0},            {".5", 7, 0},
        {"0x1A", 7, 0},         {"99999999999", 7, INT_MAX}, {"-99999999999", 7, INT_MIN},
        {"2147483647", 7, INT_MAX}, {"-2147483648", 7, INT_MIN},
        {"99999999999999999999999999", 7, INT_MAX},
    };
    for (const Case& c : cases) {
        // The value goes in holding the start, since blank text must leave it unchanged.
        int value = c.start;
        streamReadInt(c.text, value);
        EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
    }
}

// An exponent marker with no digits fails the whole read, so "1.5e" gives 0 rather than 1.5.
// Spellings of nan and inf are not numbers here. Overflow clamps to plus or minus FLT_MAX,
// underflow gives 0, and a comma ends the number.
TEST(NumberReadingTest, floatReadCases) {
    struct Case {
        const char* text;
        float start;
        float expected;
    };
    const Case cases[] = {
        {"1", 7, 1.0f},           {" 1.5", 7, 1.5f},         {"6e1", 7, 60.0f},
        {"1.5e", 7, 0.0f},        {"1.5e+", 7, 0.0f},        {"1.5ex", 7, 0.0f},
        {"1.5e2x", 7, 150.0f},    {"", 7, 7.0f},             {"  ", 7, 7.0f},
        {"abc", 7, 0.0f},         {"nan", 7, 0.0f},          {"inf", 7, 0.0f},
        {".", 7, 0.0f},           {"-.5", 7, -0.5f},         {"1,5", 7, 1.0f},
        {"1e39", 7, FLT_MAX},     {"-1e39", 7, -FLT_MAX},    {"1e-50", 7, 0.0f},
        {"0.7", 7, 0.7f},         {"00012.50", 7, 12.5f},
    };
    for (const Case& c : cases) {
        float value = c.start;
        streamReadFloat(c.text, value);
        EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
    }
}

// cAtof follows strtod: it keeps the valid prefix ("1.5e" gives 1.5), reads hex ("0x10" gives 16)
// and gives HUGE_VAL on overflow. cAtoi stops at '.', 'e' or 'x' and clamps, so "1e2" gives 1.
TEST(NumberReadingTest, atofAndAtoiCases) {
    struct Case {
        const char* text;
        double atofValue;
        int atoiValue;
    };
    const Case cases[] = {
        {"1.5", 1.5, 1},          {"  190abc", 190, 190},    {"1,5", 1, 1},
        {"", 0, 0},               {"   ", 0, 0},             {"-x", 0, 0},
        {"1.5e", 1.5, 1},         {"1e2", 100, 1},           {"0x10", 16, 0},
        {"+.5", 0.5, 0},          {"2", 2, 2},               {"-1", -1, -1},
        {"99999999999", 99999999999.0, INT_MAX},             {"1e400", HUGE_VAL, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cAtof(c.text), c.atofValue) << '"' << c.text << '"';
        EXPECT_EQ(cAtoi(c.text), c.atoiValue) << '"' << c.text << '"';
    }
    // NaN never compares equal to anything, so this case is checked with isnan.
    EXPECT_TRUE(std::isnan(cAtof(" nan")));
    EXPECT_EQ(cAtof("-infinity"), -HUGE_VAL);
}

// The fast readings agree bit for bit with the literal ones on generated columns.
TEST(NumberReadingTest, agreesWithStreamsAndTheCLibraryOnGeneratedColumns) {
    // A fixed seed makes any failing column reproduce on every run.
    std::mt19937 random(20261214);
    for (int i = 0; i < 200000; ++i) {
        const std::string column = randomColumn(random);
        // -77 differs from the 0 that a failed read writes, so an untouched value can be told
        // apart.
        int intValue = -77;
        streamReadInt(column, intValue);
        ASSERT_EQ(intValue, referenceStreamInt(column, -77)) << printable(column);
        float floatValue = -77.0f;
        streamReadFloat(column, floatValue);
        // The bit comparison also requires the same sign of zero.
        ASSERT_TRUE(sameBits(floatValue, referenceStreamFloat(column, -77.0f)))
            << printable(column) << " gave " << floatValue;
        // The C functions see the text up to its first NUL, as a C string.
        const std::string cText = column.substr(0, column.find('\0'));
        // When the column has no NUL, find returns npos and substr keeps the whole column. cAtof
        // and cAtoi are given the full column, NUL included, yet must match the reference on the
        // part before the NUL.
        ASSERT_TRUE(sameBits(cAtof(column), referenceAtof(cText))) << printable(column);
        ASSERT_EQ(cAtoi(column), referenceAtoi(cText)) << printable(column);
    }
}

TEST(NumberReadingTest, agreesOnRandomDecimalNumbers) {
    std::mt19937_64 random(42);
    std::uniform_int_distribution<int> digits(1, 25);
    std::uniform_int_distribution<int> exponent(-60, 60);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int i = 0; i < 100000; ++i) {
        // Every third number is negative.
        std::string text = (i % 3 == 0) ? "-" : "";
        const int count = digits(random);
        // The point goes before digit number point; when point equals count the loop never reaches
        // it and the number has no point. For example, count 3 and point 1 with digits 4, 0, 7
        // give "4.07", and point 0 gives ".407".
        const int point = std::uniform_int_distribution<int>(0, count)(random);
        for (int d = 0; d < count; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        // Even rounds append an exponent from -60 to 60, taking values across and beyond the float
        // range.
        if (i % 2 == 0) text += "e" + std::to_string(exponent(random));
        float floatValue = 0;
        streamReadFloat(text, floatValue);
        ASSERT_TRUE(sameBits(floatValue, referenceStreamFloat(text, 0))) << text;
        ASSERT_TRUE(sameBits(cAtof(text), referenceAtof(text))) << text;
    }
}

TEST(NumberReadingTest, longNumbersReadLikeTheReferences) {
    // Each text runs to thousands of characters, and digits beyond what an int or float can hold
    // must not change the result. "1e" followed by 3000 zeros and a 5 still means 1e5, and 5000
    // nines overflow.
    const std::vector<std::string> texts = {
        std::string(5000, '9'), "0." + std::string(5000, '0') + "1", std::string(400, '1') + "e-400",
        "1e" + std::string(3000, '0') + "5", "1e-" + std::string(3000, '9'), "-" + std::string(3000, '7'),
    };
    for (const std::string& text : texts) {
        int intValue = 3;
        streamReadInt(text, intValue);
        EXPECT_EQ(intValue, referenceStreamInt(text, 3)) << printable(text);
        float floatValue = 3;
        streamReadFloat(text, floatValue);
        EXPECT_TRUE(sameBits(floatValue, referenceStreamFloat(text, 3))) << printable(text);
        EXPECT_TRUE(sameBits(cAtof(text), referenceAtof(text))) << printable(text);
        EXPECT_EQ(cAtoi(text), referenceAtoi(text)) << printable(text);
    }
}

// gtk may set the process locale from the environment; the readings must not change.
TEST(NumberReadingTest, commaDecimalLocaleReadsTheSameNumbers) {
    // The name is copied at once, since the next setlocale call may overwrite the string it
    // returns.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // Skipping leaves the locale as it was, because a failed setlocale changes nothing.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    // Confirms the locale really switched: the C library atof now stops at the '.'.
    EXPECT_EQ(std::atof("1.5"), 1.0) << "the locale should use a decimal comma";
    EXPECT_EQ(cAtof("1.5"), 1.5);
    EXPECT_EQ(cAtof("1,5"), 1.0);
    float value = 0;
    streamReadFloat("2.25", value);
    EXPECT_EQ(value, 2.25f);
    streamReadFloat("1e39", value);
    EXPECT_EQ(value, FLT_MAX);
    // Hex floats still read under this locale.
    EXPECT_EQ(cAtof("0x1p-2"), 0.25);
    // Restores the saved locale so later tests run under it; the checks above are all non-fatal,
    // so this line is always reached.
    std::setlocale(LC_ALL, previous.c_str());
}

// Missing paths, the empty path, a device and a symlink to a device all give a closed reader with
// no bytes. An empty regular file is open and empty, so isOpen is what tells these apart.
TEST(FileBytesTest, onlyRegularFilesCanBeOpened) {
    // Devices and pipes that never end or never answer are read in the hostile input tests.
    ReaderTempDir dir;
    std::filesystem::create_symlink("/dev/null", dir.path("null-link"));
    for (const std::string& path :
         {dir.path("missing.txt"), dir.path(""), std::string(), std::string("/dev/null"), dir.path("null-link")}) {
        SCOPED_TRACE(path);
        const FileBytes file(path);
        EXPECT_FALSE(file.isOpen());
        EXPECT_TRUE(file.bytes().empty());
    }
    const FileBytes empty(dir.write("empty.txt", ""));
    EXPECT_TRUE(empty.isOpen());
    EXPECT_TRUE(empty.bytes().empty());
    const std::string content("a\0b\r\n", 5);
    const std::string path = dir.write("file.txt", content);
    const FileBytes file(path);
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.bytes(), content);
    // A symlink to a regular file is followed.
    std::filesystem::create_symlink(path, dir.path("file-link"));
    EXPECT_EQ(FileBytes(dir.path("file-link")).bytes(), content);
    // A regular file that reports no size is read to its end.
    const FileBytes status("/proc/self/status");
    EXPECT_TRUE(status.isOpen());
    // On Linux, /proc files report a size of zero yet hold text, and this one has a VmRSS line.
    EXPECT_NE(status.bytes().find("VmRSS"), std::string_view::npos);
}
