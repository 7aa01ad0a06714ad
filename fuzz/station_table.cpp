// The location table and its query language: the input's first line is the
// `identifier` criteria (comma-separated), the rest the station file
// (fuzz.cty in the scratch directory). The criteria are matched against a
// fixed record, the file is loaded in every store mode under them, and the
// table is searched by each criterion text and by position, walked and
// cleared.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "domain/region.h"
#include "fuzz_common.h"
#include "location/cty_tool.h"
#include "resource/resrc.h"

namespace {

constexpr int kDataSize = 16;

int fill_data(const CtyRecord *rec, char *data) {
    std::snprintf(data, kDataSize, "%s", rec->id);
    return 0;
}

CtyRecord denver() {
    CtyRecord r{};
    std::snprintf(r.name, sizeof r.name, "Denver");
    std::snprintf(r.state, sizeof r.state, "CO");
    std::snprintf(r.country, sizeof r.country, "US");
    std::snprintf(r.id, sizeof r.id, "DEN");
    r.prior = 1;
    r.lat = 39.77f;
    r.lon = -104.87f;
    r.elev = 1611.0f;
    r.wmo = 72565;
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmxfuzz::reset();
    const std::string criteria = qmxfuzz::key_and_file(data, size, "fuzz.cty");
    qmxfuzz::guarded([&] {
        const std::vector<std::string> parts = qmxfuzz::split(criteria, ',');
        std::vector<const char *> list;
        for (const auto &p : parts)
            list.push_back(p.c_str());
        const int n = static_cast<int>(list.size());
        const CtyRecord rec = denver();
        CTY_data_cmp(n, list.data(), &rec);
        CTY_ids_cmp(n, list.data(), rec.id);
        for (const char *p : list)
            CTY_id_cmp(p, rec.id);

        RES_put("file_path", qmxfuzz::scratch_dir().c_str());
        RES_put("identifier", criteria.c_str());
        CTY_data_size(kDataSize);
        CTY_enter_func(fill_data);
        DomainRecord world; // the whole earth: the domain keeps every station
        DOM_decode("ll,0,0,361,181,1,1", &world);
        const float points[][2] = {
            {39.77f, -104.87f}, {90.0f, 0.0f}, {-89.95f, 180.0f}, {0.0f, -0.04f}};
        for (const int mode : {CTY_MODE_FULL, CTY_MODE_XY, CTY_MODE_XY_LOC}) {
            CTY_set_id_type(mode - 1);
            CTY_store("fuzz.cty", mode, &world, -9999);
            CtyRecord r{};
            CtyPosition q{};
            for (const char *p : list) {
                CTY_search(p, mode == CTY_MODE_FULL ? static_cast<void *>(&r) : &q);
                CTY_get_data(p);
            }
            CTY_make_entry_simple(n > 0 ? list[0] : "", criteria.c_str());
            for (const auto &pt : points)
                CTY_search_loc(pt[0], pt[1], &q);
            for (char *d = CTY_next_data(0); d != nullptr; d = CTY_next_data(1)) {
            }
            CTY_clear_data(mode == CTY_MODE_XY ? 1 : 0);
            CTY_clear();
        }
    });
    return 0;
}
