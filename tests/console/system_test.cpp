// Console prompts with their "set" and "exit" commands, program exit, the
// process table, child processes, the timer and the virtual memory size.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "console/mess.h"
#include "console/system.h"
#include "resource/resrc.h"
#include "testing/fixtures.h"

namespace {

using qmxtest::Capture;
using qmxtest::slurp;
using qmxtest::StdinFeed;
using qmxtest::TempDir;

// Counts overlapping matches, because each search restarts one character past the previous hit
// rather than past its end. For example, "aa" in "aaa" gives 2.
int count_of(const std::string &text, const std::string &what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

// Polls `cond` every 10 ms for up to 10 s (for events in other processes).
template <typename Cond> bool eventually(Cond cond) {
    // 1000 polls 10 ms apart make about 10 s. The extra check after the loop still counts a
    // condition that became true during the last sleep.
    for (int i = 0; i < 1000; ++i) {
        if (cond()) return true;
        usleep(10000);
    }
    return cond();
}

// A feed that also drops what stdio still buffers of an earlier feed: a
// rewind to a position inside the old buffer would serve the old text again,
// so the stream is first moved far outside it.
struct FreshFeed {
    StdinFeed feed;
    explicit FreshFeed(const std::string &text) : feed(text) {
        std::fseek(stdin, 1L << 40, SEEK_SET);
        // rewind also clears the end-of-file and error flags left by the earlier feed, so the new
        // text is read from its start.
        std::rewind(stdin);
    }
};

// Runs `ask` with `input` on standard input and standard output captured;
// assertions are made afterwards, so that their reports are not captured.
struct Answer {
    std::string value;
    std::string out;
};
// The feed and the capture are locals of this function. Standard input and output are restored
// when it returns, before the caller's EXPECT lines report anything. The captured text is copied
// out while the capture is still active.
template <typename Ask> Answer answer(const std::string &input, Ask ask) {
    FreshFeed feed(input);
    Capture out(1);
    Answer a;
    a.value = ask();
    a.out = out.text();
    return a;
}

TEST(Version, Text) {
    EXPECT_STREQ(QMX_version(), "5.58.3-CYGWIN-X11");
}

TEST(ExitDeathTest, EndsWithStatusAfterFlushing) {
    // The empty pattern accepts any standard error output, so only the exit code 7 is checked
    // here.
    EXPECT_EXIT(QMX_exit(7), ::testing::ExitedWithCode(7), "");
    // Standard error is made fully buffered with a static buffer. The text reaches the dead
    // child's standard error only if QMX_exit flushes stdio before ending the process.
    EXPECT_EXIT(
        {
            static char buf[256];
            std::setvbuf(stderr, buf, _IOFBF, sizeof buf);
            std::fputs("still buffered", stderr);
            QMX_exit(0);
        },
        ::testing::ExitedWithCode(0), "still buffered");
}

TEST(Prompts, WordAnswers) {
    struct Row {
        const char *why;
        const char *input;
        int size;
        const char *expect;
    };
    // Each row starts from a caller buffer holding "keep". The "leaves the buffer" rows show that
    // empty, blank or missing answers do not overwrite it. The set rows show that a set line is
    // carried out and the prompt repeated. Later, an empty answer or end of input yields the word
    // "set" itself.
    const Row rows[] = {
        {"one word", "word\n", 20, "word"},
        {"first of several words", "two words here\n", 20, "two"},
        {"cut at size-1", "abcdefghijklmnopqrstuvwxy\n", 20, "abcdefghijklmnopqrs"},
        {"size 1 (new buffer) gives one character", "xyz\n", 1, "x"},
        {"size 0 (new buffer) gives one character", "xyz\n", 0, "x"},
        {"blanks, carriage return", "   padded   \r\n", 20, "padded"},
        {"last line without newline", "tail", 20, "tail"},
        {"empty answer leaves the buffer", "\n", 20, "keep"},
        {"blank answer leaves the buffer", "   \n", 20, "keep"},
        {"end of input leaves the buffer", "", 20, "keep"},
        {"set is carried out, then asked again", "SET qmx_a=1\nanswer\n", 20, "answer"},
        {"set, then empty answer returns the word set", "set qmx_a 2\n\n", 20, "set"},
        {"set, then end of input", "set qmx_a 3\n", 20, "set"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        const Answer a = answer(r.input, [&] {
            char buf[64] = "keep";
            // A size of 1 or less passes a null buffer, so QMX_prompts allocates one. Even then,
            // sizes 1 and 0 still give a one-character answer rather than an empty one.
            char *got = QMX_prompts("Enter: ", r.size > 1 ? buf : nullptr, r.size);
            std::string v = got ? got : "(null)";
            // Only a buffer that QMX_prompts allocated is freed; the caller's stack buffer is
            // compared and left alone.
            if (got != buf) std::free(got);
            return v;
        });
        EXPECT_EQ(a.value, r.expect);
    }
}

TEST(Prompts, AllocatedBufferStartsEmpty) {
    bool allocated = false;
    const Answer a = answer("\n", [&] {
        // With a null buffer and an empty answer, the allocated buffer comes back as an empty
        // string. There is no prior content to keep in this case.
        char *got = QMX_prompts("P: ", nullptr, 20);
        allocated = got != nullptr;
        std::string v = got ? got : "";
        std::free(got);
        return v;
    });
    EXPECT_TRUE(allocated);
    EXPECT_EQ(a.value, "");
}

TEST(Prompts, CallerBufferNeverOverrun) {
    char buf[4] = {'#', '#', '#', '#'};
    answer("abcdef\n", [&] {
        // Size 1 leaves room only for the terminator. buf[0] becomes '\0' and buf[1] keeps its
        // '#', showing that nothing past the stated size is written.
        QMX_prompts("P: ", buf, 1); // room for the terminator only
        return std::string();
    });
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(buf[1], '#');
}

TEST(Prompts, LongLineRestIsNotTheNextAnswer) {
    char first[200] = "";
    char second[200] = "";
    // A 100-character first line comes back as only 79 characters, although the buffer holds 200.
    // The other 21 characters are discarded, so the second prompt reads "next" and not the
    // leftover 'a's.
    answer(std::string(100, 'a') + "\nnext\n", [&] {
        QMX_prompts("P: ", first, sizeof first);
        QMX_prompts("P: ", second, sizeof second);
        return std::string();
    });
    EXPECT_EQ(std::string(first), std::string(79, 'a'));
    EXPECT_STREQ(second, "next");
}

TEST(Prompts, SetStoresAndPromptRepeats) {
    // The value is taken after the '=' with the surrounding blanks dropped, giving "ps,40,-100".
    // The prompt text appears twice in the output because the set line makes it ask again.
    const Answer a = answer("SET plot_domain = ps,40,-100\nanswer\n", [] {
        char buf[20] = "";
        return std::string(QMX_prompts("Enter the conversion: ", buf, sizeof buf));
    });
    EXPECT_EQ(a.value, "answer");
    ASSERT_NE(RES_get("plot_domain"), nullptr);
    EXPECT_STREQ(RES_get("plot_domain"), "ps,40,-100");
    EXPECT_EQ(a.out, "Enter the conversion: Enter the conversion: ");
}

TEST(Prompts, SetAloneListsResources) {
    RES_put("alpha", "1");
    RES_put("beta", "two words");
    // The listing is a "Set resources" header, one "name: value" line per resource and a blank
    // line. The prompt is then shown again before the real answer "w" is read.
    const Answer a = answer("set\nw\n", [] {
        char buf[20] = "";
        return std::string(QMX_prompts("P: ", buf, sizeof buf));
    });
    EXPECT_EQ(a.value, "w");
    EXPECT_EQ(a.out, "P: Set resources\nalpha: 1\nbeta: two words\n\nP: ");
}

TEST(Prompts, InvisibleWithLevelNoneButStillRead) {
    // The message level "none" hides the prompt text, but the answer is still read and returned.
    MESS_set_str("none");
    const Answer a = answer("hidden\n", [] {
        char buf[20] = "";
        return std::string(QMX_prompts("P: ", buf, sizeof buf));
    });
    EXPECT_EQ(a.value, "hidden");
    EXPECT_EQ(a.out, "");
}

TEST(Prompts, PromptTextIsNotAFormat) {
    const Answer a = answer("w\n", [] {
        char buf[20] = "";
        // The prompt contains % sequences and is printed verbatim, so it is written as plain text
        // and not passed as a printf format.
        return std::string(QMX_prompts("100% %s %n: ", buf, sizeof buf));
    });
    EXPECT_EQ(a.out, "100% %s %n: ");
}

TEST(Prompts, WordPromptOf19) {
    struct Row {
        const char *why;
        const char *input;
        const char *expect;
        int listings;
    };
    // QMX_promptl cuts answers to 19 characters even in a 40-byte buffer. A line starting with the
    // word set only lists the resources; it does not store qmx_x, as checked after the loop. An
    // empty answer after a listing lists again. End of input at once leaves the initially empty
    // buffer.
    const Row rows[] = {
        {"one word", "north\n", "north", 0},
        {"cut to 19", "abcdefghijklmnopqrstuvwxyz\n", "abcdefghijklmnopqrs", 0},
        {"set with further words only lists", "set qmx_x=1\nw\n", "w", 1},
        {"empty answer after set lists again", "set\n\nw\n", "w", 2},
        {"end of input after set", "set\n", "set", 1},
        {"end of input at once", "", "", 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        const Answer a = answer(r.input, [] {
            char buf[40] = "";
            return std::string(QMX_promptl("Region: ", buf, sizeof buf));
        });
        EXPECT_EQ(a.value, r.expect);
        EXPECT_EQ(count_of(a.out, "Set resources\n"), r.listings);
    }
    // qmx_x stays unset, so the "set qmx_x=1" row earlier in this test stored nothing.
    EXPECT_EQ(RES_get("qmx_x"), nullptr); // the word "set" alone reached the command
    const Answer fresh = answer("fresh\n", [] {
        // A null buffer with size 0 makes QMX_promptl allocate; the result is freed here.
        char *got = QMX_promptl("Region: ", nullptr, 0);
        std::string v = got ? got : "(null)";
        std::free(got);
        return v;
    });
    EXPECT_EQ(fresh.value, "fresh");
    const Answer small = answer("abcdef\n", [] {
        char buf[4] = "";
        // A 4-byte buffer gives three characters and the terminator, so "abcdef" becomes "abc".
        return std::string(QMX_promptl("Region: ", buf, sizeof buf));
    });
    EXPECT_EQ(small.value, "abc");
}

TEST(Prompts, Numbers) {
    struct Row {
        const char *why;
        const char *input;
        float real;
        int integer;
        int prompts; // how often the prompt was shown
    };
    // The integer column follows from reading only the leading integer. For example, "-12.75"
    // gives -12 and "3.5e2" gives 3, while the real reading is 350. Letters make the prompt ask
    // again, so it is counted twice. Trailing text after a number, as in "42abc", is ignored.
    const Row rows[] = {
        {"decimal with fraction", "-12.75\n", -12.75f, -12, 1},
        {"exponent", "3.5e2\n", 350.0f, 3, 1},
        {"letters ask again", "abc\n2.5\n", 2.5f, 2, 2},
        {"empty answer gives 0", "\n", 0.0f, 0, 1},
        {"end of input gives 0", "", 0.0f, 0, 1},
        {"letters then end of input", "abc\n", 0.0f, 0, 2},
        {"number followed by text", "42abc\n", 42.0f, 42, 1},
        {"set then number", "set qmx_n=5\n7\n", 7.0f, 7, 2},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        float real = -1.0f;
        const Answer f = answer(r.input, [&] {
            real = QMX_promptf("Real: ");
            return std::string();
        });
        EXPECT_EQ(real, r.real);
        EXPECT_EQ(count_of(f.out, "Real: "), r.prompts);
        int integer = -1;
        // The same input is fed a second time with a fresh feed, so QMX_promptd sees exactly what
        // QMX_promptf saw.
        const Answer d = answer(r.input, [&] {
            integer = QMX_promptd("Int: ");
            return std::string();
        });
        EXPECT_EQ(integer, r.integer);
        EXPECT_EQ(count_of(d.out, "Int: "), r.prompts);
    }
    int big = 0;
    answer("99999999999999\n", [&] {
        big = QMX_promptd("Int: ");
        return std::string();
    });
    // An integer answer too large for int comes back clamped to INT_MAX.
    EXPECT_EQ(big, INT_MAX);
}

TEST(ExitDeathTest, ExitCommandAtEveryPrompt) {
    // "exitx" also ends the process, so the match is on the first four letters of the first word,
    // in any case.
    const char *inputs[] = {"exit\n", "EXIT now\n", "Exit\n", "exitx\n"};
    for (const char *in : inputs) {
        SCOPED_TRACE(in);
        // std::exit(9) is reached only if the prompt returns. Exit code 0 therefore shows that the
        // prompt itself ended the process.
        EXPECT_EXIT(
            {
                StdinFeed feed(in);
                char buf[20] = "";
                QMX_prompts("P: ", buf, sizeof buf);
                std::exit(9);
            },
            ::testing::ExitedWithCode(0), "");
        EXPECT_EXIT(
            {
                StdinFeed feed(in);
                QMX_promptf("P: ");
                std::exit(9);
            },
            ::testing::ExitedWithCode(0), "");
        EXPECT_EXIT(
            {
                StdinFeed feed(in);
                char buf[20] = "";
                QMX_promptl("P: ", buf, sizeof buf);
                std::exit(9);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST(SetCommand, Forms) {
    struct Row {
        const char *why;
        const char *line;
        int result;
        const char *name;  // resource to look at, or null
        const char *value; // its expected value, or null for absent
    };
    // A 23-character name is stored, while a 24-character one is refused. The refused line still
    // returns 1, because it was recognised as a set command.
    const std::string name23(23, 'n');
    const std::string name24(24, 'm');
    const std::string line23 = "set " + name23 + "=ok";
    const std::string line24 = "set " + name24 + "=no";
    // A result of 1 means the line was taken as a set command and 0 means it was not. A leading
    // blank before "set" is enough for it not to be taken as one.
    const Row rows[] = {
        {"equals sign", "set a=1", 1, "a", "1"},
        {"blanks around equals", "set b = 1", 1, "b", "1"},
        {"blank only; value keeps inner blanks", "set c 1 2  3", 1, "c", "1 2  3"},
        {"capitals and a run of = and blanks", "SeT d== = x y", 1, "d", "x y"},
        {"name alone stores the empty value", "set e", 1, "e", ""},
        {"tab after set", "set\tf=3", 1, "f", "3"},
        {"23-character name", line23.c_str(), 1, name23.c_str(), "ok"},
        {"24-character name is refused", line24.c_str(), 1, name24.c_str(), nullptr},
        {"not a command", "hello", 0, nullptr, nullptr},
        {"empty line", "", 0, nullptr, nullptr},
        {"set not at the start", " set g=1", 0, "g", nullptr},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        // Standard error is captured only to keep any messages from refused lines out of the test
        // report.
        Capture err(2);
        EXPECT_EQ(QMX_set_command(r.line), r.result);
        if (r.name) {
            const char *v = RES_get(r.name);
            if (r.value) {
                ASSERT_NE(v, nullptr);
                EXPECT_STREQ(v, r.value);
            } else {
                EXPECT_EQ(v, nullptr);
            }
        }
    }
    // A null line is treated as not a command and returns 0.
    EXPECT_EQ(QMX_set_command(nullptr), 0);
}

TEST(SetCommand, ListingForms) {
    RES_put("k", "v");
    // "set" with no name, in any case, followed only by '=' or blanks, lists the resources instead
    // of storing anything.
    for (const char *line : {"set", "SET", "set =", "set   "}) {
        SCOPED_TRACE(line);
        Capture out(1);
        EXPECT_EQ(QMX_set_command(line), 1);
        EXPECT_EQ(out.text(), "Set resources\nk: v\n\n");
    }
    MESS_set_str("print"); // the frame is class 0x800, the listing class 8
    Capture out(1);
    // At the "print" level only the "name: value" lines remain, without the header and trailing
    // blank line.
    QMX_set_command("set");
    EXPECT_EQ(out.text(), "k: v\n");
}

TEST(ProcTable, EntriesAndRegistration) {
    // The table has ten entries, indices 0 to 9, which start with id 0. Index 10 already answers
    // -1 and "" like any index outside the table.
    EXPECT_EQ(QMX_numproc(), 0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(QMX_proc_id(i), 0);
        EXPECT_STREQ(QMX_proc_name(i), "");
    }
    // QMX_add_proc needs an entry whose id is -1. Only QMX_clr_proc sets that, so nothing is added
    // until entry 0 is cleared.
    EXPECT_EQ(QMX_add_proc(1234, "first"), -1); // entry 0 starts with id 0, not free
    EXPECT_EQ(QMX_numproc(), 0);
    QMX_clr_proc(0);
    EXPECT_EQ(QMX_proc_id(0), -1);
    EXPECT_EQ(QMX_add_proc(1234, "a-name-of-twenty-chars"), 0);
    EXPECT_EQ(QMX_numproc(), 1);
    EXPECT_EQ(QMX_proc_id(0), 1234);
    // Names are cut to 15 characters: "a-name-of-twenty-chars" is stored as "a-name-of-twent".
    EXPECT_STREQ(QMX_proc_name(0), "a-name-of-twent");
    EXPECT_EQ(QMX_add_proc(99, "second"), -1);
    EXPECT_EQ(QMX_numproc(), 1);
    // QMX_proc maps a process id back to its table index and returns -1 when no entry holds it.
    EXPECT_EQ(QMX_proc(1234), 0);
    EXPECT_EQ(QMX_proc(4321), -1);
    QMX_set_proc(3, 4321);
    EXPECT_EQ(QMX_proc(4321), 3);
    EXPECT_EQ(QMX_proc_id(3), 4321);
    // Indices outside the table touch nothing.
    QMX_set_proc(10, 5);
    QMX_set_proc(-1, 5);
    QMX_clr_proc(10);
    EXPECT_EQ(QMX_proc_id(10), -1);
    EXPECT_EQ(QMX_proc_id(-1), -1);
    EXPECT_STREQ(QMX_proc_name(10), "");
    EXPECT_EQ(QMX_chk_proc(10), 0);
    EXPECT_EQ(QMX_proc(5), -1);
}

TEST(ProcTable, CheckUnusedEntries) {
    // Checking an entry with id 0 returns 0 and frees the entry by setting its id to -1, so a
    // second check also returns 0.
    EXPECT_EQ(QMX_chk_proc(2), 0); // id 0 is no process
    EXPECT_EQ(QMX_proc_id(2), -1); // and the entry is freed
    EXPECT_EQ(QMX_chk_proc(2), 0);
    // The entry is set to the test's own process id, which is no child of it. The check still
    // reports 1, so it tests whether the process is alive rather than waiting on a child.
    QMX_set_proc(4, getpid()); // not a child, but alive
    EXPECT_EQ(QMX_chk_proc(4), 1);
}

TEST(ProcTable, SetFileNamesOfAtMost95Characters) {
    // Names up to 95 characters are accepted and 96 are refused with 0. An empty or null name is
    // accepted and clears the redirection, as later tests rely on.
    EXPECT_EQ(QMX_set_infile(std::string(95, 'i').c_str()), 1);
    EXPECT_EQ(QMX_set_outfile(std::string(95, 'o').c_str()), 1);
    EXPECT_EQ(QMX_set_infile(std::string(96, 'i').c_str()), 0);
    EXPECT_EQ(QMX_set_outfile(std::string(96, 'o').c_str()), 0);
    EXPECT_EQ(QMX_set_infile(""), 1);
    EXPECT_EQ(QMX_set_outfile(nullptr), 1);
}

TEST(Run, ForegroundExitStatus) {
    struct Row {
        const char *why;
        std::vector<std::string> argv;
        int status;
        const char *err;
    };
    // A foreground run returns the program's exit status. A death by signal gives 0. A program
    // that cannot be started gives 2 and prints "Running <name>: <error text>" on standard error.
    const Row rows[] = {
        {"status of the program", {"sh", "-c", "exit 5"}, 5, ""},
        {"success", {"true"}, 0, ""},
        {"ended by a signal", {"sh", "-c", "kill -9 $$"}, 0, ""},
        {"program not found",
         {"qmx-no-such-program-x"},
         2,
         "Running qmx-no-such-program-x: No such file or directory\n"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        std::vector<char *> argv;
        for (const auto &a : r.argv)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        Capture err(2);
        EXPECT_EQ(QMX_run(argv[0], argv.data(), environ, 0), r.status);
        EXPECT_EQ(err.text(), r.err);
    }
}

TEST(Run, RedirectionsAndEnvironment) {
    TempDir dir;
    const std::string in = dir.write("in.txt", "hello\nworld\n");
    // out.txt starts with old content to show that the output file is truncated rather than
    // appended to.
    const std::string out = dir.write("out.txt", "old content that must go away\n");
    ASSERT_EQ(QMX_set_infile(in.c_str()), 1);
    ASSERT_EQ(QMX_set_outfile(out.c_str()), 1);
    char *cat[] = {const_cast<char *>("cat"), nullptr};
    EXPECT_EQ(QMX_run("cat", cat, environ, 0), 0);
    EXPECT_EQ(slurp(out), "hello\nworld\n");

    char *env[] = {const_cast<char *>("QMXTEST=from vector"), nullptr};
    char *sh[] = {const_cast<char *>("sh"), const_cast<char *>("-c"),
                  const_cast<char *>("printf '%s|%s' \"$QMXTEST\" \"$HOME\""), nullptr};
    // The child gets only the given vector as its environment, so HOME expands to nothing.
    EXPECT_EQ(QMX_run("/bin/sh", sh, env, 0), 0);
    EXPECT_EQ(slurp(out), "from vector|"); // only the given environment

    QMX_set_infile(dir.file("missing.txt").c_str());
    // A missing input file makes the run return 1 without running cat.
    EXPECT_EQ(QMX_run("cat", cat, environ, 0), 1);
    QMX_set_infile("");
    QMX_set_outfile(dir.file("plain/x").c_str()); // cannot be created
    // "plain" becomes a regular file, so "plain/x" cannot be created when the run opens it. The
    // output name is stored before that, since it is only checked at run time.
    dir.write("plain", "");
    EXPECT_EQ(QMX_run("cat", cat, environ, 0), 1);
}

// With the change-directory flag the child first moves into the directory
// named by the program argument (here a directory called "sh" beside the
// program of that name on the search path); a failure to move is ignored.
TEST(Run, ChangeDirectoryToTheProgramArgument) {
    struct Row {
        const char *why;
        bool make_dir;
        const char *where; // where the child's working directory was
    };
    const Row rows[] = {
        {"directory exists: the child runs inside it", true, "sh/here"},
        {"no such directory: the child stays", false, "here"},
    };
    // The redirections set by earlier tests are cleared so that the child's output is not sent
    // elsewhere.
    QMX_set_infile("");
    QMX_set_outfile("");
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        TempDir dir;
        if (r.make_dir) dir.write("sh/keep", "");
        int status = -1;
        {
            qmxtest::ChdirGuard cd(dir.path());
            ASSERT_TRUE(cd.ok());
            char *sh[] = {const_cast<char *>("sh"), const_cast<char *>("-c"),
                          const_cast<char *>(": > here"), nullptr};
            // ": > here" creates an empty file named "here" in whatever directory the child runs
            // in. Its location shows whether the child moved.
            status = QMX_run("sh", sh, environ, QMX_RUN_CHDIR);
        }
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(std::ifstream(dir.file(r.where)).good());
    }
}

TEST(Run, BackgroundRegistersAndDetaches) {
    TempDir dir;
    const std::string out = dir.file("bg.txt");
    QMX_set_outfile(out.c_str());
    QMX_clr_proc(0);
    // The feed would give cat a line if the child shared standard input. The expected output of
    // only "done\n" shows that the background child reads /dev/null instead.
    StdinFeed feed("leaked from the terminal\n");
    char *sh[] = {const_cast<char *>("sh"), const_cast<char *>("-c"),
                  const_cast<char *>("cat; echo done; exec sleep 30"), nullptr};
    // A background start returns 0 at once and records the child in the free entry 0, under the
    // program name.
    ASSERT_EQ(QMX_run("sh", sh, environ, QMX_RUN_BACKGROUND), 0);
    const int pid = QMX_proc_id(0);
    ASSERT_GT(pid, 0);
    EXPECT_STREQ(QMX_proc_name(0), "sh");
    EXPECT_EQ(QMX_numproc(), 1);
    EXPECT_TRUE(eventually([&] { return getpgid(pid) == pid; }));    // own group
    EXPECT_TRUE(eventually([&] { return slurp(out) == "done\n"; })); // stdin was /dev/null
    EXPECT_EQ(QMX_chk_proc(0), 1);
    kill(pid, SIGKILL);
    // After the kill, checking eventually returns 0 and frees the entry, so the id reads -1.
    EXPECT_TRUE(eventually([] { return QMX_chk_proc(0) == 0; }));
    EXPECT_EQ(QMX_proc_id(0), -1);
    // A second start finds the first entry taken only while it is in use.
    char *t[] = {const_cast<char *>("true"), nullptr};
    QMX_set_outfile("");
    EXPECT_EQ(QMX_run("true", t, environ, QMX_RUN_BACKGROUND), 0);
    // The second start fails with -1 because entry 0 still holds the first child, and no check has
    // freed it since.
    EXPECT_EQ(QMX_run("true", t, environ, QMX_RUN_BACKGROUND), -1);
}

bool is_zombie(int pid) {
    const std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
    // The process state follows ") " after the command name in the stat line. The last ')' is
    // searched because the name itself may contain one. An unreadable file gives false.
    const size_t p = stat.rfind(')');
    return p != std::string::npos && p + 2 < stat.size() && stat[p + 2] == 'Z';
}

TEST(Run, ForegroundWaitFreesEndedBackgroundEntries) {
    QMX_clr_proc(0);
    char *t[] = {const_cast<char *>("true"), nullptr};
    // The background child ends at once and stays a zombie, since nothing waits for it yet.
    ASSERT_EQ(QMX_run("true", t, environ, QMX_RUN_BACKGROUND), 0);
    const int pid = QMX_proc_id(0);
    ASSERT_TRUE(eventually([&] { return is_zombie(pid); }));
    char *s[] = {const_cast<char *>("sleep"), const_cast<char *>("0.2"), nullptr};
    // The foreground run's wait also reaps the ended background child and frees entry 0 for it.
    EXPECT_EQ(QMX_run("sleep", s, environ, 0), 0);
    EXPECT_EQ(QMX_proc_id(0), -1);
}

int returns_arg(int v) {
    return v;
}
int global_mark = 0;
// Returns 4 in the child. The parent's global_mark stays 0, which shows that the function ran in a
// separate process.
int changes_global(int v) {
    global_mark = v;
    return global_mark == v ? 4 : 5;
}
int killed(int) {
    // SIGKILL ends the process before the return, so 6 is never the exit status.
    raise(SIGKILL);
    return 6;
}

TEST(RunFunc, ChildExitStatus) {
    struct Row {
        const char *why;
        int (*func)(int);
        int arg;
        int status;
    };
    const Row rows[] = {
        {"function returning 3", returns_arg, 3, 3},
        {"function returning 0", returns_arg, 0, 0},
        {"status keeps the low 8 bits", returns_arg, 256 + 7, 7},
        {"child ended by a signal", killed, 0, 0},
        {"runs in a separate process", changes_global, 11, 4},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(QMX_run_func(r.func, r.arg), r.status);
    }
    EXPECT_EQ(global_mark, 0);
}

std::string g_marker;
int goes_background(int) {
    const int r = QMX_back_proc(); // this process ends here; a child goes on
    // The result is written to a temporary file and then renamed, so the polling reader never sees
    // a partly written marker.
    std::ofstream f(g_marker + ".tmp");
    // The four fields record QMX_back_proc's return, whether the process leads its own group,
    // whether it has a parent, and whether stdout still accepts writes. "1 1 1 1" expects all four
    // to hold.
    f << r << ' ' << (getpgrp() == getpid()) << ' ' << (getppid() != 0) << ' '
      << (std::fputs("x", stdout) >= 0);
    f.close();
    std::rename((g_marker + ".tmp").c_str(), g_marker.c_str());
    // _exit ends the continuing child without running exit handlers or flushing the stdio buffers
    // inherited from the test process.
    _exit(0);
}

TEST(BackProc, ParentEndsChildGoesOnDetached) {
    TempDir dir;
    g_marker = dir.file("marker");
    EXPECT_EQ(QMX_run_func(goes_background, 0), 0); // the caller ended with 0
    ASSERT_TRUE(eventually([] { return !slurp(g_marker).empty(); }));
    EXPECT_EQ(slurp(g_marker), "1 1 1 1");
}

TEST(Timer, SleepAndElapse) {
    // Zero and negative durations are refused with -1 rather than sleeping.
    EXPECT_EQ(QMX_sleep(0.0f), -1);
    EXPECT_EQ(QMX_sleep(-1.0f), -1);
    QMX_init_time();
    EXPECT_EQ(QMX_sleep(0.02f), 0);
    const float t = QMX_elapse_time();
    // The time elapsed since QMX_init_time includes the 0.02 s sleep, so it is at least that much.
    EXPECT_GE(t, 0.02f);
    EXPECT_EQ(QMX_get_pid(), static_cast<int>(getpid()));
}

TEST(VirtMem, MatchesTheProcessSize) {
    // The first field of /proc/self/statm is the same size in pages.
    auto statm_bytes = [] {
        long long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        return pages * sysconf(_SC_PAGESIZE);
    };
    const long long before = statm_bytes();
    const long long vm = QMX_get_virt_mem();
    const long long after = statm_bytes();
    EXPECT_GT(vm, 0);
    // Sizes read before and after the call bracket any change during it. A 16 MiB margin on each
    // side allows for allocations by the test itself.
    EXPECT_GE(vm, std::min(before, after) - (16LL << 20));
    EXPECT_LE(vm, std::max(before, after) + (16LL << 20));
}

} // namespace
