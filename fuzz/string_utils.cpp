// String utilities: the first byte picks a separator and small numbers,
// the rest is the text. Every in-place function on its own copy, the
// splitters, the searches, the bounded copy and join, the number layout.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_common.h"
#include "util/string.h"

namespace {

// A heap copy of `text` with room for nothing more, so that any write past
// its end is seen by AddressSanitizer.
std::vector<char> copy_of(const std::string &text) {
    return std::vector<char>(text.c_str(), text.c_str() + text.size() + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return -1;
    const char sep = static_cast<char>(data[0]);
    const int n = static_cast<int8_t>(data[1]);
    const std::string text = qmxfuzz::as_text(data + 2, size - 2);

    using InPlace = int (*)(char *);
    for (InPlace f : {wsstrip_string, wstrim_string, trim_string, trim_cr_string, strip_spaces,
                      strip_escape, up_string, low_string, clean_line}) {
        std::vector<char> buf = copy_of(text);
        f(buf.data());
    }
    {
        std::vector<char> buf = copy_of(text);
        fill_string(buf.data(), sep, static_cast<char>(n));
        buf = copy_of(text);
        strip_string(buf.data(), sep);
        buf = copy_of(text);
        shift_string(buf.data(), n);
    }
    string_is_float(text.c_str());
    string_is_alpha(text.c_str());
    string_is_num(text.c_str());
    string_is_num_len(text.c_str(), n);
    string_is_blank(text.c_str());
    std::free(create_string(text.c_str()));
    std::free(create_strcat(text.c_str(), "-", text.c_str()));

    int count = 0;
    char **array = nullptr;
    if (parse_string(text.c_str(), sep, &count, &array) == 0) {
        searchstr(array, count, "ne");
        chk_arg(text.c_str(), array, count);
        free_parsed_array(count, array);
    }
    if (parse_command(text.c_str(), &count, &array) == 0) free_parsed_array(count, array);
    if (parse_command_line("dezevir", text.c_str(), &count, &array) == 0)
        free_parsed_array(count, array);

    const size_t half = text.size() / 2;
    const std::string first = text.substr(0, half);
    const std::string second = text.substr(half);
    strlstr(text.c_str(), second.c_str());
    {
        const int width = n < 0 ? -n : n;
        std::vector<char> target(static_cast<size_t>(width) + 1);
        strntcpy(target.data(), text.c_str(), width);
        std::vector<char> joined(static_cast<size_t>(width) + 1);
        strntcpy(joined.data(), first.c_str(), width);
        strmcat(joined.data(), second.c_str(), width);
    }
    {
        float value = 0;
        if (text.size() >= sizeof value) std::memcpy(&value, text.data(), sizeof value);
        char out[16];
        set_num(out, static_cast<size_t>(1 + (data[1] & 15)), first.c_str(), value);
        set_num(out, sizeof out, second.c_str(), value);
    }
    return 0;
}
