// Stream lines of a point conversion: the input is a stream read with the
// bounded line reader (the first byte picks the line limit, so that short
// limits and lines beyond them are reached at once), and every line goes
// through the point-line parser. A broken promise of either stops the run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_common.h"
#include "util/point_line_internal.h"

namespace {

void require(bool promise) {
    if (!promise) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    namespace P = qmx::points;
    if (size < 2) return -1;
    // 1 to 256 bytes, or the command's own limit.
    const size_t limit = data[0] == 0xFF ? P::kMaxLine : static_cast<size_t>(data[0]) + 1;
    std::FILE *fp = fmemopen(const_cast<uint8_t *>(data + 1), size - 1, "r");
    if (fp == nullptr) return 0;
    P::LineReader reader(fp, limit);
    std::string line;
    for (;;) {
        const P::Read got = reader.next(line);
        if (got == P::Read::End || got == P::Read::Error) break;
        require(line.size() <= limit);
        require(line.find('\n') == std::string::npos);
        require(got == P::Read::Line || line.size() == limit);
        // CR LF reads like LF.
        require(got == P::Read::TooLong || line.empty() || line.back() != '\r');
        const std::string cut = P::excerpt(line);
        require(cut.size() <= P::kExcerpt + 3);
        const P::Line parsed = P::parse_line(line);
        if (parsed.kind != P::Kind::Point) continue;
        // The rest lies inside the line, at its end, and is separated from
        // the second number.
        const std::string_view whole = line;
        require(parsed.rest.data() >= whole.data() &&
                parsed.rest.data() + parsed.rest.size() == whole.data() + whole.size());
        require(parsed.rest.empty() || parsed.rest[0] == ' ' || parsed.rest[0] == '\t' ||
                parsed.rest[0] == ',');
    }
    std::fclose(fp);
    return 0;
}
