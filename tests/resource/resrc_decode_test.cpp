// Start-up and resolution: the command-line word classes and their rules,
// the pre-scan of "-na"/"-df", positional binding, the environment and the
// defaults files along the search path, precedence, and the application of
// the global option types.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "console/mess.h"
#include "resource/flag.h"
#include "resource/resrc.h"
#include "testing/fixtures.h"
#include "util/date.h"
#include "util/string.h"
#include "util/tools.h"

namespace {

// The option lists of the domain-transformation command.
const std::vector<int> kKeys = {57, 3, 73, 48, 84, 110, 96, 98, 83};
const std::vector<int> kPos = {104};

// Runs RES_init with the program name and `words`; the lists get their 0.
void init(const std::vector<std::string> &words, std::vector<int> keys = kKeys,
          std::vector<int> pos = kPos, const char *prog = "/usr/bin/dezevir") {
    // Being static, the storage is reused by the next call to init, which overwrites the previous
    // command line's words.
    static std::vector<std::string> keep; // the vector must outlive the call
    // argv[0] is the program path. Its part after the last '/', dezevir, is the section name that
    // the defaults-file tests address.
    keep.assign(1, prog);
    keep.insert(keep.end(), words.begin(), words.end());
    // One pointer into keep per word, in order, so argv.size() counts the program name as well.
    std::vector<const char *> argv;
    for (const auto &w : keep)
        argv.push_back(w.c_str());
    // keys and pos are taken by value, so appending the terminating 0 changes neither the caller's
    // vectors nor kKeys and kPos.
    keys.push_back(0);
    pos.push_back(0);
    // Every row expects 1 here, including rows with unknown codes, words that resolve to nothing,
    // or empty code lists.
    EXPECT_EQ(RES_init(static_cast<int>(argv.size()), argv.data(), keys.data(), pos.data()), 1);
}

// What a resource must hold after start-up: kAbsent (no entry), kBare (entry
// without value, read as "") or kText (the given text).
enum Kind { kAbsent, kBare, kText };
// One expected resource, looked up by name with RES_get. text is read only for kText and is
// nullptr in the other rows.
struct Expect {
    const char *name;
    Kind kind;
    const char *text;
};

// Because check returns void, a failed ASSERT_NE ends only this check. The row's later
// expectations still run, and EXPECT_STREQ never receives a null pointer.
void check(const Expect &e) {
    // A row checks several names, so the trace tells which resource a failure belongs to.
    SCOPED_TRACE(e.name);
    const char *got = RES_get(e.name);
    switch (e.kind) {
    case kAbsent:
        EXPECT_EQ(got, nullptr);
        break;
    // For example a switch such as -ba, or -me as the last word, which has nothing to take as its
    // value.
    case kBare:
        ASSERT_NE(got, nullptr);
        EXPECT_STREQ(got, "");
        break;
    case kText:
        ASSERT_NE(got, nullptr);
        EXPECT_STREQ(got, e.text);
        break;
    }
}

// One table case: the command words, the resources they must produce, the code lists handed to
// RES_init, and environment variables set while it runs.
struct WordRow {
    const char *why;
    std::vector<std::string> words;
    std::vector<Expect> expect;
    // Rows that omit keys and pos run against the domain command's lists. Rows giving {} pass an
    // empty list, which init still terminates with 0.
    std::vector<int> keys = kKeys;
    std::vector<int> pos = kPos;
    // Each pair becomes a guarded variable before start-up, so an environment value competes with
    // the command line, as in the qmxvalue rows.
    std::vector<std::pair<std::string, std::string>> env = {};
};

// Rows worked out by hand from the word classes and the lookup order.
const WordRow kWordRows[] = {
    {"abbreviation and next word", {"-pd", "us"}, {{"plot_domain", kText, "us"}}},
    {"value after equals sign", {"-pd=us"}, {{"plot_domain", kText, "us"}}},
    {"double dash", {"--pd", "us"}, {{"plot_domain", kText, "us"}}},
    {"double dash with equals sign", {"--pd=us"}, {{"plot_domain", kText, "us"}}},
    {"abbreviation in capitals", {"-PD", "us"}, {{"plot_domain", kText, "us"}}},
    {"whole name", {"-Plot_Domain", "us"}, {{"plot_domain", kText, "us"}}},
    {"name prefix", {"-plot", "us"}, {{"plot_domain", kText, "us"}}},
    {"single letter: first keyed row whose name begins with it",
     {"-p", "us"},
     {{"plot_domain", kText, "us"}, {"p", kAbsent, nullptr}}},
    {"help switch leaves the next word positional",
     {"-h", "extra"},
     {{"help", kBare, nullptr}, {"value", kText, "extra"}}},
    {"batch switch leaves the next word positional",
     {"-ba", "extra"},
     {{"batch", kBare, nullptr}, {"value", kText, "extra"}}},
    {"a value after equals sign stays on a switch", {"-ba=yes"}, {{"batch", kText, "yes"}}},
    {"negative number is taken as the value", {"-pd", "-5"}, {{"plot_domain", kText, "-5"}}},
    {"a keyed word is not taken as the value",
     {"-pd", "-ba"},
     {{"plot_domain", kBare, nullptr}, {"batch", kBare, nullptr}}},
    {"a double-dash word is taken as the value", {"-pd", "--pd"}, {{"plot_domain", kText, "--pd"}}},
    {"lone double dash is taken as the value", {"-pd", "--"}, {{"plot_domain", kText, "--"}}},
    {"option at the end has no value", {"-me"}, {{"message", kBare, nullptr}}},
    {"empty value after equals sign", {"-pa="}, {{"parameter", kText, ""}}},
    {"only the first equals sign splits", {"-pa=a=b"}, {{"parameter", kText, "a=b"}}},
    {"a later option replaces an earlier one",
     {"-pd", "us", "-pd", "ne"},
     {{"plot_domain", kText, "ne"}}},
    {"unknown key is a free resource named as typed",
     {"-xyz", "12", "-Qq"},
     {{"xyz", kText, "12"}, {"Qq", kBare, nullptr}, {"value", kAbsent, nullptr}}},
    {"double dash alone is ignored",
     {"--", "earth2proj", "--"},
     {{"value", kText, "earth2proj"}, {"--", kAbsent, nullptr}}},
    {"negative coordinates are positional",
     {"earth2proj", "-40,100"},
     {{"value", kText, "earth2proj\n-40,100"}}},
    {"dash followed by a point is positional", {"-.5"}, {{"value", kText, "-.5"}}},
    {"lone dash is positional", {"-"}, {{"value", kText, "-"}}},
    {"three dashes are positional", {"---pd"}, {{"value", kText, "---pd"}}},
    {"dash followed by equals sign is positional", {"-=x"}, {{"value", kText, "-=x"}}},
    {"three positional values make a list of three",
     {"a", "b", "c"},
     {{"value", kText, "a\nb\nc"}}},
    {"program name option",
     {"-na", "other"},
     {{"name", kText, "other"}, {"na", kAbsent, nullptr}, {"value", kAbsent, nullptr}}},
    {"program name by its shortest prefix", {"-n", "other"}, {{"name", kText, "other"}}},
    {"program name in capitals is ignored entirely",
     {"-NA", "other"},
     {{"name", kAbsent, nullptr}, {"NA", kAbsent, nullptr}, {"value", kAbsent, nullptr}}},
    {"defaults path option", {"-df", "/nowhere"}, {{"default", kText, "/nowhere"}}},
    {"defaults path by its long key", {"-default=/nowhere"}, {{"default", kText, "/nowhere"}}},
    {"double-dash defaults path is ignored entirely",
     {"--df=/nowhere"},
     {{"df", kAbsent, nullptr}, {"value", kAbsent, nullptr}}},
    {"boolean after equals sign",
     {"-ic=false"},
     {{"icon", kText, "false"}, {"value", kAbsent, nullptr}},
     {59},
     {104}},
    {"boolean never takes the next word",
     {"-ic", "false"},
     {{"icon", kBare, nullptr}, {"value", kText, "false"}},
     {59},
     {104}},
    {"shared abbreviation: the earlier row wins (input first)",
     {"-in", "x"},
     {{"input", kText, "x"}, {"con_interval", kAbsent, nullptr}},
     {68, 37},
     {}},
    {"shared abbreviation: the earlier row wins (interval first)",
     {"-in", "x"},
     {{"con_interval", kText, "x"}, {"input", kAbsent, nullptr}},
     {37, 68},
     {}},
    {"longer abbreviation of the same resource",
     {"-inp", "y"},
     {{"input", kText, "y"}},
     {37, 111},
     {}},
    {"positional values without positional rows are dropped",
     {"a", "-h"},
     {{"value", kAbsent, nullptr}, {"a", kAbsent, nullptr}, {"help", kBare, nullptr}},
     {57, 3},
     {}},
    {"first positional row, then the list row",
     {"a", "b", "c"},
     {{"filename", kText, "a"}, {"value", kText, "b\nc"}},
     {},
     {49, 104}},
    {"the first list value replaces the environment's",
     {"a", "b"},
     {{"value", kText, "a\nb"}},
     kKeys,
     kPos,
     {{"qmxvalue", "env"}}},
    {"the list row's first value replaces the environment's also after a positioned row",
     {"a", "b", "c"},
     {{"filename", kText, "a"}, {"value", kText, "b\nc"}},
     {},
     {49, 104},
     {{"qmxvalue", "env"}}},
    {"a positioned row and a list row of one name collect every value",
     {"a", "b", "c"},
     {{"filename", kText, "a\nb\nc"}},
     {},
     {49, 50},
     {{"qmxfilename", "env"}}},
    {"code outside the catalogue is skipped",
     {"-pd", "us"},
     {{"plot_domain", kText, "us"}},
     {1, 84}},
};

// Test names and failure reports show the row's purpose, not its bytes.
void PrintTo(const WordRow &row, std::ostream *os) {
    *os << row.why;
}
// Turns the row's why text into a gtest parameter name, which may hold only letters, digits and
// underscores. Every other byte becomes '_', so "double dash" gives double_dash. gtest rejects
// duplicate names, so two rows must not differ only in punctuation.
std::string row_name(const ::testing::TestParamInfo<WordRow> &info) {
    // The byte is cast to unsigned char below because isalnum on a negative char value is
    // undefined.
    std::string name;
    for (const char *c = info.param.why; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

class ResWords : public ::testing::TestWithParam<WordRow> {};

// Sets the row's environment, captures standard output, starts up with the row's words and lists,
// then checks each expected resource.
TEST_P(ResWords, ResolveToResources) {
    const WordRow &row = GetParam();
    SCOPED_TRACE(row.why);
    // The guards stay in this vector until the test ends, so every variable is still set when init
    // reads the environment.
    std::vector<std::unique_ptr<qmxtest::EnvGuard>> env;
    for (const auto &[k, v] : row.env)
        env.push_back(std::make_unique<qmxtest::EnvGuard>(k, v.c_str()));
    qmxtest::Capture out(1); // the unknown code prints itself
    // Must come after the guards, because start-up reads the environment and the qmxvalue and
    // qmxfilename rows rely on it.
    init(row.words, row.keys, row.pos);
    for (const Expect &e : row.expect)
        check(e);
}

// Each kWordRows entry becomes a test of its own, named by row_name, so one failing row does not
// hide the others.
INSTANTIATE_TEST_SUITE_P(Words, ResWords, ::testing::ValuesIn(kWordRows), row_name);

// An unknown code in the key list prints its number on a line to standard output, while the known
// code after it still resolves. RES_enter on that code gives an empty, non-null name.
TEST(ResInit, UnknownCodePrintsItselfOnALine) {
    qmxtest::Capture out(1);
    init({"-pd", "us"}, {1, RES_OPT_PLOT_DOMAIN}, {}); // 1: outside the catalogue
    EXPECT_EQ(out.text(), "1\n");
    // Zero-initialised, so only a write by RES_enter can make name non-null.
    ResOption row{};
    RES_enter(&row, 1); // outside the catalogue
    ASSERT_NE(row.name, nullptr);
    EXPECT_STREQ(row.name, "");
}

// A keyed catalogue row gets name, environment variable, abbreviation and conversion type, with no
// destination. A positional row has no abbreviation but a position, here 1.
TEST(ResInit, EnterFillsRowsFromTheCatalogue) {
    ResOption keyed{}, pos{};
    RES_enter(&keyed, RES_OPT_PLOT_DOMAIN);
    EXPECT_STREQ(keyed.name, "plot_domain");
    EXPECT_STREQ(keyed.env, "qmxdomain");
    EXPECT_STREQ(keyed.abbrev, "pd");
    EXPECT_EQ(keyed.type, RES_DOMAIN);
    EXPECT_EQ(keyed.dest, nullptr);
    RES_enter(&pos, RES_OPT_FILENAME);
    EXPECT_STREQ(pos.name, "filename");
    EXPECT_EQ(pos.abbrev, nullptr);
    EXPECT_EQ(pos.position, 1);
    EXPECT_EQ(pos.type, RES_COPY);
}

TEST(ResInit, FlagsAreMissingAfterStartUp) {
    // Set to 3 before start-up, so the test shows that RES_init resets the flag to QMX_MISSING,
    // not merely that it starts out missing.
    FLAG_set(FLAG_DOMAIN_RESULT, 3);
    init({});
    EXPECT_EQ(FLAG_get(FLAG_DOMAIN_RESULT), QMX_MISSING);
    EXPECT_EQ(FLAG_batch(), 0);
    EXPECT_EQ(FLAG_help(), 0);
}

TEST(ResInit, GlobalOptionsTakeEffect) {
    // Both are switches, so each is set by its own word and neither takes the other as its value.
    init({"-ba", "-h"});
    EXPECT_EQ(FLAG_batch(), 1);
    EXPECT_EQ(FLAG_help(), 1);
    EXPECT_EQ(MESS_get(), 0xFFu); // batch alone: print, error and warning
}

// The message option comes before the batch switch, yet the level it sets remains after batch is
// applied. Batch alone would give the level checked in GlobalOptionsTakeEffect.
TEST(ResInit, ExplicitLevelSurvivesBatchWhateverTheOrder) {
    init({"-me", "mess", "-ba"});
    EXPECT_EQ(MESS_get(), 0xFFFu);
}

// The zone name before the colon is stored with a leading blank. The hour count after it becomes
// seconds: -5 * 3600 = -18000.
TEST(ResInit, TimeZoneFromEnvironment) {
    qmxtest::EnvGuard tz("qmxtz", "EST:-5");
    init({});
    EXPECT_STREQ(DATE_get_tz_str(), " EST");
    EXPECT_EQ(DATE_get_tz_off(), -5 * 3600);
}

// Without qmxtz, start-up leaves the zone as it is, and the zone string reads Z.
TEST(ResInit, TimeZoneLeftAloneWithoutVariable) {
    init({});
    EXPECT_STREQ(DATE_get_tz_str(), "Z");
}

// ---- Environment and defaults files ------------------------------------------

TEST(ResSources, PrecedenceFileEnvironmentCommandLine) {
    // One value per source: qmx.cfg in the directory named by qmxdefault, the qmxdomain variable,
    // and -pd on the command line. The command line wins, and stat_prior, set only in the file,
    // still arrives.
    qmxtest::TempDir dir;
    // Both line forms are read: name, colon and value, or name and value separated by a blank.
    dir.write("qmx.cfg", "dezevir.plot_domain: file\ndezevir.stat_prior 4\n");
    qmxtest::EnvGuard path("qmxdefault", dir.path().c_str());
    qmxtest::EnvGuard env("qmxdomain", "environment");
    init({"-pd", "line"});
    check({"plot_domain", kText, "line"});
    check({"stat_prior", kText, "4"});
}

TEST(ResSources, EnvironmentBeatsFile) {
    qmxtest::TempDir dir;
    dir.write("qmx.cfg", "dezevir.plot_domain: file\n");
    qmxtest::EnvGuard path("qmxdefault", dir.path().c_str());
    qmxtest::EnvGuard env("qmxdomain", "environment");
    init({});
    // With no -pd word, the qmxdomain variable replaces the file's plot_domain.
    check({"plot_domain", kText, "environment"});
}

TEST(ResSources, LaterDirectoriesOfThePathWin) {
    qmxtest::TempDir a, b;
    a.write("qmx.cfg", "*plot_domain us\n*.region a_only\n");
    b.write("qmx.cfg", "*plot_domain ne\n");
    // The directories are joined with ':' and read in order. A later file replaces an earlier
    // value name by name, so plot_domain comes from b, while region, set only in a, survives.
    const std::string both = a.path() + ":" + b.path();
    qmxtest::EnvGuard path("qmxdefault", both.c_str());
    init({});
    check({"plot_domain", kText, "ne"});
    check({"region", kText, "a_only"});
}

TEST(ResSources, CommandLinePathReplacesEnvironmentPath) {
    qmxtest::TempDir a, b;
    a.write("qmx.cfg", "*plot_domain from_env_path\n");
    b.write("qmx.cfg", "*plot_domain from_option_path\n");
    qmxtest::EnvGuard path("qmxdefault", a.path().c_str());
    // -df replaces the qmxdefault path rather than adding to it, so a's file is never read. The
    // path given is itself stored as the default resource.
    init({"-df", b.path()});
    check({"plot_domain", kText, "from_option_path"});
    check({"default", kText, b.path().c_str()});
}

TEST(ResSources, TagsAndSkippedItemsOfThePath) {
    qmxtest::TempDir a, b;
    a.write("qmx.cfg", "IF metric\n*plot_domain metric\nELSE\n*plot_domain plain\nEND\n");
    b.write("qmx.cfg", "*region from_b\n");
    // '+metric' sets the tag that the IF metric block tests, so its first branch applies. The item
    // starting with '#' is skipped, so b's region is never read.
    const std::string items = "+metric:" + a.path() + ":#" + b.path();
    qmxtest::EnvGuard path("qmxdefault", items.c_str());
    init({});
    check({"plot_domain", kText, "metric"});
    check({"region", kAbsent, nullptr});
}

TEST(ResSources, EmptyPathReadsDotQmxdefInTheCurrentDirectory) {
    qmxtest::TempDir here;
    here.write(".qmxdef", "dezevir.plot_domain local\n");
    qmxtest::ChdirGuard cd(here.path());
    // Stops the test before init if the directory change failed, since .qmxdef would then not be
    // in the working directory.
    ASSERT_TRUE(cd.ok());
    qmxtest::EnvGuard path("qmxdefault", "");
    init({});
    check({"plot_domain", kText, "local"});
}

// Lines for this program or for every program ('*.') are stored under the part after the last dot.
// A line addressed to another program is not stored at all.
TEST(ResSources, FreeLinesOfThisProgramAreStoredUnderTheirLastName) {
    qmxtest::TempDir dir;
    dir.write("qmx.cfg", "dezevir.colour_scheme warm\n"
                         "*.line_width 3\n"
                         "other.ignored yes\n");
    qmxtest::EnvGuard path("qmxdefault", dir.path().c_str());
    init({});
    check({"colour_scheme", kText, "warm"});
    check({"line_width", kText, "3"});
    check({"ignored", kAbsent, nullptr});
    int n = 0;
    char **list = nullptr;
    // colour_scheme is no catalogue row, so it is free text and split at commas. warm has no comma
    // and gives one item.
    RES_getvals("colour_scheme", &n, &list); // free text: split at commas
    EXPECT_EQ(n, 1);
    free_parsed_array(n, list);
}

TEST(ResSources, ProgramNameOptionSelectsTheFileSection) {
    qmxtest::TempDir dir;
    dir.write("qmx.cfg", "dezevir.plot_domain mine\nother.plot_domain theirs\n");
    qmxtest::EnvGuard path("qmxdefault", dir.path().c_str());
    // -na replaces the name used to pick file lines, so the other. line applies instead of the
    // dezevir. one.
    init({"-na", "other"});
    check({"plot_domain", kText, "theirs"});
}

TEST(ResSources, OneLineMatchesEveryRowItAddresses) {
    qmxtest::TempDir dir;
    dir.write("qmx.cfg", "*domain everywhere\n");
    qmxtest::EnvGuard path("qmxdefault", dir.path().c_str());
    init({});
    // The single '*domain' line reaches both rows whose names it addresses.
    check({"plot_domain", kText, "everywhere"});
    check({"grid_domain", kText, "everywhere"});
}

TEST(ResSources, TraceOfMatchedFileLines) {
    qmxtest::TempDir dir;
    dir.write("qmx.cfg", "Dezevir.Plot_Domain: us\n");
    qmxtest::EnvGuard path("qmxdefault", dir.path().c_str());
    MESS_set(MESS_LEVEL_SET, MESS_DEBUG); // every class, debug included
    qmxtest::Capture out(1);
    init({});
    // The mixed-case names in the file still match. Each matched line is reported as RESRC:
    // followed by program and resource name in lower case, '=' and the value.
    EXPECT_EQ(out.text(), "RESRC: dezevir.plot_domain=us\n");
}

TEST(ResSources, EnvironmentValueIsConvertedWithTheRowsType) {
    qmxtest::EnvGuard env("qmxmess", "error");
    init({});
    // The qmxmess text is converted with the message row's type into a level, just as a -me word
    // would be.
    EXPECT_EQ(MESS_get(), 0x3Fu);
}

// ---- Destinations of hand-made rows -------------------------------------------

TEST(ResDecode, RowsWithDestinationsReceiveTheirValues) {
    // Each destination starts at a value RES_decode would not produce here, so every write shows.
    int prior = -1;
    char **values = nullptr;
    int count = -1;
    // Two filled rows with the third left zeroed; RES_decode receives the table without a length.
    ResOption table[3] = {};
    // Keyed row at position 0 with abbreviation pr. Its value is converted with RES_INT into
    // prior, and sizeof prior bounds the write.
    RES_fill_obj(&table[0], "stat_prior", "qmxprior", "pr", 0, RES_INT, &prior, sizeof prior,
                 nullptr);
    // Positional list row at position 10 without abbreviation. RES_LIST stores an array of the
    // values in values and their number in count.
    RES_fill_obj(&table[1], "value", "qmxvalue", nullptr, 10, RES_LIST, &values, sizeof values,
                 &count);
    // 0x10 is read as hexadecimal, giving 16. a and b carry no key, so they go to the list row.
    const char *argv[] = {"prog", "-pr", "0x10", "a", "b"};
    EXPECT_EQ(RES_decode(argv[0], 5, argv, table), 0);
    EXPECT_EQ(prior, 16);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(values[0], "a");
    EXPECT_STREQ(values[1], "b");
    // The array belongs to the caller and is released with free_parsed_array and its count.
    free_parsed_array(count, values);
}

} // namespace
