// Text lines, columns and number conversions shared by the readers of the three piece files.
// Every conversion reads in the "C" locale whatever the process locale is.
// Pure logic: must not include any GL, GLUT, OpenAL or GTK header.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The bytes of a whole regular file (symlinks followed), read in binary mode: mapped
// (no copy) when it reports a size, else read to its end. Not open when the path cannot be
// opened for reading or names anything but a regular file (a device, a pipe, a folder).
class FileBytes {
public:
    explicit FileBytes(const std::string& path);
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    bool isOpen() const { return open; }
    std::string_view bytes() const { return contents; }

private:
    bool open = false;
    void* mapped = nullptr;
    std::size_t mappedSize = 0;
    std::string copy;
    std::string_view contents;
};

// Splits text into lines: a line ends at LF, a CR directly before the LF belongs to
// the line end, the last line needs no LF, and a final LF does not begin another line.
class LineSplitter {
public:
    explicit LineSplitter(std::string_view contents) : text(contents) {}
    bool next(std::string_view& line);

private:
    std::string_view text;
    std::size_t pos = 0;
};

// Comma-separated columns of one line, left to right. A column asked for beyond the
// end of the line is the line's last column once more; an empty line has one empty column.
class ColumnCursor {
public:
    explicit ColumnCursor(std::string_view lineText) : line(lineText) {}
    std::string_view next();

private:
    std::string_view line;
    std::size_t pos = 0;
    std::string_view last;
    bool atEnd = false;
};

// C atof: leading blanks skipped, the longest prefix that strtod accepts (decimal, hex,
// inf, nan), 0 when there is none.
double cAtof(std::string_view text);

// C atoi: leading blanks skipped, optional sign, decimal digits; 0 without digits.
// A number beyond the int range gives the nearest int limit.
int cAtoi(std::string_view text);

// Integer read of a stream (operator>> into int, classic locale): text that is empty or
// all blank leaves value unchanged; no number gives 0; beyond the range, the nearest limit.
void streamReadInt(std::string_view text, int& value);

// Float read of a stream (operator>> into float, classic locale): text that is empty or
// all blank leaves value unchanged; no number (or a dangling exponent, "1.5e") gives 0;
// a number beyond the float range gives +-FLT_MAX.
void streamReadFloat(std::string_view text, float& value);
