// Line reading: the input is a stream read by each line reader in turn
// (the first byte picks the piece length), then the station-number
// conversions on its words.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fuzz_common.h"
#include "util/tools.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return -1;
    const int n = data[0]; // 0 to 255: also the n < 1 case
    std::FILE *fp = fmemopen(const_cast<uint8_t *>(data + 1), size - 1, "r");
    if (fp == nullptr) return 0;
    // Buffers of exactly the size each reader may fill, so that a write
    // beyond it is seen.
    std::vector<char> piece(static_cast<size_t>(n) + 1);
    char line[FGETLINE_SIZE];
    for (int round = 0; round < 10000; ++round) {
        int r = 0;
        switch (round % 5) {
        case 0:
            r = fgetline(fp, line);
            break;
        case 1:
            r = fgetnline(fp, piece.data(), n);
            if (r >= 0) {
                int wmo = 0;
                id_to_wmo(piece.data(), &wmo);
                char id[6];
                wmo_to_id(id, wmo);
            }
            break;
        case 2:
            r = fgetstring(fp, piece.data(), n);
            break;
        case 3:
            r = fget_rawstring(fp, piece.data(), n);
            break;
        default:
            r = fskipline(fp);
            break;
        }
        if (r < 0 && std::feof(fp)) break;
    }
    std::fclose(fp);
    return 0;
}
