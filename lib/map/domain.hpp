// qmx::Domain: the reentrant domain interface (domain_object.h) for C++
// callers, header-only, so the library's binary interface stays C.
//
// A Domain shares one immutable domain object between its copies (copying
// is cheap and every copy converts the same way); any number of threads may
// use Domains at once. A text or record that is no usable domain throws
// qmx::DomainError carrying the decoder's message. Conversions return the
// library's status and write -9999.0 to both outputs of a point without a
// result, exactly as the C functions do.
#ifndef QMX_MAP_DOMAIN_HPP
#define QMX_MAP_DOMAIN_HPP

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "map/domain_object.h"

namespace qmx {

class DomainError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

class Domain {
  public:
    // Decodes a domain text ("ps,40,-100,25,17,1.2,1.2", "us", "id:DEN").
    explicit Domain(const std::string &text, const qmx_lookup *lookup = nullptr) {
        char why[512];
        reset(qmx_domain_create(text.c_str(), lookup, why, sizeof why), why);
    }
    // A domain from a record; view is the plot rectangle of the skew-T and
    // tephigram frames (left, right, bottom, top), or null.
    explicit Domain(const DomainRecord &record, const float *view = nullptr) {
        char why[512];
        reset(qmx_domain_from_record(&record, view, why, sizeof why), why);
    }

    DomainRecord record() const {
        DomainRecord r{};
        qmx_domain_record(get(), &r);
        return r;
    }
    // xmin, xmax, ymin, ymax in projection coordinates.
    std::array<float, 4> limits() const {
        std::array<float, 4> l{};
        qmx_domain_limits(get(), l.data());
        return l;
    }
    // 1 a field form, 2 a region.
    int decoded() const { return qmx_domain_decoded(get()); }

    int earth_to_proj(float lat, float lon, float &x, float &y) const {
        return qmx_domain_earth_to_proj(get(), lat, lon, &x, &y);
    }
    int proj_to_earth(float x, float y, float &lat, float &lon) const {
        return qmx_domain_proj_to_earth(get(), x, y, &lat, &lon);
    }
    int grid_to_proj(float gx, float gy, float &x, float &y) const {
        return qmx_domain_grid_to_proj(get(), gx, gy, &x, &y);
    }
    int proj_to_grid(float x, float y, float &gx, float &gy) const {
        return qmx_domain_proj_to_grid(get(), x, y, &gx, &gy);
    }
    int earth_to_grid(float lat, float lon, float &gx, float &gy) const {
        return qmx_domain_earth_to_grid(get(), lat, lon, &gx, &gy);
    }
    int grid_to_earth(float gx, float gy, float &lat, float &lon) const {
        return qmx_domain_grid_to_earth(get(), gx, gy, &lat, &lon);
    }

    // Array forms: a.size() points; every span must have that size (else
    // std::invalid_argument). Returns the number of points converted.
    using In = std::span<const float>;
    using Out = std::span<float>;
    std::size_t earth_to_proj(In a, In b, Out x, Out y) const {
        return array(qmx_domain_earth_to_proj_array, a, b, x, y);
    }
    std::size_t proj_to_earth(In a, In b, Out x, Out y) const {
        return array(qmx_domain_proj_to_earth_array, a, b, x, y);
    }
    std::size_t grid_to_proj(In a, In b, Out x, Out y) const {
        return array(qmx_domain_grid_to_proj_array, a, b, x, y);
    }
    std::size_t proj_to_grid(In a, In b, Out x, Out y) const {
        return array(qmx_domain_proj_to_grid_array, a, b, x, y);
    }
    std::size_t earth_to_grid(In a, In b, Out x, Out y) const {
        return array(qmx_domain_earth_to_grid_array, a, b, x, y);
    }
    std::size_t grid_to_earth(In a, In b, Out x, Out y) const {
        return array(qmx_domain_grid_to_earth_array, a, b, x, y);
    }

    // Directions in degrees clockwise: true north to grid north and back.
    float dir_adj(float dir, float x, float y) const {
        return qmx_domain_dir_adj(get(), dir, x, y);
    }
    float undir_adj(float dir, float x, float y) const {
        return qmx_domain_undir_adj(get(), dir, x, y);
    }

    // The C handle, for calls this class does not wrap; owned by the Domain.
    const qmx_domain *get() const { return d_.get(); }

  private:
    using ArrayFn = std::size_t (*)(const qmx_domain *, std::size_t, const float *, const float *,
                                    float *, float *);
    std::size_t array(ArrayFn fn, In a, In b, Out x, Out y) const {
        if (b.size() != a.size() || x.size() != a.size() || y.size() != a.size())
            throw std::invalid_argument("qmx::Domain: arrays of different sizes");
        return fn(get(), a.size(), a.data(), b.data(), x.data(), y.data());
    }
    void reset(qmx_domain *d, const char *why) {
        if (d == nullptr) throw DomainError(why);
        d_.reset(d, qmx_domain_free);
    }
    std::shared_ptr<const qmx_domain> d_;
};

} // namespace qmx

#endif
