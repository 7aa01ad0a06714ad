// Reentrant map domains: a domain object is a projection state set up and
// derived once at creation, then only read, so any number of threads may
// convert on it at once. The conversions are the projection module's own
// engine (maptran_internal.h), bit for bit those of the MAP_ functions.
#include "map/domain_object.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "domain/decode_internal.h"
#include "domain/region_lookup_internal.h"
#include "map/maptran_internal.h"
#include "util/text_internal.h"

struct qmx_domain {
    qmx::maptran::State st;
    int decoded = 1;
};

namespace {

using namespace qmx::maptran;

// A message into the caller's buffer: cut to fit, always terminated,
// nothing written when there is no room at all.
void put_message(char *out, size_t size, const std::string &text) {
    qmx::text::copy_bounded(out, size, text);
}

std::string text_or_empty(const char *s) {
    return s != nullptr ? std::string(s) : std::string();
}

// The one way a domain is made: checked, installed on its own state (limits
// included), the view set for the diagrams that use one, every derived
// constant derived; from then on the state is only read.
qmx_domain *make(const DomainRecord &record, const float *view, int decoded, char *message,
                 size_t size, const std::string &context) {
    const std::string why = qmx::domain::check(record, true);
    if (!why.empty()) {
        put_message(message, size, context + why);
        return nullptr;
    }
    std::unique_ptr<qmx_domain> d(new (std::nothrow) qmx_domain);
    if (!d) {
        put_message(message, size, "no memory for a domain");
        return nullptr;
    }
    d->decoded = decoded;
    install(d->st, record);
    if (view != nullptr)
        for (int i = 0; i < 4; ++i)
            d->st.view[i] = view[i];
    prepare(d->st);
    put_message(message, size, "");
    return d.release();
}

// A chain of two conversions, as dezevir runs earth2grid and grid2earth: a
// point that fails the first step stays missing through the second.
int earth_to_grid(const State &st, float lat, float lon, float *gx, float *gy) {
    float x = qmx::kMissingF;
    float y = qmx::kMissingF;
    if (forward(st, nullptr, lat, lon, &x, &y) != 1) return not_shown(gx, gy);
    if (grid_inverse(st, x, y, gx, gy) != 0) return 0;
    return 1;
}

int grid_to_earth(const State &st, float gx, float gy, float *lat, float *lon) {
    float x = qmx::kMissingF;
    float y = qmx::kMissingF;
    if (grid_forward(st, gx, gy, &x, &y) != 0) return not_shown(lat, lon);
    return inverse(st, nullptr, x, y, lat, lon) == 1 ? 1 : 0;
}

// The chains over a block: the first step for the whole block into
// buffers of its own, then the second for the points the first converted.
void earth_to_grid_block(const State &st, int m, const float *a, const float *b, float *gx,
                         float *gy, int *ok) {
    // As the per-point chain: missing where the first step writes nothing.
    float x[kBlock];
    float y[kBlock];
    for (int i = 0; i < kBlock; ++i)
        x[i] = y[i] = qmx::kMissingF;
    int first[kBlock];
    forward_block(st, m, a, b, x, y, first);
    int second[kBlock];
    grid_inverse_block(st, m, x, y, gx, gy, second);
    for (int i = 0; i < m; ++i) {
        if (first[i] != 1) not_shown(&gx[i], &gy[i]);
        ok[i] = first[i] == 1 && second[i] == 0 ? 1 : 0;
    }
}

void grid_to_earth_block(const State &st, int m, const float *gx, const float *gy, float *lat,
                         float *lon, int *ok) {
    float x[kBlock];
    float y[kBlock];
    int first[kBlock];
    grid_forward_block(st, m, gx, gy, x, y, first);
    int second[kBlock];
    inverse_block(st, m, x, y, lat, lon, second);
    for (int i = 0; i < m; ++i) {
        if (first[i] != 0) not_shown(&lat[i], &lon[i]);
        ok[i] = first[i] == 0 && second[i] == 1 ? 1 : 0;
    }
}

// n points through one block conversion (maptran_internal.h): the outputs
// may be the inputs, a large array is split across threads.
size_t convert(const qmx_domain *d, BlockConversion fn, int ok, size_t n, const float *a,
               const float *b, float *x, float *y) {
    if (d == nullptr || a == nullptr || b == nullptr || x == nullptr || y == nullptr) return 0;
    return convert_blocks(d->st, fn, ok, n, a, b, x, y);
}

int missing_pair(float *a, float *b) {
    if (a != nullptr) *a = qmx::kMissingF;
    if (b != nullptr) *b = qmx::kMissingF;
    return 0;
}

} // namespace

extern "C" {

qmx_domain *qmx_domain_create(const char *text, const qmx_lookup *lookup, char *message,
                              size_t size) {
    if (text == nullptr) {
        put_message(message, size, "no domain text");
        return nullptr;
    }
    const qmx::region::FileLookup files(lookup ? text_or_empty(lookup->data_dir) : "",
                                        lookup ? text_or_empty(lookup->region_file) : "",
                                        lookup ? text_or_empty(lookup->station_file) : "");
    const qmx::domain::Decoded d = qmx::domain::decode(text, files);
    const std::string context = "invalid plot domain \"" + std::string(text) + "\": ";
    if (d.result == qmx::kMissing) {
        put_message(message, size, "no plot domain in \"" + std::string(text) + "\"");
        return nullptr;
    }
    if (d.result < 1) {
        put_message(message, size, d.message);
        return nullptr;
    }
    // A region entry that could not be found leaves no projection: say what
    // the look-up said rather than "no projection".
    if (!d.message.empty() && !qmx::domain::check(d.record, true).empty()) {
        put_message(message, size, context + d.message);
        return nullptr;
    }
    return make(d.record, nullptr, d.result, message, size, context);
}

qmx_domain *qmx_domain_from_record(const DomainRecord *record, const float *view, char *message,
                                   size_t size) {
    if (record == nullptr) {
        put_message(message, size, "no domain record");
        return nullptr;
    }
    return make(*record, view, 1, message, size, "invalid domain record: ");
}

void qmx_domain_free(qmx_domain *domain) {
    delete domain;
}

int qmx_domain_check(const DomainRecord *record, char *message, size_t size) {
    if (record == nullptr) {
        put_message(message, size, "no domain record");
        return 0;
    }
    const std::string why = qmx::domain::check(*record, true);
    put_message(message, size, why);
    return why.empty() ? 1 : 0;
}

int qmx_domain_record(const qmx_domain *domain, DomainRecord *record) {
    if (domain == nullptr || record == nullptr) return -1;
    *record = domain->st.domain;
    return 0;
}

int qmx_domain_decoded(const qmx_domain *domain) {
    return domain != nullptr ? domain->decoded : 0;
}

int qmx_domain_limits(const qmx_domain *domain, float *out) {
    if (domain == nullptr || out == nullptr) return -1;
    for (int i = 0; i < 4; ++i)
        out[i] = domain->st.limits[i];
    return 0;
}

int qmx_domain_corners(const qmx_domain *domain, int proj, float *a, float *b) {
    if (domain == nullptr || a == nullptr || b == nullptr) return -1;
    const State &st = domain->st;
    // Upper left, upper right, lower left, lower right as grid points.
    const double gx[4] = {0.0, st.domain.nx - 1.0, 0.0, st.domain.nx - 1.0};
    const double gy[4] = {0.0, 0.0, st.domain.ny - 1.0, st.domain.ny - 1.0};
    int done = 0;
    for (int i = 0; i < 4; ++i) {
        const float cx = qmx::f32(gx[i]);
        const float cy = qmx::f32(gy[i]);
        const int ok = proj != 0 ? (grid_forward(st, cx, cy, &a[i], &b[i]) == 0 ? 1 : 0)
                                 : grid_to_earth(st, cx, cy, &a[i], &b[i]);
        done += ok;
    }
    return done;
}

int qmx_domain_earth_to_proj(const qmx_domain *domain, float lat, float lon, float *x, float *y) {
    if (domain == nullptr || x == nullptr || y == nullptr) return missing_pair(x, y);
    return forward(domain->st, nullptr, lat, lon, x, y);
}

int qmx_domain_proj_to_earth(const qmx_domain *domain, float x, float y, float *lat, float *lon) {
    if (domain == nullptr || lat == nullptr || lon == nullptr) return missing_pair(lat, lon);
    return inverse(domain->st, nullptr, x, y, lat, lon);
}

int qmx_domain_grid_to_proj(const qmx_domain *domain, float gx, float gy, float *x, float *y) {
    if (domain == nullptr || x == nullptr || y == nullptr) return missing_pair(x, y) - 1;
    return grid_forward(domain->st, gx, gy, x, y);
}

int qmx_domain_proj_to_grid(const qmx_domain *domain, float x, float y, float *gx, float *gy) {
    if (domain == nullptr || gx == nullptr || gy == nullptr) return missing_pair(gx, gy) - 1;
    return grid_inverse(domain->st, x, y, gx, gy);
}

int qmx_domain_earth_to_grid(const qmx_domain *domain, float lat, float lon, float *gx, float *gy) {
    if (domain == nullptr || gx == nullptr || gy == nullptr) return missing_pair(gx, gy);
    return earth_to_grid(domain->st, lat, lon, gx, gy);
}

int qmx_domain_grid_to_earth(const qmx_domain *domain, float gx, float gy, float *lat, float *lon) {
    if (domain == nullptr || lat == nullptr || lon == nullptr) return missing_pair(lat, lon);
    return grid_to_earth(domain->st, gx, gy, lat, lon);
}

size_t qmx_domain_earth_to_proj_array(const qmx_domain *domain, size_t n, const float *a,
                                      const float *b, float *x, float *y) {
    return convert(domain, forward_block, 1, n, a, b, x, y);
}

size_t qmx_domain_proj_to_earth_array(const qmx_domain *domain, size_t n, const float *a,
                                      const float *b, float *x, float *y) {
    return convert(domain, inverse_block, 1, n, a, b, x, y);
}

size_t qmx_domain_grid_to_proj_array(const qmx_domain *domain, size_t n, const float *a,
                                     const float *b, float *x, float *y) {
    return convert(domain, grid_forward_block, 0, n, a, b, x, y);
}

size_t qmx_domain_proj_to_grid_array(const qmx_domain *domain, size_t n, const float *a,
                                     const float *b, float *x, float *y) {
    return convert(domain, grid_inverse_block, 0, n, a, b, x, y);
}

size_t qmx_domain_earth_to_grid_array(const qmx_domain *domain, size_t n, const float *a,
                                      const float *b, float *x, float *y) {
    return convert(domain, earth_to_grid_block, 1, n, a, b, x, y);
}

size_t qmx_domain_grid_to_earth_array(const qmx_domain *domain, size_t n, const float *a,
                                      const float *b, float *x, float *y) {
    return convert(domain, grid_to_earth_block, 1, n, a, b, x, y);
}

float qmx_domain_dir_adj(const qmx_domain *domain, float dir, float x, float y) {
    if (domain == nullptr) return qmx::kMissingF;
    return dir_adj(domain->st, nullptr, dir, x, y);
}

float qmx_domain_undir_adj(const qmx_domain *domain, float dir, float x, float y) {
    if (domain == nullptr) return qmx::kMissingF;
    return undir_adj(domain->st, nullptr, dir, x, y);
}

} // extern "C"
