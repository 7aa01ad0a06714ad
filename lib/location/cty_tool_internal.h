// The location table's state and the texts its loader and its look-ups
// share (internal, not installed).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "location/cty_tool.h"

namespace qmx::cty {

// Module state, named after the module's own variables. The data texts of
// the entries belong to `data_texts`; the entries only point at them.
struct State {
    int store = 0; // store mode of the last load
    TabTable city_tbl{};
    CtyFull stat_FULL{};   // the full entry being built
    CtyPosition stat_XY{}; // the position entry being built
    CtyFull *stat_FULL_ptr = nullptr;
    CtyPosition *stat_XY_ptr = nullptr;
    int data_size = 0;
    CtyEnterFunc enter_func = nullptr;
    int id_type = 0;
    std::vector<std::unique_ptr<char[]>> data_texts;
};

State &state();

// Whether a store mode keeps a table, and whether it holds position entries.
constexpr bool has_table(int mode) {
    return mode == CTY_MODE_FULL || mode == CTY_MODE_XY || mode == CTY_MODE_XY_LOC;
}
constexpr bool holds_positions(int mode) {
    return mode == CTY_MODE_XY || mode == CTY_MODE_XY_LOC;
}

// The data field of a table entry of the given mode (null for no entry).
inline char **data_field(int mode, void *item) {
    if (item == nullptr) return nullptr;
    if (holds_positions(mode)) return &static_cast<CtyPosition *>(item)->data;
    return &static_cast<CtyFull *>(item)->data;
}

// The position key of a station: its latitude and longitude in tenths of a
// degree, "%5.0f%6.0f". The cells wrap across the antimeridian and the pole
// is one cell, so that the ring search of CTY_search_loc forms the same
// texts from the other side.
std::string position_text(float lat, float lon);

} // namespace qmx::cty
