// Resources: the store of named text values and its typed lookup, and the
// resolution of an option table from the defaults files, the environment and
// the command line at start-up. The option catalogue and help are in
// resrc_catalogue.cpp, the value conversion in resrc_conv.cpp.
#include "resource/resrc.h"
#include "resource/resrc_testing.h"

#include <algorithm>
#include <cstdint>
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
#include "console/mess_codes_internal.h"
#include "resource/def_read.h"
#include "resource/flag.h"
#include "util/date.h"
#include "util/files.h"
#include "util/files_path_internal.h"
#include "util/string.h"
#include "util/text_internal.h"
#include "util/tools.h"

namespace {

constexpr int kNoIndex = QMX_MISSING; // entry that belongs to no option row
constexpr size_t kMaxKey = 49;        // longest command-line or defaults key
constexpr size_t kMaxValue = 199;     // longest defaults-file or environment value
constexpr size_t kMaxName = 29;       // longest name taken from a defaults key
constexpr int kAllPositions = 10;     // positional row that takes every free value
// The built-in defaults search path; its last place is the installed data
// directory (FILE_data_dir, /usr/local/qmx/etc under the usual prefix).
const char *const kDefaultPlaces = ".:/home/qmx/etc:";
const char *const kNoProgram = "QMX";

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

using qmx::text::iequals;
using qmx::text::istarts_with;

// ---- Command-line words ----------------------------------------------------

bool keyed_single(const char *w) {
    return w[0] == '-' && qmx::text::is_alpha(w[1]);
}

// The start of the key of a keyed word ("-k..." or "--k..."), or null for a
// positional value.  "--" alone is neither; the caller skips it first.
const char *key_start(const char *w) {
    if (keyed_single(w)) return w + 1;
    if (w[0] == '-' && w[1] == '-' && qmx::text::is_alpha(w[2])) return w + 2;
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
            iequals(key, std::string_view("name").substr(0, key.size()))) ||
           istarts_with(key, "default") || istarts_with(key, "df");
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
                    MESS_print(qmx::mess::kDebugD, "RESRC: %s=%s\n", key.data(), value.data());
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
    const std::string built_in = std::string(kDefaultPlaces) + FILE_data_dir();
    const qmx::text::Tokens items(path != nullptr ? path : built_in.c_str(), ':');
    DEF_clr_tag();
    if (items.empty()) {
        read_defaults(nullptr, rows, table);
        return;
    }
    for (const char *item : items) {
        if (item[0] == '+')
            DEF_tag(item + 1);
        else if (item[0] != '#')
            read_defaults(item, rows, table);
    }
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
                if (is_keyed(table[r]) && iequals(k.key, table[r].abbrev)) row = r;
            for (int r = 0; r < nrows && row < 0; ++r)
                if (is_keyed(table[r]) && iequals(k.key, table[r].name)) row = r;
            if (prescan_key_ci(k.key)) continue;
            for (int r = 0; r < nrows && row < 0; ++r)
                if (is_keyed(table[r]) && istarts_with(table[r].name, k.key)) row = r;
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
    // databases: in the directory its environment names, else in the
    // installed one.
    if (e == nullptr && !st.decoded && std::strcmp(name, "file_path") == 0)
        return qmx::files::default_data_dir();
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
            MESS_print(qmx::mess::kPrintD, "%s: %s\n", e->name.c_str(), e->value->c_str());
        else
            MESS_print(qmx::mess::kPrintD, "%s:\n", e->name.c_str());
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
        // Null when memory runs out: the caller may free() whatever it gets,
        // so a constant text must never come back here.
        char *heap = static_cast<char *>(std::malloc(std::strlen(path) + 1));
        if (heap == nullptr) return nullptr;
        std::memcpy(heap, base, len + 1);
        return heap;
    }
    qmx::text::copy_bounded(buf, size, base);
    return buf;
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

namespace qmx::testing {

void reset_resrc() {
    st.clear();
}

} // namespace qmx::testing
