// Console prompts: the input is what the user types. Each prompt kind
// reads its answer in turn until the input ends, with the "set" command
// storing resources and "exit" ending the program (caught here).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/system.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return -1; // fmemopen refuses an empty buffer
    qmxfuzz::reset();
    std::FILE *in = fmemopen(const_cast<uint8_t *>(data), size, "r");
    if (in == nullptr) return 0;
    // An "exit" answer to a prompt that allocated its buffer would leave
    // the buffer to the ended program: such inputs skip those prompts.
    std::string lower(reinterpret_cast<const char *>(data), size);
    for (char &c : lower)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const bool may_exit = lower.find("exit") != std::string::npos;
    std::FILE *saved = stdin;
    stdin = in;
    qmxfuzz::guarded([&] {
        char word[20];
        char line[40];
        for (int round = 0; round < 64 && !std::feof(stdin); ++round) {
            switch (round % 6) {
            case 0:
                QMX_prompts("Enter the conversion: ", word, sizeof word);
                break;
            case 1:
                QMX_promptl("Enter the coordinates: ", line, sizeof line);
                break;
            case 2:
                QMX_promptf("Enter the central latitude: ");
                break;
            case 3:
                QMX_promptd("Enter a number: ");
                break;
            case 4:
                if (may_exit) break;
                std::free(QMX_prompts("Allocated: ", nullptr, 5));
                break;
            default:
                if (may_exit) break;
                std::free(QMX_promptl("Allocated line: ", nullptr, 0));
                break;
            }
        }
    });
    stdin = saved;
    std::fclose(in);
    return 0;
}
