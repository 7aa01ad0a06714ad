// dezevir: converts points between the earth, projection and grid
// coordinates of a map domain, or prints the domain's four corners.
//
//   dezevir [options] [conversion [coordinates | stream words (- or @FILE)...]]
//
// The domain is the plot_domain resource; what is missing from the command
// line is asked for at the console, except in batch mode, which asks
// nothing. The coordinates word "-" reads one point per line from standard
// input, "@FILE" from FILE (several such words are read in order), and
// prints one output line per input line.
//
// Exit status: 0 when everything asked was done (and after help); 1 when the
// results or the message file could not be written; 2 for an unknown
// conversion, coordinates that are not two numbers (in a stream: any such
// line, or an input that cannot be read) and, in batch mode, a missing
// conversion or coordinates; 3 when there is no usable plot domain. A write
// failure wins over the others, no domain over bad input.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/mess.h"
#include "console/mess_codes_internal.h"
#include "console/system.h"
#include "domain/region.h"
#include "map/domain_object.h"
#include "map/maptran.h"
#include "map/proj_codes_internal.h"
#include "resource/flag.h"
#include "resource/flag_codes_internal.h"
#include "resource/option_codes_internal.h"
#include "resource/resrc.h"
#include "util/missing_internal.h"
#include "util/point_line_internal.h"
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

// The point conversion of that name (letter case ignored), or null.
const Conversion *find_conversion(const std::string &name) {
    for (const Conversion &c : kConversions)
        if (iequals(name, c.name)) return &c;
    return nullptr;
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

// The two results with "%f,%f", then the rest of a stream line as it stood,
// then "\n". A pair that is not finite (a NaN or an infinity carried through
// an identity or diagram transform) is no point and prints as missing.
void print_result(float r1, float r2, std::string_view rest = {}) {
    if (!std::isfinite(r1) || !std::isfinite(r2)) r1 = r2 = qmx::kMissingF;
    // An empty rest may have no data pointer at all: %s never gets null.
    const char *text = rest.empty() ? "" : rest.data();
    MESS_print(MESS_PRINT, "%f,%f%.*s\n", static_cast<double>(r1), static_cast<double>(r2),
               static_cast<int>(rest.size()), text);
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

// Results that never reached standard output (a full disk, a file-size
// limit, a closed output) are a failure, and a script must see it in the
// exit status; so are messages the message file did not take.
int output_status() {
    int result = kStatusOk;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        MESS_print(MESS_ERROR, "dezevir: Unable to write the results\n");
        result = kStatusWriteFailed;
    }
    if (const int err = MESS_write_error(); err != 0) {
        // Straight to standard error: through the message routine this would
        // go to the failing file again, or only there in file-only mode.
        if (MESS_check(MESS_ERROR))
            std::fprintf(stderr, "dezevir: Unable to write the message file: %s\n",
                         std::strerror(err));
        result = kStatusWriteFailed;
    }
    return result;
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
// invalid) into a record the library converts with, by the rule the library
// and its Python package share (qmx_domain_check). When the decoder took
// the text but the map still lacks a field ("none": the default grid
// without a centre), `why` says which.
bool usable_domain(int decoded, const DomainRecord &dom, std::string &why) {
    if (decoded == QMX_MISSING || decoded == kDecodeInvalid) return false;
    char buf[200];
    if (qmx_domain_check(&dom, buf, sizeof buf) == 1) return true;
    // A record without a map projection has said all there is to say with
    // the plain message; a map whose fields are missing says which.
    namespace P = qmx::proj;
    if (dom.proj >= P::kPolarStereographic && dom.proj <= P::kSatellite) why = buf;
    return false;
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
void print_labelled(const Conversion &c, const PairResult &r, std::string_view rest = {}) {
    MESS_print(MESS_MESS, "%s", c.label);
    print_result(r.r1, r.r2, rest);
}

// ---- Streams of points -------------------------------------------------------

struct FileCloser {
    void operator()(FILE *fp) const { std::fclose(fp); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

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

// Standard input closed when the command started: "-" then has nothing to
// read, and descriptor 0 is held on /dev/null so that no file the command
// opens later takes its place and is read as the stream.
bool g_stdin_closed = false;

void hold_closed_stdin() {
    if (fcntl(STDIN_FILENO, F_GETFD) != -1 || errno != EBADF) return;
    g_stdin_closed = true;
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd > STDIN_FILENO) close(fd);
}

// Converts every line of `in`, one output line per input line: a point
// gives its results and the rest of its line, a comment or blank line is
// copied, and a bad line (also one too long to keep) gives the missing
// values and a warning with its line number; the stream goes on. A read
// error ends the stream with a warning. False when a line was bad or the
// input could not be read. Stops at the first write failure, which the
// caller reports.
bool convert_stream(const Conversion &c, FILE *in, const char *source) {
    namespace P = qmx::points;
    bool all_read = true;
    P::LineReader reader(in);
    std::string text;
    long number = 0;
    for (;;) {
        const P::Read got = reader.next(text);
        if (got == P::Read::End) break;
        if (got == P::Read::Error) {
            MESS_print(MESS_WARN, "dezevir: Unable to read %s: %s\n", source,
                       std::strerror(reader.error()));
            all_read = false;
            break;
        }
        ++number;
        const P::Line line = got == P::Read::Line ? P::parse_line(text) : P::Line{};
        if (line.kind == P::Kind::Copy) {
            MESS_print(MESS_PRINT, "%s\n", text.c_str());
        } else if (line.kind == P::Kind::Point) {
            PairResult r;
            r.read = true;
            run_chain(c.chain, line.a, line.b, r.r1, r.r2);
            print_labelled(c, r, line.rest);
        } else {
            all_read = false;
            if (got == P::Read::TooLong)
                MESS_print(MESS_WARN, "dezevir: Line %ld of %s is longer than %zu bytes: %s\n",
                           number, source, P::kMaxLine, P::excerpt(text).c_str());
            else
                MESS_print(MESS_WARN, "dezevir: Invalid coordinates on line %ld of %s: %s\n",
                           number, source, P::excerpt(text).c_str());
            print_labelled(c, PairResult{});
        }
        if (std::ferror(stdout)) break;
        if (input_drained(in) && std::fflush(stdout) != 0) break;
    }
    return all_read;
}

// "-" (standard input) and "@FILE" are stream words; any other coordinates
// word is one pair.
bool is_stream_word(const std::string &word) {
    return word == "-" || (word.size() > 1 && word[0] == '@');
}

// One stream word. Standard input is the stream: no pause may read it.
bool convert_stream_word(const Conversion &c, const std::string &word) {
    if (word == "-") {
        MESS_set_page(0);
        if (g_stdin_closed) {
            MESS_print(MESS_WARN, "dezevir: Unable to read standard input: %s\n",
                       std::strerror(EBADF));
            return false;
        }
        return convert_stream(c, stdin, "standard input");
    }
    const std::string name = word.substr(1);
    FilePtr in = open_points(name);
    return in != nullptr && convert_stream(c, in.get(), name.c_str());
}

// The coordinates: one or more stream words, read in order, or one "a,b"
// pair. False when some input could not be read or converted.
bool convert_input(const Conversion &c, const std::vector<std::string> &words) {
    if (!words.empty() && is_stream_word(words.front())) {
        bool all_read = true;
        for (const std::string &word : words) {
            all_read = convert_stream_word(c, word) && all_read;
            if (std::ferror(stdout)) break;
        }
        return all_read;
    }
    const std::string coordinates = words.empty() ? std::string() : words.front();
    const PairResult r = convert_pair(c, coordinates);
    if (!r.read) MESS_print(MESS_WARN, "dezevir: Invalid coordinates: %s\n", coordinates.c_str());
    print_labelled(c, r);
    return r.read;
}

// Values after what the conversion takes are named, so that a second point
// on the command line is not dropped unseen; the first few, each cut short,
// and how many more.
void warn_ignored(const std::vector<std::string> &values, size_t from) {
    constexpr size_t kNamed = 3;
    if (from >= values.size()) return;
    std::string list;
    const size_t named = std::min(values.size() - from, kNamed);
    for (size_t i = from; i < from + named; ++i)
        list += (i > from ? " " : "") + qmx::points::excerpt(values[i]);
    const size_t more = values.size() - from - named;
    if (more > 0) list += " and " + std::to_string(more) + " more";
    MESS_print(MESS_WARN, "dezevir: Ignored after the coordinates: %s\n", list.c_str());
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
    // A file-size limit on the results or the message file makes the write
    // fail (EFBIG), which is reported, instead of ending the command through
    // SIGXFSZ with its output cut short and no word said.
    signal(SIGXFSZ, SIG_IGN);
    hold_closed_stdin();
    RES_init(argc, argv, kResKey, kResPos);
    if (FLAG_help()) print_help();

    const std::vector<std::string> values = positional_values();
    const size_t n = values.size();
    // Both values on the command line: a script wants bare numbers, so the
    // default level drops the banner and labels (an explicit level wins).
    if (n == 2) MESS_set(MESS_LEVEL_SET_DEFAULT, MESS_QUIET);
    // Several stream words are one request like a single one.
    if (n > 2 && std::all_of(values.begin() + 1, values.end(), is_stream_word))
        MESS_set(MESS_LEVEL_SET_DEFAULT, MESS_QUIET);
    // The paging pause waits for an answer on standard input: only a user at
    // a terminal, reading the pages there, can give one, and the next line
    // of a stream must never be taken for it.
    const bool stdin_streamed =
        n > 1 && std::find(values.begin() + 1, values.end(), "-") != values.end();
    if (g_stdin_closed || stdin_streamed || !isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        MESS_set_page(0);

    MESS_print_prog("DOMAIN TRANSFORMATION");

    DomainRecord dom;
    DOM_init(&dom);
    RES_getval("plot_domain", &dom, sizeof dom, RES_DOMAIN);
    // Without the resource the decoding result flag stays missing.
    std::string why;
    const bool have_domain = RES_get("plot_domain") != nullptr &&
                             usable_domain(FLAG_get(qmx::flag::kDomainResult), dom, why);
    MAP_domain(&dom);
    if (!have_domain && why.empty()) MESS_print(MESS_WARN, "dezevir: No valid plot domain\n");
    if (!have_domain && !why.empty())
        MESS_print(MESS_WARN, "dezevir: No valid plot domain: %s\n", why.c_str());
    // What went wrong besides the output, the more basic failure first.
    const auto status = [&](bool input_ok) {
        const int out = output_status();
        if (out != kStatusOk) return out;
        if (!have_domain) return kStatusNoDomain;
        return input_ok ? kStatusOk : kStatusBadRequest;
    };

    // Batch mode asks nothing: what is missing is a failed request.
    const bool batch = FLAG_batch() != 0;
    std::string conversion = n > 0 ? values[0] : std::string();
    std::vector<std::string> coordinates;
    if (n == 0) {
        if (batch) {
            MESS_print(MESS_WARN, "dezevir: No conversion given (batch mode asks nothing)\n");
            return status(false);
        }
        conversion = prompt_word("Enter the conversion: ", kNameAnswer);
        coordinates.push_back(prompt_word("Enter the coordinates: ", kCoordAnswer));
    }

    if (is_corners(conversion)) {
        // A second value takes the place of the coordinates and is not read.
        warn_ignored(values, 2);
        const char *chain = iequals(conversion, kCorners2Earth) ? "grid2earth" : "grid2proj";
        for (const Conversion &c : kConversions)
            if (iequals(c.name, chain)) print_corners(dom, c);
        return status(true);
    }

    const Conversion *conv = find_conversion(conversion);
    if (conv != nullptr && n == 1) {
        // The conversion is known: only the coordinates are missing.
        if (batch) {
            MESS_print(MESS_WARN, "dezevir: No coordinates given (batch mode asks nothing)\n");
            return status(false);
        }
        coordinates.push_back(prompt_word("Enter the coordinates: ", kCoordAnswer));
    } else if (conv != nullptr && n >= 2) {
        // One pair, or a run of stream words read in order.
        size_t end = 2;
        if (is_stream_word(values[1]))
            while (end < n && is_stream_word(values[end]))
                ++end;
        coordinates.assign(values.begin() + 1, values.begin() + static_cast<std::ptrdiff_t>(end));
        warn_ignored(values, end);
    }
    if (conv != nullptr) return status(convert_input(*conv, coordinates));

    // No answer at the prompt (an empty line, the end of input) ends the
    // dialogue without a conversion, as the user chose.
    if (n == 0 && conversion.empty()) return status(true);
    MESS_print(MESS_WARN, "dezevir: Unknown conversion: %s\n", conversion.c_str());
    return status(false);
}
