// Message output: levels, the three tiers of MESS_set, the option words of
// MESS_set_str, message and copy files, and paging.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

#include "console/mess.h"
#include "resource/flag.h"
#include "testing/fixtures.h"
#include "testing/reset.h"

namespace {

using qmxtest::Capture;
using qmxtest::slurp;
using qmxtest::StdinFeed;
using qmxtest::TempDir;

// A feed that also drops what stdio still buffers of an earlier feed: a
// rewind to a position inside the old buffer would serve the old text again,
// so the stream is first moved far outside it.
struct FreshFeed {
    StdinFeed feed;
    explicit FreshFeed(const std::string &text) : feed(text) {
        // Seeking to 1 << 40 bytes lands far past any text these tests feed, so stdio has to drop
        // its buffer. The rewind then starts the new feed from its first byte and also clears the
        // stream's end-of-file and error flags.
        std::fseek(stdin, 1L << 40, SEEK_SET);
        std::rewind(stdin);
    }
};

// An input stream opens only on a path that exists and can be read, so an unreadable file would
// count as absent here.
bool exists(const std::string &path) {
    return std::ifstream(path).good();
}

// What a piece of code wrote to standard output and standard error. The
// assertions come after the capture, so that their reports are not captured.
struct Streams {
    std::string out;
    std::string err;
};
// Both texts are read after f has returned, while both captures are still alive, so each string
// holds exactly what f wrote to that descriptor.
template <typename F> Streams captured(F f) {
    Capture out(1), err(2);
    f();
    Streams s;
    s.out = out.text();
    s.err = err.text();
    return s;
}

// Relies on the initial state: level 0xFFFFF, no explicit setting counted and 22 lines per page.
// MESS_check returns 1 only when the class shares a bit with the level, so 0xF00000 & 0xFFFFF = 0
// gives 0, and a zero class is never enabled.
TEST(MessLevel, InitialLevelShowsUpToOut2) {
    EXPECT_EQ(MESS_get(), 0xFFFFFu);
    EXPECT_EQ(MESS_check_set(), 0);
    EXPECT_EQ(MESS_get_max_lines(), 22);
    EXPECT_EQ(MESS_check(0xF), 1);
    EXPECT_EQ(MESS_check(0xF0000), 1);
    EXPECT_EQ(MESS_check(0xF00000), 0);
    EXPECT_EQ(MESS_check(0x10000000), 0);
    EXPECT_EQ(MESS_check(0), 0);
}

// Setting a level fills every bit below the class's highest bit.
TEST(MessLevel, SettingFillsDownward) {
    struct Row {
        const char *why;
        unsigned int mask;
        unsigned int level;
    };
    // Worked cases: 0x1001 has 0x1000 as its highest bit, and filling every bit below it gives
    // 0x1FFF. Bit 30 alone, 0x40000000, gives 0x7FFFFFFF.
    const Row rows[] = {
        {"error class", 0x30, 0x3F},
        {"warning class", 0xC0, 0xFF},
        {"single warning bit", 0x40, 0x7F},
        {"message class", 0xF00, 0xFFF},
        {"out2 class", 0xF0000, 0xFFFFF},
        {"debug class: bit 31 gives all ones", 0xF0000000, 0xFFFFFFFF},
        {"bit 31 alone", 0x80000000, 0xFFFFFFFF},
        {"bit 30 alone", 0x40000000, 0x7FFFFFFF},
        {"bit 0 alone", 0x1, 0x1},
        {"zero silences", 0x0, 0x0},
        {"scattered bits", 0x1001, 0x1FFF},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        // Code 10 sets the level without counting it, so each row simply overwrites the level left
        // by the row before.
        MESS_set(10, r.mask);
        EXPECT_EQ(MESS_get(), r.level);
    }
}

// Codes -1/0/1 count as explicit settings, 9/10/11 always apply without
// counting, 19/20/21 apply only while nothing was set explicitly.
TEST(MessLevel, SetTiers) {
    struct Row {
        const char *why;
        const char *before; // MESS_set_str text applied first, or null
        int code;
        unsigned int mask;
        unsigned int level;
        int count; // MESS_check_set afterwards
    };
    // Only the set codes fill downward. Code 1 with 0xF000000 ORs the mask in unchanged, giving
    // 0xF0FFFFF. Code -1 with 0xF0 clears those bits, giving 0xFFFFF & ~0xF0 = 0xFFF0F. After
    // "mess", which counts once, codes 19, 20 and 21 leave 0xFFF, but code 10 still applies.
    const Row rows[] = {
        {"code 0 sets and counts", nullptr, 0, 0x100, 0x1FF, 1},
        {"code 0 with mask 0", nullptr, 0, 0x0, 0x0, 1},
        {"code 1 adds and counts", nullptr, 1, 0xF000000, 0xF0FFFFF, 1},
        {"code -1 removes and counts", nullptr, -1, 0xF0, 0xFFF0F, 1},
        {"code 10 sets, no count", nullptr, 10, 0xFF, 0xFF, 0},
        {"code 11 adds, no count", nullptr, 11, 0xF0000000, 0xF00FFFFF, 0},
        {"code 9 removes, no count", nullptr, 9, 0xF, 0xFFFF0, 0},
        {"default code 20 applies when nothing set", nullptr, 20, 0xFF, 0xFF, 0},
        {"default code 21 applies when nothing set", nullptr, 21, 0x100000, 0x1FFFFF, 0},
        {"default code 19 applies when nothing set", nullptr, 19, 0xF00, 0xFF0FF, 0},
        {"code 4 counts but changes nothing", nullptr, 4, 0xFF, 0xFFFFF, 1},
        {"code 5 neither counts nor changes", nullptr, 5, 0xFF, 0xFFFFF, 0},
        {"code 16 with nothing set changes nothing", nullptr, 16, 0xFF, 0xFFFFF, 0},
        {"default 20 after an explicit level", "mess", 20, 0xFF, 0xFFF, 1},
        {"default 21 after an explicit level", "mess", 21, 0xF000, 0xFFF, 1},
        {"default 19 after an explicit level", "mess", 19, 0xF00, 0xFFF, 1},
        {"code 10 after an explicit level", "mess", 10, 0xFF, 0xFF, 1},
        {"code 0 after an explicit level counts again", "mess", 0, 0x30, 0x3F, 2},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        // Each row runs in a forked child, so it starts from the test's untouched state and the
        // count never carries over. The child reports on stderr, and the third argument is a
        // regular expression matched against that stderr text.
        ASSERT_EXIT(
            {
                if (r.before) MESS_set_str(r.before);
                MESS_set(r.code, r.mask);
                std::fprintf(stderr, "level=%x count=%d", MESS_get(), MESS_check_set());
                std::exit(0);
            },
            ::testing::ExitedWithCode(0),
            [&] {
                // 64 bytes easily hold the longest expected text, "level=ffffffff count=2".
                char expect[64];
                std::snprintf(expect, sizeof expect, "level=%x count=%d", r.level, r.count);
                return std::string(expect);
            }());
    }
}

// Each row starts from the initial level 0xFFFFF.
TEST(MessSetStr, LevelWords) {
    struct Row {
        const char *why;
        const char *text;
        unsigned int level;
    };
    // A word is compared over the keyword's length with case ignored, so "messages" acts as
    // "mess". A following letter narrows the class: "messa" gives 0x1FF, not 0xFFF. A "+" word is
    // ORed in without filling, so "+debugd" gives 0xFFFFF | 0x80000000 = 0x800FFFFF.
    const Row rows[] = {
        {"unknown word silences", "none", 0x0},
        {"print alone", "print", 0xF},
        {"error", "error", 0x3F},
        {"warn", "warn", 0xFF},
        {"mess", "mess", 0xFFF},
        {"capitals", "MeSS", 0xFFF},
        {"out1", "out1", 0xFFFF},
        {"out3", "out3", 0xFFFFFF},
        {"out4", "out4", 0xFFFFFFF},
        {"debug", "debug", 0xFFFFFFFF},
        {"longer word matched on the keyword's length", "messages", 0xFFF},
        {"mess narrowed by a", "messa", 0x1FF},
        {"warn narrowed by c", "warnc", 0x7F},
        {"warn narrowed by d", "warnd", 0xFF},
        {"error narrowed by b", "errorb", 0x3F},
        {"error narrowed by c is empty", "errorc", 0x0},
        {"print narrowed by d", "printd", 0xF},
        {"add bit 31", "+debugd", 0x800FFFFF},
        {"remove out2", "-out2", 0xFFFF},
        {"add unknown word adds nothing", "+none", 0xFFFFF},
        {"remove unknown word removes nothing", "-none", 0xFFFFF},
        {"tokens apply in order", "print,+mess", 0xF0F},
        {"set then remove", "mess,-warn", 0xF3F},
        {"later word wins", "debug,warn", 0xFF},
        {"paging words leave the level", "page,line=5,nopage", 0xFFFFF},
        {"empty tokens are skipped", "mess,,", 0xFFF},
        {"commas only", ",,,", 0xFFFFF},
        {"sign alone", "+", 0xFFFFF},
        {"minus alone", "-", 0xFFFFF},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        // MESS_set_str changes the level that the next row would start from, so it is reset here
        // with code 10, which does not count.
        MESS_set(10, 0xFFFFF); // back to the initial level
        MESS_set_str(r.text);
        EXPECT_EQ(MESS_get(), r.level);
    }
}

// The count rises once per call, not once per word, and a text holding only a paging word still
// counts.
TEST(MessSetStr, CountsOncePerCall) {
    MESS_set_str("mess,print,warn");
    EXPECT_EQ(MESS_check_set(), 1);
    MESS_set_str("page");
    EXPECT_EQ(MESS_check_set(), 2);
}

TEST(MessSetStr, LinesPerPage) {
    struct Row {
        const char *why;
        const char *text;
        int lines;
    };
    // A zero, negative, empty or non-numeric value restores the default of 22 instead of keeping
    // the earlier 40. Too large a number is clamped to 2147483647.
    const Row rows[] = {
        {"a number", "line=30", 30},
        {"any separator", "LINE:7", 7},
        {"zero", "line=0", 22},
        {"negative", "line=-5", 22},
        {"no number", "line=", 22},
        {"bare keyword", "line", 22},
        {"not a number", "line=abc", 22},
        {"out of range is held", "line=99999999999999999999", 2147483647},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        // Setting 40 first shows whether a bad value keeps the earlier count or falls back to 22.
        MESS_set_str("line=40");
        MESS_set_str(r.text);
        EXPECT_EQ(MESS_get_max_lines(), r.lines);
    }
}

TEST(MessPrint, ClassesGoToTheirStreams) {
    struct Row {
        const char *why;
        unsigned int cls;
        bool on_stdout;
        bool on_stderr;
        int result;
    };
    // The error class and the warning bit go to stderr, and the other enabled classes go to
    // stdout. A class outside the level writes nothing and returns 0.
    const Row rows[] = {
        {"print class", 0xF, true, false, 1},
        {"error class", 0x30, false, true, 1},
        {"warning bit", 0x40, false, true, 1},
        {"message class", 0xF00, true, false, 1},
        {"out2 class", 0xF0000, true, false, 1},
        {"out3 not enabled", 0xF00000, false, false, 0},
        {"debug bit not enabled", 0x10000000, false, false, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        int got = -1;
        const Streams s = captured([&] { got = MESS_print(r.cls, "n=%d\n", 42); });
        EXPECT_EQ(got, r.result);
        EXPECT_EQ(s.out, r.on_stdout ? "n=42\n" : "");
        EXPECT_EQ(s.err, r.on_stderr ? "n=42\n" : "");
    }
}

// The banner is indented six spaces and followed by a blank line. It returns 0 even when printed,
// and after "none" every call prints nothing and returns 0.
TEST(MessPrint, BannerAndNone) {
    int result = -1;
    Streams s = captured([&] { result = MESS_print_prog("DOMAIN TRANSFORMATION"); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(s.out, "      DOMAIN TRANSFORMATION (Ver 5.58.3-CYGWIN-X11)\n\n");
    MESS_set_str("none");
    int print = -1, error = -1;
    s = captured([&] {
        MESS_print_prog("DOMAIN TRANSFORMATION");
        print = MESS_print(0xF, "result\n");
        error = MESS_print(0x30, "error\n");
    });
    EXPECT_EQ(print, 0);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err, "");
}

TEST(MessPrint, PrintLevelHidesBanner) {
    // At level 0xF the banner does not show, so its class lies above 0xF. The warning class 0xC0
    // is likewise hidden.
    MESS_set_str("print");
    const Streams s = captured([] {
        MESS_print_prog("T");
        MESS_print(0xF, "%f,%f\n", 1.5, -2.0);
        MESS_print(0xC0, "warned\n");
    });
    EXPECT_EQ(s.out, "1.500000,-2.000000\n");
    EXPECT_EQ(s.err, "");
}

class MessFile : public ::testing::Test {
  protected:
    TempDir dir;
    // Declared after dir, so it is initialized from a temporary directory that already exists.
    std::string path = dir.file("mess.log");
};

TEST_F(MessFile, AppendKeepsAndTerminalShows) {
    dir.write("mess.log", "old\n");
    // "+fi=" appends, so the old content stays. The file gets the stdout and stderr classes alike,
    // and the terminal still shows each message.
    MESS_set_str(("+fi=" + path).c_str());
    int shown = -1, error = -1, hidden = -1;
    const Streams s = captured([&] {
        shown = MESS_print(0xF, "hello %s\n", "you");
        error = MESS_print(0x30, "bad\n");
        hidden = MESS_print(0xF00000, "hidden\n");
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(slurp(path), "old\nhello you\nbad\n");
    EXPECT_EQ(s.out, "hello you\n");
    EXPECT_EQ(s.err, "bad\n");
}

TEST_F(MessFile, OverwriteTruncates) {
    dir.write("mess.log", "old\n");
    // "-fi=" truncates the file when it opens it, so "old" is gone.
    MESS_set_str(("-fi=" + path).c_str());
    const Streams s = captured([] { MESS_print(0xF, "new\n"); });
    EXPECT_EQ(slurp(path), "new\n");
    EXPECT_EQ(s.out, "new\n");
}

TEST_F(MessFile, FileOnlyModeSkipsTerminalAndNeverPauses) {
    // Without a sign the message goes to the file only, and MESS_print returns 0. Paging and
    // MESS_hold also do nothing here, since the terminal is not used.
    MESS_set_str(("FI=" + path + ",page,line=1").c_str());
    StdinFeed feed("x");
    int r1 = -1, r2 = -1, r3 = -1;
    const Streams s = captured([&] {
        r1 = MESS_print(0xF, "one\n");
        r2 = MESS_print(0x30, "two\n");
        r3 = MESS_print(0xF, "three\n");
        MESS_hold(0xF, "Press\n");
    });
    EXPECT_EQ(r1, 0);
    EXPECT_EQ(r2, 0);
    EXPECT_EQ(r3, 0);
    EXPECT_EQ(slurp(path), "one\ntwo\nthree\n");
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err, "");
    EXPECT_EQ(std::getchar(), 'x'); // nothing was read for a pause
}

TEST_F(MessFile, TimeStampedLines) {
    MESS_set_str(("@fi=" + path).c_str());
    const Streams s = captured([] { MESS_print(0xF, "stamped\n"); });
    EXPECT_EQ(s.out, "stamped\n");
    // Only the shape of the stamp is checked: a two-digit day, a three-letter month, two digits,
    // two spaces, the time ending in Z, then " -- " and the message.
    const std::regex line(R"(\d\d [A-Za-z]{3} \d\d  \d\d:\d\d:\d\dZ -- stamped\n)");
    EXPECT_TRUE(std::regex_match(slurp(path), line)) << slurp(path);
}

TEST_F(MessFile, DeferredFileOpenedAroundEachMessage) {
    // "dfi=" opens nothing yet. Each message opens the file, writes, and closes it again, so a
    // removed file is created afresh by the next message.
    MESS_set_str(("dfi=" + path).c_str());
    EXPECT_FALSE(exists(path)); // nothing opened yet
    int first = -1;
    std::string after_first;
    const Streams s = captured([&] {
        first = MESS_print(0xF, "first\n");
        after_first = slurp(path); // closed, hence complete on disk
        std::remove(path.c_str());
        MESS_print(0xF, "second\n");
    });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(after_first, "first\n");
    EXPECT_EQ(slurp(path), "second\n"); // opened afresh
    EXPECT_EQ(s.out, "first\nsecond\n");
}

// A name of at most 79 characters is accepted. Here ok is exactly 79 and too_long is 80, and the
// refusal is reported on stderr while terminal output goes on.
TEST_F(MessFile, DeferredNameOver79CharactersIsRefused) {
    const std::string base = dir.path() + "/";
    // The base must be shorter than 79 characters so that both names can be padded out to their
    // lengths.
    ASSERT_LT(base.size(), 79u);
    const std::string ok = base + std::string(79 - base.size(), 'k');
    const std::string too_long = base + std::string(80 - base.size(), 'l');
    int shown = -1;
    Streams s = captured([&] {
        MESS_set_str(("dfi=" + too_long).c_str());
        shown = MESS_print(0xF, "a\n");
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(s.out, "a\n");
    EXPECT_NE(s.err.find("MESS_set_str"), std::string::npos);
    EXPECT_FALSE(exists(too_long));
    s = captured([&] {
        MESS_set_str(("dfi=" + ok).c_str());
        MESS_print(0xF, "b\n");
    });
    EXPECT_EQ(slurp(ok), "b\n");
}

TEST_F(MessFile, LaterFileReplacesEarlier) {
    const std::string second = dir.file("second.log");
    captured([&] {
        MESS_set_str(("+fi=" + path).c_str());
        MESS_print(0xF, "to first\n");
        // Opening the second file closes the first, so each file holds only what was printed while
        // it was current.
        MESS_set_str(("+fi=" + second).c_str());
        MESS_print(0xF, "to second\n");
    });
    EXPECT_EQ(slurp(path), "to first\n");
    EXPECT_EQ(slurp(second), "to second\n");
}

TEST_F(MessFile, UnopenableFileLeavesTerminal) {
    dir.write("plain", "x");
    // No file can be opened here, because a path component is a regular file.
    const std::string bad = dir.file("plain/sub/mess.log"); // under a regular file
    int shown = -1;
    Streams s = captured([&] {
        MESS_set_str(("+fi=" + bad).c_str());
        shown = MESS_print(0xF, "still here\n");
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(s.out, "still here\n");
    int lost = -1;
    s = captured([&] {
        // In file-only mode a file that failed to open loses the message, and MESS_print returns
        // 0.
        MESS_set_str(("fi=" + bad).c_str());
        lost = MESS_print(0xF, "lost\n");
    });
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(s.out, "");
}

TEST_F(MessFile, PipeIntoCommand) {
    captured([&] {
        // A name starting with "|" runs the rest as a shell command and writes into its standard
        // input.
        MESS_set_str(("+fi=|cat > " + path).c_str());
        MESS_print(0xF, "piped\n");
        MESS_set_str("+fi=-"); // replacing the pipe closes it and waits for cat
    });
    EXPECT_EQ(slurp(path), "piped\n");
}

// A pipe whose command has closed its end: the write fails and is ignored
// (no SIGPIPE); the terminal still gets the message.
TEST_F(MessFile, PipeWithoutReaderIsIgnored) {
    const std::string gone = dir.file("gone");
    const std::string copy_gone = dir.file("copy_gone");
    // Polls every 10 ms, up to 1000 times, so it waits about 10 seconds at most.
    auto wait_for = [](const std::string &p) {
        for (int i = 0; i < 1000 && !exists(p); ++i)
            usleep(10000);
        return exists(p);
    };
    bool closed = false;
    int shown = -1;
    const Streams s = captured([&] {
        // The shell closes its standard input before it creates the marker file, so the marker's
        // existence proves the pipe has no reader left.
        MESS_set_str(("+fi=|exec 0<&-; : > " + gone).c_str());
        MESS_file(("|exec 0<&-; : > " + copy_gone).c_str(), "w");
        closed = wait_for(gone) && wait_for(copy_gone);
        shown = MESS_print(0xF, "after the reader ended\n");
        MESS_print(0x30, "and again\n");
        MESS_file_close();
        MESS_set_str("+fi=-");
    });
    ASSERT_TRUE(closed);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(s.out, "after the reader ended\n");
    EXPECT_EQ(s.err, "and again\n");
}

// A message or copy file that refuses a write (/dev/full, as a full disk)
// is remembered, first error kept, for the command to report; the terminal
// still gets every message. A file that takes the message is no failure.
TEST_F(MessFile, RefusedWriteIsKept) {
    struct Row {
        const char *why;
        const char *option; // message option, or null
        const char *copy;   // copy file, or null
        int error;
    };
    const Row rows[] = {
        {"message file takes everything", "+fi=@FILE@", nullptr, 0},
        {"full message file", "+fi=/dev/full", nullptr, ENOSPC},
        {"full file-only message file", "fi=/dev/full", nullptr, ENOSPC},
        {"full time-stamped message file", "@fi=/dev/full", nullptr, ENOSPC},
        {"full file opened around each message", "dfi=/dev/full", nullptr, ENOSPC},
        {"full copy file", nullptr, "/dev/full", ENOSPC},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        // A refused write is kept until reset, first error only, so each row starts from a cleared
        // state.
        qmxtest::reset_all();
        std::string option = r.option ? r.option : "";
        const size_t at = option.find("@FILE@");
        // "@FILE@" is swapped for the temporary path, and 6 is the placeholder's length.
        if (at != std::string::npos) option.replace(at, 6, path);
        const Streams s = captured([&] {
            if (r.option) MESS_set_str(option.c_str());
            if (r.copy) MESS_file(r.copy, "w");
            MESS_print(0xF, "one\n");
            MESS_print(0xF, "two\n");
            MESS_file_close();
        });
        EXPECT_EQ(MESS_write_error(), r.error);
        // Only an option starting with "fi=" is file-only. "@fi=", "dfi=" and the empty option of
        // the copy row all still reach the terminal.
        const bool terminal = option.rfind("fi=", 0) != 0;
        EXPECT_EQ(s.out, terminal ? "one\ntwo\n" : "");
    }
}

TEST_F(MessFile, CopyFileTakesShownMessagesOnly) {
    const std::string copy = dir.file("copy.txt");
    const std::string other = dir.file("other.txt");
    MESS_set_str("warn");
    captured([&] {
        // At level "warn" the copy gets only shown messages: the 0xF00 message is hidden and
        // skipped, and nothing reaches it after MESS_file_close.
        MESS_file(copy.c_str(), "w");
        MESS_print(0xF, "p %d\n", 1);
        MESS_print(0xF00, "hidden\n");
        MESS_print(0x40, "w\n");
        MESS_file_close();
        MESS_print(0xF, "after close\n");
    });
    EXPECT_EQ(slurp(copy), "p 1\nw\n");
    captured([&] {
        // Nothing is printed before the copy file changes, so appending to copy.txt leaves it
        // unchanged.
        MESS_file(copy.c_str(), "a");
        MESS_file(other.c_str(), "w"); // closes the first
        MESS_print(0xF, "other\n");
    });
    EXPECT_EQ(slurp(copy), "p 1\nw\n");
    EXPECT_EQ(slurp(other), "other\n");
}

// With "page" the pause comes after the 23rd counted newline, and the prompt is printed after that
// line. Each pause reads one character, so the two pauses take the two newlines.
TEST(MessPaging, PausesAfterMaxLines) {
    MESS_set_str("page");
    StdinFeed feed("\n\nrest");
    const std::string pause = "Press return to continue\n";
    std::string lines22;
    for (int i = 0; i < 22; ++i)
        lines22 += "line\n";
    const Streams s = captured([&] {
        // Brings the count to 22 without a pause.
        for (int i = 0; i < 22; ++i)
            MESS_print(0xF, "line\n");
        MESS_print(0xF, "line\n"); // the 23rd counted newline
        // The count starts again; a "%s" message counts none of its newlines.
        MESS_print(0xF, "%s",
                   "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\nn\no\np\nq\nr\ns\nt\nu\nv\nw\n");
        // The "%s" message added nothing to the count, so the 22 z lines reach 22 again and the
        // 23rd pauses.
        for (int i = 0; i < 22; ++i)
            MESS_print(0xF, "z\n");
        MESS_print(0xF, "z\n");
    });
    std::string letters;
    for (char c = 'a'; c <= 'w'; ++c)
        letters += std::string(1, c) + "\n";
    std::string z22;
    for (int i = 0; i < 22; ++i)
        z22 += "z\n";
    EXPECT_EQ(s.out, lines22 + "line\n" + pause + letters + z22 + "z\n" + pause);
    EXPECT_EQ(std::getchar(), 'r'); // each pause took exactly one character
}

TEST(MessPaging, PromptStreamFollowsClass) {
    struct Row {
        const char *why;
        unsigned int cls;
        const char *out;
        const char *err;
    };
    // With line=1 the second message pauses. Errors alone prompt on stdout, but once warning bits
    // are in the class the prompt goes to stderr.
    const Row rows[] = {
        {"error class pauses on standard output", 0x30, "Press return to continue\n", "e\ne\n"},
        {"error and warning bits pause on standard error", 0xF0, "",
         "e\ne\nPress return to continue\n"},
        {"message class", 0x100, "e\ne\nPress return to continue\n", ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        MESS_set_str("page,line=1");
        // FreshFeed is used because each row feeds stdin anew, and stdio could still hold the
        // previous row's feed in its buffer.
        FreshFeed feed("\n");
        const Streams s = captured([&] {
            MESS_print(r.cls, "e\n");
            MESS_print(r.cls, "e\n");
        });
        EXPECT_EQ(s.out, r.out);
        EXPECT_EQ(s.err, r.err);
    }
}

TEST(MessPaging, NoPauseInBatchModeOrWithoutPaging) {
    StdinFeed feed("abc");
    MESS_set_str("page,line=1");
    const Streams s = captured([] {
        // Batch mode never pauses and MESS_hold reads nothing, but the line count keeps growing.
        FLAG_set_batch(1);
        for (int i = 0; i < 5; ++i)
            MESS_print(0xF, "b\n");
        MESS_hold(0xF, "Hold\n");
        FLAG_set_batch(0);
        // The count kept growing in batch mode: the next line pauses at once.
        MESS_print(0xF, "c\n");
        MESS_set_str("nopage");
        for (int i = 0; i < 5; ++i)
            MESS_print(0xF, "n\n");
        MESS_hold(0xF, "Hold\n");
    });
    // After batch mode ends, one pause takes "a", so "b" is still unread. After "nopage" there is
    // no pause, and MESS_hold prints nothing.
    EXPECT_EQ(s.out, "b\nb\nb\nb\nb\nc\nPress return to continue\nn\nn\nn\nn\nn\n");
    EXPECT_EQ(std::getchar(), 'b');
}

TEST(MessPaging, HoldOnRequestOnly) {
    StdinFeed feed("xy");
    const Streams s = captured([] {
        // By default 30 lines pass with no automatic pause.
        for (int i = 0; i < 30; ++i)
            MESS_print(0xF, "q\n"); // mode 1: no automatic pause
        // A hold prints for an enabled class and reads one character, "x". For a disabled class it
        // prints nothing and reads nothing, which leaves "y".
        MESS_hold(0xF00, "Press return\n");
        MESS_hold(0xF00000, "not enabled\n");
    });
    std::string q30;
    for (int i = 0; i < 30; ++i)
        q30 += "q\n";
    EXPECT_EQ(s.out, q30 + "Press return\n");
    EXPECT_EQ(std::getchar(), 'y');
}

// Long and malformed option texts must neither crash nor read out of bounds.
TEST(MessSetStr, LongAndMalformedInput) {
    const std::string long_word = "mess" + std::string(10000, 'x');
    // Only the first four letters are compared, so the 10000 trailing letters still give the
    // "mess" level 0xFFF.
    MESS_set_str(long_word.c_str());
    EXPECT_EQ(MESS_get(), 0xFFFu);
    const std::string junk = std::string(5000, ',') + "+" + std::string(3000, '-') + ",\x01\xff,";
    MESS_set_str(junk.c_str());
    MESS_set_str("");
    MESS_set_str(nullptr);
    // Four thousand nines overflow and are clamped to 2147483647.
    MESS_set_str(("line=" + std::string(4000, '9')).c_str());
    EXPECT_EQ(MESS_get_max_lines(), 2147483647);
    MESS_set(10, 0xFFFFF); // the junk words above silenced everything
    const Streams refused =
        captured([] { MESS_set_str(("dfi=" + std::string(5000, 'd')).c_str()); });
    EXPECT_NE(refused.err.find("MESS_set_str"), std::string::npos);
    int result = -1;
    const Streams s = captured([&] {
        MESS_set_str("@fi,+fi,-fi,dfi"); // bare keywords
        // The bare keyword names no file: like an empty name it is standard output.
        MESS_set_str("fi,print");
        // Fully written to stdout, yet the call returns 0, as in file-only mode.
        result = MESS_print(0xF, "to stdout through the file\n");
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(s.out, "to stdout through the file\n");
}

} // namespace
