// Naming-convention files: the first line of the input is the convention
// specification (a name with ":k=value" key assignments, "@template" or
// "none"), the rest the name-convention file (written as name_conv in the
// scratch directory, which is the file_path). The convention is selected,
// expanded for a fixed date (file and header names), written back as text
// and set again from that text, saved and restored; the specification is
// also read as a "period template header" text.
#include <cstdint>
#include <string>

#include "fuzz_common.h"
#include "resource/resrc.h"
#include "util/date.h"
#include "util/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmxfuzz::reset();
    const std::string spec = qmxfuzz::key_and_file(data, size, "name_conv");
    const std::string &scratch = qmxfuzz::scratch_dir();
    RES_put("file_path", scratch.c_str());
    RES_put("data_path", scratch.c_str());

    DateRecord when{};
    DATE_init(&when);
    when.year = 2024;
    when.month = 3;
    when.day = 5;
    when.hour = 14;
    when.minute = 30;
    when.second = 0;

    qmxfuzz::guarded([&] {
        char out[FILE_MAX_PATH + 1];
        char conv[2 * FILE_MAX_PATH + 40];
        FILE_set_name(spec.c_str());
        FILE_set_date(&when, out, sizeof out);
        FILE_hdr_set_date(&when, out, sizeof out);
        FILE_get_min_size();
        FILE_get_name_conv(conv, sizeof conv);
        FILE_save_name_conv();
        FILE_set_name_conv(conv);
        FILE_set_date(&when, out, sizeof out);
        FILE_restore_name_conv();
        FILE_set_date(&when, out, sizeof out);
        // The same selection a second time (no longer the first call).
        FILE_set_name(spec.c_str());
        FILE_set_date(nullptr, out, sizeof out);
        FILE_set_name_conv(spec.c_str());
        FILE_set_date(&when, out, sizeof out);
        FILE_hdr_set_date(nullptr, out, sizeof out);
        char small[8];
        FILE_get_name_conv(small, sizeof small);
    });
    return 0;
}
