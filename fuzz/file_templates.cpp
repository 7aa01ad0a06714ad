// Data-file naming: the first line of the input is the request (a
// convention name with ":k=value" keys, or "@template"), the rest the
// name-convention file (written as name_conv in the scratch directory, the
// data directory here). The selected convention is expanded for a few
// dates, with offsets, and its header template too.
#include <climits>
#include <cstdint>
#include <string>

#include "fuzz_common.h"
#include "resource/resrc.h"
#include "util/date.h"
#include "util/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmxfuzz::reset();
    const std::string request = qmxfuzz::key_and_file(data, size, "name_conv");
    qmxfuzz::guarded([&] {
        RES_put("file_path", qmxfuzz::scratch_dir().c_str());
        RES_put("data_path", "d");
        RES_put("raw_path", "r");
        FILE_set_name(request.c_str());
        char out[FILE_MAX_PATH + 1];
        char tiny[8];
        const DateRecord dates[] = {
            {2024, 3, 5, 65, 2, 12, 30, 0},
            {-9999, -9999, -9999, -9999, -9999, -9999, -9999, 0},
            {INT_MAX, INT_MIN, 32, 400, 9, 24, 60, 61},
        };
        for (const DateRecord &d : dates) {
            FILE_set_date(&d, out, sizeof out);
            FILE_set_date(&d, tiny, sizeof tiny);
            FILE_hdr_set_date(&d, out, sizeof out);
            FILE_set_date_off(&d, -86400, out, sizeof out);
            FILE_set_date_off(&d, INT_MAX, out, sizeof out);
        }
        char conv[400];
        FILE_get_name_conv(conv, sizeof conv);
        FILE_set_name_conv(request.c_str());
        FILE_set_date(nullptr, out, sizeof out);
        std::string name = request;
        FILE_extract_extra_info(name.data());
    });
    return 0;
}
