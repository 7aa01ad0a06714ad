// Resources: the store of named text values and its typed lookup, the option
// catalogue and start-up, the resolution of the command line, environment and
// defaults files, value conversion and the generated option help.
#include "resource/resrc.h"
#include "resource/resrc_testing.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "console/mess.h"
#include "console/system.h"
#include "domain/region.h"
#include "resource/def_read.h"
#include "resource/flag.h"
#include "util/date.h"
#include "util/files.h"
#include "util/string.h"
#include "util/tools.h"

namespace {

constexpr int kNoIndex = QMX_MISSING; // entry that belongs to no option row
constexpr size_t kMaxKey = 49;        // longest command-line or defaults key
constexpr size_t kMaxValue = 199;     // longest defaults-file or environment value
constexpr size_t kMaxName = 29;       // longest name taken from a defaults key
constexpr int kAllPositions = 10;     // positional row that takes every free value
constexpr unsigned int kPrint = 0xFu; // help and results
constexpr unsigned int kList = 0x8u;  // one bit of the print class, for RES_list
constexpr unsigned int kTrace = 0x80000000u;
constexpr unsigned int kWarnLevel = 0xFFu; // print, error and warning classes
// The built-in defaults search path; its last place is the installed data
// directory (FILE_data_dir, /usr/local/qmx/etc under the usual prefix).
const char *const kDefaultPlaces = ".:/home/qmx/etc:";
const char *const kNoProgram = "QMX";
const char kNoPath[] = ""; // type 8 "none": an empty text that is not a heap copy

// Program flags written by the conversions.
constexpr int kFlagDevice = 2;
constexpr int kFlagPlotType = 11;
constexpr int kFlagFileParam = 15;
constexpr int kFlagBatch = 19;
constexpr int kFlagHelp = 20;

// ---- Store -------------------------------------------------------------

struct Entry {
    int32_t opt_index = kNoIndex;
    std::string name;
    std::optional<std::string> value; // none: an option given without value
    int32_t type = RES_STRING;
    std::unique_ptr<Entry> next;
};

struct State {
    Entry root_res;          // list head only; root_res.next is the first entry
    Entry *prev = &root_res; // the last entry, where a new entry is linked
    // The entries by name: a command line of many thousand distinct keys
    // would otherwise cost a walk of the whole list for every key.
    std::unordered_map<std::string, Entry *> index;
    int clargc = 0;
    std::vector<std::string> clargv; // a copy of the command line
    // RES_decode has run: the resources are the ones the program resolved,
    // and a missing file_path means the current directory.
    bool decoded = false;

    State() = default;
    State(const State &) = delete;
    State &operator=(const State &) = delete;
    ~State() { clear(); }

    // Empties the store and forgets the command line.
    void clear() {
        // Unlink one by one so a long list is not destroyed recursively.
        std::unique_ptr<Entry> e = std::move(root_res.next);
        while (e)
            e = std::move(e->next);
        prev = &root_res;
        index.clear();
        clargc = 0;
        clargv.clear();
        decoded = false;
    }
};
State st;

Entry *search(const char *name) {
    try {
        const auto it = st.index.find(name);
        return it != st.index.end() ? it->second : nullptr;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

// A copy of the value, or none when the value is none or cannot be copied.
std::optional<std::string> copy_value(const char *value) {
    if (value == nullptr) return std::nullopt;
    try {
        return std::string(value);
    } catch (const std::bad_alloc &) {
        return std::nullopt;
    }
}

// Links a new entry after `prev`, the end of the list.
Entry *link_entry(int opt_index, const char *name, const char *value, int type) {
    std::unique_ptr<Entry> e;
    try {
        e = std::make_unique<Entry>();
        e->name = name;
        st.index.emplace(e->name, e.get());
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
    e->value = copy_value(value);
    e->type = type;
    e->opt_index = opt_index;
    Entry *raw = e.get();
    st.prev->next = std::move(e);
    st.prev = raw;
    return raw;
}

// ---- Small text helpers ----------------------------------------------------

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ci(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// `text` begins with `head`, letter case ignored.
bool starts_ci(std::string_view text, std::string_view head) {
    return text.size() >= head.size() && equal_ci(text.substr(0, head.size()), head);
}

int clamp_int(long long v, long long lo, long long hi) {
    return static_cast<int>(v < lo ? lo : (v > hi ? hi : v));
}

// The decimal integer at the start of `p` the way "%d" reads it: blanks
// skipped, an optional sign, then digits; `width` (0 for none) bounds the
// characters after the blanks.  Out-of-range values are clamped to 32 bits.
// Advances `p` past what was read; false (p unchanged) when nothing was read.
bool scan_int(const char *&p, int width, int &out) {
    const char *s = p;
    while (is_space(*s))
        ++s;
    int used = 0;
    bool neg = false;
    if (*s == '-' || *s == '+') {
        neg = *s == '-';
        ++s;
        ++used;
    }
    if (!is_digit(*s) || (width > 0 && used >= width)) return false;
    long long v = 0;
    while (is_digit(*s) && (width <= 0 || used < width)) {
        if (v < 100000000000LL) v = v * 10 + (*s - '0');
        ++s;
        ++used;
    }
    out = clamp_int(neg ? -v : v, INT_MIN, INT_MAX);
    p = s;
    return true;
}

// The leading decimal integer, 0 when there is none.
int leading_int(const char *text) {
    int v = 0;
    const char *p = text;
    return scan_int(p, 0, v) ? v : 0;
}

// The leading decimal real (sign, digits, point, exponent), 0 when there is
// none.  Only decimal notation counts: "inf", "nan" and hexadecimal floats
// are not numbers here.
float leading_float(const char *text) {
    const char *s = text;
    while (is_space(*s))
        ++s;
    const char *start = s;
    if (*s == '-' || *s == '+') ++s;
    int digits = 0;
    while (is_digit(*s))
        ++s, ++digits;
    if (*s == '.') {
        ++s;
        while (is_digit(*s))
            ++s, ++digits;
    }
    if (digits == 0) return 0.0f;
    if (*s == 'e' || *s == 'E') {
        const char *e = s + 1;
        if (*e == '-' || *e == '+') ++e;
        if (is_digit(*e)) {
            while (is_digit(*e))
                ++e;
            s = e;
        }
    }
    const std::string number(start, s);
    const double v = std::strtod(number.c_str(), nullptr);
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return qmx::f32(v);
}

template <class T> void put(void *dest, T v) {
    std::memcpy(dest, &v, sizeof v);
}

// ---- Option catalogue ------------------------------------------------------

enum class Help {
    kLine,     // " %-10s  description"
    kLevel,    // one line and the list of level words
    kDomain,   // usage line, description line, domain explanation
    kRegion,   // as kDomain and the list of region names
    kObjective // usage line and description line
};

struct Code {
    int code;
    const char *name;
    const char *abbrev; // null for a positional option
    int position;       // 1 to 10 for a positional option
    const char *env;
    int type;
    const char *usage;
    const char *desc;
    Help help;
};

constexpr const char *kDomainUsage = " region or [proj],clat,clon[,nx,ny][,dx,dy]";

// clang-format off
constexpr Code kCatalogue[] = {
    {2, "background", "bg", 0, "qmxback", 6, "-bg clr", "Background color", Help::kLine},
    {3, "batch", "ba", 0, "qmxbatch", 22, "-ba", "Run program in batch mode", Help::kLine},
    {5, "bull_file", "bf", 0, "qmxbullfile", 6, "-bf file", "Bulletin file name", Help::kLine},
    {6, "city_file", "cf", 0, "qmxcity", 6, "-cf file", "City database file name", Help::kLine},
    {8, "color_clabel", "cocl", 0, "qmxclrclab", 6, "-cocl clr", "Fill label color", Help::kLine},
    {9, "color_cloud", "cocd", 0, "qmxclrcld", 6, "-cocd clr", "Cloud cover symbol colors", Help::kLine},
    {10, "color_cmap", "cocm", 0, "qmxclrcmap", 6, "-cocm clr", "Fill map color", Help::kLine},
    {11, "color_cont", "coco", 0, "qmxclrcont", 6, "-coco clr", "Line contour color", Help::kLine},
    {13, "color_data", "cod", 0, "qmxclrdata", 6, "-cod clr", "Data plotting color", Help::kLine},
    {15, "color_fill", "cof", 0, "qmxclrfill", 6, "-cof clr[,...]", "Fill contour colors", Help::kLine},
    {16, "color_front", "cofr", 0, "qmxclrfront", 6, "-cofr hclr,lclr,cclr,wclr,oclr,tclr", "Front colors", Help::kLine},
    {17, "color_grid", "cogr", 0, "qmxclrgrid", 6, "-cogr clr", "grid color", Help::kLine},
    {18, "color_hodo", "coh", 0, "qmxclrhodo", 6, "-coh dclr,sclr,hclr", "Hodograph colors", Help::kLine},
    {19, "color_hodtxt", "coht", 0, "qmxclrhdtxt", 6, "-coht dclr,sclr,hclr", "Hodograph text colors", Help::kLine},
    {20, "color_label", "cola", 0, "qmxclrlab", 6, "-cola clr", "Line label color", Help::kLine},
    {22, "color_line", "coln", 0, "qmxclrln", 6, "-coln clr", "Lat-lon line color", Help::kLine},
    {23, "color_map", "com", 0, "qmxclrmap", 6, "-com clr", "line map color", Help::kLine},
    {24, "color_pop", "copp", 0, "qmxclrpop", 6, "-copp clr", "Probablilty of precipitation color", Help::kLine},
    {26, "color_sound", "cosd", 0, "qmxclrsnd", 6, "-cosd tclr,tdclr", "Sounding colors", Help::kLine},
    {27, "color_table", "ct", 0, "qmxclrtbl", 6, "-ct file", "Color table file name", Help::kLine},
    {28, "color_text", "cot", 0, "qmxclrtext", 6, "-cot clr", "Text color", Help::kLine},
    {29, "color_therm", "coth", 0, "qmxclrtherm", 6, "-coth pclr,tclr,daclr,maclr,mrclr", "Thermodynamic diagram colors", Help::kLine},
    {30, "color_thrmtxt", "cott", 0, "qmxclrthtxt", 6, "-cott pclr,tclr,daclr,maclr,mrclr", "Thermodynamic diagram text colors", Help::kLine},
    {31, "color_wind", "cowd", 0, "qmxclrwind", 6, "-cowd clr", "Wind barb colors", Help::kLine},
    {32, "color_wx", "cowx", 0, "qmxclrwx", 6, "-cowx clr", "Weather symbol colors", Help::kLine},
    {33, "command", nullptr, 10, "qmxcommand", 21, "command", "Commands to be run", Help::kLine},
    {34, "command", "cd", 0, "qmxcommand", 6, "-cd cmd[;cmd]", "Commands to be run", Help::kLine},
    {35, "con_base", "cb", 0, "qmxconbase", 5, "-cb base", "Color fill contour/vector base value", Help::kLine},
    {37, "con_interval", "in", 0, "qmxconint", 5, "-in intrvl", "Contour interval", Help::kLine},
    {39, "con_path", "cp", 0, "qmxcon", 8, "-cp path", "Converted data path", Help::kLine},
    {40, "current", "cu", 0, "qmxcurrent", 11, "-cu [hour]", "Use current data file", Help::kLine},
    {41, "data_path", "dp", 0, "qmxdata", 8, "-dp path", "Raw data path", Help::kLine},
    {44, "draw", "dr", 0, "qmxdraw", 10, "-dr param[,...]", "Draw components: text,data,sum,map,none", Help::kLine},
    {45, "decode_hour", "dh", 0, "qmxdecode", 6, "-dh hour", "Actual hour to decode", Help::kLine},
    {46, "device", "de", 0, "qmxdevice", 17, "-de dev[,name]", "Output device: d,p,q,w,m", Help::kLine},
    {47, "file_param", "pf", 0, "qmxfileparam", 16, "-pf param", "File parameters: use,calc,over,app", Help::kLine},
    {48, "file_path", "fp", 0, "qmxfile", 8, "-fp path", "File path", Help::kLine},
    {49, "filename", nullptr, 1, "qmxfilename", 7, "file", "Input file name", Help::kLine},
    {50, "filename", nullptr, 10, "qmxfilename", 21, "file [file...]", "Input file names", Help::kLine},
    {51, "font_list", "fl", 0, "qmxfontlist", 6, "-fl list", "List of fonts to use", Help::kLine},
    {52, "forecast", "fc", 0, "qmxforecast", 6, "-fc type", "Specific forecast product", Help::kLine},
    {53, "geometry", "ge", 0, "qmxgeometry", 6, "-ge wxh+x+y", "Window geometry", Help::kLine},
    {54, "grid_num", "gn", 0, "qmxgridnum", 6, "-gn number", "Specific grid index in file to use", Help::kLine},
    {55, "grid_path", "gp", 0, "qmxgrid", 8, "-gp path", "Gridded data path", Help::kLine},
    {56, "grid_type", "gt", 0, "qmxgridtype", 2, "-gt number", "Specific grid type (number) to use", Help::kLine},
    {57, "help", "h", 0, "qmxhelp", 23, "-h", "Print this help", Help::kLine},
    {58, "hour", "ho", 0, "qmxhour", 12, "-ho hour", "Actual hour of the file", Help::kLine},
    {59, "icon", "ic", 0, "qmxicon", 1, "-ic", "Open window iconified", Help::kLine},
    {60, "identifier", "id", 0, "qmxident", 6, "-id ident", "Specific station identifier", Help::kLine},
    {63, "image_path", "ip", 0, "qmximage", 6, "-ip path", "Image file path", Help::kLine},
    {64, "in_file", "if", 0, "qmxinfile", 6, "-if type", "Input data file type", Help::kLine},
    {65, "in_file", "if", 0, "qmxinfile", 6, "-if type[,...]", "Input data file type", Help::kLine},
    {67, "ingestor", "di", 0, "qmxingestor", 15, "-di name", "Ingestor type: qmx,whole,split,ldm,none", Help::kLine},
    {68, "input", "in", 0, "qmxin", 6, "-in type", "Type of input", Help::kLine},
    {69, "label", "la", 0, "qmxlabel", 6, "-la label", "Plot labels", Help::kLine},
    {71, "level", "le", 0, "qmxlevel", 6, "-le level", "Vertical level to be plotted or contoured", Help::kLine},
    {72, "map_file", "mf", 0, "qmxmap", 6, "-mf file[,file]", "Map database files", Help::kLine},
    {73, "message", "me", 0, "qmxmess", 9, "-me level", "Message level to be displayed:", Help::kLevel},
    {74, "model", "mo", 0, "qmxmodel", 6, "-mo model", "Specific model to use", Help::kLine},
    {76, "name_conv", "nc", 0, "qmxnameconv", 14, "-nc type", "Naming convention file name", Help::kLine},
    {78, "num_hour", "nh", 0, "qmxnumhour", 6, "-nh hour[,step]", "Number of hours to view", Help::kLine},
    {79, "object_param", "oa", 0, "qmxobject", 6, "-oa smooth[,radinf,pass,conv,min]", "Objective analysis parameters", Help::kObjective},
    {80, "out_file", "of", 0, "qmxoutfile", 6, "-of type", "Output file type", Help::kLine},
    {82, "output", "ou", 0, "qmxout", 6, "-ou type", "Type of output", Help::kLine},
    {83, "parameter", "pa", 0, "qmxparam", 6, "-pa param[,...]", "Program parameters", Help::kLine},
    {84, "plot_domain", "pd", 0, "qmxdomain", 20, "-pd", "Output plot domain", Help::kDomain},
    {85, "plot_format", "fm", 0, "qmxformat", 6, "-fm format", "Numeric format", Help::kLine},
    {86, "plot_param", "pp", 0, "qmxpltparam", 6, "-pp param", "Plot parameters", Help::kLine},
    {88, "plot_scale", "sc", 0, "qmxscale", 5, "-sc scale", "Text and wind vector scale factor", Help::kLine},
    {89, "plot_type", "pl", 0, "qmxplot", 18, "-pl type", "Plot type: cf,lcf,ln,dln,ndln,value,none", Help::kLine},
    {92, "product", "ph", 0, "qmxproduct", 6, "-ph header", "Specific product header", Help::kLine},
    {94, "raw_path", "rp", 0, "qmxraw", 8, "-rp path", "Raw files path", Help::kLine},
    {96, "region", "re", 0, "qmxregion", 13, "-re", "Region to be used for plotting and gridding", Help::kRegion},
    {98, "stat_prior", "pr", 0, "qmxprior", 2, "-pr prior", "Priority of stations used in the plot", Help::kLine},
    {99, "state", "st", 0, "qmxstate", 6, "-st state", "Specific state to parse", Help::kLine},
    {100, "table", "ta", 0, "qmxtable", 1, "-ta", "Prints a table", Help::kLine},
    {101, "time", "ft", 0, "qmxtime", 6, "-ft time", "Forecast time to be plotted or contoured", Help::kLine},
    {102, "title", "ti", 0, "qmxtitle", 6, "-ti title", "Window title", Help::kLine},
    {104, "value", nullptr, 10, "qmxvalue", 21, "val1 val2 ...", "Input values:", Help::kLine},
    {105, "variable", "va", 0, "qmxvar", 6, "-va var", "Variable to be plotted or contoured", Help::kLine},
    {106, "watch_path", "wp", 0, "qmxwatch", 8, "-wp path", "Watch file data path", Help::kLine},
    {107, "window_num", "wn", 0, "qmxwindownum", 2, "-wn number", "QMXLoop window number", Help::kLine},
    {108, "color_watch", "cowa", 0, "qmxclrwatch", 6, "-cowa sclr,tclr", "Watch box colors", Help::kLine},
    {109, "log_file", "lf", 0, "qmxlog", 6, "-lf file", "Log file name", Help::kLine},
    {110, "grid_domain", "gd", 0, "qmxgrddomain", 20, "-gd", "Grid domain", Help::kDomain},
    {111, "input", "inp", 0, "qmxin", 6, "-inp type", "Type of input", Help::kLine},
    {112, "text_path", "tp", 0, "qmxtext", 8, "-tp path", "Text file path", Help::kLine},
    {113, "model_path", "mp", 0, "qmxmpath", 8, "-mp path", "Model file path", Help::kLine},
    {114, "sat_path", "sp", 0, "qmxsat", 8, "-sp path", "Satellite file path", Help::kLine},
};
// clang-format on

const Code *find_code(int code) {
    for (const Code &c : kCatalogue)
        if (c.code == code) return &c;
    return nullptr;
}

// ---- Keyword tables of the conversions -------------------------------------

struct Keyword {
    const char *word;
    int value;
};

constexpr Keyword kFilePolicy[] = {{"use", 3},   {"over", 1},   {"calc", 1},
                                   {"reuse", 3}, {"recalc", 1}, {"app", 2}};

constexpr Keyword kPlotTypes[] = {
    {"raw", 0},     {"none", 99},  {"value", 17},  {"gvalue", 17}, {"cf", 15},    {"lcf", 16},
    {"ln", 12},     {"dln", 13},   {"ndln", 14},   {"vect", 21},   {"barb", 22},  {"strm", 23},
    {"stream", 23}, {"an", 54},    {"number", 54}, {"pm", 55},     {"skewt", 62}, {"ema", 63},
    {"teph", 64},   {"rteph", 65}, {"stuve", 61},  {"hodo", 69}};

// Plot switches of the draw components; "none", "all" and "text" are
// handled apart because they act on groups of switches.
constexpr int kSwitchText = 0;
constexpr int kSwitchBorder = 11;
constexpr int kSwitchAll = 12;
constexpr Keyword kDrawSwitches[] = {{"text_ul", 1}, {"text_uc", 2}, {"text_ur", 3}, {"text_ll", 4},
                                     {"text_lc", 5}, {"text_lr", 6}, {"sum", 10},    {"data", 7},
                                     {"grid", 9},    {"map", 8},     {"bord", 11}};

template <size_t N> const Keyword *lookup(const Keyword (&table)[N], std::string_view word) {
    for (const Keyword &k : table)
        if (equal_ci(word, k.word)) return &k;
    return nullptr;
}

void apply_draw(const char *text) {
    int n = 0;
    char **items = nullptr;
    if (parse_string(text, ',', &n, &items) != 0) return;
    for (int i = 0; i < n; ++i) {
        std::string_view item = items[i];
        int on = 1;
        if (!item.empty() && item[0] == '+') {
            item.remove_prefix(1);
        } else if (!item.empty() && item[0] == '-') {
            item.remove_prefix(1);
            on = 0;
        } else if (i == 0) {
            // A list that starts with a plain word replaces the defaults.
            FLAG_resetplot(0);
        }
        if (equal_ci(item, "none")) {
            FLAG_setplot(kSwitchAll, 0);
        } else if (equal_ci(item, "all")) {
            FLAG_setplot(kSwitchAll, 1);
        } else if (equal_ci(item, "text")) {
            FLAG_setplot(kSwitchText, on);
            FLAG_setplot(kSwitchBorder, on);
        } else if (const Keyword *k = lookup(kDrawSwitches, item)) {
            FLAG_setplot(k->value, on);
        }
    }
    free_parsed_array(n, items);
}

// ---- Time of the hour type -------------------------------------------------

// Reads up to `width` digits at `text[pos]`; false when `pos` is beyond the
// text or holds no digit.
bool digits_at(const char *text, size_t len, size_t pos, int width, int32_t &out) {
    if (pos >= len || !is_digit(text[pos])) return false;
    int v = 0;
    for (int i = 0; i < width && pos + static_cast<size_t>(i) < len && is_digit(text[pos + i]); ++i)
        v = v * 10 + (text[pos + i] - '0');
    out = v;
    return true;
}

bool scan_field(const char *&p, int width, int32_t &out) {
    int v = 0;
    if (!scan_int(p, width, v)) return false;
    out = v;
    return true;
}

bool literal(const char *&p, char c) {
    if (*p != c) return false;
    ++p;
    return true;
}

void parse_time(const char *text, DateRecord &d) {
    const size_t len = std::strlen(text);
    const bool colon = std::strchr(text, ':') != nullptr;
    const char *p = text;
    if (text[0] == '#') {
        // "#yyyymmddhhmm": each field only while the text has a digit there.
        if (!digits_at(text, len, 1, 4, d.year)) return;
        if (!digits_at(text, len, 5, 2, d.month)) return;
        if (!digits_at(text, len, 7, 2, d.day)) return;
        if (!digits_at(text, len, 9, 2, d.hour)) return;
        digits_at(text, len, 11, 2, d.minute);
    } else if (len == 6 && !colon) {
        scan_field(p, 2, d.month) && scan_field(p, 2, d.day) && scan_field(p, 2, d.hour);
    } else if (len == 4 && is_digit(text[0]) && !colon) {
        scan_field(p, 2, d.day) && scan_field(p, 2, d.hour);
    } else if (len == 3 && is_digit(text[0]) && !colon) {
        scan_field(p, 1, d.day) && scan_field(p, 2, d.hour);
    } else if (std::strchr(text, 'd') != nullptr) {
        scan_field(p, 0, d.day) && literal(p, 'd') && scan_field(p, 0, d.hour) && literal(p, ':') &&
            scan_field(p, 0, d.minute);
    } else if (text[0] == ':') {
        ++p;
        scan_field(p, 0, d.minute);
    } else if (text[0] == '-' && text[1] == ':') {
        p += 2;
        if (scan_field(p, 0, d.minute)) d.minute = -d.minute;
    } else {
        scan_field(p, 0, d.hour) && literal(p, ':') && scan_field(p, 0, d.minute);
        // "-0:30" means thirty minutes back, not hour zero.
        if (text[0] == '-' && d.hour == 0) {
            d.hour = QMX_MISSING;
            if (d.minute != QMX_MISSING) d.minute = -d.minute;
        }
    }
}

// ---- Destinations ----------------------------------------------------------

// Bytes the destination of a type must have (0: the type writes nothing).
size_t dest_need(int type) {
    switch (type) {
    case RES_BOOL:
    case RES_INT:
    case RES_LONG:
    case RES_PLAIN_INT:
        return sizeof(int32_t);
    case RES_SHORT:
        return sizeof(int16_t);
    case RES_FLOAT:
        return sizeof(float);
    case RES_STRING:
    case RES_PATH:
    case RES_DEVICE:
        return sizeof(char *);
    case RES_COPY:
        return 1;
    case RES_REGION:
    case RES_DOMAIN:
        return sizeof(DomainRecord);
    default:
        return 0;
    }
}

// ---- Command-line words ----------------------------------------------------

bool keyed_single(const char *w) {
    return w[0] == '-' && is_letter(w[1]);
}

// The start of the key of a keyed word ("-k..." or "--k..."), or null for a
// positional value.  "--" alone is neither; the caller skips it first.
const char *key_start(const char *w) {
    if (keyed_single(w)) return w + 1;
    if (w[0] == '-' && w[1] == '-' && is_letter(w[2])) return w + 2;
    return nullptr;
}

struct KeyedWord {
    std::string key;
    std::optional<std::string> value;
    bool took_next = false; // the value is the next word, which was consumed
};

// The key runs to the first "="; the value follows it, or is the next word
// when that is not itself a keyed option.  Advances `i` past a consumed word.
KeyedWord read_keyed(const char *start, int &i, int argc, const char *const *argv) {
    KeyedWord k;
    if (const char *eq = std::strchr(start, '=')) {
        k.key.assign(start, eq);
        k.value = std::string(eq + 1);
    } else {
        k.key = start;
        if (i + 1 < argc && argv[i + 1] != nullptr && !keyed_single(argv[i + 1])) {
            k.value = std::string(argv[i + 1]);
            k.took_next = true;
            ++i;
        }
    }
    return k;
}

const char *opt_cstr(const std::optional<std::string> &v) {
    return v ? v->c_str() : nullptr;
}

bool has_name(const ResOption &r) {
    return r.name != nullptr && r.name[0] != '\0';
}
bool is_keyed(const ResOption &r) {
    return has_name(r) && r.abbrev != nullptr;
}
bool is_positional(const ResOption &r) {
    return has_name(r) && r.abbrev == nullptr && r.position > 0;
}

// "-name" and "-default"/"-df" (and their abbreviations) belong to the
// pre-scan; the main pass skips them.
bool prescan_key_ci(std::string_view key) {
    return (!key.empty() && key.size() <= 4 &&
            equal_ci(key, std::string_view("name").substr(0, key.size()))) ||
           starts_ci(key, "default") || starts_ci(key, "df");
}

void prescan(int argc, const char *const *argv) {
    for (int i = 1; i < argc; ++i) {
        const char *w = argv[i];
        if (w == nullptr || !keyed_single(w)) continue;
        const KeyedWord k = read_keyed(w + 1, i, argc, argv);
        if (k.key.size() > kMaxKey || !k.value) continue;
        const std::string_view key = k.key;
        // Letter case is respected here: "-NA" is not the name option.
        if (key.size() <= 4 && std::string_view("name").substr(0, key.size()) == key) {
            RES_new(kNoIndex, "name", k.value->c_str(), RES_STRING);
            DEF_name(k.value->c_str());
        } else if (key.substr(0, 7) == "default" || key.substr(0, 2) == "df") {
            RES_new(kNoIndex, "default", k.value->c_str(), RES_STRING);
        }
    }
}

void read_defaults(const char *item, const std::vector<int> &rows, const ResOption *table) {
    if (DEF_open(item) == 0) {
        std::vector<char> key(kMaxKey + 1), value(kMaxValue + 1);
        while (DEF_get(key.data(), key.size(), value.data(), value.size()) == 1) {
            bool matched = false;
            for (int r : rows) {
                const ResOption &row = table[r];
                if (DEF_cmp(row.name, key.data()) == 1) {
                    MESS_print(kTrace, "RESRC: %s=%s\n", key.data(), value.data());
                    RES_new(r, row.name, value.data(), row.type);
                    matched = true;
                }
            }
            if (!matched && DEF_valid(key.data()) == 1) {
                char name[kMaxName + 1];
                if (DEF_parse_name(key.data(), name, sizeof name) == 1 && name[0] != '\0')
                    RES_new(kNoIndex, name, value.data(), RES_STRING);
            }
        }
    }
    DEF_close();
}

void read_search_path(const std::vector<int> &rows, const ResOption *table) {
    const char *path = RES_get("default");
    int n = 0;
    char **items = nullptr;
    const std::string built_in = std::string(kDefaultPlaces) + FILE_data_dir();
    parse_string(path != nullptr ? path : built_in.c_str(), ':', &n, &items);
    DEF_clr_tag();
    if (n == 0) {
        read_defaults(nullptr, rows, table);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const char *item = items[i];
        if (item[0] == '+')
            DEF_tag(item + 1);
        else if (item[0] != '#')
            read_defaults(item, rows, table);
    }
    free_parsed_array(n, items);
}

void read_command_line(int argc, const char *const *argv, const ResOption *table, int nrows) {
    std::vector<std::string> bound; // names that took a positional value already
    int npos = 0;
    for (int i = 1; i < argc; ++i) {
        const char *w = argv[i];
        if (w == nullptr || std::strcmp(w, "--") == 0) continue;
        if (const char *start = key_start(w)) {
            KeyedWord k = read_keyed(start, i, argc, argv);
            // Keys are at most 49 characters; a longer one is dropped with its
            // value, silently like every other word that fits nothing.
            if (k.key.size() > kMaxKey) continue;
            int row = -1;
            for (int r = 0; r < nrows && row < 0; ++r)
                if (is_keyed(table[r]) && equal_ci(k.key, table[r].abbrev)) row = r;
            for (int r = 0; r < nrows && row < 0; ++r)
                if (is_keyed(table[r]) && equal_ci(k.key, table[r].name)) row = r;
            if (prescan_key_ci(k.key)) continue;
            for (int r = 0; r < nrows && row < 0; ++r)
                if (is_keyed(table[r]) && starts_ci(table[r].name, k.key)) row = r;
            if (row < 0) {
                RES_new(kNoIndex, k.key.c_str(), opt_cstr(k.value), RES_STRING);
                continue;
            }
            const ResOption &r = table[row];
            if ((r.type == RES_BOOL || r.type == RES_BATCH || r.type == RES_HELP) && k.took_next) {
                // Switches never take the next word: give it back.
                --i;
                k.value.reset();
            }
            RES_new(row, r.name, opt_cstr(k.value), r.type);
            continue;
        }
        ++npos;
        int row = -1;
        for (int r = 0; r < nrows && row < 0; ++r)
            if (is_positional(table[r]) && table[r].position == npos) row = r;
        for (int r = 0; r < nrows && row < 0; ++r)
            if (is_positional(table[r]) && table[r].position == kAllPositions) row = r;
        if (row < 0) continue;
        const ResOption &r = table[row];
        // The first positional value stored under a name replaces what the
        // defaults files or the environment gave; later ones are appended.
        const bool seen = std::find(bound.begin(), bound.end(), r.name) != bound.end();
        if (r.position == kAllPositions && seen) {
            RES_append(row, r.name, w, r.type);
        } else {
            RES_new(row, r.name, w, r.type);
            if (!seen) bound.emplace_back(r.name);
        }
    }
}

void apply_options(const ResOption *table, int nrows) {
    for (Entry *e = st.root_res.next.get(); e != nullptr; e = e->next.get()) {
        if (e->opt_index == kNoIndex || e->opt_index < 0 || e->opt_index >= nrows) continue;
        const ResOption &row = table[e->opt_index];
        const char *value = opt_cstr(e->value);
        if (e->type == RES_LIST && row.dest != nullptr) {
            if (row.dest_size < sizeof(char **)) continue;
            int n = 0;
            parse_string(value, '\n', row.count != nullptr ? row.count : &n,
                         static_cast<char ***>(row.dest));
        } else {
            RES_conv_data(value, row.dest, row.dest_size, e->type);
        }
    }
}

void help_line(const char *usage, const char *desc) {
    MESS_print(kPrint, " %-10s  %s\n", usage, desc);
}

void help_domain(const Code &c) {
    const std::string usage = std::string(c.usage) + kDomainUsage;
    MESS_print(kPrint, " %-10s\n", usage.c_str());
    MESS_print(kPrint, "             %s\n", c.desc);
    MESS_print(kPrint, "               region=predefined region:\n");
    MESS_print(kPrint, "                  us,ne,at,se,mw,sp,nw,sw,etc\n");
    MESS_print(kPrint, "               proj=projection, clat=central latitude, clon=central "
                       "longitude,\n");
    MESS_print(kPrint, "               nx,ny=number of gridpoints and dx,dy=grid spacing\n");
}

} // namespace

// ---- Store -----------------------------------------------------------------

int RES_new(int opt_index, const char *name, const char *value, int type) {
    if (name == nullptr) return -1;
    Entry *e = search(name);
    if (e == nullptr) return link_entry(opt_index, name, value, type) != nullptr ? 0 : -1;
    e->value.reset();
    e->value = copy_value(value);
    e->type = type;
    e->opt_index = opt_index;
    return 0;
}

int RES_append(int opt_index, const char *name, const char *value, int type) {
    if (name == nullptr) return -1;
    Entry *e = search(name);
    if (e == nullptr) return link_entry(opt_index, name, value, type) != nullptr ? 0 : -1;
    if (value == nullptr) return 0;
    if (!e->value) {
        e->value = copy_value(value);
        return 0;
    }
    // Appended in place: the string's geometric growth keeps a long run of
    // positional words linear, where rebuilding the joined text for every
    // word copied all the words before it again.
    try {
        e->value->append(1, '\n').append(value);
    } catch (const std::bad_alloc &) {
        e->value.reset();
    }
    return 0;
}

int RES_put(const char *name, const char *value) {
    return RES_new(kNoIndex, name, value, RES_STRING);
}

const char *RES_get(const char *name) {
    if (name == nullptr) return nullptr;
    const Entry *e = search(name);
    // A library caller that never resolved its resources still finds the
    // installed databases.
    if (e == nullptr && !st.decoded && std::strcmp(name, "file_path") == 0) return FILE_data_dir();
    if (e == nullptr) return nullptr;
    return e->value ? e->value->c_str() : "";
}

int RES_getval(const char *name, void *dest, size_t size, int type) {
    if (name == nullptr || dest == nullptr) return 0;
    const Entry *e = search(name);
    if (e == nullptr) return 0;
    return RES_conv_data(opt_cstr(e->value), dest, size, type);
}

int RES_getvals(const char *name, int *count, char ***list) {
    int n = 0;
    if (count != nullptr) *count = 0;
    if (list != nullptr) *list = nullptr;
    if (name == nullptr || list == nullptr) return 0;
    const Entry *e = search(name);
    if (e == nullptr || !e->value) return 0;
    parse_string(e->value->c_str(), e->type == RES_LIST ? '\n' : ',', &n, list);
    if (count != nullptr) *count = n;
    return n;
}

int RES_list(void) {
    for (const Entry *e = st.root_res.next.get(); e != nullptr; e = e->next.get()) {
        if (e->value)
            MESS_print(kList, "%s: %s\n", e->name.c_str(), e->value->c_str());
        else
            MESS_print(kList, "%s:\n", e->name.c_str());
    }
    return 0;
}

int RES_setCL(int argc, const char *const *argv) {
    st.clargv.clear();
    st.clargc = 0;
    try {
        for (int i = 0; argv != nullptr && i < argc; ++i)
            st.clargv.emplace_back(argv[i] != nullptr ? argv[i] : "");
        st.clargc = argc > 0 ? argc : 0;
    } catch (const std::bad_alloc &) {
        st.clargv.clear();
    }
    return 1;
}

const char *RES_get_prog(void) {
    return st.clargv.empty() ? nullptr : st.clargv[0].c_str();
}

char *RES_get_progname(char *buf, size_t size) {
    const char *path = RES_get_prog();
    if (path == nullptr) path = kNoProgram;
    const char *slash = std::strrchr(path, '/');
    const char *base = slash != nullptr ? slash + 1 : path;
    const size_t len = std::strlen(base);
    if (buf == nullptr) {
        // Ownership passes to the caller, who releases it with free().
        char *heap = static_cast<char *>(std::malloc(std::strlen(path) + 1));
        if (heap == nullptr) return const_cast<char *>(kNoProgram);
        std::memcpy(heap, base, len + 1);
        return heap;
    }
    if (size == 0) return buf;
    const size_t n = len < size - 1 ? len : size - 1;
    std::memcpy(buf, base, n);
    buf[n] = '\0';
    return buf;
}

// ---- Option table and start-up ----------------------------------------------

int RES_fill_obj(ResOption *row, const char *name, const char *env, const char *abbrev,
                 int position, int type, void *dest, size_t dest_size, int *count) {
    if (row == nullptr) return 1;
    row->name = name;
    row->env = env;
    row->abbrev = abbrev;
    row->position = position;
    row->type = type;
    row->dest = dest;
    row->dest_size = dest_size;
    row->count = count;
    return 1;
}

int RES_enter(ResOption *row, int code) {
    const Code *c = find_code(code);
    if (c == nullptr) {
        std::printf("%d\n", code);
        RES_fill_obj(row, "", nullptr, nullptr, 0, 0, nullptr, 0, nullptr);
        return 1;
    }
    RES_fill_obj(row, c->name, c->env, c->abbrev, c->position, c->type, nullptr, 0, nullptr);
    return 1;
}

int RES_init(int argc, const char *const *argv, const int *keys, const int *positional) {
    FLAG_reset(QMX_MISSING);
    std::vector<ResOption> table;
    for (const int *list : {keys, positional}) {
        for (const int *c = list; c != nullptr && *c != 0; ++c) {
            ResOption row{};
            RES_enter(&row, *c);
            table.push_back(row);
        }
    }
    table.push_back(ResOption{}); // name none ends the table
    RES_decode(argc > 0 && argv != nullptr ? argv[0] : nullptr, argc, argv, table.data());
    if (const char *tz = std::getenv("qmxtz")) DATE_set_TZ(tz);
    return 1;
}

int RES_decode(const char *prog, int argc, const char *const *argv, const ResOption *table) {
    (void)prog; // the program path is argv[0], remembered with the command line
    if (argv == nullptr) argc = 0;
    RES_setCL(argc, argv);
    st.decoded = true;
    DEF_prog();

    int nrows = 0;
    while (table != nullptr && table[nrows].name != nullptr)
        ++nrows;
    std::vector<int> named;
    for (int r = 0; r < nrows; ++r)
        if (has_name(table[r])) named.push_back(r);

    if (const char *path = std::getenv("qmxdefault"))
        RES_new(kNoIndex, "default", path, RES_STRING);
    prescan(argc, argv);
    read_search_path(named, table);

    for (int r : named) {
        char value[kMaxValue + 1];
        if (DEF_env(table[r].name, table[r].env, value, sizeof value) == 1)
            RES_new(r, table[r].name, value, table[r].type);
    }
    read_command_line(argc, argv, table, nrows);
    apply_options(table, nrows);
    return 0;
}

// ---- Conversion -------------------------------------------------------------

int RES_conv_data(const char *value, void *dest, size_t size, int type) {
    if (type == RES_BATCH) {
        FLAG_set(kFlagBatch, 1);
        if (MESS_check_set() == 0) MESS_set(0, kWarnLevel);
        return 1;
    }
    if (type == RES_HELP) {
        FLAG_set(kFlagHelp, 1);
        return 1;
    }
    if (type == RES_BOOL && dest != nullptr) {
        if (size < sizeof(int32_t)) return 0;
        if (value == nullptr) {
            put<int32_t>(dest, 1);
        } else {
            for (const char *w : {"true", "on", "yes"})
                if (equal_ci(value, w)) put<int32_t>(dest, 1);
            for (const char *w : {"false", "off", "no"})
                if (equal_ci(value, w)) put<int32_t>(dest, 0);
        }
        return 1;
    }
    if (value == nullptr) return 0;
    switch (type) {
    case RES_MESS:
        MESS_set_str(value);
        return 1;
    case RES_HOUR: {
        DateRecord d{QMX_MISSING, QMX_MISSING, QMX_MISSING, QMX_MISSING,
                     QMX_MISSING, QMX_MISSING, QMX_MISSING, QMX_MISSING};
        parse_time(value, d);
        FILE_set_time(&d);
        return 1;
    }
    case RES_FILEPARAM:
        if (const Keyword *k = lookup(kFilePolicy, value)) FLAG_set(kFlagFileParam, k->value);
        return 1;
    case RES_PLOTTYPE:
        if (const Keyword *k = lookup(kPlotTypes, value)) FLAG_set(kFlagPlotType, k->value);
        return 1;
    case RES_DRAW:
        apply_draw(value);
        return 1;
    default:
        break;
    }
    if (dest == nullptr || size < dest_need(type)) return 0;
    switch (type) {
    case RES_INT:
        // A text without digits ("-", "+x") does not fit: the destination
        // stays as it was.
        if (is_digit(value[0]) || value[0] == '-' || value[0] == '+') {
            if (value[1] == 'x' || value[1] == 'X') {
                char *end = nullptr;
                const long long v = std::strtoll(value, &end, 16);
                if (end != value) put<int32_t>(dest, clamp_int(v, INT_MIN, INT_MAX));
            } else {
                const char *p = value;
                int v = 0;
                if (scan_int(p, 0, v)) put<int32_t>(dest, v);
            }
        }
        return 1;
    case RES_SHORT:
        if (is_digit(value[0]))
            put<int16_t>(dest,
                         static_cast<int16_t>(clamp_int(leading_int(value), INT16_MIN, INT16_MAX)));
        return 1;
    case RES_LONG:
        if (is_digit(value[0])) put<int32_t>(dest, leading_int(value));
        return 1;
    case RES_FLOAT:
        put<float>(dest, leading_float(value));
        return 1;
    case RES_PLAIN_INT:
        put<int32_t>(dest, leading_int(value));
        return 1;
    case RES_STRING:
        put<const char *>(dest, value);
        return 1;
    case RES_COPY: {
        const size_t len = std::strlen(value);
        const size_t n = len < size - 1 ? len : size - 1;
        char *out = static_cast<char *>(dest);
        std::memcpy(out, value, n);
        out[n] = '\0';
        return 1;
    }
    case RES_PATH: {
        if (equal_ci(value, "none")) {
            put<const char *>(dest, kNoPath);
            return 1;
        }
        const size_t len = std::strlen(value);
        // Handed to the caller, who releases it with free().
        char *path = static_cast<char *>(std::malloc(len + 2));
        if (path != nullptr) {
            std::memcpy(path, value, len + 1);
            FILE_add_path_delim(path, len + 2);
        }
        put<char *>(dest, path);
        return 1;
    }
    case RES_REGION:
    case RES_DOMAIN:
        DOM_decode(value, static_cast<DomainRecord *>(dest));
        return 1;
    case RES_DEVICE: {
        int n = 0;
        char **items = nullptr;
        parse_string(value, ',', &n, &items);
        FLAG_set(kFlagDevice, n > 0 ? RES_set_device(items[0]) : 1);
        if (n >= 2) put<const char *>(dest, std::strchr(value, ',') + 1);
        free_parsed_array(n, items);
        return 1;
    }
    default:
        return 1;
    }
}

int RES_set_device(const char *name) {
    switch (name != nullptr ? name[0] : '\0') {
    case 'P':
    case 'p':
        return 4;
    case 'H':
    case 'h':
    case 'Q':
    case 'q':
        return 5;
    case 'M':
    case 'm':
        return 3;
    case 'W':
    case 'w':
        return 6;
    default:
        return 1;
    }
}

// ---- Help -------------------------------------------------------------------

int RES_help_print(const char *name, const int *keys, const int *positional) {
    const char *prog = name != nullptr ? name : "";
    MESS_print(kPrint, "%s syntax (version:%s)\n", prog, QMX_version());
    MESS_print(kPrint, "   %s [options...]\n", prog);
    MESS_print(kPrint, "Keyed options...\n");
    help_line("-df file", "Resource/defaults file name");
    help_line("-na name", "Program name");
    for (const int *c = keys; c != nullptr && *c != 0; ++c)
        RES_help_item(*c);
    MESS_print(kPrint, "Positional options...\n");
    for (const int *c = positional; c != nullptr && *c != 0; ++c)
        RES_help_item(*c);
    return 1;
}

int RES_help_item(int code) {
    const Code *c = find_code(code);
    if (c == nullptr) {
        std::printf("%d\n", code);
        return 1;
    }
    switch (c->help) {
    case Help::kLine:
        help_line(c->usage, c->desc);
        break;
    case Help::kLevel:
        help_line(c->usage, c->desc);
        MESS_print(kPrint,
                   "               none,print,error,warn,mess,out1,*out2,out3,out4,debug\n");
        break;
    case Help::kDomain:
        help_domain(*c);
        break;
    case Help::kRegion:
        help_domain(*c);
        MESS_print(kPrint, "               us,ne,at,se,mw,sp,nw,sw,var\n");
        break;
    case Help::kObjective:
        MESS_print(kPrint, " %-10s\n", c->usage);
        MESS_print(kPrint, "             %s\n", c->desc);
        break;
    }
    return 1;
}

namespace qmx::testing {

void reset_resrc() {
    st.clear();
}

} // namespace qmx::testing
