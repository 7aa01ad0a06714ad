// Console prompts with the "set" and "exit" commands, program exit, child
// processes, the wall-clock timer and the virtual memory size.
#include "console/system.h"
#include "console/system_testing.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "console/mess.h"
#include "console/mess_codes_internal.h"
#include "resource/resrc.h"
#include "util/files.h"
#include "util/string.h"
#include "util/text_internal.h"
#include "util/missing_internal.h"
#include "util/tools.h"
#include "util/version_internal.h"

extern char **environ;

namespace {

constexpr int kNumProcs = 10;
constexpr size_t kMaxProcName = 15;
constexpr size_t kMaxProcFile = 95;
constexpr size_t kMaxAnswer = 79;  // longest answer line kept
constexpr size_t kMaxResName = 23; // longest resource name of "set"
constexpr int kPromptlWidth = 19;
constexpr size_t kPromptlAlloc = 81;
constexpr int kVsizeField = 23; // field of /proc/<pid>/stat holding vsize

struct Proc {
    int pid = 0;
    std::string name;
};

struct State {
    std::array<Proc, kNumProcs> procs{};
    int num_proc = 0;
    std::string proc_infile;
    std::string proc_outfile;
    timeval start{};
    timeval current{};
    float elapse = 0.0f;
};
State st;

bool valid_index(int index) {
    return index >= 0 && index < kNumProcs;
}

// Reads one answer line; only its first 79 characters are kept, the rest of
// a longer line is read and dropped so that it cannot become the next answer.
// False at the end of standard input when nothing was read.
bool read_answer(std::string &line) {
    line.clear();
    bool any = false;
    int c;
    while ((c = std::getchar()) != EOF) {
        any = true;
        if (c == '\n') break;
        if (line.size() < kMaxAnswer) line.push_back(static_cast<char>(c));
    }
    if (!any) return false;
    wstrim_string(line.data());
    line.resize(std::strlen(line.c_str()));
    return true;
}

using qmx::text::is_space;

// Like scanf's "%<width>s": skips leading white space and takes at most
// `width` characters up to the next white space. Empty when there is no word.
std::string first_word(const std::string &line, size_t width) {
    size_t i = 0;
    while (i < line.size() && is_space(line[i]))
        ++i;
    size_t j = i;
    while (j < line.size() && !is_space(line[j]) && j - i < width)
        ++j;
    return line.substr(i, j - i);
}

void store_word(char *buf, size_t size, const std::string &word) {
    qmx::text::copy_bounded(buf, size, word);
}

void show_prompt(const char *prompt) {
    if (prompt) MESS_print(MESS_PRINT, "%s", prompt);
    std::fflush(stdout);
}

// Result of scanning an answer, as scanf counts it: no input, no match, or
// one value converted.
enum class Scan { Empty, NoMatch, Converted };

template <typename Parse> Scan scan_number(const std::string &line, Parse parse) {
    const char *p = line.c_str();
    while (*p && is_space(*p))
        ++p;
    if (*p == '\0') return Scan::Empty;
    return parse(p) ? Scan::Converted : Scan::NoMatch;
}

// Asks until the answer is blank or begins with a number, which `scan` (a
// text-toolkit scanner) reads; a "set" or "exit" line is obeyed and the
// question asked again, as is an answer without a number. 0 at the end of
// the input or for a blank answer.
template <typename T, typename Scanner> T prompt_number(const char *prompt, Scanner scan) {
    std::string line;
    for (;;) {
        T value = 0;
        show_prompt(prompt);
        if (!read_answer(line)) return 0;
        const Scan s = scan_number(line, [&value, &scan](const char *p) {
            const auto v = scan(p);
            if (!v.ok()) return false;
            value = v.value;
            return true;
        });
        if (QMX_set_command(line.c_str())) continue;
        if (s == Scan::NoMatch) continue;
        return value;
    }
}

// Waits for `pid`; every other child that ends meanwhile is removed from the
// process table. The child's exit status, 0 when a signal ended it.
int wait_for(pid_t pid) {
    for (;;) {
        int status = 0;
        const pid_t w = wait(&status);
        if (w == -1) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (w == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 0;
        const int i = QMX_proc(static_cast<int>(w));
        if (i >= 0) QMX_clr_proc(i);
    }
}

// Replaces descriptor `target` by `path` opened with `flags`; false on failure.
bool redirect(int target, const char *path, int flags) {
    const int fd = open(path, flags, 0666);
    if (fd < 0) return false;
    if (fd != target) {
        if (dup2(fd, target) < 0) return false;
        close(fd);
    }
    return true;
}

[[noreturn]] void run_child(const char *prog, char *const argv[], char *const envp[],
                            bool change_dir, bool background, const std::string &infile,
                            const std::string &outfile) {
    signal(SIGINT, SIG_DFL);
    if (change_dir && chdir(prog) != 0) {
        // a failure to change directory is ignored
    }
    const int out_flags = O_WRONLY | O_CREAT | O_TRUNC;
    if (background) {
        if (!redirect(0, infile.empty() ? "/dev/null" : infile.c_str(), O_RDONLY)) _exit(1);
        if (!outfile.empty() && !redirect(1, outfile.c_str(), out_flags)) _exit(1);
        setpgid(0, 0);
    } else {
        if (!infile.empty() && !redirect(0, infile.c_str(), O_RDONLY)) _exit(1);
        if (!outfile.empty() && !redirect(1, outfile.c_str(), out_flags)) _exit(1);
    }
    if (envp) environ = const_cast<char **>(envp);
    char *const fallback[] = {const_cast<char *>(prog), nullptr};
    execvp(prog, argv ? argv : fallback);
    const int err = errno;
    std::fprintf(stderr, "Running %s: %s\n", prog, std::strerror(err));
    std::fflush(stderr);
    _exit(2);
}

} // namespace

const char *QMX_version(void) {
    return qmx::kVersion;
}

void QMX_exit(int status) {
    std::exit(status);
}

int QMX_set_command(const char *line) {
    if (line == nullptr) return 0;
    if (qmx::text::istarts_with(line, "set")) {
        // The line is read as "%*s %[^= ]%*[= ]%n": skip the first word and
        // white space, take the name up to "=" or a blank, skip the run of
        // "=" and blanks; the rest, blanks included, is the value.
        const char *p = line;
        while (*p && is_space(*p))
            ++p;
        while (*p && !is_space(*p))
            ++p;
        while (*p && is_space(*p))
            ++p;
        const char *name = p;
        while (*p && *p != '=' && *p != ' ')
            ++p;
        const std::string res(name, static_cast<size_t>(p - name));
        if (res.empty()) {
            MESS_print(qmx::mess::kMessD, "Set resources\n");
            RES_list();
            MESS_print(qmx::mess::kMessD, "\n");
            return 1;
        }
        if (res.size() > kMaxResName) {
            MESS_print(MESS_ERROR,
                       "QMX_set_command: resource name longer than %zu characters: %s\n",
                       kMaxResName, res.c_str());
            return 1;
        }
        while (*p == '=' || *p == ' ')
            ++p;
        RES_put(res.c_str(), p); // a name alone stores the empty value
        return 1;
    }
    if (qmx::text::istarts_with(line, "exit")) QMX_exit(0);
    return 0;
}

char *QMX_prompts(const char *prompt, char *buf, int size) {
    // The word is at most size-1 characters, but at least one.
    const size_t width = size > 1 ? static_cast<size_t>(size - 1) : 1;
    size_t room = size > 0 ? static_cast<size_t>(size) : 0;
    if (buf == nullptr) {
        room = static_cast<size_t>(std::max(size, 1)) + 1;
        buf = static_cast<char *>(std::calloc(room, 1));
        if (buf == nullptr) return nullptr;
    }
    std::string line;
    for (;;) {
        show_prompt(prompt);
        if (!read_answer(line)) return buf; // end of input: buffer unchanged
        const std::string word = first_word(line, width);
        if (!word.empty()) store_word(buf, room, word);
        if (QMX_set_command(line.c_str())) continue;
        return buf; // a word was taken, or the answer was empty
    }
}

char *QMX_promptl(const char *prompt, char *buf, size_t size) {
    size_t room = size;
    if (buf == nullptr) {
        room = kPromptlAlloc;
        buf = static_cast<char *>(std::calloc(room, 1));
        if (buf == nullptr) return nullptr;
    }
    const size_t width = room > 0 ? std::min<size_t>(kPromptlWidth, room - 1) : 0;
    std::string line;
    for (;;) {
        show_prompt(prompt);
        if (!read_answer(line)) return buf;
        const std::string word = first_word(line, width);
        if (!word.empty()) store_word(buf, room, word);
        // The command check sees the word in the buffer, not the line.
        const std::string held = room > 0 ? std::string(buf, strnlen(buf, room)) : std::string();
        if (QMX_set_command(held.c_str())) continue;
        return buf;
    }
}

float QMX_promptf(const char *prompt) {
    return prompt_number<float>(prompt, [](const char *p) { return qmx::text::scan_float(p); });
}

int QMX_promptd(const char *prompt) {
    // Out-of-range answers are held at the ends of the int range.
    return prompt_number<int>(prompt, [](const char *p) { return qmx::text::scan_int(p); });
}

int QMX_add_proc(int pid, const char *name) {
    Proc &first = st.procs[0];
    if (first.pid != -1) return -1;
    first.pid = pid;
    first.name = std::string(name ? name : "").substr(0, kMaxProcName);
    if (st.num_proc == 0) st.num_proc = 1;
    return 0;
}

int QMX_numproc(void) {
    return st.num_proc;
}

int QMX_proc(int pid) {
    for (int i = 0; i < kNumProcs; ++i)
        if (st.procs[static_cast<size_t>(i)].pid == pid) return i;
    return -1;
}

int QMX_proc_id(int index) {
    return valid_index(index) ? st.procs[static_cast<size_t>(index)].pid : -1;
}

const char *QMX_proc_name(int index) {
    return valid_index(index) ? st.procs[static_cast<size_t>(index)].name.c_str() : "";
}

int QMX_set_proc(int index, int pid) {
    if (valid_index(index)) st.procs[static_cast<size_t>(index)].pid = pid;
    return 0;
}

int QMX_clr_proc(int index) {
    if (valid_index(index)) {
        st.procs[static_cast<size_t>(index)].pid = -1;
        st.procs[static_cast<size_t>(index)].name.clear();
    }
    return 0;
}

int QMX_chk_proc(int index) {
    if (!valid_index(index)) return 0;
    const int pid = st.procs[static_cast<size_t>(index)].pid;
    if (pid < 0) return 0;
    // Id 0 is an unused entry, not a process (signal 0 to id 0 would test
    // the whole process group). A child of ours that has ended is reaped
    // here; otherwise it would stay a zombie that signal 0 still finds.
    if (pid > 0) {
        int status = 0;
        const pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == 0) return 1;
        if (w < 0 && (kill(pid, 0) == 0 || errno == EPERM)) return 1;
    }
    QMX_clr_proc(index);
    return 0;
}

int QMX_set_infile(const char *name) {
    const std::string n = name ? name : "";
    if (n.size() > kMaxProcFile) return 0;
    st.proc_infile = n;
    return 1;
}

int QMX_set_outfile(const char *name) {
    const std::string n = name ? name : "";
    if (n.size() > kMaxProcFile) return 0;
    st.proc_outfile = n;
    return 1;
}

int QMX_run(const char *prog, char *const argv[], char *const envp[], int flags) {
    if (prog == nullptr) return -1;
    const bool background = (flags & QMX_RUN_BACKGROUND) != 0;
    if (background && st.num_proc == kNumProcs) return 0;
    std::fflush(nullptr); // the child must not write the parent's buffers again
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0)
        run_child(prog, argv, envp, (flags & QMX_RUN_CHDIR) != 0, background, st.proc_infile,
                  st.proc_outfile);
    if (background) return QMX_add_proc(static_cast<int>(pid), argv && argv[0] ? argv[0] : prog);
    return wait_for(pid);
}

int QMX_run_func(int (*func)(int), int arg) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        signal(SIGINT, SIG_DFL);
        const int result = func ? func(arg) : 0;
        // _exit: the parent's exit handlers and static objects are not the
        // child's to run.
        std::fflush(nullptr);
        _exit(result);
    }
    return wait_for(pid);
}

int QMX_back_proc(void) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid != 0) QMX_exit(0); // the parent ends, also when no child was made
    signal(SIGINT, SIG_DFL);
    close(0);
    close(1);
    close(2);
    const int fd = open("/dev/null", O_RDWR);
    if (fd < 0) return 0;
    if (fd != 0) dup2(fd, 0);
    dup2(fd, 1);
    dup2(fd, 2);
    if (fd > 2) close(fd);
    setpgid(0, 0);
    return 1;
}

int QMX_get_pid(void) {
    return static_cast<int>(getpid());
}

int QMX_sleep(float seconds) {
    const double sec = seconds;
    if (!(sec > 0.0)) return -1;
    st.elapse = qmx::f32(static_cast<double>(st.elapse) + sec);
    // Whole microseconds, held below the range of the conversion.
    const double usec = std::min(std::floor(sec * 1000000.0), 9.0e18);
    const long long us = static_cast<long long>(usec);
    timespec req{};
    req.tv_sec = static_cast<time_t>(us / 1000000);
    req.tv_nsec = static_cast<long>((us % 1000000) * 1000);
    while (nanosleep(&req, &req) != 0 && errno == EINTR) {
    }
    return 0;
}

int QMX_init_time(void) {
    gettimeofday(&st.start, nullptr);
    st.elapse = 0.0f;
    return 0;
}

float QMX_elapse_time(void) {
    gettimeofday(&st.current, nullptr);
    if (st.current.tv_usec == 0) return st.elapse;
    long long sec = static_cast<long long>(st.current.tv_sec) - st.start.tv_sec;
    long long usec = static_cast<long long>(st.current.tv_usec) - st.start.tv_usec;
    if (usec < 0) {
        --sec;
        usec += 1000000;
    }
    return qmx::f32(static_cast<double>(sec) + static_cast<double>(usec) / 1000000.0);
}

long long QMX_get_virt_mem(void) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", QMX_get_pid());
    FILE *fp = FILE_open(path, "r");
    if (fp == nullptr) return 0;
    std::string text;
    char chunk[512];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, fp)) > 0)
        text.append(chunk, n);
    FILE_close(fp);
    // Field 2 is the program name in parentheses and may itself hold blanks,
    // so the words are counted from its closing parenthesis (field 3 on).
    const size_t close_paren = text.rfind(')');
    if (close_paren == std::string::npos) return 0;
    const char *p = text.c_str() + close_paren + 1;
    std::string word;
    for (int field = 3; field <= kVsizeField; ++field) {
        while (*p && is_space(*p))
            ++p;
        if (*p == '\0') return 0;
        const char *s = p;
        while (*p && !is_space(*p))
            ++p;
        word.assign(s, static_cast<size_t>(p - s));
    }
    return qmx::text::scan_integer(word).value; // 0 when the word holds no number
}

namespace qmx::testing {

void reset_system() {
    st = State{};
}

} // namespace qmx::testing
