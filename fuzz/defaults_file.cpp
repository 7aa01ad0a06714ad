// Defaults files: the reader with its conditional sections and the "*" key
// patterns, on the input written as the scratch directory's qmx.cfg.
#include <cstdint>

#include "fuzz_common.h"
#include "resource/def_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qmxfuzz::reset();
    qmxfuzz::write_file("qmx.cfg", std::string_view(reinterpret_cast<const char *>(data), size));
    qmxfuzz::guarded([&] {
        // Both forms of the alternative name, chosen by the input's length.
        DEF_name(size % 3 == 0 ? "+fine" : size % 3 == 1 ? "test" : nullptr);
        DEF_tag("metric");
        if (DEF_open(qmxfuzz::scratch_dir().c_str()) != 0) return;
        char key[DEF_MAX_KEY + 1];
        char value[DEF_MAX_VALUE + 1];
        char name[DEF_MAX_NAME + 1];
        char env[DEF_MAX_VALUE + 1];
        while (DEF_get(key, sizeof key, value, sizeof value) == 1) {
            DEF_cmp("plot_domain", key);
            DEF_cmp(value, key);
            if (DEF_valid(key) == 1 && DEF_parse_name(key, name, sizeof name) == 1)
                DEF_env(name, value, env, sizeof env);
        }
        DEF_close();
    });
    return 0;
}
