// The query language of the `identifier` resource: criteria made of parts
// separated by ":", each part a keyword form on one field of a location
// record ("ST=CO:P<2", "RA<40:-105:100", "Lat>45"), and the plain forms that
// name a station by identifier, WMO number or the beginning of its name.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "calc/calc.h"
#include "location/cty_tool.h"
#include "util/text_internal.h"

namespace {

using qmx::text::iequals;
using qmx::text::istarts_with;

// Texts that make a criterion a query rather than a station name.
constexpr const char *kQueryKeywords[] = {
    "Name=", "ST=",  "ST:",  "CN=",  "CN:",  "ID=",   "RA<",   "P=",    "P<",   "P>",   "Lat=",
    "Lat<",  "Lat>", "Lon=", "Lon<", "Lon>", "Elev=", "Elev<", "Elev>", "WMO=", "WMO<", "WMO>",
};

// A criterion longer than this is also taken as the beginning of a name.
constexpr size_t kShortestNamePrefix = 5;
// The length of a WMO text criterion ("72469", "03772").
constexpr size_t kWmoTextLen = 5;

// The record with the two texts the criteria compare against.
struct Subject {
    const CtyRecord &rec;
    char state_country[16]; // "%2s_%2s": "CO_US"
    char wmo5[16];          // "%5.5d": "03772"
};

// The comparison of a numeric keyword: "=", "<" (at most) or ">" (at least).
template <typename T> bool compare(char op, T field, T value) {
    switch (op) {
    case '=':
        return field == value;
    case '<':
        return field <= value;
    default:
        return field >= value;
    }
}

// A numeric form "<keyword><op><number>" on an integer field: the number is
// the longest prefix of the text that forms one; a text without a number
// meets nothing.
void int_form(std::string_view part, std::string_view keyword, const char *ops, int32_t field,
              bool &met) {
    if (!istarts_with(part, keyword) || part.size() <= keyword.size()) return;
    const char op = part[keyword.size()];
    if (std::strchr(ops, op) == nullptr) return;
    const auto v = qmx::text::scan_int(part.substr(keyword.size() + 1));
    if (v.ok() && compare<int32_t>(op, field, v.value)) met = true;
}

// The same on a real field: exact single-precision comparison; "nan" or a
// text without a number meets nothing.
void real_form(std::string_view part, std::string_view keyword, float field, bool &met) {
    if (!istarts_with(part, keyword) || part.size() <= keyword.size()) return;
    const char op = part[keyword.size()];
    if (op != '=' && op != '<' && op != '>') return;
    const auto v = qmx::text::scan_float(part.substr(keyword.size() + 1));
    if (v.ok() && compare<float>(op, field, v.value)) met = true;
}

// "ST=" and the part after "ST": two characters compare with the state,
// five with the state-country text.
bool state_is(const Subject &s, std::string_view v) {
    if (v.size() == 2) return iequals(v, s.rec.state);
    if (v.size() == 5) return iequals(v, s.state_country);
    return false;
}

// "RA<lat:lon:radius": within the radius (km) of the point.
bool within(const Subject &s, std::string_view lat, std::string_view lon, std::string_view rad) {
    const auto a = qmx::text::scan_float(lat);
    const auto o = qmx::text::scan_float(lon);
    const auto r = qmx::text::scan_float(rad);
    if (!a.ok() || !o.ok() || !r.ok()) return false;
    return calc_earth_dist(a.value, o.value, s.rec.lat, s.rec.lon) <= r.value;
}

// Evaluates the parts of one criterion in order; every part must be met.
// Within a part every form whose keyword it begins with is tried; "ST" and
// "CN" take the next part as their value and "RA<" the next two, and the
// later forms are then tried on the last part taken.
bool condition_met(const qmx::text::Tokens &parts, const Subject &s) {
    const int n = parts.count();
    if (n == 0) return false; // an empty criterion states no condition
    for (int i = 0; i < n; ++i) {
        bool met = false;
        std::string_view p = parts[i];
        if (istarts_with(p, "Name=") && istarts_with(std::string_view(s.rec.name), p.substr(5)))
            met = true;
        if (istarts_with(p, "ST=") && state_is(s, p.substr(3))) met = true;
        if (iequals(p, "ST") && i + 1 < n) {
            p = parts[++i];
            if (state_is(s, p)) met = true;
        }
        if (istarts_with(p, "CN=") && iequals(p.substr(3), s.rec.country)) met = true;
        if (iequals(p, "CN") && i + 1 < n) {
            p = parts[++i];
            if (iequals(p, s.rec.country)) met = true;
        }
        if (istarts_with(p, "ID=") && iequals(p.substr(3), s.rec.id)) met = true;
        // Without its longitude and radius "RA<" meets nothing.
        if (istarts_with(p, "RA<") && i + 2 < n) {
            if (within(s, p.substr(3), parts[i + 1], parts[i + 2])) met = true;
            i += 2;
            p = parts[i];
        }
        int_form(p, "P", "=<>", s.rec.prior, met);
        real_form(p, "Lat", s.rec.lat, met);
        real_form(p, "Lon", s.rec.lon, met);
        real_form(p, "Elev", s.rec.elev, met);
        if (istarts_with(p, "WMO=") && iequals(p.substr(4), s.wmo5)) met = true;
        int_form(p, "WMO", "<>", s.rec.wmo, met);
        if (!met) return false;
    }
    return true;
}

bool is_query(const char *text) {
    for (const char *k : kQueryKeywords)
        if (istarts_with(text, k)) return true;
    return false;
}

} // namespace

extern "C" {

int CTY_data_cmp(int count, const char *const *criteria, const CtyRecord *rec) {
    if (count <= 0 || criteria == nullptr) return 1;
    if (rec == nullptr) return -1;
    Subject s{*rec, {}, {}};
    std::snprintf(s.state_country, sizeof s.state_country, "%2s_%2s", rec->state, rec->country);
    std::snprintf(s.wmo5, sizeof s.wmo5, "%5.5d", static_cast<int>(rec->wmo));
    for (int n = 0; n < count; ++n) {
        const char *c = criteria[n];
        if (c == nullptr) continue;
        const std::string_view crit(c);
        const bool named =
            (crit.size() == kWmoTextLen && iequals(crit, s.wmo5)) || iequals(crit, rec->id) ||
            (crit.size() >= kShortestNamePrefix && istarts_with(std::string_view(rec->name), crit));
        if (named || condition_met(qmx::text::Tokens(c, ':'), s)) return n;
    }
    return -1;
}

int CTY_id_cmp(const char *text, const char *id) {
    if (text == nullptr) return 0;
    return is_query(text) || iequals(text, id) ? 1 : 0;
}

int CTY_ids_cmp(int count, const char *const *criteria, const char *id) {
    if (count <= 0 || criteria == nullptr) return 1;
    for (int n = 0; n < count; ++n)
        if (CTY_id_cmp(criteria[n], id) == 1) return 1;
    return 0;
}

} // extern "C"
