// Where the installed data lives. An install tree may be placed under any
// prefix (`cmake --install build --prefix X`) or moved as a whole, so the
// data directory is looked for relative to the file that holds this code:
// the shared library in <prefix>/<libdir>, or the program in <prefix>/<bindir>
// that the static library was linked into. The configured directory is the
// fallback for programs that live outside the install tree.
#include "util/files.h"
#include "util/files_path_internal.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#ifndef QMX_DATA_DIR
#define QMX_DATA_DIR "/usr/local/qmx/etc"
#endif
// The data directory relative to the directory of the file holding the
// library code; empty when the configured directory is not relative to the
// install prefix (nothing to relocate).
#ifndef QMX_DATA_FROM_MODULE
#define QMX_DATA_FROM_MODULE ""
#endif

namespace {

// The region database marks a data directory: a directory that lacks it
// is not the one the program was installed with.
constexpr const char *kMarker = "qmx.reg";

// The path of the file holding this code: the shared library through the
// dynamic loader, the running program otherwise (a static library is part
// of the program).
std::string module_path() {
#ifdef QMX_SHARED_LIBRARY
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&FILE_data_dir), &info) != 0 && info.dli_fname != nullptr &&
        info.dli_fname[0] == '/')
        return info.dli_fname;
#endif
    std::vector<char> buf(4096);
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return {};
    return std::string(buf.data(), static_cast<size_t>(n));
}

bool is_regular(const std::string &path) {
    struct stat sb {};
    return stat(path.c_str(), &sb) == 0 && S_ISREG(sb.st_mode);
}

std::string find_data_dir() {
    const std::string rel = QMX_DATA_FROM_MODULE;
    if (!rel.empty()) {
        const std::string module = module_path();
        const size_t slash = module.rfind('/');
        if (slash != std::string::npos) {
            const std::string dir = qmx::files::join_path(module.substr(0, slash + 1), rel);
            if (is_regular(qmx::files::join_path(dir, kMarker))) {
                // Without the "bin/.." detour: paths joined to it stay short.
                char *real = realpath(dir.c_str(), nullptr);
                if (real == nullptr) return dir;
                std::string resolved(real);
                std::free(real);
                return resolved;
            }
        }
    }
    return QMX_DATA_DIR;
}

} // namespace

const char *FILE_data_dir(void) {
    // Derived once: the install location does not change while the process
    // runs.
    static const std::string dir = find_data_dir();
    return dir.c_str();
}

namespace qmx::files {

const char *default_data_dir() {
    // As the file_path resource's own variable would give it after
    // RES_init: a directory named where the program runs wins over the one
    // it was installed with.
    const char *env = std::getenv(kDataDirVariable);
    return env != nullptr && env[0] != '\0' ? env : FILE_data_dir();
}

} // namespace qmx::files
