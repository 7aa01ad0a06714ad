// Station criteria (the query language of the `identifier` resource): each
// line of the input is one criterion. They are matched against every
// record of the head of the shipped station file, and drive a load of the
// location table (of those records) over a small domain around Denver.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "domain/region.h"
#include "fuzz_common.h"
#include "location/cty_read.h"
#include "location/cty_tool.h"
#include "resource/resrc.h"

namespace {

constexpr size_t kRecords = 40;

// The first records of the shipped file, read once; the same lines are
// written as crit.cty in the scratch directory for the table loads.
const std::vector<CtyRecord> &shipped_records() {
    static const std::vector<CtyRecord> records = [] {
        std::vector<CtyRecord> out;
        const std::string path = std::string(qmxfuzz::data_dir()) + "/sao.cty";
        std::string head;
        if (std::FILE *fp = std::fopen(path.c_str(), "r")) {
            char line[256];
            for (size_t n = 0; n < kRecords && std::fgets(line, sizeof line, fp); ++n)
                head += line;
            std::fclose(fp);
        }
        const std::string copy = qmxfuzz::write_file("crit.cty", head);
        if (CTY_open(copy.c_str(), 0, 0) >= 0) {
            CtyRecord rec{};
            while (CTY_read(0, &rec) > 0)
                out.push_back(rec);
            CTY_close(0);
        }
        return out;
    }();
    return records;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text = qmxfuzz::as_text(data, size);
    const std::vector<CtyRecord> &records = shipped_records();
    qmxfuzz::reset();
    std::vector<std::string> lines = qmxfuzz::split(text, '\n');
    if (lines.size() > 64) lines.resize(64);
    std::vector<const char *> criteria;
    for (const std::string &l : lines)
        criteria.push_back(l.c_str());
    const int count = static_cast<int>(criteria.size());
    qmxfuzz::guarded([&] {
        for (const CtyRecord &rec : records) {
            CTY_data_cmp(count, criteria.data(), &rec);
            CTY_ids_cmp(count, criteria.data(), rec.id);
        }
        // A whole load over a small domain, with the criteria as the
        // identifier resource (a newline-joined list, as the command line
        // gives it).
        RES_new(-9999, "identifier", text.c_str(), RES_LIST);
        RES_put("file_path", qmxfuzz::scratch_dir().c_str());
        DomainRecord dom;
        DOM_decode("ps,39.77,-104.87,5,5,1,1", &dom);
        CTY_store("crit.cty", 1 + static_cast<int>(size % 3), &dom, -9999);
        CtyRecord found{};
        CTY_search(lines[0].c_str(), &found);
        CTY_clear();
    });
    return 0;
}
