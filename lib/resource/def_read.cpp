// Defaults-file reader: the defaults file of a search-path directory, its
// conditional sections, the "*" key patterns and the environment variables
// of a resource. Tags and the IF stack are process-wide on purpose: a tag
// from a "+" item of the search path, or a DEF in one file, holds in the
// files read after it, and an IF left open governs the next file.
#include "resource/def_read.h"
#include "resource/def_read_testing.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/mess.h"
#include "resource/resrc.h"
#include "util/data_file_internal.h"
#include "util/files.h"
#include "util/files_path_internal.h"
#include "util/string.h"
#include "util/text_internal.h"

namespace {

constexpr size_t kMaxQualified = 51; // longest qualified resource name
constexpr size_t kMaxEnvName = 44;   // longest variable name, "qmx" included
constexpr size_t kMaxLiteral = 39;   // longest literal run after a "*"

// Level states of the IF stack.
constexpr int kActive = 1;  // its branch is being read
constexpr int kWaiting = 0; // no branch taken yet
constexpr int kDone = 99;   // a branch was taken already

// The three names tried, in order, for the defaults file of a directory.
constexpr const char *kFileNames[] = {"qmx.cfg", ".qmxdef", "Qmx.res"};

struct State {
    // The open defaults file, read whole (at most kDefaultsFileLimit bytes)
    // by DEF_open, and the offset of its next line.
    bool def_open = false;
    std::string def_file;
    size_t def_pos = 0;
    std::string prog_name = "Qmx";
    std::string prog_title;
    int num_tag = 0;
    std::string tag[DEF_MAX_TAGS];
    int num_match = 0;
    int match[DEF_MAX_LEVELS] = {};
    int matches = 1;
    // Levels opened beyond DEF_MAX_LEVELS: never read, but counted so that
    // their END lines close them and not an outer level.
    int num_excess = 0;
    int line_no = 0; // line number in the current file, for warnings
};
State st;

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Qualified name of resource `r`: prog.sub.r, title.r or prog.r.
std::string qualified(std::string_view r) {
    std::string q;
    if (!st.prog_title.empty() && st.prog_title[0] == '+') {
        q = st.prog_name + "." + st.prog_title.substr(1);
    } else if (!st.prog_title.empty()) {
        q = st.prog_title;
    } else {
        q = st.prog_name;
    }
    q += '.';
    q += r;
    return q;
}

// Pattern match of a (lower-case) key against a qualified name. A "*" moves
// the name to the first occurrence of the literal that follows it; no other
// occurrence is tried. A "*" at the end or before another "*" has no
// literal and never matches.
bool pattern_match(std::string_view key, std::string_view name) {
    if (key.empty()) return false;
    size_t k = 0;
    size_t n = 0;
    while (n < name.size()) {
        if (k == key.size()) return false;
        if (key[k] == '*') {
            ++k;
            const size_t end = key.find('*', k);
            const std::string_view literal =
                key.substr(k, end == std::string_view::npos ? std::string_view::npos : end - k);
            if (literal.empty() || literal.size() > kMaxLiteral) return false;
            const size_t at = name.find(literal, n);
            if (at == std::string_view::npos) return false;
            n = at;
            continue;
        }
        if (key[k] != name[n]) return false;
        ++k;
        ++n;
    }
    return k == key.size();
}

// Text after the last "." or "*" of the key; npos when there is neither.
size_t last_component(std::string_view key) {
    const size_t at = key.find_last_of(".*");
    return at == std::string_view::npos ? at : at + 1;
}

using qmx::text::iequals;

bool is_tag(const std::string &name) {
    for (int i = 0; i < st.num_tag; ++i)
        if (iequals(st.tag[i], name)) return true;
    return false;
}

// A DEF beyond the tenth tag is ignored, silently.
void add_tag(const std::string &name) {
    if (st.num_tag >= DEF_MAX_TAGS) return;
    st.tag[st.num_tag++] = name;
}

void remove_tag(const std::string &name) {
    for (int i = 0; i < st.num_tag; ++i) {
        if (iequals(st.tag[i], name)) {
            for (int j = i + 1; j < st.num_tag; ++j)
                st.tag[j - 1] = st.tag[j];
            st.tag[--st.num_tag].clear();
            return;
        }
    }
}

void recompute_matches() {
    st.matches = st.num_excess == 0 ? 1 : 0;
    for (int i = 0; i < st.num_match; ++i)
        if (st.match[i] != kActive) st.matches = 0;
}

// The innermost level, or null (with the warning) when none is open or the
// innermost is an excess level, which stays unread whatever follows.
int *innermost(const char *what) {
    if (st.num_excess > 0) return nullptr;
    if (st.num_match == 0) {
        MESS_print(MESS_WARN, "DEF_get: %s without an if\n", what);
        return nullptr;
    }
    return &st.match[st.num_match - 1];
}

// Carries out a directive line; false when the word is not a directive.
bool directive(const std::string &word, const std::string &name, bool has_name) {
    if (word == "DEF") {
        if (has_name) add_tag(name);
    } else if (word == "UNDEF") {
        if (has_name) remove_tag(name);
    } else if (word == "IF") {
        if (!has_name) return true;
        if (st.num_excess > 0 || st.num_match >= DEF_MAX_LEVELS) {
            if (st.num_excess == 0)
                MESS_print(MESS_WARN,
                           "DEF_get: line %d: if nested deeper than %d levels, section skipped\n",
                           st.line_no, DEF_MAX_LEVELS);
            ++st.num_excess;
        } else {
            st.match[st.num_match++] = is_tag(name) ? kActive : kWaiting;
        }
        recompute_matches();
    } else if (word == "ELIF") {
        if (!has_name) return true;
        if (int *level = innermost("elif"))
            *level = *level == kWaiting ? (is_tag(name) ? kActive : kWaiting) : kDone;
        recompute_matches();
    } else if (word == "ELSE") {
        if (int *level = innermost("else")) *level = *level == kWaiting ? kActive : kDone;
        recompute_matches();
    } else if (word == "END") {
        if (st.num_excess > 0) {
            --st.num_excess;
        } else if (st.num_match == 0) {
            MESS_print(MESS_WARN, "DEF_get: end without an if\n");
        } else {
            st.match[--st.num_match] = 0;
        }
        recompute_matches();
    } else {
        return false;
    }
    return true;
}

// Reads the next line of the open file without its line feed (and without
// a carriage return before it). A line longer than DEF_MAX_LINE is passed
// over but reported as too long. False at the end of the file.
bool read_line(std::string &line, bool &too_long) {
    std::string_view raw;
    if (!qmx::files::next_line(st.def_file, st.def_pos, raw)) return false;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    too_long = raw.size() > DEF_MAX_LINE;
    line.assign(too_long ? std::string_view() : raw);
    return true;
}

// The first word at or after `pos`; `pos` moves past it. Empty when none.
std::string next_word(const char *s, size_t &pos) {
    while (s[pos] != '\0' && is_blank(s[pos]))
        ++pos;
    const size_t start = pos;
    while (s[pos] != '\0' && !is_blank(s[pos]))
        ++pos;
    return std::string(s + start, pos - start);
}

bool copy_out(const std::string &text, char *out, size_t size) {
    if (text.size() >= size) return false;
    return qmx::text::copy_bounded(out, size, text);
}

} // namespace

int DEF_open(const char *path) {
    std::string candidate = (path == nullptr || path[0] == '\0') ? ".qmxdef" : path;
    if (FILE_is_dir(candidate.c_str())) {
        const std::string dir = candidate;
        for (const char *name : kFileNames) {
            candidate = qmx::files::join_path(dir, name);
            if (FILE_exist(candidate.c_str())) break;
        }
    }
    DEF_close();
    // Found along a search path that begins with the working directory: a
    // file someone else could write must not set this user's options.
    std::optional<std::string> text = qmx::files::load_data_file(
        candidate.c_str(), "DEF_open", qmx::files::kDefaultsFileLimit, qmx::files::Trust::kOwner);
    st.line_no = 0;
    if (!text) return -1;
    st.def_file = std::move(*text);
    st.def_open = true;
    return 0;
}

int DEF_close(void) {
    st.def_open = false;
    st.def_file = std::string();
    st.def_pos = 0;
    return 0;
}

int DEF_prog(void) {
    char buf[DEF_MAX_NAME + 1];
    st.prog_name = RES_get_progname(buf, sizeof buf);
    return 0;
}

int DEF_name(const char *title) {
    if (title != nullptr && std::strlen(title) > DEF_MAX_NAME) {
        MESS_print(MESS_WARN, "DEF_name: name longer than %d characters ignored: %s\n",
                   DEF_MAX_NAME, title);
        title = nullptr;
    }
    st.prog_title = title != nullptr ? title : "";
    return 0;
}

int DEF_title(const char *title) {
    return DEF_name(title);
}

int DEF_clr_tag(void) {
    for (std::string &t : st.tag)
        t.clear();
    st.num_tag = 0;
    return 0;
}

// The tag is copied: the caller's text (an item of a split search path) is
// released before the files that test it have all been read.
int DEF_tag(const char *tag) {
    if (tag == nullptr || st.num_tag >= DEF_MAX_TAGS) return -1;
    st.tag[st.num_tag++] = tag;
    return 0;
}

int DEF_get(char *key, size_t key_size, char *value, size_t value_size) {
    if (key == nullptr || key_size == 0 || !st.def_open) return -1;
    std::string raw;
    bool too_long = false;
    while (read_line(raw, too_long)) {
        ++st.line_no;
        if (too_long) {
            MESS_print(MESS_WARN, "DEF_get: line %d longer than %d characters skipped\n",
                       st.line_no, DEF_MAX_LINE);
            continue;
        }
        // The line ends at its first NUL byte, as any text does.
        const char *line = raw.c_str();
        if (line[0] == '#') continue;
        size_t pos = 0;
        std::string word = next_word(line, pos);
        if (word.empty()) continue;
        const size_t value_pos = pos;
        std::string val = next_word(line, pos);
        if (directive(word, val, !val.empty())) continue;
        if (val.empty() || st.matches == 0) continue;

        if (val[0] == '"') {
            // Quoted: everything after the quote up to the next quote or the
            // end of the line, blanks included; "" gives the empty value.
            const char *open = std::strchr(line + value_pos, '"');
            const char *close = std::strchr(open + 1, '"');
            val = close != nullptr ? std::string(open + 1, close) : std::string(open + 1);
        }
        low_string(word.data());
        if (word.back() == ':') word.pop_back();

        if (word.size() > DEF_MAX_KEY || word.size() >= key_size) {
            MESS_print(MESS_WARN, "DEF_get: line %d: key longer than %d characters skipped\n",
                       st.line_no, DEF_MAX_KEY);
            continue;
        }
        if (value != nullptr && (val.size() > DEF_MAX_VALUE || val.size() >= value_size)) {
            MESS_print(MESS_WARN,
                       "DEF_get: line %d: value of %s longer than %d characters skipped\n",
                       st.line_no, word.c_str(), DEF_MAX_VALUE);
            continue;
        }
        copy_out(word, key, key_size);
        if (value != nullptr) copy_out(val, value, value_size);
        return 1;
    }
    return -1;
}

int DEF_cmp(const char *name, const char *key) {
    if (name == nullptr || key == nullptr) return 0;
    const std::string q = qualified(name);
    if (q.size() > kMaxQualified) return 0;
    return pattern_match(key, q) ? 1 : 0;
}

int DEF_valid(const char *key) {
    if (key == nullptr) return 0;
    const std::string_view k = key;
    const size_t at = last_component(k);
    if (at == std::string_view::npos) return 0;
    const std::string_view r = k.substr(at);
    // An empty component names no resource.
    if (r.empty() || r.size() > DEF_MAX_NAME) return 0;
    return DEF_cmp(std::string(r).c_str(), key);
}

int DEF_parse_name(const char *key, char *out, size_t size) {
    if (out == nullptr || size == 0) return 0;
    out[0] = '\0';
    if (key == nullptr) return 0;
    const std::string_view k = key;
    size_t at = last_component(k);
    if (at == std::string_view::npos) at = 0;
    const std::string r(k.substr(at));
    if (r.size() > DEF_MAX_NAME) return 0;
    return copy_out(r, out, size) ? 1 : 0;
}

int DEF_env(const char *name, const char *var, char *out, size_t size) {
    if (name == nullptr || out == nullptr || size == 0) return 0;
    // The row's own variable comes from the catalogue: only the names built
    // here from the resource name are held to the length limit.
    struct Candidate {
        std::string name;
        bool built;
    };
    std::vector<Candidate> names;
    names.push_back({"qmx" + qualified(name), true});
    if (var != nullptr && var[0] != '\0') names.push_back({var, false});
    names.push_back({std::string("qmx") + name, true});
    for (const Candidate &c : names) {
        if (c.built && c.name.size() > kMaxEnvName) continue;
        const char *v = std::getenv(c.name.c_str());
        if (v == nullptr) continue;
        const size_t len = std::strlen(v);
        if (len > DEF_MAX_VALUE || len >= size) {
            MESS_print(MESS_WARN, "DEF_env: value of %s longer than %d characters ignored\n",
                       c.name.c_str(), DEF_MAX_VALUE);
            continue;
        }
        qmx::text::copy_bounded(out, size, std::string_view(v, len));
        return 1;
    }
    return 0;
}

namespace qmx::testing {

void reset_def_read() {
    DEF_close();
    st = State{};
}

} // namespace qmx::testing
