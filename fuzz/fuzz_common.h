// What every fuzz target shares: a scratch directory as the working
// directory, quiet standard streams, the reset of every module between
// inputs, and a guard that turns an exit() inside the library into an
// exception the target catches (the help text, a prompt's "exit" command
// and an invalid region end the process on purpose; libFuzzer would take
// that for a finding).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "util/date.h"

namespace qmxfuzz {

// Thrown in place of exit() while a target runs library code.
struct ExitCalled {
    int status;
};

// Once per process, from LLVMFuzzerInitialize (defined once for every
// target in fuzz_common.cpp): a fresh scratch directory becomes the working
// directory, standard input reads /dev/null, standard output is discarded,
// the qmx* environment is cleared and qmxdefault/qmxfile point at the
// scratch and shipped-data directories.
void init();

// Before each input: every module back to its initial state, through the
// modules' test resets (the tests' reset_all): no file left open, no
// resource, tag or message setting kept from the input before.
void reset();

// Runs `body` with exit() turned into ExitCalled; true when it returned
// normally.
template <typename F> bool guarded(F &&body);

// The shipped data directory (data/ of the source tree).
const char *data_dir();

// The scratch directory (the working directory of the run).
const std::string &scratch_dir();

// Removes every file the last input made in the scratch directory.
void clear_scratch();

// Writes `data` to `name` in the scratch directory (mode 0600, so the
// defaults-file owner rule accepts it) and returns its full path.
std::string write_file(const std::string &name, std::string_view data);

// The input's first line, a key to look up, is returned; the rest is
// written as the data file `name` in the scratch directory (all of the
// input, and an empty key, when it has no line feed).
std::string key_and_file(const uint8_t *data, size_t size, const std::string &name);

// True when a text may reach the message option (and so name message files)
// without leaving the scratch directory or starting a command: no "|", no
// "/", no "\" (turned into "/" when directories are made), no "~".
bool stays_in_scratch(std::string_view text);

// `text` cut at every `sep` (empty pieces kept).
std::vector<std::string> split(std::string_view text, char sep);

// The input as a text: bytes up to the first NUL.
inline std::string as_text(const uint8_t *data, size_t size) {
    std::string s(reinterpret_cast<const char *>(data), size);
    const size_t nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    return s;
}

// An input read as N 32-bit integers (bytes past the input's end are 0)
// followed by lines of text; a line past the last is empty.
template <size_t N> struct NumbersAndLines {
    int32_t v[N] = {};
    std::vector<std::string> lines;

    NumbersAndLines(const uint8_t *data, size_t size) {
        const size_t head = size < sizeof v ? size : sizeof v;
        std::memcpy(v, data, head);
        lines = split(as_text(data + head, size - head), '\n');
    }
    std::string line(size_t i) const { return i < lines.size() ? lines[i] : std::string(); }
};

// A date record of year, month, day, hour and minute v[0] to v[4] (any
// values; seconds 0).
inline DateRecord date_of(const int32_t *v) {
    DateRecord rec{};
    DATE_init(&rec);
    rec.year = v[0];
    rec.month = v[1];
    rec.day = v[2];
    rec.hour = v[3];
    rec.minute = v[4];
    rec.second = 0;
    return rec;
}

namespace detail {
void enter();
void leave();
} // namespace detail

template <typename F> bool guarded(F &&body) {
    detail::enter();
    try {
        body();
    } catch (const ExitCalled &) {
        detail::leave();
        return false;
    }
    detail::leave();
    return true;
}

} // namespace qmxfuzz
