#include "fuzz_common.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "testing/reset.h"

// exit() of the library while a target runs becomes an exception (linked
// with --wrap=exit, so every call to exit in the program arrives here).
// libFuzzer's own exits, outside a target, go on to the real one.
namespace {
bool in_target = false;
std::string scratch;
} // namespace

extern "C" [[noreturn]] void __real_exit(int status);
extern "C" [[noreturn]] void __wrap_exit(int status) {
    if (in_target) throw qmxfuzz::ExitCalled{status};
    __real_exit(status);
}

namespace qmxfuzz {

namespace detail {
void enter() {
    in_target = true;
}
void leave() {
    in_target = false;
}
} // namespace detail

const char *data_dir() {
    return QMX_FUZZ_DATA_DIR;
}

const std::string &scratch_dir() {
    return scratch;
}

void init() {
    if (!scratch.empty()) return;
    // In memory where the system offers it: several targets write a file
    // for every input.
    struct stat sb {};
    const bool shm =
        stat("/dev/shm", &sb) == 0 && S_ISDIR(sb.st_mode) && access("/dev/shm", W_OK) == 0;
    std::string tmpl = shm ? "/dev/shm/qmxfuzz.XXXXXX" : "/tmp/qmxfuzz.XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    scratch = tmpl;
    std::atexit([] {
        clear_scratch();
        rmdir(scratch.c_str());
    });
    if (chdir(scratch.c_str()) != 0) std::abort();
    const int null_in = open("/dev/null", O_RDONLY);
    const int null_out = open("/dev/null", O_WRONLY);
    if (null_in < 0 || null_out < 0) std::abort();
    dup2(null_in, 0);
    dup2(null_out, 1);
    close(null_in);
    close(null_out);
    // No developer setting reaches the library; the defaults search path is
    // the scratch directory, the data directory the shipped data.
    std::vector<std::string> names;
    for (char **e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "qmx", 3) == 0) names.emplace_back(*e, std::strcspn(*e, "="));
    for (const std::string &n : names)
        unsetenv(n.c_str());
    setenv("qmxdefault", scratch.c_str(), 1);
    setenv("qmxfile", data_dir(), 1);
    setenv("TZ", "UTC", 1);
    umask(077);
}

void reset() {
    qmxtest::reset_all();
}

void clear_scratch() {
    DIR *d = opendir(scratch.c_str());
    if (d == nullptr) return;
    std::vector<std::string> names;
    while (const dirent *e = readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.emplace_back(e->d_name);
    closedir(d);
    for (const std::string &n : names) {
        const std::string p = scratch + "/" + n;
        if (unlink(p.c_str()) != 0) rmdir(p.c_str());
    }
}

std::string write_file(const std::string &name, std::string_view data) {
    const std::string path = scratch + "/" + name;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) std::abort();
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
    close(fd);
    return path;
}

std::string key_and_file(const uint8_t *data, size_t size, const std::string &name) {
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const size_t nl = input.find('\n');
    if (nl == std::string_view::npos) {
        write_file(name, input);
        return {};
    }
    write_file(name, input.substr(nl + 1));
    return std::string(input.substr(0, nl));
}

bool stays_in_scratch(std::string_view text) {
    return text.find_first_of("|/\\~") == std::string_view::npos;
}

std::vector<std::string> split(std::string_view text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

} // namespace qmxfuzz

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    qmxfuzz::init();
    return 0;
}
