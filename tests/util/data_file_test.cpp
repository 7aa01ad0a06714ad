// The one opening of files read as data: which names give a stream, which
// are refused and with what warning. Every refused kind is one that once
// hung the command (a FIFO, a device) or ran a command from data.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "testing/fixtures.h"
#include "util/data_file_internal.h"
#include "util/files.h"

namespace {

using qmx::files::open_data_file;
using qmx::files::Trust;

struct Row {
    const char *why;
    std::string name;
    Trust trust;
    bool opens;
    std::string warning; // the whole standard error
};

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
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        qmxtest::Capture err(2);
        std::FILE *fp = open_data_file(row.name.c_str(), "DEF_open", row.trust);
        EXPECT_EQ(fp != nullptr, row.opens);
        if (fp != nullptr) FILE_close(fp);
        EXPECT_EQ(err.text(), row.warning);
    }
}

TEST(DataFile, StandardInputNamesGiveStandardInput) {
    for (const char *name : {"", "-", "std", "STDN"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(open_data_file(name, "CTY_open", Trust::kOwner), stdin);
    }
    EXPECT_EQ(open_data_file(nullptr, "CTY_open"), stdin);
}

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
