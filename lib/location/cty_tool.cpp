// The location table: its state and settings, the loader that keeps the
// stations of a location file inside a map domain, entries made without a
// file, and the release of data texts and of the table.
#include "location/cty_tool.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "console/mess.h"
#include "location/cty_tool_internal.h"
#include "location/cty_tool_testing.h"
#include "map/maptran.h"
#include "resource/resrc.h"
#include "util/string.h"
#include "util/text_internal.h"
#include "util/missing_internal.h"
#include "util/tools.h"

namespace {

using qmx::cty::State;

constexpr unsigned int kWarning = 0xC0;
constexpr unsigned int kMessage = 0xF00;
constexpr int kDefaultPriority = 10;       // the limit when `stat_prior` is not set
constexpr int32_t kNoWmo = 99999;          // the WMO number of a station without one
constexpr const char *kBuoyCountry = "B_"; // buoys: WMO text "b%05d"

// Plot-label rules (CTY_set_id_type).
constexpr int kLabelIdOrWmo = 0;
constexpr int kLabelWmoOrId = 1;
constexpr int kLabelIdOrMadeId = 2;

State st;

// The criteria of the `identifier` resource, released at the end of the
// scope; the single word "all" stands for no criteria.
class Criteria {
  public:
    Criteria() {
        RES_getvals("identifier", &count_, &list_);
        if (count_ == 1 && qmx::text::iequals(list_[0], "all")) {
            free_parsed_array(count_, list_);
            count_ = 0;
            list_ = nullptr;
        }
    }
    ~Criteria() { free_parsed_array(count_, list_); }
    Criteria(const Criteria &) = delete;
    Criteria &operator=(const Criteria &) = delete;
    int count() const { return count_; }
    const char *const *list() const { return list_; }

  private:
    int count_ = 0;
    char **list_ = nullptr;
};

// "b%05d" for a buoy, "%05d" otherwise.
struct WmoText {
    char text[16];
    explicit WmoText(const CtyRecord &rec) {
        const bool buoy = std::strcmp(rec.country, kBuoyCountry) == 0;
        std::snprintf(text, sizeof text, buoy ? "b%05d" : "%05d", static_cast<int>(rec.wmo));
    }
};

bool dash_second(const char *id) {
    return id[0] != '\0' && id[1] == '-';
}

// The plot label of a record by the current rule; another rule leaves the
// label of the entry built before.
void make_label(char (&label)[CTY_LABEL_LEN + 1], const CtyRecord &rec, const char *wmo_text) {
    switch (st.id_type) {
    case kLabelIdOrWmo:
        qmx::text::copy_bounded(label, dash_second(rec.id) ? wmo_text : rec.id);
        break;
    case kLabelWmoOrId:
        qmx::text::copy_bounded(label, rec.wmo == kNoWmo ? rec.id : wmo_text);
        break;
    case kLabelIdOrMadeId:
        if (!dash_second(rec.id)) {
            qmx::text::copy_bounded(label, rec.id);
        } else if (std::strcmp(rec.country, kBuoyCountry) == 0) {
            char buoy[16];
            std::snprintf(buoy, sizeof buoy, "b%05d", static_cast<int>(rec.wmo));
            qmx::text::copy_bounded(label, buoy);
        } else {
            char made[6];
            wmo_to_id(made, rec.wmo);
            qmx::text::copy_bounded(label, made);
        }
        break;
    default:
        break;
    }
}

// A new data text for an entry, emptied and given to the callback; null
// when entries carry none. Throws std::bad_alloc when memory runs out.
std::unique_ptr<char[]> new_data_text(const CtyRecord &rec) {
    if (st.data_size <= 0) return nullptr;
    auto text = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(st.data_size));
    text[0] = '\0';
    if (st.enter_func != nullptr) st.enter_func(&rec, text.get());
    return text;
}

// Enters the entry built in stat_FULL or stat_XY with its data text; the
// table owns the text once the entry is in. A failure leaves the table as
// it was.
void enter_entry(const CtyRecord &rec, const char *key1, const char *wmo_text, const char *pos) {
    try {
        // Room for the text first, so that keeping it cannot fail once the
        // entry is in; grown by doubling (reserving one more each time
        // copied the whole list at every station).
        if (st.data_texts.size() == st.data_texts.capacity())
            st.data_texts.reserve(std::max<size_t>(64, 2 * st.data_texts.size()));
        std::unique_ptr<char[]> data = new_data_text(rec);
        int result;
        if (st.store == CTY_MODE_FULL) {
            st.stat_FULL.data = data.get();
            result = TAB_enter(&st.city_tbl, &st.stat_FULL, key1, wmo_text);
        } else if (st.store == CTY_MODE_XY) {
            st.stat_XY.data = data.get();
            result = TAB_enter(&st.city_tbl, &st.stat_XY, key1, wmo_text);
        } else {
            st.stat_XY.data = data.get();
            result = TAB_enter(&st.city_tbl, &st.stat_XY, key1, wmo_text, pos);
        }
        if (result == 0 && data != nullptr) st.data_texts.push_back(std::move(data));
    } catch (const std::bad_alloc &) {
        // The entry is not added; loading goes on with the next record.
    }
    st.stat_FULL.data = nullptr;
    st.stat_XY.data = nullptr;
}

// Keeps one record that passed the filters.
void store_record(const CtyRecord &rec, const char *wmo_text, float x, float y) {
    if (st.store == CTY_MODE_FULL) {
        st.stat_FULL.rec = rec;
        enter_entry(rec, rec.id, wmo_text, nullptr);
        return;
    }
    make_label(st.stat_XY.plot_label, rec, wmo_text);
    st.stat_XY.wmo = rec.wmo;
    st.stat_XY.x = x;
    st.stat_XY.y = y;
    st.stat_XY.elev = rec.elev;
    st.stat_XY.prior = rec.prior;
    const std::string pos =
        st.store == CTY_MODE_XY_LOC ? qmx::cty::position_text(rec.lat, rec.lon) : std::string();
    enter_entry(rec, st.stat_XY.plot_label, wmo_text, pos.c_str());
}

int entry_size(int mode) {
    return static_cast<int>(mode == CTY_MODE_FULL ? sizeof(CtyFull) : sizeof(CtyPosition));
}

int key_count(int mode) {
    return mode == CTY_MODE_XY_LOC ? 3 : 2;
}

// A station that passed the loader's filters, with its projection point.
struct Kept {
    CtyRecord rec;
    float x;
    float y;
};

// A record as CTY_data_init leaves it, every other field zero.
CtyRecord empty_record() {
    CtyRecord rec{};
    CTY_data_init(&rec);
    return rec;
}

} // namespace

namespace qmx::cty {
State &state() {
    return st;
}
} // namespace qmx::cty

namespace qmx::testing {
void reset_cty_tool() {
    CTY_clear();
    st = State{};
}
} // namespace qmx::testing

extern "C" {

int CTY_data_init(CtyRecord *rec) {
    if (rec == nullptr) return 0;
    rec->name[0] = '\0';
    rec->id[0] = '\0';
    rec->wmo = qmx::kMissing;
    rec->lat = qmx::kMissingF;
    rec->lon = qmx::kMissingF;
    rec->elev = qmx::kMissingF;
    return 0;
}

int CTY_data_size(int bytes) {
    if (bytes < 0 || bytes > CTY_MAX_DATA_SIZE) {
        MESS_print(kWarning, "CTY_data_size: Invalid data size %d\n", bytes);
        st.data_size = 0;
        return -1;
    }
    st.data_size = bytes;
    return 0;
}

int CTY_enter_func(CtyEnterFunc func) {
    st.enter_func = func;
    return 0;
}

int CTY_set_id_type(int type) {
    st.id_type = type;
    return 0;
}

int CTY_get_prior(void) {
    int32_t prior = kDefaultPriority;
    RES_getval("stat_prior", &prior, sizeof prior, RES_INT);
    return prior;
}

int CTY_store(const char *name, int mode, const DomainRecord *domain, int prior_limit) {
    CTY_clear();
    st.store = mode;
    int estimate = 0;
    const int fd = CTY_open_file(name, &estimate);
    if (fd == -1) return 0;
    MAP_domain(domain);
    MESS_print(kMessage, "Reading the city database file...\n");
    const Criteria criteria;
    const int limit = prior_limit == qmx::kMissing ? CTY_get_prior() : prior_limit;

    // The records that pass the filters are gathered first, so that the
    // table gets at least one slot per station: the estimate stops at 4000
    // records, and longer chains would slow every look-up of a larger file.
    std::vector<Kept> kept;
    CTY_rewind(fd);
    for (;;) {
        // Every record starts empty, so a short one never inherits the
        // fields of the record before it.
        CtyRecord rec = empty_record();
        if (CTY_read(fd, &rec) <= 0) break;
        if (rec.prior > limit) continue;
        if (CTY_data_cmp(criteria.count(), criteria.list(), &rec) == -1) continue;
        float x = 0.0f, y = 0.0f;
        if (MAP_tran(rec.lat, rec.lon, &x, &y) == 0 || MAP_in_grid_domain(x, y) == 0) continue;
        if (!qmx::cty::has_table(mode)) continue;
        try {
            kept.push_back(Kept{rec, x, y});
        } catch (const std::bad_alloc &) {
            break; // no memory for more stations: the table takes those read so far
        }
    }
    if (!qmx::cty::has_table(mode)) return fd;

    const int slots =
        kept.size() > static_cast<size_t>(estimate) ? static_cast<int>(kept.size()) : estimate;
    if (TAB_create(&st.city_tbl, slots, entry_size(mode), key_count(mode)) != 0)
        return fd; // no memory for the table: nothing can be kept
    for (const Kept &k : kept)
        store_record(k.rec, WmoText(k.rec).text, k.x, k.y);
    return fd;
}

int CTY_make_entry_simple(const char *id, const char *wmo) {
    CtyRecord rec = empty_record();
    qmx::text::copy_bounded(rec.id, id);
    const char *wmo_text = wmo != nullptr ? wmo : "";
    // A buoy's WMO text "b41001" stands for the number after its "b".
    const bool buoy = wmo_text[0] == 'b' && qmx::text::is_digit(wmo_text[1]);
    rec.wmo = qmx::text::scan_int(buoy ? wmo_text + 1 : wmo_text).value;
    if (st.store == CTY_MODE_FULL) {
        st.stat_FULL.rec = rec;
        enter_entry(rec, rec.id, wmo_text, nullptr);
    }
    return 0;
}

int CTY_clear_data(int flag) {
    if (!qmx::cty::has_table(st.store)) return 0;
    TAB_first(&st.city_tbl);
    while (void *item = TAB_next(&st.city_tbl)) {
        char **data = qmx::cty::data_field(st.store, item);
        if (*data == nullptr) continue;
        if (flag == 0)
            *data = nullptr;
        else
            (*data)[0] = '\0';
    }
    if (flag == 0) st.data_texts.clear();
    return 0;
}

int CTY_clear(void) {
    TAB_clear(&st.city_tbl);
    st.data_texts.clear();
    st.stat_FULL_ptr = nullptr;
    st.stat_XY_ptr = nullptr;
    return 0;
}

TabTable *CTY_get_table(void) {
    return &st.city_tbl;
}

} // extern "C"
