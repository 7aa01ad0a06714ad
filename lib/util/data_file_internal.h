// Opening the files the library reads as data (internal, not installed).
//
// Defaults files, region and station databases and naming-convention files
// are read by name, and their names come from places a user does not always
// look at: the working directory, a domain text, a resource, an environment
// variable. Every reader opens them through open_data_file, so that one set
// of rules holds everywhere:
//  - the standard-input names of FILE_is_stdio give standard input;
//  - a "|command" name is refused: data never starts a command (message
//    files keep their pipe forms; they do not come through here);
//  - anything but a regular file (a FIFO, a device, a directory) is refused
//    without being waited on: its type is read before the open, and the open
//    itself does not block, so a FIFO with no writer or /dev/zero cannot
//    hang the program;
//  - for a defaults file (Trust::kOwner) the file must also belong to the
//    user running the program or to root, and no one else may write to it,
//    as established tools require of their start-up files: a file that
//    someone else could have written may set a message pipe.
//  - a file is read only up to the limit of its kind (below): a file that
//    never ends (/proc/self/pagemap states a size of 0 and reads on
//    forever) or one far larger than any real data file of its kind is
//    refused as a whole, never read in part, so memory stays bounded.
// A refusal is printed at the warning class, naming the file and the
// reason; a file that does not exist is not reported (the callers have
// their own messages for it).
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace qmx::files {

// The longest data file of each kind that is read, in bytes. Each is far
// beyond any real file of its kind (the shipped region file has 1.5 KB,
// the shipped station file 22 KB, a world-wide station list some MB) and
// small enough to hold in memory whole. A defaults file may carry
// megabyte-long lines that are skipped one by one with a warning, so its
// limit leaves room for a few.
inline constexpr size_t kDefaultsFileLimit = size_t{4} << 20;   // 4 MiB
inline constexpr size_t kRegionFileLimit = size_t{1} << 20;     // 1 MiB
inline constexpr size_t kStationFileLimit = size_t{64} << 20;   // 64 MiB
inline constexpr size_t kConventionFileLimit = size_t{1} << 20; // 1 MiB

enum class Trust {
    kAnyOwner, // a database: any regular file the user may read
    kOwner,    // a defaults file: also owned by the user or root, not
               // writable by group or others
};

// Opens `name` ("~" expanded) for reading by the rules above. `who` is the
// operation named in the warnings ("DEF_open"); none refuses silently, for
// callers that only probe a name. Returns the stream (close it with
// FILE_close), or none when the file is missing, unreadable or refused.
std::FILE *open_data_file(const char *name, const char *who, Trust trust = Trust::kAnyOwner);

// The side-effect-free form, for the cores: reads the whole of the data file
// at `path` by the same rules (no "~", no standard input: a standard-input
// name is refused, since a core never reads the console) and prints
// nothing. A file longer than `limit` bytes is refused, so that a file that
// never ends (/proc/self/pagemap) cannot fill the memory. On success `text`
// holds the contents and `error` is empty; otherwise `error` says why
// ("not found", "a named pipe, not a regular file", "longer than N bytes");
// `missing` tells a file that is not there (or cannot be opened) from one
// that was refused.
struct DataText {
    std::string text;
    std::string error;
    bool missing = false;
    bool ok() const { return error.empty(); }
};
DataText read_data_text(const std::string &path, size_t limit, Trust trust = Trust::kAnyOwner);

// The shell form every reader of the library uses: the whole text of the
// data file `name` ("~" expanded; a standard-input name reads standard
// input, to its end or past `limit`), by the rules above. None when the file
// is missing (silently) or refused (with the warning "<who>: <name>
// refused: <reason>", "skipped" for a defaults file), a file longer than
// `limit` bytes included.
std::optional<std::string> load_data_file(const char *name, const char *who, size_t limit,
                                          Trust trust = Trust::kAnyOwner);

// The next line of `text` from `pos`, without its line feed; `pos` moves
// past the line feed. A last line without a line feed is a line; false
// when `pos` is at the end. The readers of load_data_file's text use it as
// they used a getc loop over the stream.
bool next_line(std::string_view text, size_t &pos, std::string_view &line);

// For a reader that must stream a data file rather than hold it (a file of
// coordinates read line by line as a pipe delivers them): the next line of
// `fp` into `line`, without its line feed, taking at most `budget` bytes in
// all; `budget` shrinks by the bytes taken, line feeds included. kLine for
// a line (a last one without a line feed included), kEnd at the end of the
// stream, kOverBudget when the budget ran out first (`line` then holds what
// was taken, and a reader refuses the rest, as load_data_file refuses a
// file past its limit).
enum class LineRead { kLine, kEnd, kOverBudget };
LineRead read_line_within(std::FILE *fp, std::string &line, size_t &budget);

} // namespace qmx::files
