// Long and malformed inputs: command lines with oversized keys and values,
// many words, odd bytes and null words; the time parser and the number
// conversions with texts far beyond any field.  Run under the sanitizers,
// these show that nothing reads or writes outside its storage.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "resource/resrc.h"
#include "testing/fixtures.h"
#include "util/date.h"
#include "util/files.h"
#include "util/string.h"
#include "util/tools.h"

namespace {

const int kKeys[] = {
    RES_OPT_HELP,        RES_OPT_BATCH,  RES_OPT_MESSAGE,    RES_OPT_FILE_PATH, RES_OPT_PLOT_DOMAIN,
    RES_OPT_GRID_DOMAIN, RES_OPT_REGION, RES_OPT_STAT_PRIOR, RES_OPT_PARAMETER, 0};
const int kPos[] = {RES_OPT_VALUE, 0};

void init(const std::vector<std::string> &words) {
    static std::vector<std::string> keep;
    keep.assign(1, "dezevir");
    keep.insert(keep.end(), words.begin(), words.end());
    std::vector<const char *> argv;
    for (const auto &w : keep)
        argv.push_back(w.c_str());
    RES_init(static_cast<int>(argv.size()), argv.data(), kKeys, kPos);
}

TEST(ResRobust, OversizedKeyIsIgnoredWithItsValue) {
    const std::string key49 = "-" + std::string(49, 'k');
    const std::string key50 = "-" + std::string(50, 'k');
    const std::string huge = "-" + std::string(100000, 'z');
    qmxtest::Capture err(2);
    init({key50, "v1", huge + "=v2", key49, "v3", "-pd", "us"});
    EXPECT_EQ(RES_get(std::string(50, 'k').c_str()), nullptr);
    EXPECT_STREQ(RES_get(std::string(49, 'k').c_str()), "v3"); // the longest key kept
    EXPECT_EQ(RES_get("value"), nullptr); // the value words went with their keys
    EXPECT_STREQ(RES_get("plot_domain"), "us");
    EXPECT_EQ(err.text(), ""); // dropped silently, like every word that fits nothing
}

TEST(ResRobust, LongValuesAreKeptWhole) {
    const std::string domain(100000, 'x');
    init({"-pd", domain, "-pa=" + domain});
    EXPECT_EQ(std::string(RES_get("plot_domain")), domain);
    EXPECT_EQ(std::string(RES_get("parameter")), domain);
}

TEST(ResRobust, ManyPositionalValues) {
    std::vector<std::string> words;
    for (int i = 0; i < 3000; ++i)
        words.push_back(std::to_string(i));
    init(words);
    int n = 0;
    char **list = nullptr;
    EXPECT_EQ(RES_getvals("value", &n, &list), 3000);
    ASSERT_EQ(n, 3000);
    EXPECT_STREQ(list[0], "0");
    EXPECT_STREQ(list[2999], "2999");
    free_parsed_array(n, list);
}

TEST(ResRobust, ManyDistinctKeys) {
    // Every unknown key is an entry of its own: each keeps its value, a
    // repeated key replaces its value in place, the list keeps its order.
    std::vector<std::string> words;
    for (int i = 0; i < 20000; ++i) {
        words.push_back("-key" + std::to_string(i));
        words.push_back("v" + std::to_string(i));
    }
    words.push_back("-key7");
    words.push_back("again");
    qmxtest::Capture out(1);
    init(words);
    EXPECT_STREQ(RES_get("key0"), "v0");
    EXPECT_STREQ(RES_get("key19999"), "v19999");
    EXPECT_STREQ(RES_get("key7"), "again");
    EXPECT_EQ(RES_get("key20000"), nullptr);
    RES_list();
    const std::string listed = out.text();
    const size_t first = listed.find("key0: v0\n");
    const size_t seventh = listed.find("key7: again\n");
    const size_t last = listed.find("key19999: v19999\n");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(seventh, std::string::npos);
    ASSERT_NE(last, std::string::npos);
    EXPECT_LT(first, seventh);
    EXPECT_LT(seventh, last);
}

TEST(ResRobust, OddWords) {
    init({"", "-\xff", "-=", "-pd=", "--=", "-\t", "--\xe9t\xe9", "-h=", "-me", "-"});
    EXPECT_STREQ(RES_get("plot_domain"), "");
    EXPECT_STREQ(RES_get("help"), "");     // "=" gives an empty value, kept
    EXPECT_STREQ(RES_get("message"), "-"); // a lone dash is a value
    // Everything else is positional, the empty word included.
    EXPECT_STREQ(RES_get("value"), "\n-\xff\n-=\n--=\n-\t\n--\xe9t\xe9");
}

TEST(ResRobust, NullWordsAndVectorAreSkipped) {
    const char *argv[] = {"dezevir", "-pd", nullptr, "us", nullptr};
    RES_init(5, argv, kKeys, kPos);
    EXPECT_STREQ(RES_get("plot_domain"), "");
    EXPECT_STREQ(RES_get("value"), "us");
    // No command line at all.
    EXPECT_EQ(RES_init(0, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(RES_get_prog(), nullptr);
}

TEST(ResRobust, TimeParserWithLongAndOddTexts) {
    constexpr int M = QMX_MISSING;
    struct Row {
        const char *why;
        std::string text;
        int day, hour, minute;
    };
    const Row rows[] = {
        {"huge hour is clamped", "99999999999999999999:5", M, INT_MAX, 5},
        {"huge negative minutes", "-:99999999999999999999", M, M, -INT_MAX},
        {"many digits after the number sign", "#" + std::string(5000, '1'), 11, 11, 11},
        {"a long run of day letters", std::string(5000, 'd'), M, M, M},
        {"days then garbage", "3d" + std::string(5000, 'x'), 3, M, M},
        {"number sign alone", "#", M, M, M},
        {"colon alone", ":", M, M, M},
        {"dash colon alone", "-:", M, M, M},
        {"dash alone", "-", M, M, M},
        {"letter d alone", "d", M, M, M},
        {"blanks before numbers are skipped", " 1d 2: 3", 1, 2, 3},
        {"high bytes", "\xff\xfe\xfd", M, M, M},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(RES_conv_data(row.text.c_str(), nullptr, 0, RES_HOUR), 1);
        DateRecord d{};
        FILE_get_time(&d);
        EXPECT_EQ(d.day, row.day);
        EXPECT_EQ(d.hour, row.hour);
        EXPECT_EQ(d.minute, row.minute);
    }
}

TEST(ResRobust, NumbersWithLongTexts) {
    const std::string digits(10000, '9');
    int32_t i = 0;
    RES_conv_data(digits.c_str(), &i, sizeof i, RES_INT);
    EXPECT_EQ(i, INT_MAX);
    RES_conv_data(("0x" + std::string(10000, 'f')).c_str(), &i, sizeof i, RES_INT);
    EXPECT_EQ(i, INT_MAX);
    int16_t s = 0;
    RES_conv_data(digits.c_str(), &s, sizeof s, RES_SHORT);
    EXPECT_EQ(s, INT16_MAX);
    float f = 0.0f;
    RES_conv_data(("-" + digits).c_str(), &f, sizeof f, RES_FLOAT);
    EXPECT_LT(f, -1e38f);
    char buf[8];
    RES_conv_data(digits.c_str(), buf, sizeof buf, RES_COPY);
    EXPECT_STREQ(buf, "9999999");
}

} // namespace
