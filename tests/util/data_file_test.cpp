// The one opening of files read as data: which names give a stream, which
// are refused and with what warning. Every refused kind is one that once
// hung the command (a FIFO, a device) or ran a command from data.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/region.h"
#include "location/cty_read.h"
#include "resource/def_read.h"
#include "resource/resrc.h"
#include "testing/fixtures.h"
#include "util/data_file_internal.h"
#include "util/files.h"

namespace {

using qmx::files::load_data_file;
using qmx::files::open_data_file;
using qmx::files::read_data_text;
using qmx::files::Trust;

// A regular file that never ends: it states a size of 0 and reads on, 8
// bytes for each page of the address space (some 256 GiB). Read without a
// bound it once held the command until it was killed, past 700 MB.
constexpr const char *kEndless = "/proc/self/pagemap";

// Some systems forbid opening the page map. Tests that need it call this first and skip rather
// than fail. The descriptor is closed at once, since only whether it opens matters.
bool endless_file_readable() {
    const int fd = open(kEndless, O_RDONLY);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// Standard input taken from a file for the scope.
class StdinFrom {
  public:
    // saved_ keeps a duplicate of the old descriptor 0 so the destructor can put it back. The
    // newly opened descriptor is closed after dup2 because descriptor 0 now holds its own
    // reference to the file. __fpurge drops bytes that stdin still buffers from its old source,
    // and clearerr removes an end-of-file flag left by an earlier read. Together they make the
    // first read come from the new file.
    explicit StdinFrom(const std::string &path) : saved_(dup(0)) {
        const int fd = open(path.c_str(), O_RDONLY);
        if (fd < 0 || dup2(fd, 0) < 0) std::abort();
        close(fd);
        __fpurge(stdin);
        clearerr(stdin);
    }
    // The purge comes before the restore, so bytes buffered from the test file are not later read
    // as if they came from the original input. A failed restore aborts, so later tests never read
    // from the wrong input.
    ~StdinFrom() {
        __fpurge(stdin);
        if (dup2(saved_, 0) < 0) std::abort();
        close(saved_);
        clearerr(stdin);
    }
    StdinFrom(const StdinFrom &) = delete;
    StdinFrom &operator=(const StdinFrom &) = delete;

  private:
    int saved_;
};

// One row of the opening table. An empty warning means nothing at all may be printed on standard
// error.
struct Row {
    const char *why;
    std::string name;
    Trust trust;
    bool opens;
    std::string warning; // the whole standard error
};

// The files get explicit modes with chmod because dir.write leaves them at whatever the process
// umask allows, and the group- and world-writable rows depend on exact permission bits. The FIFO
// has no writer, so a reader that blocked on it would stall this test; the row expects it to be
// refused at once.
TEST(DataFile, OpensRegularFilesAndRefusesEverythingElse) {
    qmxtest::TempDir dir;
    const std::string plain =
        dir.write("plain.cty", "Denver CO US DEN 1 39.77 -104.87 1611 72565 0\n");
    chmod(plain.c_str(), 0644);
    const std::string shared = dir.write("shared.cfg", "*.plot_domain us\n");
    chmod(shared.c_str(), 0664);
    const std::string open_to_all = dir.write("open.cfg", "*.plot_domain us\n");
    chmod(open_to_all.c_str(), 0646);
    const std::string fifo = dir.file("fifo.cty");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);

    // Trust::kOwner is the defaults-file level. The rows show it skips group- or world-writable
    // files that kAnyOwner reads, and it words the directory case as "skipped" rather than
    // "refused". A missing file gives no stream and prints nothing, so reporting it is left to the
    // caller.
    const Row rows[] = {
        {"a regular file", plain, Trust::kAnyOwner, true, ""},
        {"the user's own defaults file", plain, Trust::kOwner, true, ""},
        {"a missing file is not reported here", dir.file("none.cty"), Trust::kAnyOwner, false, ""},
        {"a group-writable database is read", shared, Trust::kAnyOwner, true, ""},
        {"a group-writable defaults file is skipped", shared, Trust::kOwner, false,
         "DEF_open: " + shared + " skipped: writable by group or others\n"},
        {"a world-writable defaults file is skipped", open_to_all, Trust::kOwner, false,
         "DEF_open: " + open_to_all + " skipped: writable by group or others\n"},
        {"a FIFO is refused at once", fifo, Trust::kAnyOwner, false,
         "DEF_open: " + fifo + " refused: a named pipe, not a regular file\n"},
        {"a device", "/dev/zero", Trust::kAnyOwner, false,
         "DEF_open: /dev/zero refused: a device, not a regular file\n"},
        {"a directory", dir.path(), Trust::kOwner, false,
         "DEF_open: " + dir.path() + " skipped: a directory, not a regular file\n"},
        {"a command", "|echo data", Trust::kAnyOwner, false,
         "DEF_open: |echo data refused: a command is never read as data\n"},
    };
    // Each row gets a fresh Capture of descriptor 2, so one row's warning never reaches the next
    // row's comparison. A stream that did open is closed through FILE_close before the text is
    // compared.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        qmxtest::Capture err(2);
        std::FILE *fp = open_data_file(row.name.c_str(), "DEF_open", row.trust);
        EXPECT_EQ(fp != nullptr, row.opens);
        if (fp != nullptr) FILE_close(fp);
        EXPECT_EQ(err.text(), row.warning);
    }
}

// Each of these names, at either trust, returns the process's own stdin stream, not a new one. The
// null-name call leaves out the trust, so that argument has a default.
TEST(DataFile, StandardInputNamesGiveStandardInput) {
    for (const char *name : {"", "-", "std", "STDN"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(open_data_file(name, "CTY_open", Trust::kOwner), stdin);
    }
    EXPECT_EQ(open_data_file(nullptr, "CTY_open"), stdin);
}

// 100000 bytes need many 4096-byte reads. The equality shows that the stream handed back after the
// non-blocking open gives every byte, with no short read ending the loop early.
TEST(DataFile, ReadsTheWholeFileAfterTheNonBlockingOpen) {
    qmxtest::TempDir dir;
    const std::string text(100000, 'x');
    const std::string path = dir.write("big.reg", text);
    std::FILE *fp = open_data_file(path.c_str(), "DOM_search_file");
    ASSERT_NE(fp, nullptr);
    std::string got;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0)
        got.append(buf, n);
    FILE_close(fp);
    EXPECT_EQ(got, text);
}

} // namespace

namespace {

// The bound, with a limit of 8 bytes: a file of exactly the limit is read,
// one byte more refuses the whole file (never a part of it).
TEST(LoadDataFile, ReadsAFileUpToTheLimitAndRefusesALongerOne) {
    qmxtest::TempDir dir;
    const std::string exact = dir.write("exact.reg", "12345678");
    chmod(exact.c_str(), 0644);
    const std::string longer = dir.write("longer.cfg", "123456789");
    chmod(longer.c_str(), 0644);
    const std::string empty = dir.write("empty.cty", "");
    struct Case {
        const char *why;
        std::string name;
        Trust trust;
        std::optional<std::string> text;
        std::string warning; // the whole standard error
    };
    // Every row uses a limit of 8. The result is either the whole text or std::nullopt, never part
    // of a file. As with opening, kOwner changes "refused" to "skipped" in the warning, and a
    // missing file prints nothing.
    const std::vector<Case> rows = {
        {"exactly the limit", exact, Trust::kAnyOwner, "12345678", ""},
        {"an empty file", empty, Trust::kAnyOwner, "", ""},
        {"one byte past the limit", longer, Trust::kAnyOwner, std::nullopt,
         "DOM_search_file: " + longer + " refused: longer than 8 bytes\n"},
        {"a defaults file past the limit is skipped", longer, Trust::kOwner, std::nullopt,
         "DOM_search_file: " + longer + " skipped: longer than 8 bytes\n"},
        {"a missing file is not reported here", dir.file("none.reg"), Trust::kAnyOwner,
         std::nullopt, ""},
        {"a device is refused at once", "/dev/zero", Trust::kAnyOwner, std::nullopt,
         "DOM_search_file: /dev/zero refused: a device, not a regular file\n"},
        {"a command", "|echo data", Trust::kAnyOwner, std::nullopt,
         "DOM_search_file: |echo data refused: a command is never read as data\n"},
    };
    for (const Case &row : rows) {
        SCOPED_TRACE(row.why);
        qmxtest::Capture err(2);
        EXPECT_EQ(load_data_file(row.name.c_str(), "DOM_search_file", 8, row.trust), row.text);
        EXPECT_EQ(err.text(), row.warning);
    }
}

// Standard input is bounded like a file. "a b\nc d\n" is exactly 8 bytes and comes back whole,
// while the 9-byte text gives nullopt. The warning quotes the name as given ("std"), not a path.
// Each block ends its StdinFrom and Capture before the next one starts.
TEST(LoadDataFile, StandardInputIsReadWholeAndBoundedToo) {
    qmxtest::TempDir dir;
    const std::string exact = dir.write("exact", "a b\nc d\n");
    const std::string longer = dir.write("longer", "a b\nc d\ne");
    {
        StdinFrom in(exact);
        qmxtest::Capture err(2);
        EXPECT_EQ(load_data_file("-", "DEF_open", 8, Trust::kOwner), "a b\nc d\n");
        EXPECT_EQ(err.text(), "");
    }
    {
        StdinFrom in(longer);
        qmxtest::Capture err(2);
        EXPECT_EQ(load_data_file("std", "CTY_open", 8), std::nullopt);
        EXPECT_EQ(err.text(), "CTY_open: std refused: longer than 8 bytes\n");
    }
}

// read_data_text reports through text, error and missing. Only the not-found case sets missing, so
// a caller can treat an absent file differently from a refused one. Its error texts carry no
// caller name or path. Standard input is refused here, not read.
TEST(ReadDataText, TellsAMissingFileFromARefusedOne) {
    qmxtest::TempDir dir;
    const std::string exact = dir.write("exact.reg", "12345678");
    struct Case {
        const char *why;
        std::string path;
        size_t limit;
        std::string text;
        std::string error;
        bool missing;
    };
    const Case rows[] = {
        {"read", exact, 8, "12345678", "", false},
        {"missing", dir.file("none.reg"), 8, "", "not found", true},
        {"too long", exact, 7, "", "longer than 7 bytes", false},
        {"a directory", dir.path(), 8, "", "a directory, not a regular file", false},
        {"standard input is for the shells", "-", 8, "", "standard input is not read here", false},
    };
    for (const Case &row : rows) {
        SCOPED_TRACE(row.why);
        qmxtest::Capture err(2);
        const auto got = read_data_text(row.path, row.limit);
        EXPECT_EQ(got.text, row.text);
        EXPECT_EQ(got.error, row.error);
        EXPECT_EQ(got.missing, row.missing);
        EXPECT_EQ(err.text(), "") << "the core prints nothing";
    }
}

// 1 << 20 is the 1048576 in the expected error. The page map states a size of 0, so the limit can
// be reached only by counting bytes as they are read.
TEST(ReadDataText, RefusesAFileThatNeverEnds) {
    if (!endless_file_readable()) GTEST_SKIP() << kEndless << " cannot be opened here";
    const auto got = read_data_text(kEndless, 1 << 20);
    EXPECT_EQ(got.error, "longer than 1048576 bytes");
    EXPECT_TRUE(got.text.empty());
    EXPECT_FALSE(got.missing);
}

// Every reader of the library, given a file that never ends, stops at the
// limit of its kind, warns, and answers as it answers for a missing file.
// The limits are the stated ones: defaults 4 MiB, region and convention
// files 1 MiB, station files 64 MiB.
TEST(DataFileReaders, RefuseAFileThatNeverEndsAsTheyRefuseAMissingOne) {
    // Each reader is first given a path that does not exist, and its return value is kept. The
    // endless file must then give the same value, so a refused file takes the same course through
    // the caller as a missing one.
    if (!endless_file_readable()) GTEST_SKIP() << kEndless << " cannot be opened here";
    const std::string endless = kEndless;
    const std::string missing = "/nonexistent/qmx/none";
    struct Case {
        const char *why;
        std::function<int(const std::string &)> read;
        std::string warning;         // for the endless file
        std::string missing_warning; // for the missing one
    };
    // The region look-up lambda captures out by reference; its 100 bytes bound what
    // DOM_search_file may write.
    char out[100];
    // The station look-up and the naming-convention reader print two lines for the endless file:
    // first the refusal, then the same not-found line they print for the missing file. The other
    // readers print nothing for a missing file.
    const std::vector<Case> rows = {
        {"defaults file", [](const std::string &f) { return DEF_open(f.c_str()); },
         "DEF_open: " + endless + " skipped: longer than 4194304 bytes\n", ""},
        {"region look-up",
         [&out](const std::string &f) { return DOM_search_file(f.c_str(), "ne", out, sizeof out); },
         "DOM_search_file: " + endless + " refused: longer than 1048576 bytes\n", ""},
        {"region menu", [](const std::string &f) { return DOM_read_menu(f.c_str()); },
         "DOM_read_menu: " + endless + " refused: longer than 1048576 bytes\n", ""},
        {"station file", [](const std::string &f) { return CTY_open(f.c_str(), 0, 0); },
         "CTY_open: " + endless + " refused: longer than 67108864 bytes\n", ""},
        {"station look-up",
         [](const std::string &f) {
             // These receive the coordinates; only the return value is compared.
             float lat = 0.0f;
             float lon = 0.0f;
             return CTY_get_loc(f.c_str(), "DEN", &lat, &lon);
         },
         "CTY_open: " + endless +
             " refused: longer than 67108864 bytes\n"
             "CTY_open_file: Database file not found: " +
             endless + "\n",
         "CTY_open_file: Database file not found: " + missing + "\n"},
        {"naming-convention file",
         [](const std::string &f) {
             // FILE_set_name takes the convention file's path from the resource name_conv, so the
             // path is stored there first.
             RES_put("name_conv", f.c_str());
             return FILE_set_name("sfc");
         },
         "FILE_set_name: " + endless +
             " refused: longer than 1048576 bytes\n"
             "FILE_set_name: No file name convention file: " +
             endless + "\n",
         "FILE_set_name: No file name convention file: " + missing + "\n"},
    };
    // The missing path is tried first in its own scope, so its Capture is restored before the
    // second Capture takes descriptor 2.
    for (const Case &row : rows) {
        SCOPED_TRACE(row.why);
        int when_missing = 0;
        {
            qmxtest::Capture err(2);
            when_missing = row.read(missing);
            EXPECT_EQ(err.text(), row.missing_warning);
        }
        qmxtest::Capture err(2);
        EXPECT_EQ(row.read(endless), when_missing);
        EXPECT_EQ(err.text(), row.warning);
    }
}

TEST(NextLine, SplitsAtLineFeedsAsAStreamReaderDoes) {
    struct Case {
        const char *why;
        std::string text;
        std::vector<std::string> lines;
    };
    // A final line feed ends the last line without adding an empty one, but line feeds at the
    // start do make empty lines. Carriage returns and NUL bytes are ordinary bytes.
    const Case rows[] = {
        {"empty text: no line", "", {}},
        {"a last line without its line feed", "a\nb", {"a", "b"}},
        {"a final line feed ends the last line", "a\nb\n", {"a", "b"}},
        {"empty lines are lines", "\n\na\n", {"", "", "a"}},
        {"a carriage return stays", "a\r\n", {"a\r"}},
        {"a NUL byte stays", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const Case &row : rows) {
        SCOPED_TRACE(row.why);
        std::vector<std::string> got;
        size_t pos = 0;
        std::string_view line;
        // pos moves on through the text, and line is a view into row.text without its line feed.
        // It is copied into got before the next call replaces it.
        while (qmx::files::next_line(row.text, pos, line))
            got.emplace_back(line);
        EXPECT_EQ(got, row.lines);
    }
}

// The streaming reader stops where its budget ends, whatever the stream:
// budgets counted in bytes, line feeds included.
TEST(ReadLineWithin, StopsWhereTheBudgetEnds) {
    qmxtest::TempDir dir;
    // The file is 11 bytes: "1,2\n" and "3,4\n" cost 4 bytes each, and the last "5,6" costs 3.
    const std::string path = dir.write("coords", "1,2\n3,4\n5,6");
    using qmx::files::LineRead;
    struct Case {
        const char *why;
        size_t budget;
        std::vector<std::string> lines;
        LineRead last;
    };
    // A budget of 8 covers both full lines exactly, yet the next call answers kOverBudget rather
    // than kEnd, because no byte is left to find the end. A budget of 6 takes "1,2\n" and runs out
    // 2 bytes into "3,4", which is not returned. A budget of 0 stops at once.
    const Case rows[] = {
        {"all of it, the last line without a line feed", 11, {"1,2", "3,4", "5,6"}, LineRead::kEnd},
        {"a budget ending on a line feed", 8, {"1,2", "3,4"}, LineRead::kOverBudget},
        {"a budget ending inside a line", 6, {"1,2"}, LineRead::kOverBudget},
        {"no budget", 0, {}, LineRead::kOverBudget},
    };
    for (const Case &row : rows) {
        SCOPED_TRACE(row.why);
        std::FILE *fp = std::fopen(path.c_str(), "r");
        ASSERT_NE(fp, nullptr);
        // read_line_within lowers budget through the reference, so each row starts from its own
        // copy.
        size_t budget = row.budget;
        std::vector<std::string> got;
        std::string line;
        LineRead r;
        while ((r = qmx::files::read_line_within(fp, line, budget)) == LineRead::kLine)
            got.push_back(line);
        std::fclose(fp);
        EXPECT_EQ(got, row.lines);
        EXPECT_EQ(r, row.last);
    }
}

// The loop over lines can end only by kOverBudget. A budget of exactly 0 afterwards shows every
// byte of the 1 MiB was spent before stopping. open_data_file gives a stream for the page map
// despite its stated size of 0.
TEST(ReadLineWithin, AStreamThatNeverEndsRunsOutOfBudget) {
    if (!endless_file_readable()) GTEST_SKIP() << kEndless << " cannot be opened here";
    std::FILE *fp = open_data_file(kEndless, "test");
    ASSERT_NE(fp, nullptr);
    size_t budget = 1 << 20;
    std::string line;
    qmx::files::LineRead r;
    while ((r = qmx::files::read_line_within(fp, line, budget)) == qmx::files::LineRead::kLine) {
    }
    FILE_close(fp);
    EXPECT_EQ(r, qmx::files::LineRead::kOverBudget);
    EXPECT_EQ(budget, 0u);
}

} // namespace
