// The real file layer answers a failing file-system call with -1 and errno
// (or an empty list), as the system call does: a folder that cannot be
// examined never throws out of the game's start.
#include "engine/platform/posix/FileLayer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/posix/DataFolder.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

struct UnusableFolder {
    const char* name;
    int error;  // what the layer reports
};

// Each test runs once per failure kind. Unusable picks the path by the case's name, so a new case
// needs its own branch there, or it falls through to the long name.
class RealFileLayerTest : public ::testing::TestWithParam<UnusableFolder> {
protected:
    // A folder path the system cannot look up, for each kind of failure.
    std::filesystem::path Unusable(const perch_test::TempFolder& folder) {
        const std::string kind = GetParam().name;
        if (kind == "LinkLoop") {
            // The link's target is the relative name "loop", which is the link itself, so
            // resolving anything below it goes round until the system gives up with ELOOP.
            std::filesystem::create_symlink("loop", folder / "loop");
            return folder / "loop" / "data";
        }
        // 300 bytes is over the 255 that common Linux file systems allow for one path component,
        // though the whole path stays short.
        return folder / std::string(300, 'n') / "data";  // NameTooLong
    }
};

TEST_P(RealFileLayerTest, MakeFoldersReportsTheErrorInsteadOfThrowing) {
    perch_test::TempFolder folder;
    const std::filesystem::path data = Unusable(folder);
    // Cleared so that an error left by an earlier call cannot pass for the one MakeFolders
    // reports.
    errno = 0;
    int rc = 0;
    EXPECT_NO_THROW(rc = engine::PosixFiles().MakeFolders(data));
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(errno, GetParam().error);
}

TEST_P(RealFileLayerTest, ListGivesTheErrorInsteadOfThrowing) {
    perch_test::TempFolder folder;
    // The listing starts with a name in it, so the emptiness check below fails unless List's
    // result really replaced it.
    engine::FolderListing listing{.names = {"x"}};
    EXPECT_NO_THROW(listing = engine::PosixFiles().List(Unusable(folder)));
    EXPECT_TRUE(listing.names.empty());
    EXPECT_EQ(listing.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Folders, RealFileLayerTest,
                         ::testing::Values(UnusableFolder{"LinkLoop", ELOOP},
                                           UnusableFolder{"NameTooLong", ENAMETOOLONG}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DefaultDataFolderTest, AWorkingFolderThatIsGoneGivesARelativeNameInsteadOfThrowing) {
    perch_test::TempFolder folder;
    const std::filesystem::path gone = folder / "gone";
    std::filesystem::create_directories(gone);
    // Copies the value, because getenv's pointer need not outlive the unsetenv calls below;
    // nullopt keeps an unset variable apart from an empty one.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const std::optional<std::string> xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    char here[4096];
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    // The folder must be entered before it is removed: Linux lets a process stay in a deleted
    // folder, where asking for the working folder's path then fails.
    ASSERT_EQ(::chdir(gone.c_str()), 0);
    std::filesystem::remove(gone);

    std::filesystem::path data;
    EXPECT_NO_THROW(data = engine::DefaultDataFolder());
    EXPECT_EQ(data, std::filesystem::path("perch-data"));

    // The working folder and the environment belong to the whole process, so later tests would
    // inherit these changes. A variable that was unset before simply stays unset.
    EXPECT_EQ(::chdir(here), 0);
    if (xdg) ::setenv("XDG_DATA_HOME", xdg->c_str(), 1);
    if (home) ::setenv("HOME", home->c_str(), 1);
}

}  // namespace
