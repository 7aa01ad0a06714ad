// Station (location) database files: the first line of the input is the
// key looked up, the rest is the file (written as fuzz.cty in the scratch
// directory). Every record read, then the look-up by identifier, name or
// WMO number, and a domain centred on the key.
#include <cstdint>
#include <string>

#include "domain/region.h"
#include "fuzz_common.h"
#include "location/cty_read.h"
#include "resource/resrc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmxfuzz::reset();
    const std::string key = qmxfuzz::key_and_file(data, size, "fuzz.cty");
    const std::string path = qmxfuzz::scratch_dir() + "/fuzz.cty";
    qmxfuzz::guarded([&] {
        CtyRecord rec{};
        if (CTY_open(path.c_str(), 0, 3) >= 0) {
            int reads = 0;
            while (CTY_read(0, &rec) > 0 && reads < 100000)
                ++reads;
            int info = 0;
            CTY_getinfo(0, &info);
            CTY_read(0, &rec);
            CTY_close(0);
        }
        RES_put("file_path", qmxfuzz::scratch_dir().c_str());
        int count = 0;
        if (CTY_open_file("fuzz.cty", &count) >= 0) CTY_close(0);
        float lat = 0, lon = 0;
        CTY_get_loc("fuzz.cty", key.c_str(), &lat, &lon);
        DomainRecord dom;
        DOM_decode(("ps,id:fuzz.cty:" + key + ",25,17,1,1").c_str(), &dom);
    });
    return 0;
}
