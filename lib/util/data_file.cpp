// The one way the library opens a file it reads as data; the rules are in
// data_file_internal.h.
#include "util/data_file_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "console/mess.h"
#include "util/files.h"

namespace qmx::files {

namespace {

void refuse(const char *who, const char *name, Trust trust, const char *why) {
    if (who == nullptr) return;
    MESS_print(MESS_WARN, "%s: %s %s: %s\n", who, name,
               trust == Trust::kOwner ? "skipped" : "refused", why);
}

// Why the status `sb` keeps the file from being read, or none.
const char *objection(const struct stat &sb, Trust trust) {
    if (S_ISFIFO(sb.st_mode)) return "a named pipe, not a regular file";
    if (S_ISCHR(sb.st_mode) || S_ISBLK(sb.st_mode)) return "a device, not a regular file";
    if (S_ISDIR(sb.st_mode)) return "a directory, not a regular file";
    if (!S_ISREG(sb.st_mode)) return "not a regular file";
    if (trust == Trust::kOwner) {
        if (sb.st_uid != 0 && sb.st_uid != getuid() && sb.st_uid != geteuid())
            return "owned by another user";
        if ((sb.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "writable by group or others";
    }
    return nullptr;
}

} // namespace

std::FILE *open_data_file(const char *name, const char *who, Trust trust) {
    if (FILE_is_stdio(name)) return stdin;
    if (name[0] == '|') {
        refuse(who, name, trust, "a command is never read as data");
        return nullptr;
    }
    char buf[FILE_MAX_PATH + 2];
    FILE_add_user_path(name, buf, sizeof buf);
    const std::string path = buf;
    if (path.empty() || path.size() > FILE_MAX_PATH) return nullptr;

    // The type first, so that a device is not even opened; then the open
    // without blocking (a FIFO whose writer appeared meanwhile), and the
    // status of what was opened, so that a file swapped in between is seen.
    struct stat sb {};
    if (stat(path.c_str(), &sb) != 0) return nullptr;
    if (const char *why = objection(sb, trust)) {
        refuse(who, name, trust, why);
        return nullptr;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    const char *why = fstat(fd, &sb) != 0 ? "status unreadable" : objection(sb, trust);
    if (why != nullptr) {
        close(fd);
        refuse(who, name, trust, why);
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE *fp = fdopen(fd, "r");
    if (fp == nullptr) close(fd);
    return fp;
}

DataText read_data_text(const std::string &path, size_t limit, Trust trust) {
    DataText out;
    if (FILE_is_stdio(path.c_str())) {
        out.error = "standard input is not read here";
        return out;
    }
    if (!path.empty() && path[0] == '|') {
        out.error = "a command is never read as data";
        return out;
    }
    struct stat sb {};
    if (path.empty() || stat(path.c_str(), &sb) != 0) {
        out.error = "not found";
        return out;
    }
    if (const char *why = objection(sb, trust)) {
        out.error = why;
        return out;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        out.error = "cannot be opened";
        return out;
    }
    const char *why = fstat(fd, &sb) != 0 ? "status unreadable" : objection(sb, trust);
    if (why != nullptr) {
        close(fd);
        out.error = why;
        return out;
    }
    // Read up to one byte past the limit: that byte tells a file of exactly
    // `limit` bytes from a longer one, whatever its stated size (a /proc
    // file states 0).
    char buf[65536];
    for (;;) {
        const size_t want = std::min(sizeof buf, limit + 1 - std::min(limit + 1, out.text.size()));
        if (want == 0) break;
        const ssize_t got = read(fd, buf, want);
        if (got < 0) {
            if (errno == EINTR) continue;
            close(fd);
            out.text.clear();
            out.error = "read error";
            return out;
        }
        if (got == 0) break;
        out.text.append(buf, static_cast<size_t>(got));
    }
    close(fd);
    if (out.text.size() > limit) {
        out.text.clear();
        out.error = "longer than " + std::to_string(limit) + " bytes";
    }
    return out;
}

} // namespace qmx::files
