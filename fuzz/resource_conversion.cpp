// Typed resource conversions: the first byte picks the data type (1 to
// 23), the rest is the value text, converted into a destination of the
// type's size. The hour type reads the time text into the requested file
// time; the message type reaches the message option, so inputs that name
// a command or a path outside the scratch directory are passed over.
#include <strings.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "domain/region.h"
#include "fuzz_common.h"
#include "resource/resrc.h"
#include "util/date.h"
#include "util/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return -1;
    const int type = data[0] % 24;
    const std::string text = qmxfuzz::as_text(data + 1, size - 1);
    if (!qmxfuzz::stays_in_scratch(text)) return -1;
    qmxfuzz::reset();
    qmxfuzz::guarded([&] {
        RES_put("file_path", qmxfuzz::data_dir());
        // The destination is as large as the largest type needs (a domain
        // record); a copy (type 7) is cut to the size given.
        alignas(DomainRecord) unsigned char dest[sizeof(DomainRecord) + 64] = {};
        const size_t dest_size = type == RES_COPY ? 1 + size % 40 : sizeof dest;
        RES_conv_data(text.c_str(), dest, dest_size, type);
        if (type == RES_PATH) {
            char *path = nullptr;
            std::memcpy(&path, dest, sizeof path);
            // "none" (any case) gives a constant empty text, anything else
            // a heap copy of the caller's.
            const bool none = strcasecmp(text.c_str(), "none") == 0;
            if (!none) std::free(path);
        }
        DateRecord when;
        FILE_get_time(&when);
        // A destination too small for the type is refused, not overrun.
        unsigned char tiny[1];
        RES_conv_data(text.c_str(), tiny, sizeof tiny, type);
    });
    qmxfuzz::reset();
    qmxfuzz::clear_scratch();
    return 0;
}
