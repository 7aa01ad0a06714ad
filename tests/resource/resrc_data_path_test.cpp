// Where a library caller finds the databases: before the resources are
// resolved, an absent file_path is the installed data directory; once a
// program resolved them, an absent file_path stays absent (the current
// directory), as every command has always had it. One test, because the
// store keeps what RES_init put there for the rest of the process. The
// qmxfile environment variable, the file_path resource's own, names the
// data directory for both kinds of caller.
#include <gtest/gtest.h>

#include <string>

#include "resource/resrc.h"
#include "testing/fixtures.h"
#include "util/files.h"
#include "util/files_path_internal.h"

namespace {

const int kKeys[] = {RES_OPT_FILE_PATH, 0};
const int kNone[] = {0};

TEST(ResDataPath, FilePathBeforeAndAfterTheProgramResolvedItsResources) {
    const char *dir = RES_get("file_path");
    ASSERT_NE(dir, nullptr) << "a caller without RES_init finds the installed data";
    EXPECT_STREQ(dir, FILE_data_dir());
    EXPECT_NE(std::string(dir), "");
    EXPECT_EQ(RES_get("plot_domain"), nullptr) << "only file_path falls back";

    const char *plain[] = {"prog"};
    RES_init(1, plain, kKeys, kNone);
    EXPECT_EQ(RES_get("file_path"), nullptr) << "a resolved program keeps it absent";

    const char *with_path[] = {"prog", "-fp", "/some/where"};
    RES_init(3, with_path, kKeys, kNone);
    ASSERT_NE(RES_get("file_path"), nullptr);
    EXPECT_STREQ(RES_get("file_path"), "/some/where");
}

TEST(ResDataPath, QmxfileNamesTheDataDirectoryOfACallerWithoutResources) {
    struct Row {
        const char *why;
        const char *qmxfile; // null: unset
        std::string dir;
    };
    const Row rows[] = {
        {"unset: the installed directory", nullptr, FILE_data_dir()},
        {"empty: the installed directory", "", FILE_data_dir()},
        {"set: the directory it names", "/srv/qmx/data", "/srv/qmx/data"},
        {"a relative directory as it stands", "data", "data"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.why);
        qmxtest::EnvGuard env("qmxfile", row.qmxfile);
        EXPECT_EQ(qmx::files::default_data_dir(), row.dir);
        ASSERT_NE(RES_get("file_path"), nullptr);
        EXPECT_EQ(RES_get("file_path"), row.dir);
    }
    // The same variable sets file_path for a program that resolves its
    // resources.
    qmxtest::EnvGuard env("qmxfile", "/srv/qmx/data");
    const char *plain[] = {"prog"};
    RES_init(1, plain, kKeys, kNone);
    ASSERT_NE(RES_get("file_path"), nullptr);
    EXPECT_STREQ(RES_get("file_path"), "/srv/qmx/data");
}

} // namespace
