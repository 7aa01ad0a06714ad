// Message output: classes, the level mask, the message and copy files and
// paging. Every line the system shows passes through MESS_print.
#include "console/mess.h"
#include "console/mess_codes_internal.h"
#include "console/mess_testing.h"

#include <signal.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "resource/flag.h"
#include "util/date.h"
#include "util/files.h"
#include "util/string.h"
#include "util/text_internal.h"
#include "util/version_internal.h"

namespace {

constexpr int kDefaultMaxLines = 22;
constexpr size_t kMaxFilenameLen = 79; // longest name accepted after "dfi"

struct State {
    unsigned int mess_level = 0xFFFFFu; // the out2 level
    int mess_set = 0;
    int mess_out = 1;
    int page = 1;
    int max_lines = kDefaultMaxLines;
    int lines = 0;
    FILE *pfile = nullptr;
    std::string filename;
    FILE *ofile = nullptr;
    int write_error = 0; // errno of the first failed write to a file
};
State st;

// The level of a class: the mask with every bit below its highest bit set,
// so that a level also enables every less verbose class.
unsigned int fill_downward(unsigned int m) {
    if (m == 0) return 0;
    if (m & 0x80000000u) return 0xFFFFFFFFu;
    unsigned int top = 0x40000000u;
    while (!(m & top))
        top >>= 1;
    return m | (top | (top - 1));
}

enum class LevelOp { Remove, Set, Add };

void apply_level(LevelOp op, unsigned int mask) {
    switch (op) {
    case LevelOp::Set:
        st.mess_level = fill_downward(mask);
        break;
    case LevelOp::Add:
        st.mess_level |= mask;
        break;
    case LevelOp::Remove:
        st.mess_level &= ~mask;
        break;
    }
}

// A message or copy file may be a pipe whose command has already ended.
// Write errors on those files are ignored, so such a write must fail with
// EPIPE rather than end the program with SIGPIPE: the signal is held back
// while the files are written and one that the writes raised is dropped.
class PipeSignalHold {
  public:
    PipeSignalHold() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        was_pending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
        held_ = sigprocmask(SIG_BLOCK, &pipe_, &old_) == 0;
    }
    ~PipeSignalHold() {
        if (!held_) return;
        sigset_t pending;
        sigemptyset(&pending);
        if (!was_pending_ && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{};
            sigtimedwait(&pipe_, nullptr, &now);
        }
        sigprocmask(SIG_SETMASK, &old_, nullptr);
    }
    PipeSignalHold(const PipeSignalHold &) = delete;
    PipeSignalHold &operator=(const PipeSignalHold &) = delete;

  private:
    sigset_t pipe_{};
    sigset_t old_{};
    bool was_pending_ = false;
    bool held_ = false;
};

void close_pfile() {
    const PipeSignalHold hold;
    if (st.pfile) FILE_close(st.pfile);
    st.pfile = nullptr;
}

// A file keyword replaces the earlier message file: the earlier stream is
// closed (standard streams are only flushed) and receives nothing more.
void open_pfile(const char *name, const char *mode) {
    close_pfile();
    st.pfile = FILE_open(name, mode);
}

// The text from position `pos` on; a token that ends before it (the bare
// keyword) gives the empty name, which FILE_open takes as standard output.
const char *tail(const char *tok, size_t pos) {
    return std::strlen(tok) > pos ? tok + pos : "";
}

int parse_line_count(const char *text) {
    const auto n = qmx::text::scan_integer(text);
    if (!n.ok() || n.value <= 0) return kDefaultMaxLines;
    if (n.value > INT_MAX || n.clamped) return INT_MAX;
    return static_cast<int>(n.value);
}

struct LevelWord {
    const char *word;
    unsigned int mask;
};
constexpr LevelWord kLevelWords[] = {
    {"print", MESS_PRINT}, {"error", MESS_ERROR}, {"warn", MESS_WARN},
    {"mess", MESS_MESS},   {"out1", MESS_OUT1},   {"out2", MESS_OUT2},
    {"out3", MESS_OUT3},   {"out4", MESS_OUT4},   {"debug", MESS_DEBUG},
};

void apply_level_word(const char *tok) {
    LevelOp op = LevelOp::Set;
    const char *word = tok;
    if (*word == '+') {
        op = LevelOp::Add;
        ++word;
    } else if (*word == '-') {
        op = LevelOp::Remove;
        ++word;
    }
    unsigned int mask = 0;
    for (const auto &lw : kLevelWords) {
        if (qmx::text::istarts_with(word, lw.word)) {
            mask = lw.mask;
            break;
        }
    }
    // A trailing a-d keeps one bit of each 4-bit group.
    switch (tok[std::strlen(tok) - 1]) {
    case 'a':
    case 'A':
        mask &= qmx::mess::kPartA;
        break;
    case 'b':
    case 'B':
        mask &= qmx::mess::kPartB;
        break;
    case 'c':
    case 'C':
        mask &= qmx::mess::kPartC;
        break;
    case 'd':
    case 'D':
        mask &= qmx::mess::kPartD;
        break;
    default:
        break;
    }
    apply_level(op, mask);
}

void apply_token(const char *tok) {
    if (qmx::text::istarts_with(tok, "@fi")) {
        open_pfile(tail(tok, 4), "a");
        st.mess_out = -1;
    } else if (qmx::text::istarts_with(tok, "+fi")) {
        open_pfile(tail(tok, 4), "a");
        st.mess_out = 1;
    } else if (qmx::text::istarts_with(tok, "-fi")) {
        open_pfile(tail(tok, 4), "w");
        st.mess_out = 1;
    } else if (qmx::text::istarts_with(tok, "dfi")) {
        const char *name = tail(tok, 4);
        if (std::strlen(name) > kMaxFilenameLen) {
            // A cut name would write to some other file: refuse it.
            MESS_print(MESS_WARN,
                       "MESS_set_str: message file name longer than %zu characters: %s\n",
                       kMaxFilenameLen, name);
            return;
        }
        close_pfile();
        st.filename = name;
        st.mess_out = 2;
    } else if (qmx::text::istarts_with(tok, "fi")) {
        open_pfile(tail(tok, 3), "a");
        st.mess_out = 0;
    } else if (qmx::text::iequals(tok, "nopage")) {
        st.page = 0;
    } else if (qmx::text::iequals(tok, "page")) {
        st.page = 2;
    } else if (qmx::text::istarts_with(tok, "line")) {
        st.max_lines = parse_line_count(tail(tok, 5));
    } else {
        apply_level_word(tok);
    }
}

int count_newlines(const char *text) {
    int n = 0;
    for (const char *p = text; *p; ++p)
        if (*p == '\n') ++n;
    return n;
}

// Writes one formatted message to a file and flushes it. A failure other
// than a pipe whose command has ended (a full disk, a file-size limit) is
// kept for MESS_write_error; the message goes on to the other destinations.
__attribute__((format(printf, 2, 0))) void write_one(FILE *fp, const char *fmt, va_list ap) {
    errno = 0;
    const bool failed = std::vfprintf(fp, fmt, ap) < 0 || std::fflush(fp) != 0;
    if (!failed) return;
    const int err = errno;
    if (err != EPIPE && st.write_error == 0) st.write_error = err != 0 ? err : EIO;
    std::clearerr(fp);
}

__attribute__((format(printf, 2, 3))) void write_one(FILE *fp, const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    write_one(fp, fmt, ap);
    va_end(ap);
}

// Writes the message to the copy file and the message file (opened around
// the message in mode 2), with a time stamp first in mode -1.
__attribute__((format(printf, 1, 0))) void write_files(const char *fmt, va_list ap) {
    const PipeSignalHold hold;
    if (st.ofile) {
        va_list aq;
        va_copy(aq, ap);
        write_one(st.ofile, fmt, aq);
        va_end(aq);
    }
    if (st.mess_out == 2) {
        close_pfile();
        st.pfile = FILE_open(st.filename.c_str(), "a");
    }
    if (st.pfile) {
        if (st.mess_out == -1) {
            char stamp[32] = "";
            DATE_get_current_str(stamp, sizeof stamp);
            write_one(st.pfile, "%s -- ", stamp);
        }
        va_list aq;
        va_copy(aq, ap);
        write_one(st.pfile, fmt, aq);
        va_end(aq);
    }
    if (st.mess_out == 2) close_pfile();
}

} // namespace

int MESS_print(unsigned int cls, const char *fmt, ...) {
    if (!MESS_check(cls) || fmt == nullptr) return 0;
    const qmx::text::CLocaleScope c_locale; // numbers as the command prints them
    va_list ap;
    va_start(ap, fmt);
    if (st.ofile || st.pfile || st.mess_out == 2) {
        va_list aq;
        va_copy(aq, ap);
        write_files(fmt, aq);
        va_end(aq);
    }
    if (st.mess_out == 0) {
        va_end(ap);
        return 0;
    }
    std::vfprintf((cls & qmx::mess::kStderr) ? stderr : stdout, fmt, ap);
    va_end(ap);
    if (st.page == 2) {
        // The format's newlines, not the result's: a "%s" message counts none.
        st.lines += count_newlines(fmt);
        if (st.lines > st.max_lines) MESS_hold(cls, "Press return to continue\n");
    }
    return 1;
}

int MESS_print_prog(const char *title) {
    MESS_print(MESS_MESS, "      %s (Ver %s)\n\n", title ? title : "", qmx::kVersion);
    return 0;
}

int MESS_check(unsigned int cls) {
    return (cls & st.mess_level) ? 1 : 0;
}

unsigned int MESS_get(void) {
    return st.mess_level;
}

int MESS_check_set(void) {
    return st.mess_set;
}

int MESS_get_max_lines(void) {
    return st.max_lines;
}

int MESS_set(int code, unsigned int mask) {
    if (code <= 4) ++st.mess_set;
    if (code >= 16 && st.mess_set != 0) return 0;
    switch (code) {
    case qmx::mess::kSet:
    case qmx::mess::kSetAlways:
    case qmx::mess::kSetDefault:
        apply_level(LevelOp::Set, mask);
        break;
    case qmx::mess::kAdd:
    case qmx::mess::kAddAlways:
    case qmx::mess::kAddDefault:
        apply_level(LevelOp::Add, mask);
        break;
    case qmx::mess::kRemove:
    case qmx::mess::kRemoveAlways:
    case qmx::mess::kRemoveDefault:
        apply_level(LevelOp::Remove, mask);
        break;
    default:
        break;
    }
    return 0;
}

int MESS_set_str(const char *text) {
    ++st.mess_set;
    if (text == nullptr) return 0;
    const qmx::text::Tokens tokens(text, ',');
    for (const char *tok : tokens) {
        // An empty token (",," or a lone comma) is no word: it must not
        // silence every class the way an unknown word does.
        if (tok[0] == '\0') continue;
        apply_token(tok);
    }
    return 0;
}

int MESS_file(const char *name, const char *mode) {
    MESS_file_close();
    if (name && mode) st.ofile = FILE_open(name, mode);
    return 0;
}

int MESS_file_close(void) {
    const PipeSignalHold hold;
    if (st.ofile) FILE_close(st.ofile);
    st.ofile = nullptr;
    return 0;
}

int MESS_write_error(void) {
    return st.write_error;
}

int MESS_set_out(int mode) {
    st.mess_out = mode;
    return 0;
}

int MESS_set_page(int page) {
    st.page = page;
    return 0;
}

int MESS_hold(unsigned int cls, const char *prompt) {
    if (!MESS_check(cls) || st.mess_out == 0 || FLAG_batch() || st.page == 0) return 0;
    FILE *out = ((cls & MESS_ERROR) && (cls & MESS_WARN)) ? stderr : stdout;
    std::fprintf(out, "%s", prompt ? prompt : "");
    std::fflush(out);
    std::getchar();
    st.lines = 0;
    return 0;
}

namespace qmx::testing {

void reset_mess() {
    close_pfile();
    MESS_file_close();
    st = State{};
}

} // namespace qmx::testing
