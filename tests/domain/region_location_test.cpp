// Domain specifications centred on a place of the location database
// ("id:IDENT", "id:FILE:IDENT"), with a database written for the test and
// without one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "console/mess.h"
#include "testing/domains.h"
#include "domain/region.h"
#include "resource/flag.h"
#include "resource/resrc.h"
#include "testing/fixtures.h"

using domtest::expect_record;
using domtest::Rec;
using ::testing::EndsWith;
using ::testing::HasSubstr;

namespace {

class Location : public ::testing::Test {
  protected:
    void SetUp() override {
        // sao.cty is the database read when no file is named.
        data.write("sao.cty", "Boulder CO US BOU 3 40.01 -105.25 1655 72476 0\n"
                              "Denver CO US DEN 1 39.75 -104.87 1611 72469 0\n");
        // The same identifier elsewhere, to show which file was read.
        data.write("stations.cty", "Denver_Intl CO US DEN 1 39.86 -104.67 1656 72565 0\n");
        RES_put("file_path", data.path().c_str());
        // With these traces on, each decode prints the form that matched on standard output; the
        // rows check the end of that line.
        MESS_set(MESS_LEVEL_SET,
                 MESS_DEBUG & MESS_PART_C); // traces on, to see the form that matched
    }
    int decode(const char *text) {
        qmxtest::Capture o(1);
        qmxtest::Capture e(2);
        const int result = DOM_decode(text, &dom);
        out = o.text();
        err = e.text();
        return result;
    }
    qmxtest::TempDir data;
    DomainRecord dom;
    std::string out;
    std::string err;
};

TEST_F(Location, FormsWithALocation) {
    // Only the centre comes from the place; projection, grid 25 by 17 and spacing 1.2 are the
    // defaults also seen for "ps,40,-100".
    const Rec den =
        Rec().proj(DOM_PROJ_PS).centre(39.75f, -104.87f).grid(25, 17).spacing(1.2f, 1.2f);
    struct Row {
        const char *why;
        const char *text;
        const char *form;
        DomainRecord want;
    };
    const Row rows[] = {
        {"location alone reads as centre", "id:DEN", " 0 clat,clon\n", den.r},
        {"prefix and identifier in any case", "ID:den", " 0 clat,clon\n", den.r},
        {"location with spacings", "ps,id:DEN,1.2,1.5", " 0 proj,clat,clon,dx,dy\n",
         Rec(den).spacing(1.2f, 1.5f).r},
        {"location with grid and one spacing", "ps,id:DEN,21,11,0.8",
         " 0 proj,clat,clon,nx,ny,dx\n", Rec(den).grid(21, 11).spacing(0.8f, 0.8f).r},
        {"location from a named file", "ps,-105,id:stations.cty:DEN,25,17,1.2,1.2",
         " 0 proj,plon,clat,clon,nx,ny,dx,dy\n", Rec(den).plon(-105).centre(39.86f, -104.67f).r},
        {"keyword options and a location", "lc:40:-95:30:60,id:DEN", " 0 proj,clat,clon\n",
         Rec(den).proj(DOM_PROJ_LAMBERT).plat(40).plon(-95).params(30, 60).r},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(decode(row.text), 1);
        EXPECT_THAT(out, EndsWith(row.form));
        // No row may write to standard error.
        EXPECT_EQ(err, "");
        expect_record(dom, row.want);
    }
}

TEST_F(Location, UnknownPlaceIsAnInvalidDomain) {
    // An identifier missing from the database makes the whole text an invalid domain.
    EXPECT_EQ(decode("id:XXX"), -1);
    EXPECT_EQ(err, "DOM_decode: Invalid plot domain\n");
    EXPECT_EQ(FLAG_get(FLAG_DOMAIN_RESULT), -1);
}

TEST(LocationMissing, NoStationDatabase) {
    qmxtest::TempDir empty;
    RES_put("file_path", empty.path().c_str());
    DomainRecord d;
    qmxtest::Capture o(1);
    qmxtest::Capture e(2);
    const int result = DOM_decode("id:DEN", &d);
    const std::string err = e.text();
    o.restore();
    e.restore();
    EXPECT_EQ(result, -1);
    // The database error names the default sao.cty joined to file_path, and the decoder's own
    // failure message is the last line.
    EXPECT_THAT(
        err, HasSubstr("CTY_open_file: Database file not found: " + empty.path() + "/sao.cty\n"));
    EXPECT_THAT(err, EndsWith("DOM_decode: Invalid plot domain\n"));
}

} // namespace
