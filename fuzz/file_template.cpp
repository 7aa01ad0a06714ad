// File-name templates and the texts that name data files: the input's first
// 40 bytes are ten integers (a date record's year, month, day, hour and
// minute, then the same fields of the selected time), the rest lines of
// text: a template, a file name given by a user, a current/latest request,
// a num_hour text (span and step), then name keys ("k" and its text per
// line). The template is expanded for the record, the record plus an offset
// and the last date, into a buffer that fits and one that does not; the
// user's name is matched against the template and its extra information cut
// off; the request is resolved against the files of the scratch directory;
// the files that fit the template are listed when it cannot leave the
// scratch directory; a file sequence runs over the name with the span and
// step; the request, written as a file, is typed by its first bytes. The
// template engine is also driven directly: its parse read every way, the
// name matched, and a latest search planned over a made-up directory.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "resource/resrc.h"
#include "util/date.h"
#include "util/files.h"
#include "util/files_template_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmxfuzz::reset();
    const qmxfuzz::NumbersAndLines<10> in(data, size);
    const int32_t *v = in.v;
    const std::vector<std::string> &lines = in.lines;
    const std::string tmpl = in.line(0);
    const std::string name = in.line(1);
    const std::string request = in.line(2);
    const std::string span = in.line(3);

    // A fixed clock: the same input resolves to the same name every run.
    setenv("qmxcurtime", "202403051430", 1);
    const std::string &scratch = qmxfuzz::scratch_dir();
    RES_put("data_path", scratch.c_str());
    RES_put("file_path", scratch.c_str());
    // A file the latest-file search can find.
    qmxfuzz::write_file("24030512.sfc", "QMXSFC 0123456789");

    bool keys_stay = true;
    for (size_t i = 4; i < lines.size() && i < 13; ++i) {
        if (lines[i].empty()) continue;
        const std::string value = lines[i].substr(1);
        keys_stay = keys_stay && qmxfuzz::stays_in_scratch(value);
        FILE_set_key(static_cast<unsigned char>(lines[i][0]), value.c_str());
    }

    // Date codes become patterns over the working directory only.
    const bool may_list =
        keys_stay && qmxfuzz::stays_in_scratch(tmpl) && tmpl.find('{') == std::string::npos;

    DateRecord rec = qmxfuzz::date_of(v);
    DateRecord sel{};
    DATE_init(&sel);
    sel.year = v[5];
    sel.month = v[6];
    sel.day = v[7];
    sel.hour = v[8];
    sel.minute = v[9];
    sel.second = 0;

    // The template engine itself: one parse, every reading of it, with the
    // keys and resources as values; the latest search over the names of a
    // made-up directory.
    {
        namespace qf = qmx::files;
        const qf::Template t = qf::parse_template(tmpl);
        qf::TemplateContext ctx;
        ctx.ext = span;
        for (size_t i = 4; i < lines.size() && i < 13; ++i)
            if (!lines[i].empty()) ctx.keys[lines[i][0]] = lines[i].substr(1);
        for (const std::string &r : qf::resources_read(t))
            ctx.resources[r] = name;
        const qf::Expansion x = qf::expand(t, rec, sel, rec, ctx);
        qf::list_pattern(t, ctx);
        qf::search_pattern(t, ctx);
        const qf::Match m = qf::match(t, name, rec, sel, ctx, true);
        qf::match(t, x.name, rec, sel, ctx, false);
        qf::SearchPlan plan;
        plan.start = static_cast<long long>(v[0]) * 3600;
        plan.sign = v[1] < 0 ? -1 : 1;
        plan.period = x.period > 0 ? x.period : 100000;
        plan.files = 1;
        plan.spread = qf::name_spread(t, sel);
        // Without a spread the search may try eight years of periods: a
        // smaller count keeps the runs quick.
        plan.count = plan.spread ? v[2] : v[2] % 5000;
        if (const auto shown = qf::shown_time(m.date)) plan.shown.push_back(*shown);
        qf::search_latest(plan, [&](long long, long long when) { return when == plan.start; });
    }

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
        if (may_list) FILE_list_file();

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

        // A file sequence over the names and the span and step text.
        RES_put("filename", name.c_str());
        RES_put("current", request.c_str());
        RES_put("num_hour", span.c_str());
        FILE_num_hour();
        FILE_get_skip();
        FILE_get_num_file();
        FILE_first(&rec);
        for (int i = 0; i < 50 && FILE_get_next(out, sizeof out) == 1; ++i) {
        }
        FILE_prev_file(out, sizeof out);
        FILE_next_file(tiny, sizeof tiny);
        // "list" lists the files that fit the template.
        if (may_list) FILE_get_file_only("file", out, sizeof out);
    });
    qmxfuzz::guarded([&] {
        if (may_list) {
            char out[FILE_MAX_PATH + 1];
            FILE_get_file("file", out, sizeof out);
        }
    });

    // The data-file type from a file's first bytes: the request line is the
    // file; a name with "-" is tried up to its first "-".
    qmxfuzz::write_file("type.dat", request);
    FILE_type("type.dat");
    FILE_type("type.dat-x");
    qmxfuzz::clear_scratch();
    return 0;
}
