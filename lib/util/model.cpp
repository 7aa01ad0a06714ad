// Model names by generating-process number.
#include "util/model.h"

#include <cstdio>

#include "util/text_internal.h"
#include "util/missing_internal.h"
#include "util/tools.h"

namespace {

using qmx::kMissing;

struct Model {
    int number;
    const char *name;
};

// Generating-process numbers of the NCEP list (GRIB edition 1, octet 6 of
// the product definition section); both RUC resolutions share one name.
constexpr Model kModels[] = {
    {39, "NGM"},   // Nested Grid Model
    {77, "AVN"},   // global spectral model, "Aviation" run
    {83, "ETA"},   // Eta model, 80 km
    {84, "NAM"},   // meso Eta, the North American Mesoscale run
    {86, "RUC"},   // Rapid Update Cycle, 60 km
    {96, "GFS"},   // Global Forecast System
    {105, "RUC"},  // Rapid Update Cycle, 20 km
    {140, "NARR"}, // North American Regional Reanalysis
};

} // namespace

extern "C" {

int MODEL_name(int model, char *buf, size_t size) {
    if (buf == nullptr) {
        return -1;
    }
    for (const auto &m : kModels) {
        if (m.number == model) {
            qmx::text::copy_bounded(buf, size, m.name);
            return 1;
        }
    }
    if (model == kMissing || model == 0) {
        qmx::text::copy_bounded(buf, size, "");
        return 0;
    }
    if (size > 0) {
        std::snprintf(buf, size, "model %d", model);
    }
    return 0;
}

} // extern "C"
