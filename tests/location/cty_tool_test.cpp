// The location table: loading in every store mode with its keys and plot
// labels, the priority limit, the identifier criteria and the domain
// filter, look-ups by text and by position (ring search), data texts with
// their callback, the walk, clearing and reloading, and bad input.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "domain/region.h"
#include "location/cty_tool.h"
#include "map/maptran.h"
#include "resource/resrc.h"
#include "testing/fixtures.h"

namespace {

using qmxtest::TempDir;

// Six stations: a buoy (country "B_", identifier "?-"), a WMO number below
// 10000 with an identifier whose second character is "-", a station without
// WMO number (99999) and one whose letter identifier stands for 21234.
constexpr const char *kStations =
    "Denver               CO US DEN       *1*   39.77  -104.87  1611 72565 0\n"
    "Boulder              CO US BOU       3     40.01  -105.25  1655 72469 0\n"
    "Buoy_41001           NC B_ ?-        5     34.70   -72.70     0 41001 0\n"
    "Stockholm            XX SE S-1       2     59.35    17.95    14  3772 0\n"
    "Nowmo                CO US NWM       4     38.00  -104.00  1800 99999 0\n"
    "Ustation             XX RU UST       6     55.00    37.00   100 21234 0\n";

// The whole earth on a latitude-longitude projection (degrees), so that the
// domain keeps every station.
DomainRecord world() {
    // ASSERT cannot be used in a function that returns a value, so the decode is checked with
    // EXPECT. For this latitude-longitude text DEOM_decode returns 1.
    DomainRecord d;
    EXPECT_EQ(DOM_decode("ll,0,0,361,181,1,1", &d), 1);
    return d;
}

class CtyTable : public ::testing::Test {
  protected:
    void SetUp() override {
        // The resource store is process-wide: the resources these tests set
        // start without value in every test.
        RES_put("file_path", tmp.path().c_str());
        for (const char *name : {"stat_prior", "identifier", "city_file"})
            RES_put(name, nullptr);
    }
    // Closes any current file so the next test starts without one; with none open this just
    // returns -1.
    void TearDown() override { CTY_close(0); }

    // Writes the station file and loads it over the whole earth.
    int load(const std::string &text, int mode, int limit = 9) {
        tmp.write("test.cty", text);
        const DomainRecord d = world();
        return CTY_store("test.cty", mode, &d, limit);
    }

    // Key-1 texts of the table in entry order (identifiers or labels).
    static std::vector<std::string> keys_in_order() {
        std::vector<std::string> out;
        TabTable *t = CTY_get_table();
        for (const TabNode *n = t->first; n != nullptr; n = n->order)
            out.emplace_back(n->key);
        return out;
    }

    TempDir tmp;
};

// In mode 1, key 1 is the identifier as written, with its case kept. Key 2 is the WMO text: five
// digits with leading zeros, a "b" before a buoy's number, and the letter form for 21234.
TEST_F(CtyTable, ModeOneKeysByIdentifierAndWmoText) {
    ASSERT_GE(load(kStations, CTY_MODE_FULL), 0);
    EXPECT_EQ(keys_in_order(), (std::vector<std::string>{"DEN", "BOU", "?-", "S-1", "NWM", "UST"}));
    struct Row {
        const char *why;
        const char *text;
        const char *id; // null: not found
    } rows[] = {
        {"identifier", "DEN", "DEN"},
        {"identifier of a buoy", "?-", "?-"},
        {"five digits: WMO text", "72565", "DEN"},
        {"a buoy's WMO text begins with b", "b41001", "?-"},
        {"a buoy's number alone is not its WMO text", "41001", nullptr},
        {"WMO number below 10000 with its zeros", "03772", "S-1"},
        {"letter identifier U1234 stands for 21234", "U1234", "UST"},
        {"station without number", "99999", "NWM"},
        {"identifiers keep their letter case", "den", nullptr},
        {"unknown", "XYZ", nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        CtyRecord out{};
        std::strcpy(out.id, "untouched");
        // The output is written only on success, so "untouched" survives every miss.
        EXPECT_EQ(CTY_search(row.text, &out), row.id ? 1 : 0);
        EXPECT_STREQ(out.id, row.id ? row.id : "untouched");
    }
    CtyRecord out{};
    ASSERT_EQ(CTY_search("DEN", &out), 1);
    EXPECT_STREQ(out.name, "Denver");
    EXPECT_FLOAT_EQ(out.lat, 39.77f);
    EXPECT_EQ(out.wmo, 72565);
    EXPECT_EQ(out.star1, '*');
}

TEST_F(CtyTable, PlotLabelsOfEveryIdType) {
    // Labels in file order; "EG772" is the identifier wmo_to_id makes from
    // 3772 (block EG, 3000 to 3949).
    struct Row {
        int id_type;
        std::vector<std::string> labels;
    } rows[] = {
        {0, {"DEN", "BOU", "b41001", "03772", "NWM", "UST"}},
        {1, {"72565", "72469", "b41001", "03772", "NWM", "21234"}},
        {2, {"DEN", "BOU", "b41001", "EG772", "NWM", "UST"}},
    };
    // Under every rule the buoy's label is its WMO text b41001, and the station without a number
    // (99999) keeps NWM. The identifier "S-1", whose second character is '-', is replaced: by
    // 03772 under rules 0 and 1, and by EG772 under rule 2. Rule 1 puts the WMO number in place of
    // the letter identifiers.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.id_type);
        CTY_set_id_type(row.id_type);
        ASSERT_GE(load(kStations, CTY_MODE_XY), 0);
        EXPECT_EQ(keys_in_order(), row.labels);
        for (const auto &label : row.labels) {
            CtyPosition p{};
            EXPECT_EQ(CTY_search(label.c_str(), &p), 1) << label;
            EXPECT_EQ(p.plot_label, label);
        }
        CtyPosition p{};
        // Key 2 is the WMO text whatever the rule, so 72565 finds Denver, whose label is the first
        // in each row.
        ASSERT_EQ(CTY_search("72565", &p), 1) << "the WMO text is key 2";
        EXPECT_EQ(p.plot_label, row.labels[0]);
        CTY_clear();
    }

    // Any other rule keeps the label of the entry built before.
    CTY_set_id_type(0);
    ASSERT_GE(load(kStations, CTY_MODE_XY), 0);
    CTY_set_id_type(7);
    ASSERT_GE(load(kStations, CTY_MODE_XY), 0);
    // Rule 7 is none of 0, 1 or 2. In file order each entry keeps the label of the one built
    // before, so all six show UST, the last label made under rule 0.
    EXPECT_EQ(keys_in_order(), std::vector<std::string>(6, "UST"));
}

// Mode 3 entries hold MAP_tran's x and y for the station, which are compared exactly, plus the WMO
// number, elevation and priority. CTY_search copies these into the caller's CtyPosition, but its
// `data` pointer stays the caller's.
TEST_F(CtyTable, PositionEntriesCarryProjectionAndPositionKey) {
    ASSERT_GE(load(kStations, CTY_MODE_XY_LOC), 0);
    CtyPosition p{};
    char sentinel[] = "mine";
    p.data = sentinel;
    ASSERT_EQ(CTY_search("DEN", &p), 1);
    float x = 0.0f, y = 0.0f;
    ASSERT_EQ(MAP_tran(39.77f, -104.87f, &x, &y), 1);
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.wmo, 72565);
    EXPECT_FLOAT_EQ(p.elev, 1611.0f);
    EXPECT_EQ(p.prior, 1);
    EXPECT_EQ(p.data, sentinel) << "the data field is not copied out";

    // "%5.0f%6.0f" of 397.7 and -1048.7: the third key.
    TabTable *t = CTY_get_table();
    EXPECT_EQ(t->nkeys, 3);
    auto *e = static_cast<CtyPosition *>(TAB_search(t, 3, "  398 -1049"));
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->plot_label, "DEN");
    // The printed rounding decides the key. Stockholm's x of 593.49998 prints as 593 and its y of
    // 179.50001 as 180, so the search text must follow the float values rather than the decimal
    // input.
    EXPECT_NE(TAB_search(t, 3, "  593   180"), nullptr)
        << "Stockholm 59.35 N 17.95 E: 593.49998, 179.50001";
    EXPECT_EQ(CTY_get_table()->count, 6);

    CTY_clear();
    ASSERT_GE(load(kStations, CTY_MODE_XY), 0);
    EXPECT_EQ(CTY_get_table()->nkeys, 2) << "mode 2 has no position key";
    EXPECT_EQ(CTY_search_loc(39.77f, -104.87f, &p), 0) << "ring search needs mode 3";
}

// A station is kept when its priority is at most the limit: limit 5 keeps the buoy at 5, while
// limit 4 drops it. A limit of -9999 means CTY_get_prior(), which is 10 when stat_prior is unset
// and its value when it is set. Once set, stat_prior stays set for the later rows, which pass
// limits of their own.
TEST_F(CtyTable, PriorityLimit) {
    struct Row {
        const char *why;
        const char *stat_prior; // null: not set
        int limit;
        std::vector<std::string> ids;
    } rows[] = {
        {"limit 4 skips priority 5", nullptr, 4, {"DEN", "BOU", "S-1", "NWM"}},
        {"limit 5 keeps priority 5", nullptr, 5, {"DEN", "BOU", "?-", "S-1", "NWM"}},
        {"-9999 without stat_prior: 10", nullptr, -9999, {"DEN", "BOU", "?-", "S-1", "NWM", "UST"}},
        {"-9999 with stat_prior 2", "2", -9999, {"DEN", "S-1"}},
        {"stat_prior does not override a limit", "2", 3, {"DEN", "BOU", "S-1"}},
        {"limit 0 keeps nothing", nullptr, 0, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        if (row.stat_prior) RES_put("stat_prior", row.stat_prior);
        ASSERT_GE(load(kStations, CTY_MODE_FULL, row.limit), 0);
        EXPECT_EQ(keys_in_order(), row.ids);
    }
}

// CTY_get_prior reads stat_prior as a number and falls back to 10 when it is unset or holds no
// number.
TEST_F(CtyTable, StatPriorResource) {
    EXPECT_EQ(CTY_get_prior(), 10);
    RES_put("stat_prior", "3");
    EXPECT_EQ(CTY_get_prior(), 3);
    RES_put("stat_prior", "none");
    EXPECT_EQ(CTY_get_prior(), 10) << "no number: the default";
}

// The identifier resource holds comma-separated criteria, and a record loads when any one of them
// meets it. "all", in any case, keeps every record, and a text that meets nothing leaves the table
// empty. "41001" and "03772" select the buoy and Stockholm through their five-digit WMO texts.
TEST_F(CtyTable, IdentifierCriteriaSelectRecords) {
    struct Row {
        const char *criteria;
        std::vector<std::string> ids;
    } rows[] = {
        {"ST=CO:P<2,Stockholm", {"DEN", "S-1"}},
        {"all", {"DEN", "BOU", "?-", "S-1", "NWM", "UST"}},
        {"ALL", {"DEN", "BOU", "?-", "S-1", "NWM", "UST"}},
        {"CN=US", {"DEN", "BOU", "NWM"}},
        {"41001,03772", {"?-", "S-1"}},
        {"nothing here", {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.criteria);
        RES_put("identifier", row.criteria);
        ASSERT_GE(load(kStations, CTY_MODE_FULL), 0);
        EXPECT_EQ(keys_in_order(), row.ids);
    }
}

TEST_F(CtyTable, DomainFilterKeepsStationsInsideTheWidenedDomain) {
    // Polar stereographic, 11 x 11 points 50 km apart around 40 N 105 W:
    // with three spacings of margin about 400 km each way.
    tmp.write("test.cty", kStations);
    DomainRecord d;
    ASSERT_EQ(DOM_decode("ps,40,-105,11,11,0.5,0.5", &d), 1);
    ASSERT_GE(CTY_store("test.cty", CTY_MODE_FULL, &d, 9), 0);
    EXPECT_EQ(keys_in_order(), (std::vector<std::string>{"DEN", "BOU", "NWM"}));

    // A record cut short after its identifier has no position: it must not
    // take Denver's from the record read before it.
    tmp.write("test.cty", "Denver CO US DEN 1 39.77 -104.87 1611 72565 0\nShort CO US SHR\n");
    ASSERT_GE(CTY_store("test.cty", CTY_MODE_FULL, &d, 9), 0);
    EXPECT_EQ(keys_in_order(), (std::vector<std::string>{"DEN"}));
}

// The callback writes the identifier and the priority into the data text.
int g_calls = 0;
// Writes at most 16 bytes, terminator included, which is the size the data-text tests set. A
// larger data size only leaves space unused. g_calls counts the calls, so a test can check there
// is one per loaded station.
int fill_data(const CtyRecord *rec, char *data) {
    ++g_calls;
    std::snprintf(data, 16, "%s:%d", rec->id, static_cast<int>(rec->prior));
    return 0;
}

// Both the data size and the callback are set before the load, which calls the callback once for
// each of the six stations. CTY_get_data reads a text of five characters starting with a digit as
// a WMO text, so "72469" finds Boulder. CTY_next_data(0) starts a walk in entry order, (1) goes
// on, and null ends the walk.
TEST_F(CtyTable, DataTextsFilledWalkedAndCleared) {
    for (const int mode : {CTY_MODE_FULL, CTY_MODE_XY, CTY_MODE_XY_LOC}) {
        SCOPED_TRACE(mode);
        g_calls = 0;
        CTY_data_size(16);
        CTY_enter_func(fill_data);
        ASSERT_GE(load(kStations, mode), 0);
        EXPECT_EQ(g_calls, 6);
        ASSERT_NE(CTY_get_data("DEN"), nullptr);
        EXPECT_STREQ(CTY_get_data("DEN"), "DEN:1");
        EXPECT_STREQ(CTY_get_data("72469"), "BOU:3") << "five characters from a digit: WMO text";
        EXPECT_EQ(CTY_get_data("nope"), nullptr) << "four from a lower-case letter: WMO text";
        EXPECT_EQ(CTY_get_data(nullptr), nullptr);

        std::vector<std::string> walked;
        for (char *d = CTY_next_data(0); d != nullptr; d = CTY_next_data(1))
            walked.emplace_back(d);
        EXPECT_EQ(walked,
                  (std::vector<std::string>{"DEN:1", "BOU:3", "?-:5", "S-1:2", "NWM:4", "UST:6"}));
        EXPECT_STREQ(CTY_next_data(0), "DEN:1") << "0 restarts the walk";

        // CTY_clear_data(1) empties each data text to "" but keeps it, so the walk still visits
        // six. CTY_clear_data(0) releases them, after which look-up and walk give null. The second
        // call with 0 then has nothing left to release.
        CTY_clear_data(1);
        ASSERT_NE(CTY_get_data("DEN"), nullptr) << "emptied, kept";
        EXPECT_STREQ(CTY_get_data("DEN"), "");
        walked.clear();
        for (char *d = CTY_next_data(0); d != nullptr; d = CTY_next_data(1))
            walked.emplace_back(d);
        EXPECT_EQ(walked.size(), 6u);

        CTY_clear_data(0);
        EXPECT_EQ(CTY_get_data("DEN"), nullptr) << "released";
        EXPECT_EQ(CTY_next_data(0), nullptr);
        CTY_clear_data(0);
        CTY_clear();
    }
}

// With no data size set in this test, the six entries load without data texts, so the walk ends at
// once and the look-up gives null.
TEST_F(CtyTable, EntriesWithoutDataEndTheWalk) {
    ASSERT_GE(load(kStations, CTY_MODE_FULL), 0);
    EXPECT_EQ(CTY_next_data(0), nullptr);
    EXPECT_EQ(CTY_get_data("DEN"), nullptr);
    EXPECT_EQ(CTY_get_table()->count, 6);
}

TEST_F(CtyTable, DataSizeOutsideItsRangeIsRefused) {
    qmxtest::Capture err(2);
    // A size below 0 or above CTY_MAX_DATA_SIZE is refused with -1 and a warning naming the value.
    // The loads that follow then make no data texts, even with the callback set. CTY_MAX_DATA_SIZE
    // itself is accepted.
    for (const int bad : {-1, INT_MIN, CTY_MAX_DATA_SIZE + 1, INT_MAX}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(CTY_data_size(bad), -1);
        CTY_enter_func(fill_data);
        ASSERT_GE(load(kStations, CTY_MODE_FULL), 0);
        EXPECT_EQ(CTY_get_data("DEN"), nullptr) << "no data texts";
        EXPECT_EQ(CTY_get_table()->count, 6);
    }
    EXPECT_NE(err.text().find("CTY_data_size: Invalid data size -1\n"), std::string::npos);
    EXPECT_EQ(CTY_data_size(CTY_MAX_DATA_SIZE), 0);
    ASSERT_GE(load(kStations, CTY_MODE_FULL), 0);
    EXPECT_STREQ(CTY_get_data("DEN"), "DEN:1");
}

TEST_F(CtyTable, EntriesWithoutFile) {
    CtyRecord out{};
    // Before any load there is no table, so nothing is added, yet the call still returns 0.
    EXPECT_EQ(CTY_make_entry_simple("DEN", "72565"), 0);
    EXPECT_EQ(CTY_get_table()->count, 0) << "no load yet: no table";

    CTY_data_size(16);
    CTY_enter_func(fill_data);
    ASSERT_GE(load(kStations, CTY_MODE_FULL), 0);
    // The new entry takes its identifier, cut to 9 characters, as key 1 and its WMO text as key 2.
    // It has no position (-9999) and no name, and the callback fills its data with priority 0.
    // Null arguments still add an entry, so the count goes from 7 to 8. A buoy text "b42002" gives
    // the number 42002.
    EXPECT_EQ(CTY_make_entry_simple("NEWSTATION_X", "12345"), 0);
    ASSERT_EQ(CTY_search("12345", &out), 1);
    EXPECT_STREQ(out.id, "NEWSTATIO") << "cut at 9 characters";
    EXPECT_EQ(out.wmo, 12345);
    EXPECT_EQ(out.lat, -9999.0f);
    EXPECT_EQ(out.name[0], '\0');
    EXPECT_EQ(CTY_search("NEWSTATIO", &out), 1);
    EXPECT_STREQ(CTY_get_data("NEWSTATIO"), "NEWSTATIO:0");
    EXPECT_EQ(CTY_get_table()->count, 7);
    EXPECT_EQ(CTY_make_entry_simple(nullptr, nullptr), 0);
    EXPECT_EQ(CTY_get_table()->count, 8);
    EXPECT_EQ(CTY_make_entry_simple("BUOY", "b42002"), 0);
    ASSERT_EQ(CTY_search("b42002", &out), 1);
    EXPECT_EQ(out.wmo, 42002) << "the number of a buoy's WMO text";

    ASSERT_GE(load(kStations, CTY_MODE_XY), 0);
    CTY_make_entry_simple("OTHER", "54321");
    CtyPosition p{};
    EXPECT_EQ(CTY_search("54321", &p), 0) << "only mode 1 takes them";
    EXPECT_EQ(CTY_get_table()->count, 6);
}

// An empty file still gives a table of one slot, so entries can be added to it and found by either
// key.
TEST_F(CtyTable, EmptyFileMakesAUsableTable) {
    ASSERT_GE(load("", CTY_MODE_FULL), 0);
    EXPECT_EQ(CTY_get_table()->nslots, 1);
    EXPECT_EQ(CTY_get_table()->count, 0);
    CTY_make_entry_simple("AAA", "11111");
    CTY_make_entry_simple("BBB", "22222");
    CtyRecord out{};
    EXPECT_EQ(CTY_search("BBB", &out), 1);
    EXPECT_EQ(CTY_search("11111", &out), 1);
    EXPECT_STREQ(out.id, "AAA");
}

TEST_F(CtyTable, AtLeastOneSlotPerStation) {
    // Short lines: the estimate (file size / 59) is 23 records, the file
    // holds 60; look-ups must not walk chains that grow with the file.
    std::string file;
    for (int i = 0; i < 60; ++i)
        file += "A X X I" + std::to_string(i) + " 1 1 " + std::to_string(i) + " 0 1 0\n";
    ASSERT_GE(load(file, CTY_MODE_XY_LOC), 0);
    EXPECT_EQ(CTY_get_table()->count, 60);
    EXPECT_EQ(CTY_get_table()->nslots, 60);
    // kStations has six stations on lines longer than 59 bytes each, so the size estimate exceeds
    // the count.
    ASSERT_GE(load(kStations, CTY_MODE_FULL), 0);
    EXPECT_EQ(CTY_get_table()->nslots, static_cast<int>(std::strlen(kStations) / 59))
        << "the estimate, when it is the larger";
}

// A missing file gives 0 and no table, and city_file "none" does the same. The modes 0, 4 and -1
// also load no table. There CTY_search returns 1 without touching the output, while the other
// calls report nothing found.
TEST_F(CtyTable, MissingFileAndModesWithoutTable) {
    qmxtest::Capture err(2);
    const DomainRecord d = world();
    EXPECT_EQ(CTY_store("absent.cty", CTY_MODE_FULL, &d, 9), 0);
    EXPECT_EQ(CTY_get_table()->nslots, 0);
    CtyRecord out{};
    EXPECT_EQ(CTY_search("DEN", &out), 0);
    RES_put("city_file", "none");
    EXPECT_EQ(CTY_store("test.cty", CTY_MODE_FULL, &d, 9), 0);
    // Makes city_file count as unset again, so the loads below read test.cty.
    RES_put("city_file", "");

    for (const int mode : {0, 4, -1}) {
        SCOPED_TRACE(mode);
        EXPECT_GE(load(kStations, mode), 0);
        EXPECT_EQ(CTY_get_table()->nslots, 0);
        std::strcpy(out.id, "same");
        EXPECT_EQ(CTY_search("DEN", &out), 1) << "no table: 1, output untouched";
        EXPECT_STREQ(out.id, "same");
        EXPECT_EQ(CTY_get_data("DEN"), nullptr);
        EXPECT_EQ(CTY_next_data(0), nullptr);
        CtyPosition p{};
        EXPECT_EQ(CTY_search_loc(39.77f, -104.87f, &p), 0);
        EXPECT_EQ(CTY_clear_data(0), 0);
    }
}

// CTY_clear leaves no table (0 slots), and a later load in mode 3 builds a new one that supports
// ring search.
TEST_F(CtyTable, ClearAndLoadAgain) {
    ASSERT_GE(load(kStations, CTY_MODE_FULL), 0);
    EXPECT_EQ(CTY_clear(), 0);
    CtyRecord out{};
    EXPECT_EQ(CTY_search("DEN", &out), 0);
    EXPECT_EQ(CTY_get_table()->nslots, 0);
    ASSERT_GE(load(kStations, CTY_MODE_XY_LOC), 0);
    CtyPosition p{};
    ASSERT_EQ(CTY_search_loc(39.8f, -104.9f, &p), 1);
    EXPECT_STREQ(p.plot_label, "DEN");

    // A load without CTY_clear replaces the table (and its data texts).
    CTY_data_size(8);
    ASSERT_GE(load("Other XX XX OTH 1 1.0 1.0 0 11111 0\n", CTY_MODE_XY_LOC), 0);
    EXPECT_EQ(CTY_get_table()->count, 1);
    EXPECT_EQ(CTY_search("DEN", &p), 0);
    EXPECT_EQ(CTY_search("OTH", &p), 1);
}

// The ring search looks in the cell of the given position first and then ring by ring outward,
// returning a station from the nearest ring that holds one. Cells are about a tenth of a degree:
// 14.9 N, 49 cells from 10 N, is found, while 15.0 N is not. The rings wrap across the
// antimeridian and over both poles. A NaN, infinite or far-out position finds nothing.
TEST_F(CtyTable, RingSearchFindsTheNearestCell) {
    struct Row {
        const char *why;
        const char *stations; // "id lat lon" per line
        float lat, lon;
        const char *found; // null: nothing
    } rows[] = {
        {"0.1 degree north before 0.2 north", "FAR 10.2 10.0\nNEAR 10.1 10.0\n", 10.0f, 10.0f,
         "NEAR"},
        {"the same cell: ring 0", "FAR 10.1 10.0\nHERE 10.02 10.04\n", 10.0f, 10.0f, "HERE"},
        {"east before farther north", "N 10.3 10.0\nE 10.0 10.2\n", 10.0f, 10.0f, "E"},
        {"the south-west corner of ring 1", "FAR 10.2 10.0\nSW 9.9 9.9\n", 10.0f, 10.0f, "SW"},
        {"across the antimeridian eastwards", "E 10.0 179.5\nW 10.0 -179.9\n", 10.0f, 179.9f, "W"},
        {"across the antimeridian westwards", "W 10.0 -179.5\nE 10.0 179.9\n", 10.0f, -179.9f, "E"},
        {"180 and -180 are one meridian", "W 10.0 -179.8\nM 10.0 180.0\n", 10.0f, -180.0f, "M"},
        {"over the north pole", "Q 89.4 0.0\nP 89.9 180.0\n", 89.8f, 0.0f, "P"},
        {"the north pole is one cell", "R 89.7 -120.0\nPOLE 90.0 45.0\n", 89.9f, -120.0f, "POLE"},
        {"over the south pole", "T -89.4 180.0\nS -89.9 0.0\n", -89.8f, 180.0f, "S"},
        {"just south of the equator", "N 0.1 10.0\nS -0.03 10.0\n", 0.02f, 10.0f, "S"},
        {"just west of Greenwich", "E 10.0 0.1\nW 10.0 -0.03\n", 10.0f, 0.02f, "W"},
        {"49 cells away", "AWAY 14.9 10.0\n", 10.0f, 10.0f, "AWAY"},
        {"50 cells away is too far", "AWAY 15.0 10.0\n", 10.0f, 10.0f, nullptr},
        {"no number", "A 10.0 10.0\n", std::nanf(""), 10.0f, nullptr},
        {"infinite", "A 10.0 10.0\n", INFINITY, 10.0f, nullptr},
        {"far beyond the earth", "A 10.0 10.0\n", 1e30f, -1e30f, nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        std::string file;
        std::string id, lat, lon;
        std::istringstream in(row.stations);
        // Each station gets the same name, priority, elevation and WMO number, so only its
        // identifier and position differ.
        while (in >> id >> lat >> lon)
            file += "Name XX XX " + id + " 1 " + lat + " " + lon + " 0 11111 0\n";
        ASSERT_GE(load(file, CTY_MODE_XY_LOC), 0);
        CtyPosition p{};
        EXPECT_EQ(CTY_search_loc(row.lat, row.lon, &p), row.found ? 1 : 0);
        if (row.found) {
            EXPECT_STREQ(p.plot_label, row.found);
        }
        CTY_clear();
    }
}

// Good stations are mixed with over-long words, every byte value, cut-short lines, overflowing and
// non-finite numbers, out-of-range positions and NUL bytes. The file is loaded under every label
// rule and mode. Every look-up, ring search and walk must return, and every data text must stay
// under the 32 bytes set. Where a table exists, Denver and the buoy must still be found.
TEST_F(CtyTable, BadStationFilesAndLookUps) {
    std::string file = kStations;
    file += std::string(5000, 'L') + " CO US LONG 1 40 -100 0 1 0\n";
    for (int c = 1; c < 256; ++c)
        if (c != '\n') file += static_cast<char>(c);
    file += "\n";
    file += "OnlyName\n\nA B\r\nShort XX XX SHR\n";
    file += "Huge XX XX HUG 1 1e30 -1e30 1e30 2147483647 0\n";
    file += "Nan XX XX NAN *9* nan inf -inf -2147483648 0\n";
    file += "Neg XX XX NEG -3 -91 -541 -100 -5 0\n";
    file += "B_wide XX B_ ?-x 1 10 10 0 -2147483647 0\n";
    file += "Tail XX XX TAIL 1 10 10 0 99999999999 0 extra words here\n";
    file += std::string(3, '\0') + "Zero XX XX ZER 1 10 10 0 1 0\n";

    const std::string huge_text(10000, 'x');
    std::string binary;
    for (int c = 1; c < 256; ++c)
        binary += static_cast<char>(c);
    const char *texts[] = {"",     "b",     "bxxxxx", "U12a4", "Z9999",           "a123",
                           "abcd", "-9999", "99999",  "?-",    huge_text.c_str(), binary.c_str()};

    CTY_data_size(32);
    CTY_enter_func(fill_data);
    for (const int id_type : {0, 1, 2}) {
        CTY_set_id_type(id_type);
        for (const int mode : {CTY_MODE_FULL, CTY_MODE_XY, CTY_MODE_XY_LOC, 0}) {
            SCOPED_TRACE(mode);
            ASSERT_GE(load(file, mode), 0);
            CtyPosition p{};
            CtyRecord r{};
            for (const char *t : texts) {
                // Mode 1 entries fill a CtyRecord, the other modes a CtyPosition.
                CTY_search(t, mode == CTY_MODE_FULL ? static_cast<void *>(&r) : &p);
                CTY_get_data(t);
            }
            for (const float lat : {0.0f, 90.0f, -90.0f, 1e30f, -1e30f, 1e15f})
                for (const float lon : {0.0f, 180.0f, -540.0f, 1e30f})
                    CTY_search_loc(lat, lon, &p);
            for (char *d = CTY_next_data(0); d != nullptr; d = CTY_next_data(1))
                EXPECT_LT(std::strlen(d), 32u);
            if (mode != 0) {
                // The good records around the bad ones are all there.
                EXPECT_EQ(CTY_search("72565", mode == CTY_MODE_FULL ? static_cast<void *>(&r) : &p),
                          1);
                EXPECT_EQ(
                    CTY_search("b41001", mode == CTY_MODE_FULL ? static_cast<void *>(&r) : &p), 1);
            }
            // Empties the data texts but keeps them before the next load.
            CTY_clear_data(1);
        }
    }
    // Criteria of any text.
    RES_put("identifier", (binary + "," + huge_text + ",RA<,ST,::,P<").c_str());
    ASSERT_GE(load(file, CTY_MODE_XY_LOC), 0);
}

} // namespace
