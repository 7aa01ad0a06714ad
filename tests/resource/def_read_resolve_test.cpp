// The defaults files as the start-up reads them: a search path with a tag
// item, two directories with conditional sections, program-qualified,
// pattern and free keys. The whole resource store is compared as RES_list
// prints it.
#include <gtest/gtest.h>

#include <string>

#include "resource/resrc.h"
#include "testing/fixtures.h"

namespace {

using qmxtest::Capture;
using qmxtest::EnvGuard;
using qmxtest::TempDir;

TEST(DefReadResolve, SearchPathFilesGiveTheStore) {
    TempDir dir;
    dir.write("one/qmx.cfg", R"(# site defaults
*.file_path /data/one
dezevir.plot_domain us
Dezevir.Colour: red
other.plot_domain eu
IF fine
dezevir.plot_domain fine-one
END
IF coarse
dezevir.grid_domain coarse-one
END
)");
    dir.write("two/qmx.cfg", R"(DEF fine
IF fine
*plot_domain "a b"
ELSE
dezevir.plot_domain wrong
END
dezevir.extra: "x y"
)");
    dir.write("skipped/qmx.cfg", "dezevir.plot_domain skipped\n");
    const std::string path =
        "+coarse:" + dir.file("one") + ":#" + dir.file("skipped") + ":" + dir.file("two");
    EnvGuard env("qmxdefault", path.c_str());

    static const char *argv[] = {"/usr/bin/dezevir", nullptr};
    const int keys[] = {RES_OPT_PLOT_DOMAIN, RES_OPT_FILE_PATH, 0};
    const int positional[] = {0};
    RES_init(1, argv, keys, positional);

    Capture out(1);
    RES_list();
    // grid_domain is no row of this table: its line is stored as a free
    // resource under its last name component.
    EXPECT_EQ(out.text(), "default: " + path +
                              "\n"
                              "file_path: /data/one\n"
                              "plot_domain: a b\n"
                              "colour: red\n"
                              "grid_domain: coarse-one\n"
                              "extra: x y\n");
}

TEST(DefReadResolve, AlternativeNameSelectsTheSubSection) {
    TempDir dir;
    dir.write("qmx.cfg", "dezevir.plot_domain plain\n"
                         "dezevir.fine.plot_domain fine\n"
                         "dezevir.fine.label sub\n");
    EnvGuard env("qmxdefault", dir.path().c_str());
    static const char *argv[] = {"dezevir", "-na", "+fine", nullptr};
    const int keys[] = {RES_OPT_PLOT_DOMAIN, 0};
    const int positional[] = {0};
    RES_init(3, argv, keys, positional);
    EXPECT_STREQ(RES_get("plot_domain"), "fine");
    EXPECT_STREQ(RES_get("label"), "sub");
}

} // namespace
