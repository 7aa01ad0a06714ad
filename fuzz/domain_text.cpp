// Domain specification text (plot_domain, grid_domain, region): the decoder
// with its region and station look-ups in the shipped data, then the
// conversion chains of the command on the decoded domain.
#include <cstdint>

#include "console/mess.h"
#include "domain/region.h"
#include "fuzz_common.h"
#include "map/maptran.h"
#include "resource/resrc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmxfuzz::reset();
    const std::string text = qmxfuzz::as_text(data, size);
    qmxfuzz::guarded([&] {
        RES_put("file_path", qmxfuzz::data_dir());
        DomainRecord dom;
        DOM_init(&dom);
        if (DOM_decode(text.c_str(), &dom) < 1) return;
        DOM_print(MESS_MESS, &dom);
        if (MAP_domain(&dom) != 0) return;
        float x = 0, y = 0, lat = 0, lon = 0, gx = 0, gy = 0;
        MAP_tran(dom.clat, dom.clon, &x, &y);
        MAP_untran(x, y, &lat, &lon);
        MAP_grid_untran(x, y, &gx, &gy);
        MAP_grid_tran(gx, gy, &x, &y);
        // The four corners, as corners2earth walks them.
        const float corners[4][2] = {{1, 1},
                                     {static_cast<float>(dom.nx), 1},
                                     {1, static_cast<float>(dom.ny)},
                                     {static_cast<float>(dom.nx), static_cast<float>(dom.ny)}};
        for (const auto &c : corners) {
            MAP_grid_tran(c[0], c[1], &x, &y);
            MAP_untran(x, y, &lat, &lon);
        }
        MAP_undir_adj(MAP_dir_adj(45.0f, x, y), x, y);
    });
    return 0;
}
