// The station query language and the location table: the input's first
// line is the `identifier` resource (criteria separated by ","), the second
// a look-up text, the rest a location file (written as fuzz.cty in the
// scratch directory; two Colorado stations, a buoy and one in Sweden when
// the input has none). The criteria are matched against fixed records and
// the look-up text; the file is loaded in every store mode with data texts
// (the look-up text is the stat_prior resource of the mode-1 load) and
// searched by text, data and position (the look-up text read as "lat lon"
// when it is); a bare multi-key table is filled with the criteria as keys
// and searched and walked.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "domain/region.h"
#include "fuzz_common.h"
#include "location/cty_read.h"
#include "location/cty_tool.h"
#include "location/table.h"
#include "resource/resrc.h"

namespace {

constexpr const char *kStations =
    "Denver               CO US DEN       *1*   39.77  -104.87  1611 72565 0\n"
    "Boulder              CO US BOU       3     40.01  -105.25  1655 72469 0\n"
    "Buoy_41001           NC B_ ?-        5     34.70   -72.70     0 41001 0\n"
    "Stockholm            XX SE S-1       2     59.35    17.95    14  3772 0\n";

CtyRecord station(const char *name, const char *state, const char *country, const char *id,
                  int prior, float lat, float lon, float elev, int wmo) {
    CtyRecord r{};
    std::snprintf(r.name, sizeof r.name, "%s", name);
    std::snprintf(r.state, sizeof r.state, "%s", state);
    std::snprintf(r.country, sizeof r.country, "%s", country);
    std::snprintf(r.id, sizeof r.id, "%s", id);
    r.prior = prior;
    r.star1 = r.star2 = ' ';
    r.lat = lat;
    r.lon = lon;
    r.elev = elev;
    r.wmo = wmo;
    return r;
}

// The whole earth on a latitude-longitude projection, so that the domain
// keeps every station.
DomainRecord world() {
    DomainRecord d;
    DOM_init(&d);
    d.proj = DOM_PROJ_LATLON;
    d.clat = 0.0f;
    d.clon = 0.0f;
    d.nx = 361;
    d.ny = 181;
    d.dx = 1.0f;
    d.dy = 1.0f;
    return d;
}

// Data callback: the identifier and priority, as a caller's listing would.
int fill(const CtyRecord *rec, char *data) {
    std::snprintf(data, 24, "%s %d", rec->id, rec->prior);
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmxfuzz::reset();
    const std::string input(reinterpret_cast<const char *>(data), size);
    const size_t nl1 = input.find('\n');
    const size_t nl2 = nl1 == std::string::npos ? nl1 : input.find('\n', nl1 + 1);
    const std::string criteria = qmxfuzz::as_text(data, nl1 == std::string::npos ? size : nl1);
    const std::string key =
        nl1 == std::string::npos
            ? std::string()
            : qmxfuzz::as_text(data + nl1 + 1, (nl2 == std::string::npos ? size : nl2) - nl1 - 1);
    const std::string file = nl2 == std::string::npos ? std::string() : input.substr(nl2 + 1);
    qmxfuzz::write_file("fuzz.cty", file.empty() ? std::string(kStations) : file);

    // The query language on its own.
    const std::vector<std::string> crit = qmxfuzz::split(criteria, ',');
    std::vector<const char *> cp;
    for (const std::string &c : crit)
        cp.push_back(c.c_str());
    const int n = static_cast<int>(cp.size());
    static const CtyRecord records[] = {
        station("Denver", "CO", "US", "DEN", 1, 39.77f, -104.87f, 1611.0f, 72565),
        station("Buoy_41001", "NC", "B_", "?-", 5, 34.70f, -72.70f, 0.0f, 41001),
        station("Stockholm", "XX", "SE", "S-1", 2, 59.35f, 17.95f, 14.0f, 3772),
        station("", "", "", "", -9999, -9999.0f, -9999.0f, -9999.0f, -9999),
    };
    for (const CtyRecord &r : records)
        CTY_data_cmp(n, cp.data(), &r);
    CTY_ids_cmp(n, cp.data(), key.c_str());
    for (const char *c : cp)
        CTY_id_cmp(c, key.c_str());

    // The loader and the look-ups in every mode (0: no table).
    RES_put("file_path", qmxfuzz::scratch_dir().c_str());
    RES_put("identifier", criteria.c_str());
    // The priority limit of the mode-1 load comes from the look-up text.
    RES_put("stat_prior", key.c_str());
    CTY_get_prior();
    const DomainRecord dom = world();
    float lat = 39.77f;
    float lon = -104.87f;
    if (std::sscanf(key.c_str(), "%f %f", &lat, &lon) != 2) {
        lat = 39.77f;
        lon = -104.87f;
    }
    for (int mode = 0; mode <= CTY_MODE_XY_LOC; ++mode) {
        qmxfuzz::guarded([&] {
            CTY_set_id_type(static_cast<int>((key.size() + static_cast<size_t>(mode)) % 4));
            CTY_data_size(mode == 2 ? 0 : 24);
            CTY_enter_func(mode == 3 ? nullptr : fill);
            CTY_store("fuzz.cty", mode, &dom, mode == 1 ? -9999 : 9);
            union {
                CtyRecord rec;
                CtyPosition pos;
            } out{};
            CTY_search(key.c_str(), &out);
            CTY_get_data(key.c_str());
            for (int i = 0; i < 100000 && CTY_next_data(i) != nullptr; ++i) {
            }
            // A ring search that finds nothing makes thousands of look-ups:
            // one search, at the look-up text read as "lat lon" when it is.
            if (mode == CTY_MODE_XY_LOC) CTY_search_loc(lat, lon, &out.pos);
            CTY_make_entry_simple(key.c_str(), key.c_str());
            CTY_search(key.c_str(), &out);
            CTY_clear_data(mode % 2);
            CTY_get_data(key.c_str());
            CTY_clear();
            CTY_close(0);
        });
    }

    // The multi-key table with the criteria as keys.
    TabTable table;
    TAB_init(&table);
    const int nkeys = 1 + static_cast<int>(key.size() % TAB_MAX_KEYS);
    if (TAB_create(&table, n, static_cast<int>(sizeof(int)), nkeys) == 0) {
        for (int i = 0; i < n; ++i)
            TAB_enter(&table, &i, cp[static_cast<size_t>(i)], key.c_str(),
                      cp[static_cast<size_t>(n - 1 - i)], nullptr);
        void *found[8];
        for (int k = 0; k <= nkeys + 1; ++k) {
            TAB_search(&table, k, key.c_str());
            TAB_searches(&table, k, key.c_str(), found, 8);
        }
        for (const char *c : cp) {
            TAB_key(&table, c);
            TAB_search(&table, 1, c);
        }
        TAB_first(&table);
        for (int i = 0; i <= n && TAB_next(&table) != nullptr; ++i) {
        }
        TAB_clear(&table);
    }
    qmxfuzz::clear_scratch();
    return 0;
}
