// Paths and files: one way for every module to turn a user's file name into
// something that can be opened, and the small file-naming state (selected
// time, name keys) that the data-file naming reads.
#include "util/files.h"
#include "util/files_internal.h"
#include "util/files_path_internal.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/system.h"
#include "resource/flag.h"
#include "resource/flag_codes_internal.h"
#include "util/missing_internal.h"
#include "util/string.h"
#include "util/text_internal.h"

namespace {

using qmx::kMissing;

constexpr int kAnswerMax = 8; // characters of an answer to the overwrite question

struct State {
    DateRecord set = {kMissing, kMissing, kMissing, kMissing, kMissing, kMissing, kMissing, 0};
    std::array<std::array<char, FILE_MAX_KEY + 1>, 256> keys{};
    int shared = 1;
    // Streams that FILE_open started as commands, so that FILE_close can
    // wait for them.
    std::vector<FILE *> pipes;
};
State st;

// Copies `text` into `out` of `size` bytes, cut at size - 1, terminated.
void copy_out(const std::string &text, char *out, size_t size) {
    qmx::text::copy_bounded(out, size, text);
}

// The home directory of `user` (the current user's when empty), or nothing
// when no such account is known.
std::optional<std::string> home_of(const std::string &user) {
    const struct passwd *pw = user.empty() ? getpwuid(getuid()) : getpwnam(user.c_str());
    if (pw == nullptr || pw->pw_dir == nullptr) return std::nullopt;
    return std::string(pw->pw_dir);
}

// `name` with a leading "~" or "~user" expanded; unchanged when the user
// name is too long or has no account. Not cut to any length.
std::string expand(const char *name) {
    if (name == nullptr) return {};
    if (name[0] != '~') return name;
    const char *slash = std::strchr(name, '/');
    const std::string user = slash ? std::string(name + 1, slash) : std::string(name + 1);
    if (user.size() > FILE_MAX_USER) return name;
    const auto home = home_of(user);
    if (!home) return name;
    return slash ? *home + slash : *home;
}

// The expanded name when it is within the length limit.
std::optional<std::string> expand_checked(const char *name) {
    std::string e = expand(name);
    if (e.size() > FILE_MAX_PATH) return std::nullopt;
    return e;
}

// Status of the expanded name, following symbolic links.
std::optional<struct stat> status_of(const char *name) {
    if (name == nullptr) return std::nullopt;
    const auto path = expand_checked(name);
    if (!path || path->empty()) return std::nullopt;
    struct stat sb {};
    if (stat(path->c_str(), &sb) != 0) return std::nullopt;
    return sb;
}

int key_index(int key) {
    return key & 0xFF;
}

} // namespace

extern "C" {

int FILE_is_stdio(const char *name) {
    if (name == nullptr || name[0] == '\0') return 1;
    if (std::strcmp(name, "-") == 0) return 1;
    return (qmx::text::iequals(name, "std") || qmx::text::iequals(name, "stdn")) ? 1 : 0;
}

int FILE_fullpath(const char *name) {
    return name != nullptr && qmx::files::is_full_path(name) ? 1 : 0;
}

int FILE_add_path_delim(char *dir, size_t size) {
    if (dir == nullptr) return 0;
    const size_t len = strnlen(dir, size);
    if (len == 0 || len >= size) return 0;
    if (dir[len - 1] != '/' && len + 1 < size) {
        dir[len] = '/';
        dir[len + 1] = '\0';
    }
    return 0;
}

int FILE_add_user_path(const char *name, char *out, size_t size) {
    std::string e = expand(name);
    if (e.size() > FILE_MAX_PATH) e.resize(FILE_MAX_PATH);
    copy_out(e, out, size);
    return 0;
}

char *FILE_add_path(const char *dir, const char *name, char *out, size_t size) {
    if (name == nullptr) name = "";
    const std::string path = (FILE_is_stdio(name) || FILE_fullpath(name))
                                 ? std::string(name)
                                 : qmx::files::join_path(dir ? dir : "", name);
    copy_out(path, out, size);
    return out;
}

int FILE_exist(const char *name) {
    if (FILE_is_stdio(name)) return 1;
    return status_of(name) ? 1 : 0;
}

int FILE_is_dir(const char *name) {
    const auto sb = status_of(name);
    return (sb && S_ISDIR(sb->st_mode)) ? 1 : 0;
}

int FILE_is_file(const char *name) {
    const auto sb = status_of(name);
    return (sb && S_ISREG(sb->st_mode)) ? 1 : 0;
}

int FILE_is_fifo(const char *name) {
    const auto sb = status_of(name);
    return (sb && S_ISFIFO(sb->st_mode)) ? 1 : 0;
}

int FILE_is_device(const char *name) {
    const auto sb = status_of(name);
    return (sb && (S_ISCHR(sb->st_mode) || S_ISBLK(sb->st_mode))) ? 1 : 0;
}

int FILE_size(const char *name) {
    const auto sb = status_of(name);
    if (!sb) return -1;
    constexpr off_t kMax = 2147483647;
    return static_cast<int>(std::min<off_t>(sb->st_size, kMax));
}

long FILE_modtime(const char *name) {
    const auto sb = status_of(name);
    if (!sb) return -1;
    return static_cast<long>(sb->st_mtime);
}

int FILE_delete(const char *name) {
    // A standard-stream name never names a file to remove ("std" would
    // otherwise delete a file of that name in the working directory).
    if (FILE_is_stdio(name)) return -1;
    const auto path = expand_checked(name);
    if (!path) return -1;
    return std::remove(path->c_str()) == 0 ? 0 : -1;
}

int FILE_make_dir(char *path, int leave) {
    if (path == nullptr) return 0;
    for (char *p = path; *p; ++p)
        if (*p == '\\') *p = '/';
    if (leave < 0) leave = 0;

    // Quick test: the directory part already exists. With nothing to leave
    // out the whole path is the directory asked for.
    if (leave == 0) {
        if (path[0] != '\0' && FILE_is_dir(path)) return 1;
    } else if (path[0] != '\0') {
        const char *last = std::strrchr(path + 1, '/');
        if (last != nullptr) {
            const std::string parent(static_cast<const char *>(path), last);
            struct stat sb {};
            if (stat(parent.c_str(), &sb) == 0) return 1;
        }
    }

    const qmx::text::Tokens parts(path, '/');
    const int count = parts.count();
    std::string dir;
    for (int i = 0; i < count - leave; ++i) {
        if (parts[i][0] == '\0') {
            if (dir.empty() || dir.back() != '/') dir += '/';
            continue;
        }
        dir += parts[i];
        dir += '/';
        if (dir.size() > FILE_MAX_DIR) break;
        mkdir(dir.c_str(), 0755); // an existing directory is fine
    }
    return 0;
}

FILE *FILE_open(const char *name, const char *mode) {
    if (mode == nullptr || mode[0] == '\0') return nullptr;
    if (FILE_is_stdio(name)) return mode[0] == 'r' ? stdin : stdout;
    if (name[0] == '|') {
        std::fflush(nullptr); // buffered output must not reach the command twice
        FILE *fp = popen(name + 1, mode[0] == 'r' ? "r" : "w");
        if (fp != nullptr) st.pipes.push_back(fp);
        return fp;
    }
    auto path = expand_checked(name);
    if (!path) return nullptr;
    if (mode[0] == 'w' || mode[0] == 'a') {
        std::vector<char> buf(path->begin(), path->end());
        buf.push_back('\0');
        FILE_make_dir(buf.data(), 1);
        *path = buf.data();
    }
    return std::fopen(path->c_str(), mode);
}

int FILE_close(FILE *fp) {
    if (fp == nullptr) return -1;
    if (fp == stdin || fp == stdout || fp == stderr) {
        if (fp != stdin) std::fflush(fp);
        return 0;
    }
    const auto it = std::find(st.pipes.begin(), st.pipes.end(), fp);
    if (it != st.pipes.end()) {
        st.pipes.erase(it);
        return pclose(fp);
    }
    return std::fclose(fp);
}

int FILE_overwrite(const char *name, int kind) {
    if (FILE_is_stdio(name) || !FILE_exist(name)) return 1;
    const int param = FLAG_get(qmx::flag::kFilePolicy);
    if (param > 0) return param;
    if (FLAG_batch()) return 3;
    if (kind != 1 && kind != 2) return 0;

    const std::string question =
        std::string(name) + (kind == 2 ? ": exists overwrite (Y,N,Use,Over,App): "
                                       : ": exists overwrite (Y,N,Use,Over): ");
    char answer[kAnswerMax + 1] = "";
    QMX_prompts(question.c_str(), answer, sizeof answer);
    switch (answer[0]) {
    case 'Y':
    case 'y':
    case 'O':
    case 'o':
        return 1;
    case 'A':
    case 'a':
        return kind == 2 ? 2 : 3;
    default:
        return 3; // "N", "U", an empty answer and anything else keep the file
    }
}

int FILE_set_time(const DateRecord *date) {
    if (date != nullptr) st.set = *date;
    return 0;
}

int FILE_get_time(DateRecord *date) {
    if (date != nullptr) *date = st.set;
    return 0;
}

int FILE_reset_time(void) {
    st.set.year = kMissing;
    st.set.month = kMissing;
    st.set.day = kMissing;
    st.set.hour = kMissing;
    st.set.minute = kMissing;
    return 0;
}

int FILE_set_key(int key, const char *text) {
    auto &slot = st.keys[static_cast<size_t>(key_index(key))];
    size_t n = 0;
    if (text != nullptr) {
        for (; n < FILE_MAX_KEY && text[n] != '\0'; ++n)
            slot[n] = text[n] == ' ' ? '_' : text[n];
    }
    slot[n] = '\0';
    return 0;
}

int FILE_get_key(int key, char *out, size_t size) {
    copy_out(st.keys[static_cast<size_t>(key_index(key))].data(), out, size);
    return 0;
}

int QMX_share(int value) {
    st.shared = value;
    return 0;
}

} // extern "C"

namespace qmx::files {

std::string join_path(std::string_view dir, std::string_view name) {
    const bool slash = !dir.empty() && dir.back() != '/';
    std::string path;
    path.reserve(dir.size() + (slash ? 1 : 0) + name.size());
    path.append(dir);
    if (slash) path.push_back('/');
    path.append(name);
    return path;
}

void reset_paths() {
    // Streams still open belong to the code that opened them; the module
    // only forgets them.
    st = State{};
}

} // namespace qmx::files
