// Region database of the domain module: look-up of a region in a region
// file, the region menu loaded from it, and the console prompt for a region.
#include "domain/region.h"
#include "domain/region_internal.h"
#include "domain/region_testing.h"

#include <cstring>
#include <functional>
#include <string_view>
#include <optional>
#include <string>
#include <vector>

#include "console/mess.h"
#include "console/mess_codes_internal.h"
#include "console/system.h"
#include "domain/menu.h"
#include "resource/flag.h"
#include "resource/resrc.h"
#include "util/data_file_internal.h"
#include "util/files.h"
#include "util/string.h"
#include "util/text_internal.h"
#include "util/tools.h"

namespace {

using qmx::region::data_file_allowed;
using qmx::region::kRegionFile;
using qmx::text::iequals;
using qmx::text::is_digit;
using qmx::text::is_space;

constexpr size_t kMaxPathLen = 79; // full path of a region file: under 80 characters
constexpr int kLineMax = 500;      // longest line the look-up reads at once
constexpr int kMenuItems = 23;     // items of the region menu table
constexpr int kMenuLoadEnd = 20;   // loading stops at this item number
constexpr size_t kLabelMax = 20;   // menu description store: 20 characters
constexpr size_t kAbbrMax = 5;     // menu abbreviation store: 5 characters
constexpr int kPromptAttempts = 5;
constexpr int kInvalidDomainExit = 43;
constexpr size_t kAnswerSize = 20; // one prompt word: 19 characters

// Texts of the initial region menu (items 0 to 9).
char g_initial_labels[10][24] = {"Return to previous menu",
                                 "Contiguous US",
                                 "New England",
                                 "Atlantic",
                                 "Southeastern",
                                 "Midwestern",
                                 "Southern Plains",
                                 "Northwestern",
                                 "Southwestern",
                                 "Variable"};
char g_initial_abbrs[10][5] = {"back", "us", "ne", "at", "se", "mw", "sp", "nw", "sw", "var"};

struct MenuTable {
    MenuItem items[kMenuItems];
    MenuTable() : items{} {
        for (int i = 0; i < 10; ++i) {
            items[i].label = g_initial_labels[i];
            items[i].abbr = g_initial_abbrs[i];
            items[i].value = i == 0 ? 0 : 1;
            items[i].show[0] = 1;
        }
    }
};

// The region file's part of the module state: the region menu and whether
// the prompt asks for a region.
struct State {
    MenuTable reg_menu;
    int num_regs = 0;
    int init = 0;
    int prompt_region = 1;
    // Stores of the loaded menu items (label 20 and abbreviation 5
    // characters, each with its terminator).
    char label_store[kMenuItems][kLabelMax + 1] = {};
    char abbr_store[kMenuItems][kAbbrMax + 1] = {};
};
State st;

// Opens a region file along the file_path resource; null (with a trace)
// when it cannot be opened or its full path is 80 characters or longer. An
// empty name (":ne", "fi:") is no file: it would otherwise stand for
// standard input and stop the decoding to wait for the terminal. `who`
// names the operation in the warning about a file that is not a regular one.
FILE *open_region_file(const char *file, const char *who) {
    char path[FILE_MAX_PATH + 2];
    FILE_add_path(RES_get("file_path"), file ? file : "", path, sizeof path);
    FILE *fp = nullptr;
    if (file && *file && std::strlen(path) <= kMaxPathLen && data_file_allowed(file, path))
        fp = qmx::files::open_data_file(path, who);
    if (!fp) MESS_print(qmx::mess::kDebugD, "Unable to open region file: %s\n", path);
    return fp;
}

// The fields of a region file line as "%s %*s %*d %s" reads them.
class LineScanner {
  public:
    explicit LineScanner(const char *text) : p_(text) {}
    std::optional<std::string> word() {
        skip_space();
        const char *start = p_;
        while (*p_ && !is_space(*p_))
            ++p_;
        if (p_ == start) return std::nullopt;
        return std::string(start, p_);
    }
    bool integer() {
        skip_space();
        const char *q = p_;
        if (*q == '+' || *q == '-') ++q;
        if (!is_digit(*q)) return false;
        while (is_digit(*q))
            ++q;
        p_ = q;
        return true;
    }

  private:
    void skip_space() {
        while (*p_ && is_space(*p_))
            ++p_;
    }
    const char *p_;
};

bool copy_out(const std::string &text, char *out, size_t size) {
    if (!out || text.size() >= size) return false;
    return qmx::text::copy_bounded(out, size, text);
}

// The entries of a region file as the loader and the lister read them: a
// stream of blank-separated words, four per entry; lines that begin with
// "#" are comments here too.
std::vector<std::string> read_words(FILE *fp) {
    std::vector<std::string> words;
    std::string word;
    bool line_start = true;
    bool comment = false;
    for (int c; (c = std::fgetc(fp)) != EOF;) {
        if (line_start) comment = c == '#';
        line_start = c == '\n';
        if (comment) continue;
        if (is_space(static_cast<char>(c))) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(static_cast<char>(c));
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

bool read_flag(const std::string &text, int *flag) {
    LineScanner s(text.c_str());
    if (!s.integer()) return false;
    *flag = static_cast<int>(qmx::text::scan_integer(text).value);
    return true;
}

// Decodes a resource for the prompt: an invalid domain ends the program.
int decode_or_exit(const char *text, DomainRecord *dom) {
    DOM_init(dom);
    const int result = DOM_decode(text, dom);
    if (result == -1) {
        MESS_print(MESS_ERROR, "Invalid domain\n");
        QMX_exit(kInvalidDomainExit);
    }
    return result;
}
} // namespace

namespace qmx::region {

bool search_lines(const std::function<const char *()> &next_line, const char *abbr,
                  std::string &spec) {
    while (const char *line = next_line()) {
        if (line[0] == '#') continue;
        LineScanner scan(line);
        const std::optional<std::string> first = scan.word();
        if (!first) return false; // an empty or blank line ends the look-up
        const bool full = scan.word() && scan.integer();
        const std::optional<std::string> entry = full ? scan.word() : std::nullopt;
        if (!entry) {
            // A line of fewer than four fields answers with its first word.
            spec = *first;
            return true;
        }
        if (abbr && !iequals(first->c_str(), abbr)) continue;
        spec = *entry;
        return true;
    }
    return false;
}

bool search_text(std::string_view text, const char *abbr, std::string &spec) {
    // The lines as the file reader gives them: at most kLineMax characters
    // at a time (the rest of a longer line is the next line), the line feed
    // left behind and skipped at the next read, so an empty line is one
    // empty line.
    size_t pos = 0;
    std::string line;
    return search_lines(
        [&]() -> const char * {
            if (pos >= text.size()) return nullptr;
            if (text[pos] == '\n') {
                ++pos;
                if (pos >= text.size()) return nullptr;
                if (text[pos] == '\n') {
                    line.clear();
                    return line.c_str();
                }
            }
            size_t end = pos;
            while (end < text.size() && text[end] != '\n' &&
                   end - pos < static_cast<size_t>(kLineMax))
                ++end;
            line.assign(text.substr(pos, end - pos));
            pos = end;
            return line.c_str();
        },
        abbr, spec);
}

} // namespace qmx::region

extern "C" {

// ---- Region database and region menu ----

int DOM_search_file(const char *file, const char *abbr, char *out, size_t size) {
    FILE *fp = open_region_file(file, "DOM_search_file");
    if (!fp) return 0;
    char line[kLineMax + 1];
    std::string spec;
    const bool found = qmx::region::search_lines(
        [&]() -> const char * { return fgetnline(fp, line, kLineMax) >= 0 ? line : nullptr; }, abbr,
        spec);
    FILE_close(fp);
    return found && copy_out(spec, out, size) ? 1 : 0;
}

int DOM_read_menu(const char *file) {
    MenuItem *items = st.reg_menu.items;
    if (st.init == 0) {
        for (int i = 1; i < kMenuLoadEnd; ++i) {
            items[i].label = nullptr;
            items[i].abbr = nullptr;
            items[i].show[0] = 0;
        }
        st.init = 1;
    }
    FILE *fp = open_region_file(file, "DOM_read_menu");
    if (!fp) return 0;
    const std::vector<std::string> words = read_words(fp);
    FILE_close(fp);

    int k = 1;
    for (size_t w = 0; w + 2 < words.size() && k < kMenuLoadEnd; w += 4) {
        const std::string &abbr = words[w];
        const std::string &label = words[w + 1];
        int flag = 0;
        // An entry whose flag is no integer, or whose abbreviation does not
        // fit the menu's store, is not taken into the menu.
        if (!read_flag(words[w + 2], &flag) || abbr.size() > kAbbrMax) flag = 0;
        char *label_store = st.label_store[k];
        char *abbr_store = st.abbr_store[k];
        qmx::text::copy_bounded(abbr_store, kAbbrMax + 1, abbr);
        qmx::text::copy_bounded(label_store, kLabelMax + 1, label);
        items[k].label = label_store;
        items[k].abbr = abbr_store;
        items[k].show[0] = flag;
        if (flag == 0) continue;
        fill_string(label_store, '_', ' ');
        items[k].value = k;
        ++k;
    }
    st.num_regs = k;
    items[k].label = nullptr;
    return 1;
}

int DOM_print_file(const char *file) {
    FILE *fp = open_region_file(file, "DOM_print_file");
    if (!fp) return 0;
    const std::vector<std::string> words = read_words(fp);
    FILE_close(fp);
    MESS_print(MESS_PRINT, " Abbr    Description\n");
    for (size_t w = 0; w + 1 < words.size(); w += 4)
        MESS_print(MESS_PRINT, "%-8s %-50s\n", words[w].c_str(), words[w + 1].c_str());
    return 0;
}

int DOM_prompt_region(DomainRecord *dom, int mode) {
    DomainRecord scratch;
    if (!dom) dom = &scratch;
    if (st.prompt_region == 0) return 0;
    const char *sources[] = {mode == 1 ? RES_get("plot_domain") : nullptr, RES_get("region")};
    for (const char *text : sources) {
        if (!text) continue;
        const int result = decode_or_exit(text, dom);
        st.prompt_region = 0;
        if (result > 0) return result;
    }
    if (st.num_regs == 0) DOM_read_menu(kRegionFile);
    MenuItem *items = st.reg_menu.items;
    if (FLAG_batch()) {
        const int result = decode_or_exit(items[1].abbr, dom);
        st.prompt_region = 0;
        return result;
    }
    for (int attempt = 0; attempt < kPromptAttempts; ++attempt) {
        char answer[kAnswerSize] = "";
        const int choice =
            MENU_process("\n        Region Menu\n", items, 0, "Enter the region: ", answer,
                         sizeof answer, MENU_EXIT | MENU_BACK);
        if (iequals(answer, "list")) {
            DOM_print_file(kRegionFile);
            continue;
        }
        if (choice == -1) QMX_exit(0);
        if (choice == 0) return 0;
        const int result = DOM_decode(answer, dom);
        if (result != -1) return result;
        MESS_print(MESS_WARN, "Invalid domain\n");
    }
    return -1;
}

int DOM_get_region(DomainRecord *dom, int mode) {
    DomainRecord scratch;
    if (!dom) dom = &scratch;
    DOM_init(dom);
    if (mode == 1 || mode == 3 || mode == 4) {
        if (const char *text = RES_get("plot_domain")) {
            DOM_init(dom);
            return DOM_decode(text, dom);
        }
    }
    if (const char *text = RES_get("region")) return DOM_decode(text, dom);
    if (mode != 4) return 0;
    if (st.num_regs == 0) DOM_read_menu(kRegionFile);
    return DOM_decode(st.reg_menu.items[1].abbr, dom);
}

int DOM_get_grid_domain(DomainRecord *dom) {
    DomainRecord scratch;
    if (!dom) dom = &scratch;
    DOM_init(dom);
    for (const char *name : {"grid_domain", "region", "plot_domain"})
        if (const char *text = RES_get(name)) return DOM_decode(text, dom);
    return 0;
}

const char *DOM_get_region_name(int item) {
    if (item < 0 || item >= kMenuItems) return nullptr;
    return st.reg_menu.items[item].label;
}

int DOM_set_prompt_region(int flag) {
    st.prompt_region = flag;
    return 0;
}
} // extern "C"

namespace qmx::testing {

void reset_region_file() {
    st = State{};
}

} // namespace qmx::testing
