// Date and plot labels: the input's first 32 bytes are eight integers (a
// date record's year, month, day, hour and minute, a forecast code, a model
// number and an overlay), the rest lines of text: a label to read back, a
// date-label pattern, a plot-label template, a label text, a time zone. The
// label is decoded and made again; the record is labelled in every form,
// in a buffer that fits and one that does not; the pattern and the
// template are expanded; the text is set at every position over the
// overlays, stored and appended.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "plot/plt_labl.h"
#include "util/date.h"

namespace {

// Every label of a record, into `buf` of `size` bytes.
void label_all(const DateRecord &rec, int fcode, int model, const std::string &text, char *buf,
               size_t size) {
    DateRecord d = rec;
    DATE_make_label(&d, buf, size);
    DATE_make_label_valid_time(fcode, &rec, buf, size);
    DATE_fhour_label(buf, size, fcode, 0);
    DATE_fhour_label(buf, size, fcode, 1);
    DATE_make_label_for_time_mod(fcode, text.c_str(), &rec, buf, size);
    DATE_make_label_for_time_mod(fcode, nullptr, &rec, buf, size);
    DATE_make_label_for_time(fcode, model, &rec, buf, size);
    const int secs = rec.year;
    DATE_make_label_for(fcode, model, &secs, buf, size);
    DATE_make_label_for(fcode, model, nullptr, buf, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmxfuzz::reset();
    const qmxfuzz::NumbersAndLines<8> in(data, size);
    const int32_t *v = in.v;
    const std::string label = in.line(0);
    const std::string pattern = in.line(1);
    const std::string tmpl = in.line(2);
    const std::string text = in.line(3);
    const std::string zone = in.line(4);

    DateRecord rec = qmxfuzz::date_of(v);
    const int fcode = v[5];
    const int model = v[6];

    char buf[256];
    char tiny[7];
    if (!zone.empty()) DATE_set_TZ(zone.c_str());

    // Reading labels back.
    DateRecord back{};
    DATE_decode_month(label.c_str());
    DATE_decode_label(label.c_str(), &back);
    DATE_make_label(&back, buf, sizeof buf);
    DATE_decode_label(buf, &back);
    label_all(back, fcode, model, text, tiny, sizeof tiny);

    // Making them.
    label_all(rec, fcode, model, text, buf, sizeof buf);
    label_all(rec, fcode, model, text, tiny, sizeof tiny);
    DATE_format_label(buf, sizeof buf, pattern.c_str(), fcode, text.c_str(), &rec);
    DATE_format_label(tiny, sizeof tiny, pattern.c_str(), fcode, text.c_str(), &rec);
    DATE_format_label(buf, sizeof buf, pattern.c_str(), fcode, nullptr, nullptr);
    DATE_decode_label(buf, &back);

    // Plot labels over the overlays.
    PLT_init_labels();
    PLT_label_date(&rec);
    PLT_label_for_time(fcode);
    PLT_label_format(tmpl.c_str(), buf, sizeof buf);
    PLT_label_format(tmpl.c_str(), tiny, sizeof tiny);
    PLT_set_label_type(v[7] < 0 ? -1 : 1);
    PLT_set_num_overlay(v[7]);
    PLT_set_overlay(v[7] % 8);
    PLT_set_overlay_base(v[7] % 8);
    for (int round = 0; round < 8; ++round) {
        PLT_label_up_left(text.c_str());
        PLT_label_up_center(buf);
        PLT_label_up_right(text.c_str());
        PLT_label_low_left(label.c_str());
        PLT_label_low_center(text.c_str());
        PLT_label_low_right(pattern.c_str());
        PLT_label_strcat(round % 7 - 1, text.c_str());
        PLT_label_strcpy(round % 7 - 1, label.c_str());
        for (int p = -1; p <= 6; ++p)
            PLT_get_label(p, round - 1);
        PLT_next_overlay();
    }
    PLT_label_format(tmpl.c_str(), buf, sizeof buf);
    return 0;
}
