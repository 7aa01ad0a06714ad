// The query language of the location table: every keyword form with its
// letter-case rules, the plain forms (identifier, WMO text, name prefix),
// the order of several criteria and the query test of a single text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "location/cty_tool.h"

namespace {

// Each text field is written with snprintf, so an over-long argument is cut to the field's size
// and still ends in a terminator. Zero-initialising first leaves every field not set here at zero,
// and both star marks are blanks.
CtyRecord station(const char *name, const char *state, const char *country, const char *id,
                  int prior, float lat, float lon, float elev, int wmo) {
    CtyRecord r{};
    snprintf(r.name, sizeof r.name, "%s", name);
    snprintf(r.state, sizeof r.state, "%s", state);
    snprintf(r.country, sizeof r.country, "%s", country);
    snprintf(r.id, sizeof r.id, "%s", id);
    r.prior = prior;
    r.star1 = r.star2 = ' ';
    r.lat = lat;
    r.lon = lon;
    r.elev = elev;
    r.wmo = wmo;
    return r;
}

const CtyRecord kDenver = station("Denver", "CO", "US", "DEN", 1, 39.77f, -104.87f, 1611.0f, 72565);
const CtyRecord kBoulder =
    station("Boulder", "CO", "US", "BOU", 3, 40.01f, -105.25f, 1655.0f, 72469);
const CtyRecord kCalgary =
    station("Calgary", "AB", "CA", "YYC", 2, 51.11f, -114.02f, 1084.0f, 71877);
const CtyRecord kStockholm =
    station("Stockholm", "XX", "SE", "ESSB", 4, 59.35f, 17.95f, 14.0f, 2485);

// Turns the std::string criteria into the C array CTY_data_cmp takes, and the pointers stay valid
// for the whole call. As the expectations below show, with one or more criteria the result is the
// index of the first criterion the record meets, or -1 when it meets none.
int match(std::vector<std::string> criteria, const CtyRecord &rec) {
    std::vector<const char *> p;
    for (const auto &c : criteria)
        p.push_back(c.c_str());
    return CTY_data_cmp(static_cast<int>(p.size()), p.data(), &rec);
}

// Each row is one criterion tried alone against Denver, so a met criterion yields index 0 and an
// unmet one -1. Keywords and their values compare without regard to letter case, and a keyword
// with no value, or with a value that is no number, is never met. Parts joined by ':' must all
// hold.
TEST(CtyDataCmp, KeywordForms) {
    // Denver: CO US DEN, prior 1, 39.77 N 104.87 W, 1611 m, WMO 72565.
    struct Row {
        const char *why;
        const char *criterion;
        bool met;
    } rows[] = {
        {"state", "ST=CO", true},
        {"state, other letter case", "st=co", true},
        {"other state", "ST=WY", false},
        {"state as a part of its own", "ST:CO", true},
        {"state-country text", "ST=CO_US", true},
        {"state-country text, other case", "ST=co_us", true},
        {"state-country text, other country", "ST=CO_CA", false},
        {"state-country as a part of its own", "ST:CO_US", true},
        {"state of 3 characters compares with nothing", "ST=COL", false},
        {"ST without its value", "ST", false},
        {"country", "CN=US", true},
        {"country, other case", "cn=us", true},
        {"country as a part of its own", "CN:US", true},
        {"CN without its value", "CN", false},
        {"other country", "CN=CA", false},
        {"identifier", "ID=den", true},
        {"other identifier", "ID=DENX", false},
        {"name begins with the text right after =", "Name=Denv", true},
        {"name, other case", "NAME=denver", true},
        {"the character after = is compared too", "Name=XDenver", false},
        {"name longer than the record's", "Name=Denverx", false},
        // calc_earth_dist: about 27 km from 40 N 105 W.
        {"within 100 km", "RA<40:-105:100", true},
        {"not within 20 km", "RA<40:-105:20", false},
        {"RA< without radius meets nothing", "RA<40:-105", false},
        {"RA< without longitude meets nothing", "RA<40", false},
        {"RA< with a radius that is no number", "RA<40:-105:far", false},
        {"priority equal", "P=1", true},
        {"priority at most (equality included)", "P<1", true},
        {"priority at least (equality included)", "p>1", true},
        {"priority at least 2", "P>2", false},
        {"priority read from a number prefix", "P=1.9", true},
        {"priority without number", "P=x", false},
        {"priority without anything", "P<", false},
        {"latitude exact single precision", "Lat=39.77", true},
        {"latitude above", "Lat>45", false},
        {"latitude below", "LAT<40", true},
        {"latitude without number", "Lat<abc", false},
        {"latitude nan meets nothing", "Lat<nan", false},
        {"longitude west of -100", "Lon<-100", true},
        {"longitude equal", "Lon=-104.87", true},
        {"elevation", "Elev>1600", true},
        {"elevation equal", "elev=1611", true},
        {"elevation below", "Elev<1000", false},
        {"WMO text", "WMO=72565", true},
        {"WMO at most", "WMO<72565", true},
        {"WMO at least", "WMO>72566", false},
        {"WMO< without number", "WMO<", false},
        {"several parts, all met", "CN=US:Lat>39:Lon<-100:P<2", true},
        {"several parts, one not met", "CN=US:Lat>39:Lon<-100:P<0", false},
        {"ST part followed by more parts", "ST:CO:P<2", true},
        {"RA< followed by more parts", "RA<40:-105:100:ST=CO", true},
        {"RA< followed by a part not met", "RA<40:-105:100:ST=WY", false},
        {"unknown keyword", "XX=1", false},
        {"empty parts", "ST=CO::P<2", false},
        {"separators only", ":::", false},
    };
    // The two traces attach the row's reason and its criterion text to any failure, so a failing
    // row among the fifty-odd can be found.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        SCOPED_TRACE(row.criterion);
        EXPECT_EQ(match({row.criterion}, kDenver), row.met ? 0 : -1);
    }
}

// The WMO part is compared as text against the number printed with five digits. Stockholm's 2485
// therefore prints as 02485: "WMO=2485" fails, while "WMO=02485" and the plain form "02485" match.
// The one-letter state "Q" is padded to " Q", so its state-country text needs that leading blank.
TEST(CtyDataCmp, WmoTextsBelowTenThousandAndStateCountryPadding) {
    // "%5.5d": 2485 is 02485; "%2s_%2s" pads a one-letter state.
    EXPECT_EQ(match({"WMO=02485"}, kStockholm), 0);
    EXPECT_EQ(match({"WMO=2485"}, kStockholm), -1);
    EXPECT_EQ(match({"02485"}, kStockholm), 0);
    const CtyRecord one = station("Odd", "Q", "ZZ", "ODD", 1, 0.0f, 0.0f, 0.0f, 1);
    EXPECT_EQ(match({"ST= Q_ZZ"}, one), 0);
    EXPECT_EQ(match({"WMO=00001"}, one), 0);
}

// Each of the three criteria suits a different record, so the returned index shows which one was
// met. Denver is met by its identifier (0), Boulder by its WMO text (1), and Calgary at 51.11 N by
// Lat>45 (2). Stockholm at 59.35 N is met by none, since Lat>60 fails.
TEST(CtyDataCmp, PlainFormsAndTheOrderOfCriteria) {
    const std::vector<std::string> three = {"DEN", "72469", "Lat>45"};
    EXPECT_EQ(match(three, kDenver), 0) << "identifier";
    EXPECT_EQ(match(three, kBoulder), 1) << "five-digit WMO text";
    EXPECT_EQ(match(three, kCalgary), 2) << "latitude 51";
    EXPECT_EQ(match({"DEN", "72469", "Lat>60"}, kStockholm), -1) << "meets none";

    EXPECT_EQ(match({"den"}, kDenver), 0) << "identifier, case ignored";
    // A plain text of five or more characters can also match as a name prefix, ignoring case.
    // "Denv" has four characters and fails. "Den" matches only as an identifier, so Denton (DTO)
    // gives -1 and Denver (DEN) gives 0.
    EXPECT_EQ(match({"Denve"}, kDenver), 0) << "name prefix of 5 characters";
    EXPECT_EQ(match({"dENVE"}, kDenver), 0) << "name prefix, case ignored";
    EXPECT_EQ(match({"Denv"}, kDenver), -1) << "4 characters are no name prefix";
    const CtyRecord denton = station("Denton", "TX", "US", "DTO", 3, 33.2f, -97.2f, 200.0f, 72259);
    EXPECT_EQ(match({"Den"}, denton), -1) << "3 characters name only an identifier";
    EXPECT_EQ(match({"Den"}, kDenver), 0);

    // The first criterion met decides the index. ST=WY fails and ST=CO is met, so the result is 1
    // even though DEN would also be met at 2. The empty text at index 0 meets nothing, so DEN
    // gives 1.
    EXPECT_EQ(match({"ST=WY", "ST=CO", "DEN"}, kDenver), 1) << "the first criterion met wins";
    EXPECT_EQ(match({"ST=CO:P<2", "BOU"}, kBoulder), 1);
    EXPECT_EQ(match({"", "DEN"}, kDenver), 1) << "an empty criterion meets nothing";
}

// A count of zero or below gives 1, even with a null array. A null criterion is passed over, so
// DEN at index 1 gives 1. A null record gives -1.
TEST(CtyDataCmp, CountsAndOddCriteria) {
    EXPECT_EQ(CTY_data_cmp(0, nullptr, &kDenver), 1);
    EXPECT_EQ(CTY_data_cmp(-2, nullptr, &kDenver), 1);
    const char *with_null[] = {nullptr, "DEN"};
    EXPECT_EQ(CTY_data_cmp(2, with_null, &kDenver), 1);
    EXPECT_EQ(CTY_data_cmp(1, with_null + 1, nullptr), -1);

    // Criteria of any length and bytes: no match, no overrun.
    std::string binary;
    // Every byte value except 0, which would end the C string at once.
    for (int c = 1; c < 256; ++c)
        binary += static_cast<char>(c);
    const std::string huge(100000, 'Q');
    // Two met parts with 5000 empty parts between them. Empty parts make a criterion fail, as the
    // "ST=CO::P<2" row shows.
    const std::string many_parts = "P<9" + std::string(5000, ':') + "P<9";
    for (const std::string &c : {binary, huge, many_parts, std::string("ST=:CN=:RA<::"),
                                 std::string("RA<1e40:1e40:inf"), std::string("Lat>-1e999")}) {
        // The result is not checked here, only that each call returns.
        EXPECT_NO_FATAL_FAILURE(match({c}, kDenver));
    }
    // "-1e999" overflows to minus infinity when it is parsed, and Denver's 39.77 is above it, so
    // the part is met. Unlike "nan", an overflowed value still counts as a number.
    EXPECT_EQ(match({"Lat>-1e999"}, kDenver), 0) << "minus infinity is a number";
}

TEST(CtyDataCmp, RandomCriteriaFromTheKeywordPieces) {
    // Criteria glued from keyword pieces, values and separators in every
    // order (fixed seed): the evaluation never reads past a part or a
    // criterion, whatever is missing (the sanitizer build checks).
    const char *pieces[] = {"ST",   "ST=",  "CN",    "CN=",  "RA<",    "P=",    "P<",
                            "Lat>", "Lon=", "Elev<", "WMO=", "WMO<",   "Name=", "ID=",
                            ":",    "::",   "CO",    "US",   "CO_US",  "-105",  "40",
                            "1e9",  "nan",  "",      "\xff", "Denver", "72565"};
    // A linear congruential generator with a fixed seed, so every run builds the same 20000
    // criteria. Each draw is 15 bits, taken from the upper half of the state.
    unsigned seed = 12345u;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    int met = 0;
    for (int n = 0; n < 20000; ++n) {
        std::string c;
        // Zero to seven pieces; a length of 0 gives the empty criterion.
        const unsigned len = next() % 8;
        for (unsigned i = 0; i < len; ++i)
            c += pieces[next() % (sizeof pieces / sizeof pieces[0])];
        const int r = match({c}, kDenver);
        // A single criterion can only give 0 or -1. ASSERT stops at the first other value and
        // prints the glued text.
        ASSERT_TRUE(r == 0 || r == -1) << c;
        met += r == 0;
        // The only glued texts whose answer is known here: whole parts of Denver in the ':' form.
        if (c == "ST:CO" || c == "CN:US") {
            EXPECT_EQ(r, 0) << c;
        }
    }
    // At least one random criterion must be met, so the loop cannot pass just because every
    // criterion fails.
    EXPECT_GT(met, 0);
}

// CTY_id_cmp gives 1 when the text starts with a keyword form, in any case, whatever the
// identifier is. It also gives 1 when the text equals the identifier ignoring case, and 0
// otherwise. A null text or a null identifier gives 0.
TEST(CtyIdCmp, QueriesAndIdentifiers) {
    struct Row {
        const char *why;
        const char *text;
        const char *id;
        int result;
    } rows[] = {
        {"a state query", "ST=CO", "XYZ", 1},
        {"a state part", "ST:CO", "XYZ", 1},
        {"keywords ignore case", "lat<5", "XYZ", 1},
        {"a radius query", "RA<1:2:3", "XYZ", 1},
        {"a WMO query", "wmo>1", "XYZ", 1},
        {"the identifier, case ignored", "den", "DEN", 1},
        {"another identifier", "DENVER", "DEN", 0},
        {"ST alone is no query", "ST", "XYZ", 0},
        {"a keyword inside the text", "xST=CO", "XYZ", 0},
        {"no text", nullptr, "DEN", 0},
        {"no identifier", "DEN", nullptr, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(CTY_id_cmp(row.text, row.id), row.result);
    }

    // CTY_ids_cmp looks only at the first n texts: with 2 the "den" entry matches, with 1 only
    // "ABC" is seen and gives 0. A count of zero or below gives 1, and so does any query text in
    // the list, such as "P<3".
    const char *list[] = {"ABC", "den"};
    EXPECT_EQ(CTY_ids_cmp(2, list, "DEN"), 1);
    EXPECT_EQ(CTY_ids_cmp(1, list, "DEN"), 0);
    EXPECT_EQ(CTY_ids_cmp(0, list, "DEN"), 1);
    EXPECT_EQ(CTY_ids_cmp(-1, list, "DEN"), 1);
    const char *query[] = {"ABC", "P<3"};
    EXPECT_EQ(CTY_ids_cmp(2, query, "DEN"), 1);
}

} // namespace
