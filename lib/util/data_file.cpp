// The one way the library opens a file it reads as data; the rules are in
// data_file_internal.h.
#include "util/data_file_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// Opens `path` for reading by the rules: the type first, so that a device
// is not even opened; then the open without blocking (a FIFO whose writer
// appeared meanwhile), and the status of what was opened, so that a file
// swapped in between is seen. The descriptor, or -1 with `why` set to the
// reason of a refusal (none when the file is missing or cannot be opened).
int open_checked(const std::string &path, Trust trust, const char *&why) {
    why = nullptr;
    struct stat sb {};
    if (path.empty() || stat(path.c_str(), &sb) != 0) return -1;
    if ((why = objection(sb, trust)) != nullptr) return -1;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    why = fstat(fd, &sb) != 0 ? "status unreadable" : objection(sb, trust);
    if (why != nullptr) {
        close(fd);
        return -1;
    }
    return fd;
}

enum class ReadEnd { kEnd, kTooLong, kError };

// Appends what `read_some(buf, n)` gives (bytes read, 0 at the end, -1 on
// an error) to `text` until the end or until more than `limit` bytes came:
// the bytes past the limit tell a file of exactly `limit` bytes from a
// longer one, whatever its stated size (a /proc file states 0). The bytes
// are gathered in blocks and joined once at the end, so that a refused file
// never holds more than the limit and a block, and an accepted one is not
// copied through ever larger buffers. Whole free space of a block is asked
// for: some files answer only reads of whole records (/proc/self/pagemap:
// multiples of 8 bytes).
constexpr size_t kBlock = 65536;
struct Block {
    std::unique_ptr<char[]> bytes = std::make_unique<char[]>(kBlock);
    size_t used = 0;
};

template <typename ReadSome>
ReadEnd read_up_to(size_t limit, std::string &text, ReadSome read_some) {
    std::vector<Block> blocks;
    size_t total = 0;
    while (total <= limit) {
        if (blocks.empty() || blocks.back().used == kBlock) blocks.emplace_back();
        Block &b = blocks.back();
        const ssize_t got = read_some(b.bytes.get() + b.used, kBlock - b.used);
        if (got < 0) return ReadEnd::kError;
        if (got == 0) break;
        b.used += static_cast<size_t>(got);
        total += static_cast<size_t>(got);
    }
    if (total > limit) return ReadEnd::kTooLong;
    text.reserve(text.size() + total);
    for (const Block &b : blocks)
        text.append(b.bytes.get(), b.used);
    return ReadEnd::kEnd;
}

std::string too_long(size_t limit) {
    return "longer than " + std::to_string(limit) + " bytes";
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
    if (path.size() > FILE_MAX_PATH) return nullptr;
    const char *why = nullptr;
    const int fd = open_checked(path, trust, why);
    if (fd < 0) {
        if (why != nullptr) refuse(who, name, trust, why);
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
    if (path[0] == '|') {
        out.error = "a command is never read as data";
        return out;
    }
    const char *why = nullptr;
    const int fd = open_checked(path, trust, why);
    if (fd < 0) {
        out.missing = why == nullptr;
        out.error = why != nullptr ? why : "not found";
        return out;
    }
    const ReadEnd end = read_up_to(limit, out.text, [fd](char *buf, size_t n) {
        for (;;) {
            const ssize_t got = read(fd, buf, n);
            if (got >= 0 || errno != EINTR) return got;
        }
    });
    close(fd);
    if (end != ReadEnd::kEnd) {
        out.text.clear();
        out.error = end == ReadEnd::kTooLong ? too_long(limit) : "read error";
    }
    return out;
}

std::optional<std::string> load_data_file(const char *name, const char *who, size_t limit,
                                          Trust trust) {
    if (FILE_is_stdio(name)) {
        // Standard input is read as the stream it is (no status to check);
        // the limit holds for it too (a defaults file "-" fed from
        // /dev/zero).
        std::string text;
        const ReadEnd end = read_up_to(limit, text, [](char *buf, size_t n) -> ssize_t {
            const size_t got = std::fread(buf, 1, n, stdin);
            return got == 0 && std::ferror(stdin) ? -1 : static_cast<ssize_t>(got);
        });
        if (end == ReadEnd::kTooLong)
            refuse(who, name != nullptr && name[0] != '\0' ? name : "-", trust,
                   too_long(limit).c_str());
        if (end != ReadEnd::kEnd) return std::nullopt;
        return text;
    }
    if (name[0] == '|') {
        refuse(who, name, trust, "a command is never read as data");
        return std::nullopt;
    }
    char buf[FILE_MAX_PATH + 2];
    FILE_add_user_path(name, buf, sizeof buf);
    DataText got = read_data_text(buf, limit, trust);
    if (got.ok()) return std::move(got.text);
    if (!got.missing) refuse(who, name, trust, got.error.c_str());
    return std::nullopt;
}

LineRead read_line_within(std::FILE *fp, std::string &line, size_t &budget) {
    line.clear();
    for (;;) {
        // A stream that ends where the budget ends is read whole: the byte
        // past the budget is looked at, not taken.
        const int c = std::getc(fp);
        if (c == EOF) return line.empty() ? LineRead::kEnd : LineRead::kLine;
        if (budget == 0) {
            std::ungetc(c, fp);
            return LineRead::kOverBudget;
        }
        --budget;
        if (c == '\n') return LineRead::kLine;
        line.push_back(static_cast<char>(c));
    }
}

bool next_line(std::string_view text, size_t &pos, std::string_view &line) {
    if (pos >= text.size()) return false;
    const size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) {
        line = text.substr(pos);
        pos = text.size();
    } else {
        line = text.substr(pos, end - pos);
        pos = end + 1;
    }
    return true;
}

} // namespace qmx::files
