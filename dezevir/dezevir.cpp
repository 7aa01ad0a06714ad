// dezevir: converts points between the earth, projection and grid
// coordinates of a map domain, or prints the domain's four corners.
//
//   dezevir [options] [conversion [coordinates | - | @FILE]]
//
// The domain is the plot_domain resource; everything missing from the
// command line is asked for at the console. The coordinates word "-" reads
// one "a,b" pair per line from standard input, "@FILE" from FILE, and prints
// one result line per input line.
//
// Exit status: 0 when everything asked was done (and after help); 1 when the
// output could not be written; 2 for an unknown conversion or coordinates
// that are not two numbers (in a stream: any such line, or a file that
// cannot be read); 3 when there is no usable plot domain. A write failure
// wins over the others, no domain over bad input.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/mess.h"
#include "console/system.h"
#include "domain/region.h"
#include "map/maptran.h"
#include "map/proj_codes_internal.h"
#include "resource/flag.h"
#include "resource/flag_codes_internal.h"
#include "resource/option_codes_internal.h"
#include "resource/resrc.h"
#include "util/missing_internal.h"
#include "util/string.h"
#include "util/text_internal.h"
#include "util/tools.h"

namespace {

namespace O = qmx::opt;

// Option codes: help, batch, message, file_path, plot_domain, grid_domain,
// region, stat_prior, parameter; and the positional list value.
constexpr int kResKey[] = {O::kHelp,       O::kBatch,  O::kMessage,   O::kFilePath,  O::kPlotDomain,
                           O::kGridDomain, O::kRegion, O::kStatPrior, O::kParameter, 0};
constexpr int kResPos[] = {O::kValue, 0};

// Exit statuses (documented in the man page and the README).
constexpr int kStatusOk = 0;
constexpr int kStatusWriteFailed = 1;
constexpr int kStatusBadRequest = 2; // unknown conversion, coordinates not two numbers
constexpr int kStatusNoDomain = 3;   // no plot domain, or one that does not decode

constexpr int kDecodeInvalid = -1;

// The prompt buffers of the dialogue: a conversion name of at most 19
// characters, a coordinate text of at most 39.
constexpr int kNameAnswer = 20;
constexpr int kCoordAnswer = 40;

enum class Chain { EarthToProj, ProjToEarth, EarthToGrid, GridToEarth, ProjToGrid, GridToProj };

struct Conversion {
    const char *name;
    Chain chain;
    const char *label;
};

constexpr std::array<Conversion, 6> kConversions{{
    {"earth2proj", Chain::EarthToProj, "x,y = "},
    {"proj2earth", Chain::ProjToEarth, "lat,lon = "},
    {"earth2grid", Chain::EarthToGrid, "gx,gy = "},
    {"grid2earth", Chain::GridToEarth, "lat,lon = "},
    {"proj2grid", Chain::ProjToGrid, "gx,gy = "},
    {"grid2proj", Chain::GridToProj, "x,y = "},
}};

constexpr const char *kCorners2Proj = "corners2proj";
constexpr const char *kCorners2Earth = "corners2earth";

using qmx::text::iequals;

bool is_corners(const std::string &name) {
    return iequals(name, kCorners2Proj) || iequals(name, kCorners2Earth);
}

// Reads "a,b" as the scan format "%f,%f" would (blanks before each number,
// the comma right after the first), but through the library's locale-free
// scan, whose result is defined for numbers beyond the float range (they
// become infinities).
// Both numbers must be there: a conversion of an input the text does not
// supply prints missing results with a warning.
bool scan_coordinates(const std::string &text, float &a, float &b) {
    const std::string_view t = text;
    const auto first = qmx::text::scan_float(t);
    if (!first.ok() || first.used >= t.size() || t[first.used] != ',') return false;
    const auto second = qmx::text::scan_float(t.substr(first.used + 1));
    if (!second.ok()) return false;
    a = first.value;
    b = second.value;
    return true;
}

void run_chain(Chain chain, float a, float b, float &r1, float &r2) {
    float x = qmx::kMissingF;
    float y = qmx::kMissingF;
    switch (chain) {
    case Chain::EarthToProj:
        MAP_tran(a, b, &r1, &r2);
        break;
    case Chain::ProjToEarth:
        MAP_untran(a, b, &r1, &r2);
        break;
    case Chain::EarthToGrid:
        MAP_tran(a, b, &x, &y);
        MAP_grid_untran(x, y, &r1, &r2);
        break;
    case Chain::GridToEarth:
        // A grid point that gives no projection point stays missing: the
        // inverse would read -9999 as a coordinate and invent a place.
        if (MAP_grid_tran(a, b, &x, &y) == 0) MAP_untran(x, y, &r1, &r2);
        break;
    case Chain::ProjToGrid:
        MAP_grid_untran(a, b, &r1, &r2);
        break;
    case Chain::GridToProj:
        MAP_grid_tran(a, b, &r1, &r2);
        break;
    }
}

// The two results with "%f,%f\n". A pair that is not finite (a NaN or an
// infinity carried through an identity or diagram transform) is no point
// and prints as missing.
void print_result(float r1, float r2) {
    if (!std::isfinite(r1) || !std::isfinite(r2)) r1 = r2 = qmx::kMissingF;
    MESS_print(MESS_PRINT, "%f,%f\n", static_cast<double>(r1), static_cast<double>(r2));
}

// The corners are grid points: each goes through the grid2proj or
// grid2earth chain.
void print_corners(const DomainRecord &dom, const Conversion &chain) {
    const float right = static_cast<float>(dom.nx) - 1.0f;
    const float bottom = static_cast<float>(dom.ny) - 1.0f;
    struct Corner {
        const char *label;
        float gx;
        float gy;
    };
    const Corner corners[] = {{"UL: ", 0.0f, 0.0f},
                              {"UR: ", right, 0.0f},
                              {"LL: ", 0.0f, bottom},
                              {"LR: ", right, bottom}};
    for (const Corner &c : corners) {
        float r1 = qmx::kMissingF;
        float r2 = qmx::kMissingF;
        run_chain(chain.chain, c.gx, c.gy, r1, r2);
        MESS_print(MESS_PRINT, "%s", c.label);
        MESS_print(MESS_MESS, "%s", chain.label);
        print_result(r1, r2);
    }
}

// Results that never reached standard output (a full disk, a closed pipe
// reader) are a failure, and a script must see it in the exit status.
int output_status() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return kStatusOk;
    MESS_print(MESS_ERROR, "dezevir: Unable to write the results\n");
    return kStatusWriteFailed;
}

// Help that cannot be written fails like results that cannot.
[[noreturn]] void print_help() {
    char name[256];
    RES_get_progname(name, sizeof name);
    MESS_print(MESS_PRINT, "%s: This program performs domain transformations\n", name);
    RES_help_print(name, kResKey, kResPos);
    MESS_print(MESS_PRINT, " trans       Specifies the transform type:\n");
    MESS_print(MESS_PRINT, "               earth2proj, proj2earth, earth2grid, grid2earth\n");
    MESS_print(MESS_PRINT,
               " coordin     Specifies the input coordinates: lat,lon or x,y or gx,gy\n");
    QMX_exit(output_status());
}

// A domain the conversions can use: the resource decoded (not missing, not
// invalid) into a record with a projection or frame code.
bool usable_domain(int decoded, const DomainRecord &dom) {
    namespace P = qmx::proj;
    if (decoded == QMX_MISSING || decoded == kDecodeInvalid) return false;
    if (dom.proj >= P::kPolarStereographic && dom.proj <= P::kSatellite) return true;
    if (dom.proj >= P::kXY && dom.proj <= P::kXP) return true;
    if (dom.proj >= P::kSkewT && dom.proj <= P::kUnrotatedTephigram) return true;
    return dom.proj == P::kZoom || dom.proj == P::kSize || dom.proj == P::kPixel;
}

// ---- Points -------------------------------------------------------------------

struct PairResult {
    bool read = false; // the text held two numbers
    float r1 = qmx::kMissingF;
    float r2 = qmx::kMissingF;
};

// One "a,b" text through the conversion's chain; the missing pair when the
// text is not two numbers.
PairResult convert_pair(const Conversion &c, const std::string &text) {
    PairResult r;
    float a = qmx::kMissingF;
    float b = qmx::kMissingF;
    r.read = scan_coordinates(text, a, b);
    if (r.read) run_chain(c.chain, a, b, r.r1, r.r2);
    return r;
}

// The conversion's label (class 0xF00) and the two results.
void print_labelled(const Conversion &c, const PairResult &r) {
    MESS_print(MESS_MESS, "%s", c.label);
    print_result(r.r1, r.r2);
}

// ---- Streams of points -------------------------------------------------------

struct FileCloser {
    void operator()(FILE *fp) const { std::fclose(fp); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

struct FreeDeleter {
    void operator()(char *p) const { std::free(p); }
};

// Opens FILE of "@FILE" for reading. Coordinates are data: only a regular
// file is read (a FIFO or device could block forever or never end, and a
// name is never a command). Null with a warning otherwise.
FilePtr open_points(const std::string &name) {
    const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        MESS_print(MESS_WARN, "dezevir: Unable to read %s: %s\n", name.c_str(),
                   std::strerror(errno));
        return nullptr;
    }
    struct stat sb {};
    if (fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        MESS_print(MESS_WARN, "dezevir: Unable to read %s: not a regular file\n", name.c_str());
        close(fd);
        return nullptr;
    }
    FILE *fp = fdopen(fd, "r");
    if (fp == nullptr) close(fd);
    return FilePtr(fp);
}

// True when the input holds no more buffered text, so the next read may
// wait for the writer. Results are flushed then: a program that feeds one
// line and waits for its answer gets it, while a long file is written in
// full buffers. (glibc keeps the read-ahead between these two pointers;
// elsewhere every line is flushed.)
bool input_drained(FILE *in) {
#ifdef __GLIBC__
    return in->_IO_read_ptr >= in->_IO_read_end;
#else
    (void)in;
    return true;
#endif
}

// Converts every line of `in` (lines of any length; a final line without
// its newline counts). A line that does not hold two numbers gives the
// missing values and a warning with its line number, and the stream goes
// on. False when such a line was met. Stops at the first write failure,
// which the caller reports.
bool convert_stream(const Conversion &c, FILE *in, const char *source) {
    bool all_read = true;
    std::unique_ptr<char, FreeDeleter> buf;
    size_t cap = 0;
    long number = 0;
    for (;;) {
        char *raw = buf.release();
        const ssize_t len = getline(&raw, &cap, in);
        buf.reset(raw);
        if (len < 0) break;
        ++number;
        std::string line(raw, static_cast<size_t>(len));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        const PairResult r = convert_pair(c, line);
        if (!r.read) {
            all_read = false;
            MESS_print(MESS_WARN, "dezevir: Invalid coordinates on line %ld of %s: %s\n", number,
                       source, line.c_str());
        }
        print_labelled(c, r);
        if (std::ferror(stdout)) break;
        if (input_drained(in) && std::fflush(stdout) != 0) break;
    }
    return all_read;
}

// The coordinates word: "-" streams standard input, "@FILE" streams FILE,
// anything else is one "a,b" pair. False when some input could not be read
// or converted.
bool convert_input(const Conversion &c, bool have_coordinates, const std::string &coordinates) {
    if (have_coordinates && coordinates == "-") return convert_stream(c, stdin, "standard input");
    if (have_coordinates && coordinates.size() > 1 && coordinates[0] == '@') {
        const std::string name = coordinates.substr(1);
        FilePtr in = open_points(name);
        return in != nullptr && convert_stream(c, in.get(), name.c_str());
    }
    PairResult r;
    if (have_coordinates) r = convert_pair(c, coordinates);
    if (!r.read) MESS_print(MESS_WARN, "dezevir: Invalid coordinates: %s\n", coordinates.c_str());
    print_labelled(c, r);
    return r.read;
}

// The positional values as owned strings (the token array is released at
// once).
std::vector<std::string> positional_values() {
    int count = 0;
    char **list = nullptr;
    RES_getvals("value", &count, &list);
    std::vector<std::string> values;
    for (int i = 0; i < count && list; ++i)
        values.emplace_back(list[i] ? list[i] : "");
    free_parsed_array(count, list);
    return values;
}

std::string prompt_word(const char *prompt, int size) {
    std::vector<char> buf(static_cast<size_t>(size) + 1, '\0');
    QMX_prompts(prompt, buf.data(), size);
    return std::string(buf.data());
}

} // namespace

int main(int argc, char **argv) {
    RES_init(argc, argv, kResKey, kResPos);
    if (FLAG_help()) print_help();

    const std::vector<std::string> values = positional_values();
    const size_t n = values.size();
    // Both values on the command line: a script wants bare numbers, so the
    // default level drops the banner and labels (an explicit level wins).
    if (n == 2) MESS_set(MESS_LEVEL_SET_DEFAULT, MESS_QUIET);

    MESS_print_prog("DOMAIN TRANSFORMATION");

    DomainRecord dom;
    DOM_init(&dom);
    RES_getval("plot_domain", &dom, sizeof dom, RES_DOMAIN);
    // Without the resource the decoding result flag stays missing.
    const bool have_domain =
        RES_get("plot_domain") != nullptr && usable_domain(FLAG_get(qmx::flag::kDomainResult), dom);
    MAP_domain(&dom);
    if (!have_domain) MESS_print(MESS_WARN, "dezevir: No valid plot domain\n");
    // What went wrong besides the output, the more basic failure first.
    const auto status = [&](bool input_ok) {
        const int out = output_status();
        if (out != kStatusOk) return out;
        if (!have_domain) return kStatusNoDomain;
        return input_ok ? kStatusOk : kStatusBadRequest;
    };

    std::string conversion;
    std::string coordinates;
    bool have_coordinates = false;
    if (n == 1 && is_corners(values[0])) {
        conversion = values[0];
    } else if (n >= 2) {
        conversion = values[0];
        coordinates = values[1];
        have_coordinates = true;
    } else {
        conversion = prompt_word("Enter the conversion: ", kNameAnswer);
        coordinates = prompt_word("Enter the coordinates: ", kCoordAnswer);
        have_coordinates = true;
    }

    if (is_corners(conversion)) {
        const char *chain = iequals(conversion, kCorners2Earth) ? "grid2earth" : "grid2proj";
        for (const Conversion &c : kConversions)
            if (iequals(c.name, chain)) print_corners(dom, c);
        return status(true);
    }

    for (const Conversion &c : kConversions)
        if (iequals(conversion, c.name))
            return status(convert_input(c, have_coordinates, coordinates));

    // No answer at the prompt (an empty line, the end of input) ends the
    // dialogue without a conversion, as the user chose.
    if (conversion.empty()) return status(true);
    MESS_print(MESS_WARN, "dezevir: Unknown conversion: %s\n", conversion.c_str());
    return status(false);
}
