// A program that sets a decimal-comma locale before calling the library
// reads and writes every number as the command does ("40.5" is forty and a
// half): the library's text scanning and number layout never follow the
// caller's locale. Each row reads
// one text in the "C" locale (the command's view) and again with the whole
// locale switched to German, and the two results must agree bit for bit.
// Skipped where the machine has no such locale (CI generates de_DE.UTF-8).
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <functional>
#include <string>

#include "console/mess.h"
#include "console/system.h"
#include "domain/region.h"
#include "resource/resrc.h"
#include "testing/fixtures.h"
#include "util/date.h"
#include "util/string.h"

namespace {

const char *decimal_comma_locale() {
    for (const char *l : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_ALL, l) != nullptr) return l;
    return nullptr;
}

// The bytes of whatever a reader produced, compared exactly.
using Reader = std::function<std::string(const char *)>;

template <typename T> std::string bytes(const T &v) {
    return std::string(reinterpret_cast<const char *>(&v), sizeof v);
}

std::string read_float_resource(const char *text) {
    float f = -1.0f;
    RES_conv_data(text, &f, sizeof f, RES_FLOAT);
    return bytes(f);
}

std::string read_domain(const char *text) {
    DomainRecord d;
    DOM_init(&d);
    const int r = DOM_decode(text, &d);
    return bytes(r) + bytes(d);
}

std::string read_prompted_real(const char *text) {
    qmxtest::Capture out(1);
    qmxtest::StdinFeed in(std::string(text) + "\n");
    return bytes(QMX_promptf(""));
}

std::string read_zone(const char *text) {
    DATE_set_TZ(text);
    return std::to_string(DATE_get_tz_off()) + DATE_get_tz_str();
}

std::string read_layout(const char *text) {
    char out[64] = "";
    set_num(out, sizeof out, text, 1.0f);
    return bytes(string_is_float(text)) + out;
}

std::string print_message(const char *format) {
    qmxtest::Capture out(1);
    MESS_print(MESS_PRINT, "%s %f\n", format, 40.5);
    return out.text();
}

TEST(DecimalCommaLocale, LibraryReadsNumbersAsTheCommandDoes) {
    struct Row {
        const char *text;
        Reader read;
        const char *why;
    };
    const Row rows[] = {
        {"40.5", read_float_resource, "real resource"},
        {"1.5e3x", read_float_resource, "real resource with exponent and tail"},
        {"40,5", read_float_resource, "a comma ends the number"},
        {"ps,40.5,-100.25,25,17,1.5,1.5", read_domain, "domain text"},
        {"ps:60.5,40.5,-100.25", read_domain, "projection option"},
        {"2.5", read_prompted_real, "prompted real"},
        {"EST:-5.5", read_zone, "time-zone offset in hours"},
        {"6.2.1", read_layout, "number layout"},
        {"%f", print_message, "message with a real"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why);
        std::setlocale(LC_ALL, "C");
        const std::string want = r.read(r.text);
        const char *l = decimal_comma_locale();
        if (l == nullptr) GTEST_SKIP() << "no decimal-comma locale on this machine";
        const std::string got = r.read(r.text);
        std::setlocale(LC_ALL, "C");
        EXPECT_EQ(got, want) << "in " << l;
    }
}

} // namespace
