// Date labels: the first 32 bytes are a date record (any values) and a
// forecast code, the rest a label pattern and a label to read back.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_common.h"
#include "util/date.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmxfuzz::reset();
    int32_t v[8] = {};
    // head is the smaller of size and 32, so a short input fills only the leading fields and the
    // rest stay zero; size - head below never underflows.
    const size_t head = size < sizeof v ? size : sizeof v;
    std::memcpy(v, data, head);
    const std::string text = qmxfuzz::as_text(data + head, size - head);
    // The remainder keeps the last field in -59..59, since its sign follows v[7].
    DateRecord rec = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7] % 60};
    // fcode and model reuse v[3] and v[4], so they match the record's fields.
    const int fcode = v[3];
    const int model = v[4];

    char buf[80];
    // A six-byte buffer beside the 80-byte one gives the label writers a short limit too.
    char tiny[6];
    DateRecord d = rec;
    DATE_make_label(&d, buf, sizeof buf);
    // d goes by non-const pointer, so it is refilled from rec before each call.
    d = rec;
    DATE_make_label(&d, tiny, sizeof tiny);
    DATE_make_label_valid_time(fcode, &rec, buf, sizeof buf);
    DATE_fhour_label(buf, sizeof buf, v[5], v[6] & 1);
    DATE_fhour_label(tiny, sizeof tiny, v[5], 1);
    DATE_make_label_for_time_mod(fcode, text.c_str(), &rec, buf, sizeof buf);
    DATE_make_label_for_time(fcode, model, &rec, tiny, sizeof tiny);
    DATE_make_label_for(fcode, model, &v[0], buf, sizeof buf);
    DATE_make_label_for(fcode, model, nullptr, buf, sizeof buf);
    DATE_format_label(buf, sizeof buf, text.c_str(), fcode, "GFS", &rec);
    DATE_format_label(tiny, sizeof tiny, text.c_str(), fcode, text.c_str(), nullptr);
    DATE_decode_month(text.c_str());
    DateRecord back;
    DATE_decode_label(text.c_str(), &back);
    // The round trip decodes a freshly made label.
    d = rec;
    DATE_make_label(&d, buf, sizeof buf);
    DATE_decode_label(buf, &back);
    return 0;
}
