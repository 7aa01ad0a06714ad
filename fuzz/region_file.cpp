// Region database files: the first line of the input is the abbreviation
// looked up, the rest is the file (written as fuzz.reg in the scratch
// directory, which is the data directory here). The look-up, the menu
// loader and lister, and the decoder's references into the file.
#include <cstdint>
#include <string>

#include "domain/region.h"
#include "fuzz_common.h"
#include "resource/resrc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmxfuzz::reset();
    const std::string abbr = qmxfuzz::key_and_file(data, size, "fuzz.reg");
    qmxfuzz::guarded([&] {
        RES_put("file_path", qmxfuzz::scratch_dir().c_str());
        char spec[256];
        DOM_search_file("fuzz.reg", abbr.c_str(), spec, sizeof spec);
        DOM_search_file("fuzz.reg", nullptr, spec, sizeof spec);
        char small[8];
        DOM_search_file("fuzz.reg", abbr.c_str(), small, sizeof small);
        DOM_read_menu("fuzz.reg");
        for (int i = 0; i <= 22; ++i)
            DOM_get_region_name(i);
        DOM_print_file("fuzz.reg");
        DomainRecord dom;
        DOM_decode(("fuzz.reg:" + abbr).c_str(), &dom);
        DOM_decode("fi:fuzz.reg", &dom);
    });
    return 0;
}
