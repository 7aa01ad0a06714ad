// The template engine core: one parser, and expansion, listing, search
// patterns and matching read from its segments, with the naming state, keys
// and resources given as values; the bounded latest-file search with a
// made-up directory.
#include <gtest/gtest.h>

#include <fnmatch.h>

#include <set>
#include <string>
#include <vector>

#include "testing/dates.h"
#include "util/date.h"
#include "util/files_template_internal.h"

namespace {

using datetest::make;
using namespace qmx::files;

constexpr int kMissing = -9999;

DateRecord unset() {
    DateRecord d;
    DATE_init(&d);
    return d;
}

// The segments as a short text: literal text in quotes, codes by letter with
// N, a named path in braces.
std::string shape(const Template &t) {
    std::string s;
    for (const Segment &c : t.segments) {
        if (!s.empty()) s += ' ';
        if (c.kind == Kind::Literal) {
            s += '"' + c.text + '"';
        } else if (c.kind == Kind::End) {
            s += "end";
        } else if (c.kind == Kind::NamedPath) {
            s += '{' + c.text + '}';
        } else {
            if (c.has_n) s += std::to_string(c.n);
            s += c.letter;
        }
    }
    return s;
}

TEST(TemplateCore, ParserSegments) {
    struct Row {
        const char *why;
        const char *tmpl;
        const char *shape;
    } rows[] = {
        {"empty", "", ""},
        {"path, date codes and literal text", "%D/%y%m%d%h.sfc", "D \"/\" y m d h \".sfc\""},
        {"braces dropped, blanks as underscores", "a{b} c%Y", "\"ab_c\" Y"},
        {"braces alone make an empty literal", "{}%y", "\"\" y"},
        {"N, with 0 read as 1 and a cap of 999", "%3h%0n%12345d", "3h 1n 999d"},
        {"percent and key codes", "%%%r%5q", "% r 5q"},
        {"named path to its brace", "%{my_path}/x", "{my_path} \"/x\""},
        {"named path without a closing brace", "%{open", "{open}"},
        {"the template ends inside a code", "ab%12", "\"ab\" end"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(shape(parse_template(row.tmpl)), row.shape);
    }
}

// Every reading of one template under one context: the expansion for a
// record, the listing pattern, the search pattern (which the expansion must
// fit), and the match of the expansion back into a date.
TEST(TemplateCore, ReadingsOfOneParse) {
    TemplateContext ctx;
    ctx.ext = "hourly";
    ctx.keys['r'] = "us_east";
    ctx.resources["data_path"] = "/data";
    ctx.resources["grid_path"] = "";
    ctx.resources["odd"] = "/a*b";
    struct Row {
        const char *why;
        const char *tmpl;
        const char *name;    // for 2024-03-05 14:30, nothing selected
        int period;          // seconds
        const char *listing; // pattern
        const char *search;  // glob pattern
    } rows[] = {
        // Names by hand from the code table; periods from the finest code.
        {"hourly surface", "%D/%y%m%d%h.sfc", "/data/24030514.sfc", 3600,
         "/data/[0-9]?[0-9]?[0-9]?[0-9]?.sfc", "/data/****.sfc"},
        {"four-digit year, minutes", "%Y%m%d%h%n", "202403051430", 60,
         "?[0-9]??[0-9]?[0-9]?[0-9]?[0-9]?", "*****"},
        {"day of the year and N=3 hours", "%Y%j%3h", "202406512", 10800, "?[0-9]???[0-9]?[0-9]?",
         "***"},
        {"month name", "%b%d", "mar05", 86400, "?[a-z]?[0-9]?", "**"},
        {"extension and key", "%e_%r_%y", "hourly_us_east_24", kMissing, "hourly_us_east_[0-9]?",
         "hourly_us_east_*"},
        {"an unset path resource gives .", "%G/%h", "./14", 3600, "./[0-9]?", "./*"},
        {"glob characters of a resource are escaped in the search", "%{odd}/%h", "/a*b/14", 3600,
         "/a*b/[0-9]?", "/a\\*b/*"},
        {"an empty key", "%k%3k", "00", kMissing, "*???", "00"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        const Template t = parse_template(row.tmpl);
        const DateRecord rec = make(2024, 3, 5, 14, 30);
        const Expansion x = expand(t, rec, unset(), unset(), ctx);
        EXPECT_EQ(x.name, row.name);
        EXPECT_EQ(x.period, row.period);
        EXPECT_EQ(list_pattern(t, ctx), row.listing);
        EXPECT_EQ(search_pattern(t, ctx), row.search);
        EXPECT_EQ(fnmatch(row.search, row.name, FNM_PATHNAME), 0);
        // Matched back, the name gives the same name and the same fields.
        const Match m = match(t, x.name, unset(), unset(), ctx, true);
        EXPECT_EQ(m.name, x.name);
        EXPECT_EQ(m.period, x.period);
        for (auto f : {&DateRecord::year, &DateRecord::month, &DateRecord::day, &DateRecord::hour,
                       &DateRecord::minute})
            if (x.date.*f != kMissing) {
                EXPECT_EQ(m.date.*f, x.date.*f);
            }
    }
}

TEST(TemplateCore, MatchSteps) {
    TemplateContext ctx;
    const Template t = parse_template("%y%m.%e");
    const Match m = match(t, "2403.raob", unset(), unset(), ctx, true);
    EXPECT_EQ(m.ext, "raob"); // learned up to the end of the name
    ASSERT_EQ(m.steps.size(), 3u);
    EXPECT_EQ(m.steps[0].code, "%y");
    EXPECT_EQ(m.steps[0].template_rest, "%m.%e");
    EXPECT_EQ(m.steps[0].name_rest, "03.raob");
    EXPECT_EQ(m.steps[0].value, 24);
    EXPECT_EQ(m.steps[2].out, "2403.");
    EXPECT_EQ(m.steps[2].piece, "raob");
    EXPECT_TRUE(match(t, "2403.raob", unset(), unset(), ctx, false).steps.empty());
}

TEST(TemplateCore, NameSpread) {
    DateRecord hour = unset();
    hour.hour = 12;
    DateRecord cycle = unset();
    cycle.hour = -306;
    DateRecord year = unset();
    year.year = 2020;
    struct Row {
        const char *why;
        const char *tmpl;
        DateRecord sel;
        bool bounded;
        long long below, above; // seconds
    } rows[] = {
        // Hand sums of the rule: N of the finest field of the chain from the
        // year, N-1 of each larger one, widened by a selected field's unit.
        {"hourly", "%y%m%d%h", unset(), true, 3600, 0},
        {"three-hourly", "%Y%m%d%3h", unset(), true, 10800, 0},
        {"day of the year", "%Y%j", unset(), true, 86400, 0},
        {"a gap in the chain: the year bounds it", "%Y%d%h", unset(), true, 366 * 86400LL, 0},
        {"decades", "%10Y%m", unset(), true, 9 * 366 * 86400LL + 31 * 86400LL, 0},
        {"a selected hour: a day either way", "%y%m%d%h", hour, true, 3600 + 86400, 86400},
        {"no year", "%m%d%h", unset(), false, 0, 0},
        {"a selected year", "%y%m%d%h", year, false, 0, 0},
        {"a cycle", "%y%m%d%h", cycle, false, 0, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        const auto s = name_spread(parse_template(row.tmpl), row.sel);
        ASSERT_EQ(s.has_value(), row.bounded);
        if (!s) continue;
        EXPECT_EQ(s->below, row.below);
        EXPECT_EQ(s->above, row.above);
    }
}

TEST(TemplateCore, LatestSearchPlans) {
    constexpr long long kHour = 3600;
    const long long start = 1000 * kHour + 1200; // 20 minutes into a period
    struct Row {
        const char *why;
        int sign;
        long long count;
        std::vector<long long> present; // periods back (or on) with a file
        bool bounded;                   // with a spread of one hour
        bool found;
        long long index;
        long long most_tried;
    } rows[] = {
        {"the first period", -1, 500, {0}, true, true, 0, 1},
        {"far back: one look", -1, 1 << 30, {900}, true, true, 900, 1},
        {"the newest of several", -1, 500, {40, 3, 7}, true, true, 3, 1},
        {"beyond the count", -1, 500, {900}, true, false, 500, 0},
        {"no count", -1, 0, {0}, true, false, 0, 0},
        {"forward", 1, 500, {-5, 12}, true, true, 12, 1},
        {"forward, every file earlier", 1, 1 << 30, {-5}, true, false, 1 << 30, 0},
        {"no files", -1, 1 << 30, {}, true, false, 1 << 30, 0},
        {"unbounded names: the eight-year cap",
         -1,
         1LL << 40,
         {},
         false,
         false,
         1LL << 40,
         8 * 366 * 24 + 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        SearchPlan plan;
        plan.start = start;
        plan.sign = row.sign;
        plan.period = kHour;
        plan.count = row.count;
        std::set<long long> files;
        for (long long k : row.present) {
            const long long t = start + row.sign * k * kHour;
            files.insert(t - t % kHour); // the period's name shows its hour
            plan.shown.push_back(t - t % kHour);
        }
        plan.files = row.bounded ? files.size() : 1;
        if (row.bounded) plan.spread = NameSpread{kHour, 0};
        const SearchResult r = search_latest(
            plan, [&](long long, long long t) { return files.count(t - t % kHour) > 0; });
        EXPECT_EQ(r.found, row.found);
        EXPECT_EQ(r.index, row.index);
        EXPECT_LE(r.tried, row.most_tried);
    }
}

TEST(TemplateCore, PathHelpers) {
    struct Row {
        const char *name;
        int separators;
        const char *path; // null: none
    } rows[] = {
        {"/data/x/24030514.x", 1, "/data/x"},
        {"/data/sub/24.x", 2, "/data"},
        {"c:x", 1, "c"},
        {"24.x", 1, nullptr},
        {"/a/b", 0, nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const auto p = extract_path(row.name, row.separators);
        ASSERT_EQ(p.has_value(), row.path != nullptr);
        if (p) {
            EXPECT_EQ(*p, row.path);
        }
    }
}

} // namespace
