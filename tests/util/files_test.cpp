// Paths and files: standard-stream names, joining, "~" expansion, opening
// with directory creation, pipes, the overwrite question, status queries and
// the file-naming state.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "resource/flag.h"
#include "testing/fixtures.h"
#include "util/files.h"

namespace {

namespace fs = std::filesystem;
using qmxtest::slurp;
using qmxtest::TempDir;

// The current account's home directory, or empty when it has none.
std::string my_home() {
    const struct passwd *pw = getpwuid(getuid());
    return (pw && pw->pw_dir) ? pw->pw_dir : "";
}

// FILE_is_stdio treats the empty name, "-", and "std" or "stdn" in any letter case as a standard
// stream, while "stdout" and "--" are ordinary names. FILE_fullpath is 1 only for names that begin
// with "/", "." or "~". A "|" pipe name is neither a stream name nor a full path.
TEST(StreamNames, Recognised) {
    struct Row {
        const char *why;
        const char *name;
        int stdio;
        int full;
    } rows[] = {
        {"empty name", "", 1, 0},
        {"dash", "-", 1, 0},
        {"std", "std", 1, 0},
        {"STD in capitals", "STD", 1, 0},
        {"stdn mixed case", "StdN", 1, 0},
        {"stdout is a file name", "stdout", 0, 0},
        {"double dash is a file name", "--", 0, 0},
        {"absolute path", "/etc/x", 0, 1},
        {"relative with dot", "./x", 0, 1},
        {"hidden file", ".qmxdef", 0, 1},
        {"home", "~/x", 0, 1},
        {"plain", "sao.cty", 0, 0},
        {"pipe", "|cat", 0, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(FILE_is_stdio(row.name), row.stdio);
        EXPECT_EQ(FILE_fullpath(row.name), row.full);
    }
    // A null name counts as a standard stream, as the empty name does.
    EXPECT_EQ(FILE_is_stdio(nullptr), 1);
}

// The directory is joined to the name with one "/", and no second one is added when it already
// ends in "/". Names that are already full paths, stream names and the empty name come back
// unchanged, whatever the directory.
TEST(Paths, AddPath) {
    struct Row {
        const char *why;
        const char *dir;
        const char *name;
        const char *want;
    } rows[] = {
        {"directory without slash", "/usr/data", "sao.cty", "/usr/data/sao.cty"},
        {"directory with slash gets no second", "/usr/data/", "sao.cty", "/usr/data/sao.cty"},
        {"no directory", nullptr, "sao.cty", "sao.cty"},
        {"empty directory", "", "sao.cty", "sao.cty"},
        {"relative directory", "data", "x", "data/x"},
        {"dot name unchanged", "/usr/data", "./x", "./x"},
        {"absolute name unchanged", "/usr/data", "/tmp/x", "/tmp/x"},
        {"home name unchanged", "/usr/data", "~/x", "~/x"},
        {"dash unchanged", "/usr/data", "-", "-"},
        {"STD unchanged", "/usr/data", "STD", "STD"},
        {"empty name unchanged", "/usr/data", "", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        char out[160];
        // The return value is the output buffer itself, so the call can sit inside a larger
        // expression.
        EXPECT_EQ(FILE_add_path(row.dir, row.name, out, sizeof out), out);
        EXPECT_STREQ(out, row.want);
    }
}

// With 8 bytes, the joined "/usr/data/sao.cty" keeps its first 7 characters plus the terminator,
// giving "/usr/da".
TEST(Paths, AddPathCutsAtTheBufferSize) {
    auto out = std::make_unique<char[]>(8);
    FILE_add_path("/usr/data", "sao.cty", out.get(), 8);
    EXPECT_STREQ(out.get(), "/usr/da");
}

// A slash is appended only when there is room for it and the terminator. "abc" needs 5 bytes to
// become "abc/", and with 4 bytes it stays "abc". The call returns 0 in either case, and an empty
// text stays empty.
TEST(Paths, AddPathDelim) {
    struct Row {
        const char *why;
        const char *dir;
        size_t size;
        const char *want;
    } rows[] = {
        {"appends", "abc", 8, "abc/"},
        {"already ends in slash", "abc/", 8, "abc/"},
        {"empty stays empty", "", 8, ""},
        {"no room for the slash", "abc", 4, "abc"},
        {"exactly room for the slash", "abc", 5, "abc/"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        auto buf = std::make_unique<char[]>(row.size);
        // Each row's size is at least the directory's length plus its terminator, so the copy
        // fits.
        std::strcpy(buf.get(), row.dir);
        EXPECT_EQ(FILE_add_path_delim(buf.get(), row.size), 0);
        EXPECT_STREQ(buf.get(), row.want);
    }
}

// A leading "~", "~/" or "~/path" is replaced by the home directory. An unknown user name, or a
// 40-character one, leaves the text as it was. A "~" later in the name is not expanded. Every case
// returns 0.
TEST(Paths, UserPath) {
    const std::string home = my_home();
    if (home.empty()) GTEST_SKIP() << "the current account has no home directory";
    const std::string long_user = "~" + std::string(40, 'u') + "/x";
    struct Row {
        const char *why;
        std::string name;
        std::string want;
    } rows[] = {
        {"tilde and a relative path", "~/data/sao.cty", home + "/data/sao.cty"},
        {"tilde alone", "~", home},
        {"tilde and slash", "~/", home + "/"},
        {"unknown user", "~qmx_no_such_user_42/x", "~qmx_no_such_user_42/x"},
        {"user name too long", long_user, long_user},
        {"no tilde", "data/x", "data/x"},
        {"tilde later in the name", "a~/x", "a~/x"},
        {"empty", "", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // FILE_MAX_PATH characters plus one byte for the terminator.
        char out[FILE_MAX_PATH + 1];
        EXPECT_EQ(FILE_add_user_path(row.name.c_str(), out, sizeof out), 0);
        EXPECT_EQ(std::string(out), row.want);
    }
}

TEST(Paths, UserPathOfNamedUser) {
    // getpwuid returns storage that a later account lookup may overwrite, so the name and home
    // directory are copied into strings before FILE_add_user_path looks the user up again.
    const struct passwd *pw = getpwuid(getuid());
    if (pw == nullptr || pw->pw_name == nullptr) GTEST_SKIP() << "no account entry";
    const std::string user = pw->pw_name;
    const std::string home = pw->pw_dir;
    char out[FILE_MAX_PATH + 1];
    FILE_add_user_path(("~" + user + "/etc/x").c_str(), out, sizeof out);
    EXPECT_EQ(std::string(out), home + "/etc/x");
    FILE_add_user_path(("~" + user).c_str(), out, sizeof out);
    EXPECT_EQ(std::string(out), home);
}

// Output is cut to the buffer. The 301-character name keeps FILE_MAX_PATH characters in a
// FILE_MAX_PATH+1 buffer, and a 4-byte buffer holds "/aa" plus the terminator.
TEST(Paths, UserPathIsCut) {
    const std::string name = "/" + std::string(300, 'a');
    char out[FILE_MAX_PATH + 1];
    FILE_add_user_path(name.c_str(), out, sizeof out);
    EXPECT_EQ(std::string(out), name.substr(0, FILE_MAX_PATH));
    auto small = std::make_unique<char[]>(4);
    FILE_add_user_path(name.c_str(), small.get(), 4);
    EXPECT_STREQ(small.get(), "/aa");
}

// Each test gets its own fresh temporary directory from TempDir, so files never carry over between
// tests.
class FilesOnDisk : public ::testing::Test {
  protected:
    TempDir tmp;
};

// There is one entry of each kind, and status queries follow symbolic links. A link to the file
// reads as a 5-byte regular file, while a dangling link reads as missing. FILE_size is -1 for
// anything missing, including a path under a regular file, and 0 for the pipe and /dev/null.
TEST_F(FilesOnDisk, ExistenceAndTypes) {
    const std::string file = tmp.write("f.txt", "hello");
    const std::string empty = tmp.write("empty", "");
    const std::string dir = tmp.path() + "/d";
    fs::create_directory(dir);
    const std::string fifo = tmp.path() + "/p";
    // Only the pipe's status is queried and it is never opened, so no reader or writer is needed.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = tmp.path() + "/l";
    fs::create_symlink(file, link);
    const std::string dangling = tmp.path() + "/dl";
    fs::create_symlink(tmp.path() + "/nothing", dangling);
    const std::string missing = tmp.path() + "/missing";

    struct Row {
        const char *why;
        std::string name;
        int exist, is_dir, is_file, is_fifo, is_device, size;
    } rows[] = {
        {"regular file", file, 1, 0, 1, 0, 0, 5},
        {"empty file", empty, 1, 0, 1, 0, 0, 0},
        {"directory", dir, 1, 1, 0, 0, 0, -2},
        {"named pipe", fifo, 1, 0, 0, 1, 0, 0},
        {"link to a file is followed", link, 1, 0, 1, 0, 0, 5},
        {"dangling link", dangling, 0, 0, 0, 0, 0, -1},
        {"character device", "/dev/null", 1, 0, 0, 0, 1, 0},
        {"missing", missing, 0, 0, 0, 0, 0, -1},
        {"missing under a file", file + "/x", 0, 0, 0, 0, 0, -1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        const char *n = row.name.c_str();
        EXPECT_EQ(FILE_exist(n), row.exist);
        EXPECT_EQ(FILE_is_dir(n), row.is_dir);
        EXPECT_EQ(FILE_is_file(n), row.is_file);
        EXPECT_EQ(FILE_is_fifo(n), row.is_fifo);
        EXPECT_EQ(FILE_is_device(n), row.is_device);
        // -2 marks a size that is not checked: a directory's size depends on the file system.
        if (row.size != -2) {
            EXPECT_EQ(FILE_size(n), row.size);
        }
    }
}

// The stream names count as existing without any file being looked up. FILE_is_file("-") is still
// 0, because no regular file is consulted.
TEST_F(FilesOnDisk, StreamNamesExistWithoutTheFileSystem) {
    // The working directory holds no file called "-" or "std".
    qmxtest::ChdirGuard cd(tmp.path());
    ASSERT_TRUE(cd.ok());
    EXPECT_EQ(FILE_exist(""), 1);
    EXPECT_EQ(FILE_exist("-"), 1);
    EXPECT_EQ(FILE_exist("Std"), 1);
    EXPECT_EQ(FILE_is_file("-"), 0);
}

TEST_F(FilesOnDisk, Modtime) {
    const std::string file = tmp.write("f", "x");
    const struct timeval times[2] = {{1000000000, 0}, {1234567890, 0}};
    // utimes sets the access time to 1000000000 and the modification time to 1234567890.
    // FILE_modtime must return the second, and -1 for a missing file.
    ASSERT_EQ(utimes(file.c_str(), times), 0);
    EXPECT_EQ(FILE_modtime(file.c_str()), 1234567890L);
    EXPECT_EQ(FILE_modtime((tmp.path() + "/missing").c_str()), -1L);
}

TEST_F(FilesOnDisk, Delete) {
    const std::string file = tmp.write("f", "x");
    EXPECT_EQ(FILE_delete(file.c_str()), 0);
    EXPECT_FALSE(fs::exists(file));
    // The file is already gone, so a second delete fails with -1.
    EXPECT_EQ(FILE_delete(file.c_str()), -1);
    // A standard-stream name never removes the file of that name.
    qmxtest::ChdirGuard cd(tmp.path());
    ASSERT_TRUE(cd.ok());
    const std::string std_file = tmp.write("std", "keep");
    EXPECT_EQ(FILE_delete("std"), -1);
    EXPECT_TRUE(fs::exists(std_file));
}

// Read modes ("r", "r+") give stdin and write or append modes give stdout, whichever stream name
// is used.
TEST_F(FilesOnDisk, OpenStandardStreams) {
    EXPECT_EQ(FILE_open("STD", "r"), stdin);
    EXPECT_EQ(FILE_open("STD", "w"), stdout);
    EXPECT_EQ(FILE_open("-", "a"), stdout);
    EXPECT_EQ(FILE_open("", "r+"), stdin);
    EXPECT_EQ(FILE_open("stdn", "w"), stdout);
    // Closing a standard stream leaves it usable.
    EXPECT_EQ(FILE_close(FILE_open("-", "w")), 0);
    EXPECT_NE(std::fputs("", stdout), EOF);
}

// Write and append modes both create every missing parent directory before opening the file.
TEST_F(FilesOnDisk, OpenForWritingCreatesMissingDirectories) {
    const std::string name = tmp.path() + "/a/b/out.txt";
    FILE *fp = FILE_open(name.c_str(), "w");
    ASSERT_NE(fp, nullptr);
    std::fputs("data\n", fp);
    EXPECT_EQ(FILE_close(fp), 0);
    EXPECT_TRUE(fs::is_directory(tmp.path() + "/a/b"));
    EXPECT_EQ(slurp(name), "data\n");

    // Appending to it, and to a new file in a new directory.
    fp = FILE_open(name.c_str(), "a");
    ASSERT_NE(fp, nullptr);
    std::fputs("more\n", fp);
    FILE_close(fp);
    EXPECT_EQ(slurp(name), "data\nmore\n");
    fp = FILE_open((tmp.path() + "/c/log").c_str(), "a");
    ASSERT_NE(fp, nullptr);
    FILE_close(fp);
    EXPECT_TRUE(fs::is_regular_file(tmp.path() + "/c/log"));
}

// Read mode fails with null on a missing path and creates none of its directories.
TEST_F(FilesOnDisk, OpenForReadingCreatesNothing) {
    const std::string name = tmp.path() + "/a/b/in.txt";
    EXPECT_EQ(FILE_open(name.c_str(), "r"), nullptr);
    EXPECT_FALSE(fs::exists(tmp.path() + "/a"));
}

TEST_F(FilesOnDisk, OpenTurnsBackslashesIntoSlashes) {
    // Backslashes are turned into slashes before the directories are made, so "\sub\f.txt" ends up
    // as "/sub/f.txt".
    const std::string name = tmp.path() + "\\sub\\f.txt";
    FILE *fp = FILE_open(name.c_str(), "w");
    ASSERT_NE(fp, nullptr);
    FILE_close(fp);
    EXPECT_TRUE(fs::is_regular_file(tmp.path() + "/sub/f.txt"));
}

// A null or empty mode gives null. A name over the expanded-name limit is refused, so no shortened
// file appears. Closing null returns -1.
TEST_F(FilesOnDisk, OpenRefusesBadArguments) {
    const std::string file = tmp.write("f", "x");
    EXPECT_EQ(FILE_open(file.c_str(), nullptr), nullptr);
    EXPECT_EQ(FILE_open(file.c_str(), ""), nullptr);
    // Longer than the expanded-name limit: refused, not cut to another name.
    const std::string longname = tmp.path() + "/" + std::string(200, 'n');
    EXPECT_EQ(FILE_open(longname.c_str(), "w"), nullptr);
    EXPECT_EQ(FILE_exist(longname.c_str()), 0);
    EXPECT_EQ(FILE_close(nullptr), -1);
}

// A leading "|" runs the rest of the name as a shell command. Read mode gets the command's output
// and write mode feeds its input. FILE_close returns the wait status, so "exit 3" decodes to exit
// code 3.
TEST_F(FilesOnDisk, Pipes) {
    FILE *in = FILE_open("|echo hello", "r");
    ASSERT_NE(in, nullptr);
    char buf[32] = "";
    ASSERT_NE(std::fgets(buf, sizeof buf, in), nullptr);
    EXPECT_STREQ(buf, "hello\n");
    EXPECT_EQ(FILE_close(in), 0);

    const std::string target = tmp.path() + "/piped";
    FILE *out = FILE_open(("|cat > " + target).c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("through the pipe\n", out);
    EXPECT_EQ(FILE_close(out), 0); // waits for the command
    EXPECT_EQ(slurp(target), "through the pipe\n");

    FILE *fails = FILE_open("|exit 3", "r");
    ASSERT_NE(fails, nullptr);
    const int status = FILE_close(fails);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
}

// The second argument is how many trailing components are left out. The return is 1 when there was
// nothing to create and 0 otherwise, including for an empty path. The text is rewritten in place.
TEST_F(FilesOnDisk, MakeDir) {
    {
        SCOPED_TRACE("parent exists: nothing to create");
        std::string p = tmp.path() + "/file.txt";
        EXPECT_EQ(FILE_make_dir(p.data(), 1), 1);
    }
    {
        SCOPED_TRACE("two missing directories, leaving out the file");
        std::string p = tmp.path() + "/x/y/file.txt";
        EXPECT_EQ(FILE_make_dir(p.data(), 1), 0);
        EXPECT_TRUE(fs::is_directory(tmp.path() + "/x/y"));
        EXPECT_FALSE(fs::exists(tmp.path() + "/x/y/file.txt"));
    }
    {
        SCOPED_TRACE("leaving out two components");
        std::string p = tmp.path() + "/m/n/o/file.txt";
        EXPECT_EQ(FILE_make_dir(p.data(), 2), 0);
        EXPECT_TRUE(fs::is_directory(tmp.path() + "/m/n"));
        EXPECT_FALSE(fs::exists(tmp.path() + "/m/n/o"));
    }
    {
        SCOPED_TRACE("nothing left out: the last directory is created too");
        std::string p = tmp.path() + "/whole";
        EXPECT_EQ(FILE_make_dir(p.data(), 0), 0);
        EXPECT_TRUE(fs::is_directory(p));
        EXPECT_EQ(FILE_make_dir(p.data(), 0), 1);
    }
    {
        SCOPED_TRACE("double slashes and backslashes");
        // The buffer itself is edited: backslashes become slashes, and the double slash is kept in
        // the text.
        std::string p = tmp.path() + "//q\\r\\f";
        EXPECT_EQ(FILE_make_dir(p.data(), 1), 0);
        EXPECT_EQ(p, tmp.path() + "//q/r/f");
        EXPECT_TRUE(fs::is_directory(tmp.path() + "/q/r"));
    }
    {
        // The 60-character "a" directory is made, but the creation stops before the "b" level once
        // the directory text passes 119 characters. It still returns 0.
        SCOPED_TRACE("a directory text over 119 characters stops the creation");
        const std::string deep =
            tmp.path() + "/" + std::string(60, 'a') + "/" + std::string(60, 'b') + "/f";
        std::string p = deep;
        EXPECT_EQ(FILE_make_dir(p.data(), 1), 0);
        EXPECT_TRUE(fs::is_directory(tmp.path() + "/" + std::string(60, 'a')));
        EXPECT_FALSE(
            fs::exists(tmp.path() + "/" + std::string(60, 'a') + "/" + std::string(60, 'b')));
    }
    {
        SCOPED_TRACE("empty path");
        char empty[1] = "";
        EXPECT_EQ(FILE_make_dir(empty, 1), 0);
    }
}

// The policy flag and batch mode are set back to 0 before every test, since the tests below change
// both.
class Overwrite : public FilesOnDisk {
  protected:
    void SetUp() override {
        FLAG_set(FLAG_FILE_POLICY, 0);
        FLAG_set_batch(0);
        existing = tmp.write("out.dat", "old");
    }
    std::string existing;
};

// No question is asked for a stream name or a missing file (result 1), under policy 2 (result 2),
// or in batch mode (result 3). Kind 5 returns 0 and prints nothing.
TEST_F(Overwrite, NoQuestionNeeded) {
    EXPECT_EQ(FILE_overwrite("-", 2), 1);
    EXPECT_EQ(FILE_overwrite((tmp.path() + "/new.dat").c_str(), 2), 1);
    FLAG_set(FLAG_FILE_POLICY, 2);
    EXPECT_EQ(FILE_overwrite(existing.c_str(), 1), 2);
    FLAG_set(FLAG_FILE_POLICY, 0);
    FLAG_set_batch(1);
    EXPECT_EQ(FILE_overwrite(existing.c_str(), 2), 3);
    FLAG_set_batch(0);
    int got = -1;
    std::string shown;
    {
        qmxtest::Capture out(1);
        got = FILE_overwrite(existing.c_str(), 5);
        shown = out.text();
    }
    EXPECT_EQ(got, 0);
    EXPECT_EQ(shown, "");
}

// Asks with `answer` fed to standard input, in a child process so that no
// answer is left in the standard-input buffer for the next; the exit status
// is the result times 10, plus 1 when the question was shown as expected.
[[noreturn]] void ask_and_exit(const std::string &name, int kind, const char *answer) {
    int got = 0;
    std::string shown;
    {
        qmxtest::StdinFeed feed(answer);
        qmxtest::Capture out(1);
        got = FILE_overwrite(name.c_str(), kind);
        shown = out.text();
    }
    // Kind 2 offers an extra "App" choice in the question, and kind 1 does not.
    const std::string question = name + (kind == 2 ? ": exists overwrite (Y,N,Use,Over,App): "
                                                   : ": exists overwrite (Y,N,Use,Over): ");
    // _Exit ends the child at once, without exit handlers or flushing the captured streams. For
    // example, an append answer that showed the question exits with 2*10+1 = 21.
    std::_Exit(got * 10 + (shown.find(question) != std::string::npos ? 1 : 0));
}

// The answers y and o give 1, and A gives 2 when kind 2 offers it. Every other answer gives 3: no,
// use, an empty line, end of input, an unknown word, or "app" under kind 1.
TEST_F(Overwrite, Answers) {
    struct Row {
        const char *why;
        int kind;
        const char *answer;
        int want;
    } rows[] = {
        {"yes", 2, "y\n", 1},
        {"no", 2, "N\n", 3},
        {"over", 2, "Over\n", 1},
        {"use", 2, "u\n", 3},
        {"append", 2, "A\n", 2},
        {"empty answer", 2, "\n", 3},
        {"end of input", 2, "", 3},
        {"anything else", 2, "x\n", 3},
        {"append is not offered by kind 1", 1, "app\n", 3},
        {"yes with kind 1", 1, "Y\n", 1},
        {"over with kind 1", 1, "o\n", 1},
        {"use with kind 1", 1, "U\n", 3},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        // EXPECT_EXIT runs the question in a child process. A "no" answer must exit with 3*10+1 =
        // 31.
        EXPECT_EXIT(ask_and_exit(existing, row.kind, row.answer),
                    ::testing::ExitedWithCode(row.want * 10 + 1), "");
    }
}

// The first get expects the untouched state, with the first seven fields at -9999 and the last at
// 0. This assumes nothing earlier in the process set the time. A set stores all eight fields. A
// reset puts the first three and the sixth and seventh back to -9999, and keeps the fourth, fifth
// and eighth.
TEST(SelectedTime, SetGetReset) {
    DateRecord d{};
    FILE_get_time(&d);
    const DateRecord initial = {-9999, -9999, -9999, -9999, -9999, -9999, -9999, 0};
    EXPECT_EQ(std::memcmp(&d, &initial, sizeof d), 0);

    const DateRecord t = {2024, 3, 15, 75, 5, 12, 30, 45};
    EXPECT_EQ(FILE_set_time(&t), 0);
    FILE_get_time(&d);
    EXPECT_EQ(std::memcmp(&d, &t, sizeof d), 0);

    EXPECT_EQ(FILE_reset_time(), 0);
    FILE_get_time(&d);
    const DateRecord reset = {-9999, -9999, -9999, 75, 5, -9999, -9999, 45};
    EXPECT_EQ(std::memcmp(&d, &reset, sizeof d), 0);
}

// A key starts out empty. Blanks become underscores but tabs do not. Text is cut to 29 characters,
// and null stores the empty text. The rows run in order on the same shared keys, so each set
// replaces the last.
TEST(NameKeys, SetAndGet) {
    char out[64];
    FILE_get_key('r', out, sizeof out);
    EXPECT_STREQ(out, "");

    struct Row {
        const char *why;
        int key;
        const char *text;
        const char *want;
    } rows[] = {
        {"blanks become underscores", 'r', "north america", "north_america"},
        {"cut to 29 characters", 'r', "abcdefghijklmnopqrstuvwxyz0123456789ABCD",
         "abcdefghijklmnopqrstuvwxyz012"},
        {"none stores the empty text", 'm', nullptr, ""},
        {"high byte key", 200, "x y", "x_y"},
        {"tabs are not blanks", 't', "a\tb", "a\tb"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(FILE_set_key(row.key, row.text), 0);
        EXPECT_EQ(FILE_get_key(row.key, out, sizeof out), 0);
        EXPECT_STREQ(out, row.want);
    }
    // A negative char value names the same key as its byte.
    FILE_get_key(static_cast<signed char>(200), out, sizeof out);
    EXPECT_STREQ(out, "x_y");
    // Keys are separate.
    FILE_get_key('r', out, sizeof out);
    EXPECT_STREQ(out, "abcdefghijklmnopqrstuvwxyz012");
    // A small buffer gets a cut, terminated text.
    auto small = std::make_unique<char[]>(4);
    FILE_get_key('r', small.get(), 4);
    EXPECT_STREQ(small.get(), "abc");
}

} // namespace
