// Small RAII helpers shared by the unit tests: a temporary directory with
// files written from inline text, a working-directory guard, an
// environment-variable guard, and a capture of the standard streams through
// their descriptors.
#pragma once

#include <stdio_ext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace qmxtest {

// A fresh directory under the system's temporary place, removed at the end.
class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qmxtest.XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()) == nullptr) std::abort();
        path_ = buf.data();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }

    // Writes `text` to `name` inside the directory and returns the full path.
    std::string write(const std::string &name, const std::string &text) const {
        const std::string p = file(name);
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        std::ofstream out(p, std::ios::binary);
        out << text;
        return p;
    }

  private:
    std::string path_;
};

// The whole content of a file (empty when it cannot be read).
inline std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Changes the working directory for the scope and returns to the old one at
// its end, so that no later test runs in a directory that was removed.
class ChdirGuard {
  public:
    explicit ChdirGuard(const std::string &dir) {
        char buf[4096];
        if (getcwd(buf, sizeof buf) != nullptr) old_ = buf;
        ok_ = chdir(dir.c_str()) == 0;
    }
    ~ChdirGuard() {
        if (!old_.empty() && chdir(old_.c_str()) != 0) std::abort();
    }
    ChdirGuard(const ChdirGuard &) = delete;
    ChdirGuard &operator=(const ChdirGuard &) = delete;

    // The change of directory succeeded.
    bool ok() const { return ok_; }

  private:
    std::string old_;
    bool ok_ = false;
};

// Sets (or unsets, with a null value) one environment variable and restores
// the old state at the end of the scope.
class EnvGuard {
  public:
    EnvGuard(const std::string &name, const char *value) : name_(name) {
        if (const char *old = std::getenv(name.c_str())) {
            had_ = true;
            old_ = old;
        }
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }
    ~EnvGuard() {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    EnvGuard(const EnvGuard &) = delete;
    EnvGuard &operator=(const EnvGuard &) = delete;

  private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

// Removes every qmx* variable from the environment for the process, so that
// a developer's own settings never reach a test.
inline void clear_qmx_env() {
    std::vector<std::string> names;
    for (char **e = environ; *e; ++e) {
        std::string kv = *e;
        if (kv.rfind("qmx", 0) == 0) names.push_back(kv.substr(0, kv.find('=')));
    }
    for (const auto &n : names)
        unsetenv(n.c_str());
}

// Redirects descriptor `fd` (1 or 2) into a temporary file for the scope;
// text() flushes and returns what was written so far.
class Capture {
  public:
    explicit Capture(int fd) : fd_(fd) {
        std::fflush(nullptr);
        file_ = std::tmpfile();
        saved_ = dup(fd_);
        dup2(fileno(file_), fd_);
    }
    ~Capture() {
        restore();
        if (file_) std::fclose(file_);
    }
    Capture(const Capture &) = delete;
    Capture &operator=(const Capture &) = delete;

    std::string text() {
        std::fflush(nullptr);
        std::string out;
        std::rewind(file_);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0)
            out.append(buf, n);
        return out;
    }
    void restore() {
        if (saved_ >= 0) {
            std::fflush(nullptr);
            dup2(saved_, fd_);
            close(saved_);
            saved_ = -1;
        }
    }

  private:
    int fd_;
    int saved_ = -1;
    std::FILE *file_ = nullptr;
};

// Feeds `text` to standard input for the scope (through a temporary file).
class StdinFeed {
  public:
    explicit StdinFeed(const std::string &text) {
        file_ = std::tmpfile();
        std::fwrite(text.data(), 1, text.size(), file_);
        std::rewind(file_);
        saved_ = dup(0);
        dup2(fileno(file_), 0);
        // Drop whatever the stdin stream still buffers from the previous
        // source; a seek could be satisfied from that stale buffer.
        __fpurge(stdin);
        std::clearerr(stdin);
    }
    ~StdinFeed() {
        __fpurge(stdin);
        dup2(saved_, 0);
        close(saved_);
        std::clearerr(stdin);
        std::fclose(file_);
    }
    StdinFeed(const StdinFeed &) = delete;
    StdinFeed &operator=(const StdinFeed &) = delete;

  private:
    std::FILE *file_ = nullptr;
    int saved_ = -1;
};

} // namespace qmxtest
