// Lines of a stream of points, as a command reads them from standard input
// or a file (internal, not installed; header-only, so that the command and
// the fuzz target use exactly this code whatever way the library is built).
//
// A line is read in the way coordinate filters have long read them:
//  - two numbers, separated by a comma or by blanks or tabs ("40,-100",
//    "40 -100", "40\t-100", "40, -100"); the second number ends at a blank,
//    a tab, a comma or the end of the line, and whatever follows it is the
//    rest of the line, passed through as it stands ("40 -100 DEN" keeps
//    " DEN");
//  - a line whose first character is "#", and a line of nothing but blanks
//    and tabs, is copied to the output unchanged;
//  - anything else is a bad line.
// Line ends are LF, with any CR before it dropped (CR LF files read like LF
// files). A line longer than kMaxLine bytes is kept only up to that length
// and reported as too long; the rest of it is read and dropped, so that one
// huge line costs neither memory nor the lines after it.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "util/text_internal.h"

namespace qmx::points {

// The longest line kept, in bytes (64 KiB: far beyond two numbers and a
// label, small enough that no stream can exhaust memory).
inline constexpr size_t kMaxLine = 65536;

// How much of a bad line a warning quotes before "...".
inline constexpr size_t kExcerpt = 40;

enum class Kind {
    Copy,  // a comment or a blank line: copied to the output unchanged
    Point, // two numbers and the rest of the line
    Bad,   // neither
};

struct Line {
    Kind kind = Kind::Bad;
    float a = 0.0f;
    float b = 0.0f;
    std::string_view rest; // for a point: the text after the second number
};

constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

inline size_t skip_blanks(std::string_view t, size_t i) {
    while (i < t.size() && is_blank(t[i]))
        ++i;
    return i;
}

// Reads one line (without its line end). Numbers follow strtod's grammar in
// the "C" locale; one beyond the float range reads as an infinity, which the
// caller treats as no point.
inline Line parse_line(std::string_view t) {
    Line r;
    if (!t.empty() && t.front() == '#') {
        r.kind = Kind::Copy;
        return r;
    }
    size_t i = skip_blanks(t, 0);
    if (i == t.size()) {
        r.kind = Kind::Copy;
        return r;
    }
    // The scan itself skips any white space first; only blanks and tabs
    // may stand before a number here.
    if (!(t[i] == '+' || t[i] == '-' || t[i] == '.' || text::is_alnum(t[i]))) return r;
    const auto first = text::scan_float(t.substr(i));
    if (!first.ok()) return r;
    i += first.used;
    // The separator: blanks and tabs with at most one comma among them.
    size_t j = skip_blanks(t, i);
    if (j < t.size() && t[j] == ',') j = skip_blanks(t, j + 1);
    if (j == i || j == t.size()) return r;
    if (!(t[j] == '+' || t[j] == '-' || t[j] == '.' || text::is_alnum(t[j]))) return r;
    const auto second = text::scan_float(t.substr(j));
    if (!second.ok()) return r;
    const size_t k = j + second.used;
    // "40,-100x" is a typing error, not a number and a note.
    if (k < t.size() && !is_blank(t[k]) && t[k] != ',') return r;
    r.kind = Kind::Point;
    r.a = first.value;
    r.b = second.value;
    r.rest = t.substr(k);
    return r;
}

// A piece of a line for a warning: at most `width` bytes, then "..." when
// the line is longer.
inline std::string excerpt(std::string_view t, size_t width = kExcerpt) {
    if (t.size() <= width) return std::string(t);
    return std::string(t.substr(0, width)) + "...";
}

enum class Read {
    Line,    // a line was read
    TooLong, // a line longer than the limit: its first `limit` bytes, as read
    End,     // the end of the input, nothing read
    Error,   // a read failed (error() tells why); the partial line is dropped
};

// Reads the lines of a stream with a bounded buffer. The stream stays the
// caller's.
class LineReader {
  public:
    explicit LineReader(std::FILE *in, size_t limit = kMaxLine) : in_(in), limit_(limit) {}

    Read next(std::string &line) {
        line.clear();
        bool any = false;
        bool over = false;
        int c = EOF;
        while ((c = getc_unlocked(in_)) != EOF) {
            any = true;
            if (c == '\n') break;
            if (line.size() < limit_)
                line.push_back(static_cast<char>(c));
            else
                over = true;
        }
        if (c == EOF && std::ferror(in_)) {
            error_ = errno;
            return Read::Error;
        }
        if (!any) return Read::End;
        if (over) return Read::TooLong; // a CR inside the line is no line end
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        return Read::Line;
    }

    // The errno of the failed read (0 before any failure).
    int error() const { return error_; }

  private:
    std::FILE *in_;
    size_t limit_;
    int error_ = 0;
};

} // namespace qmx::points
