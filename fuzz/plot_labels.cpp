// Plot labels: the first 36 bytes are a date record and a forecast code and
// the overlay numbers, the rest label texts and templates, one a line. Each
// line goes to a label position of an overlay, replaced or appended, and is
// expanded as a template.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_common.h"
#include "plot/plt_labl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmxfuzz::reset();
    int32_t v[9] = {};
    const size_t head = size < sizeof v ? size : sizeof v;
    std::memcpy(v, data, head);
    const std::string text = qmxfuzz::as_text(data + head, size - head);
    const DateRecord d = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
    PLT_label_date(&d);
    PLT_label_for_time(v[8]);
    PLT_set_num_overlay(v[3]);
    char buf[128];
    char tiny[5];
    int n = 0;
    for (const std::string &line : qmxfuzz::split(text, '\n')) {
        const auto pick = [](int32_t word, int shift, unsigned range) {
            return static_cast<int>((static_cast<uint32_t>(word) >> shift) % range) - 1;
        };
        const int position = pick(v[4], n % 8, 7); // -1 to 5: one outside
        PLT_set_overlay(pick(v[5], n % 8, 9));     // -1 to 7: beyond the last
        if (n % 2 == 0)
            PLT_label_strcpy(position, line.c_str());
        else
            PLT_label_strcat(position, line.c_str());
        PLT_label_format(line.c_str(), buf, sizeof buf);
        PLT_label_format(line.c_str(), tiny, sizeof tiny);
        PLT_get_label(position, n % 7);
        if (++n == 64) break;
    }
    PLT_label_up_left(text.c_str());
    PLT_label_low_right(text.c_str());
    PLT_next_overlay();
    PLT_set_label_type(v[6]);
    PLT_init_labels();
    return 0;
}
