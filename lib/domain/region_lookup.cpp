// The decoder's look-up over files alone: each database file is read once
// per process (bounded in size), parsed, and kept read-only behind a shared
// pointer, so any number of threads decode domain texts against the same
// copy without locking more than the cache's index.
#include "domain/region_lookup_internal.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "domain/region_internal.h"
#include "location/cty_read_internal.h"
#include "util/data_file_internal.h"
#include "util/files.h"
#include "util/files_path_internal.h"
#include "util/missing_internal.h"
#include "util/text_internal.h"

namespace qmx::region {

namespace {

// The database files are read up to the library's limits for their kind
// (data_file_internal.h); a longer file, or one that never ends, is refused.
using qmx::files::kRegionFileLimit;
using qmx::files::kStationFileLimit;

// The records of one station file in file order, so that the first match found by station() is the
// first in the file.
struct Stations {
    std::vector<CtyRecord> records;
};

// The process's read-only copies, by full path. A file that could not be
// read is not remembered, so that one made later is found.
struct Cache {
    // Guards both maps and is held only to find or insert, never while a file is read.
    std::mutex lock;
    std::map<std::string, std::shared_ptr<const std::string>> regions;
    std::map<std::string, std::shared_ptr<const Stations>> stations;
};

// A function-local static, built on first use; C++ makes that first initialisation thread-safe.
Cache &cache() {
    static Cache c;
    return c;
}

// Looks in the cache under the lock, then reads the file without it. If two threads miss at once,
// both read, emplace keeps whichever copy came first, and both get that copy back. On failure
// `why` becomes "path: error" and nothing is stored.
std::shared_ptr<const std::string> region_text(const std::string &path, std::string &why) {
    Cache &c = cache();
    {
        const std::lock_guard<std::mutex> hold(c.lock);
        const auto it = c.regions.find(path);
        if (it != c.regions.end()) return it->second;
    }
    qmx::files::DataText t = qmx::files::read_data_text(path, kRegionFileLimit);
    if (!t.ok()) {
        why = path + ": " + t.error;
        return nullptr;
    }
    auto text = std::make_shared<const std::string>(std::move(t.text));
    const std::lock_guard<std::mutex> hold(c.lock);
    return c.regions.emplace(path, std::move(text)).first->second;
}

// Works the same way as region_text, but parses the text into records once, at the first read.
std::shared_ptr<const Stations> station_table(const std::string &path, std::string &why) {
    Cache &c = cache();
    {
        const std::lock_guard<std::mutex> hold(c.lock);
        const auto it = c.stations.find(path);
        if (it != c.stations.end()) return it->second;
    }
    qmx::files::DataText t = qmx::files::read_data_text(path, kStationFileLimit);
    if (!t.ok()) {
        why = path + ": " + t.error;
        return nullptr;
    }
    auto table = std::make_shared<Stations>();
    size_t pos = 0;
    std::string_view line;
    // Each line is tried as a record; lines that parse_record refuses, blank ones included, are
    // dropped without a warning.
    while (qmx::files::next_line(t.text, pos, line)) {
        CtyRecord rec{};
        rec.lat = rec.lon = rec.elev = qmx::kMissingF;
        rec.wmo = qmx::kMissing;
        if (qmx::cty::parse_record(line, rec)) table->records.push_back(rec);
    }
    const std::lock_guard<std::mutex> hold(c.lock);
    return c.stations.emplace(path, std::move(table)).first->second;
}

} // namespace

// An empty argument selects the default; any other is taken as given.
FileLookup::FileLookup(std::string data_dir, std::string region_file, std::string station_file)
    : data_dir_(data_dir.empty() ? std::string(qmx::files::default_data_dir())
                                 : std::move(data_dir)),
      region_file_(region_file.empty() ? qmx::domain::kRegionFile : std::move(region_file)),
      station_file_(station_file.empty() ? qmx::domain::kLocationFile : std::move(station_file)) {}

// Refuses an empty name, a standard-input name and a "|" command. A name containing "/" goes
// through FILE_add_user_path; any other is joined to data_dir_, so "qmx.reg" is looked up in the
// data directory.
std::string FileLookup::path_of(const std::string &file, std::string &why) const {
    if (file.empty()) {
        why = "no file name";
        return {};
    }
    if (FILE_is_stdio(file.c_str())) {
        why = "\"" + file + "\" would read standard input";
        return {};
    }
    if (file[0] == '|') {
        why = "\"" + file + "\": a command is never read as data";
        return {};
    }
    char path[FILE_MAX_PATH + 2];
    if (file.find('/') != std::string::npos)
        FILE_add_user_path(file.c_str(), path, sizeof path);
    else
        FILE_add_path(data_dir_.c_str(), file.c_str(), path, sizeof path);
    const std::string full = path;
    // Any joined path longer than FILE_MAX_PATH is refused, not used.
    if (full.size() > FILE_MAX_PATH) {
        why = "\"" + file + "\": path too long";
        return {};
    }
    return full;
}

bool FileLookup::region(const std::string &file, const char *abbr, std::string &spec,
                        std::string &why) const {
    // Only the exact default name is redirected to the configured region file; any other name is
    // read as given.
    const std::string name = file == qmx::domain::kRegionFile ? region_file_ : file;
    const std::string path = path_of(name, why);
    if (path.empty()) return false;
    const auto text = region_text(path, why);
    if (!text) return false;
    // Runs the same line splitting as the file reader, so a shared text answers like
    // DOM_search_file on that file.
    return search_text(*text, abbr, spec);
}

bool FileLookup::station(const std::string &file, const std::string &ident, float &lat, float &lon,
                         std::string &why) const {
    // As in region(), only the default location file name is replaced by station_file_.
    const std::string name = file == qmx::domain::kLocationFile ? station_file_ : file;
    const std::string path = path_of(name, why);
    if (path.empty()) return false;
    const auto table = station_table(path, why);
    if (!table) return false;
    for (const CtyRecord &r : table->records) {
        // The key may be the identifier, the name or the five-digit WMO number, e.g. WMO 1234
        // matches "01234".
        if (qmx::cty::matches(ident.c_str(), r)) {
            lat = r.lat;
            lon = r.lon;
            return true;
        }
    }
    why = "place \"" + ident + "\" not found in " + path;
    return false;
}

// Always fails, because nothing is asked at the console here.
bool FileLookup::ask_centre(float &, float &, std::string &why) const {
    why = "the region \"var\" asks for its centre at the console";
    return false;
}

// There is no menu to load, so this does nothing.
void FileLookup::load_menu(const std::string &) const {}

// Does nothing, since this look-up prints nothing.
void FileLookup::note(unsigned int, const std::string &) const {}

} // namespace qmx::region
