// File-name templates and the texts that name data files: the input's first
// 40 bytes are ten integers (a date record's year, month, day, hour and
// minute, then the same fields of the selected time), the rest lines of
// text: a template, a file name given by a user, a current/latest request,
// then name keys ("k" and its text per line). The template is expanded for
// the record, the record plus an offset and the last date, into a buffer
// that fits and one that does not; the user's name is matched against the
// template and its extra information cut off; the request is resolved
// against the files of the scratch directory; the files that fit the
// template are listed when it cannot leave the scratch directory.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "resource/resrc.h"
#include "util/date.h"
#include "util/files.h"

namespace {

std::string line(const std::vector<std::string> &lines, size_t i) {
    return i < lines.size() ? lines[i] : std::string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmxfuzz::reset();
    int32_t v[10] = {};
    const size_t head = size < sizeof v ? size : sizeof v;
    std::memcpy(v, data, head);
    const std::vector<std::string> lines =
        qmxfuzz::split(qmxfuzz::as_text(data + head, size - head), '\n');
    const std::string tmpl = line(lines, 0);
    const std::string name = line(lines, 1);
    const std::string request = line(lines, 2);

    // A fixed clock: the same input resolves to the same name every run.
    setenv("qmxcurtime", "202403051430", 1);
    const std::string &scratch = qmxfuzz::scratch_dir();
    RES_put("data_path", scratch.c_str());
    RES_put("file_path", scratch.c_str());
    // A file the latest-file search can find.
    qmxfuzz::write_file("24030512.sfc", "QMXSFC 0123456789");

    bool keys_stay = true;
    for (size_t i = 3; i < lines.size() && i < 12; ++i) {
        if (lines[i].empty()) continue;
        const std::string value = lines[i].substr(1);
        keys_stay = keys_stay && qmxfuzz::stays_in_scratch(value);
        FILE_set_key(static_cast<unsigned char>(lines[i][0]), value.c_str());
    }

    DateRecord rec{};
    DATE_init(&rec);
    rec.year = v[0];
    rec.month = v[1];
    rec.day = v[2];
    rec.hour = v[3];
    rec.minute = v[4];
    rec.second = 0;
    DateRecord sel{};
    DATE_init(&sel);
    sel.year = v[5];
    sel.month = v[6];
    sel.day = v[7];
    sel.hour = v[8];
    sel.minute = v[9];
    sel.second = 0;

    qmxfuzz::guarded([&] {
        char out[FILE_MAX_PATH + 1];
        char tiny[6];
        FILE_set_time(&sel);
        FILE_set_name(("@" + tmpl).c_str());
        FILE_set_date(&rec, out, sizeof out);
        FILE_set_date(&rec, tiny, sizeof tiny);
        FILE_set_date(nullptr, out, sizeof out);
        FILE_hdr_set_date(&rec, out, sizeof out);
        FILE_set_date_off(&rec, v[9], out, sizeof out);
        FILE_get_date(&rec);
        // Date codes become patterns over the working directory only.
        if (keys_stay && qmxfuzz::stays_in_scratch(tmpl) && tmpl.find('{') == std::string::npos)
            FILE_list_file();

        FILE_set_type(1);
        std::string cut = name;
        FILE_extract_extra_info(cut.data());
        FILE_get_ext_info();
        FILE_set_filename(name.c_str());
        FILE_set_date(&rec, out, sizeof out);
        FILE_set_file(name.c_str(), out, sizeof out);
        FILE_set_file(name.c_str(), tiny, sizeof tiny);

        FILE_reset_time();
        FILE_set_current(request.c_str(), out, sizeof out);
        FILE_set_current(request.c_str(), tiny, sizeof tiny);
        FILE_set_time(&sel);
        FILE_set_current(request.c_str(), out, sizeof out);
        FILE_set_file(request.c_str(), out, sizeof out);
    });
    qmxfuzz::clear_scratch();
    return 0;
}
