// SPDX-License-Identifier: MIT
#include "cli_process.h"
#include "cli_run.h"
#include "session_fixture.h"

#include <cerrno>
#include <functional>

#include <sys/stat.h>

namespace pelmora::test {
namespace {

struct OddPath {
    std::string name;
    // Makes the path under the test's root; false when this system cannot.
    std::function<bool(const std::filesystem::path& root, std::filesystem::path& path)> make;
    std::string reason;
};

class DiffReference : public CliRun, public ::testing::WithParamInterface<OddPath> {
protected:
    // Left removable, by anyone.
    ~DiffReference() override
    {
        std::error_code none; // no such directory in most cases
        std::filesystem::permissions(root / "locked", std::filesystem::perms::owner_all, none);
    }
};

// The real program: what it must not do is end on an exception it never caught.
TEST_P(DiffReference, ThatCannotBeLookedAtIsAUsageErrorWithTheReason)
{
    std::filesystem::path path;
    if (!GetParam().make(root, path))
        GTEST_SKIP() << "this system cannot make " << GetParam().name << " bind pelmora-cli";
    const CliOutcome outcome =
        runCliProcess({"--simulate", "--sim-state", stateDir.string(), "diff", "rx", path.string()}, root);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "pelmora-cli: cannot read " + path.string() + ": " + GetParam().reason +
                               "\nRun with --help for more information.\n");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DiffReference,
    ::testing::Values(OddPath{"symlinkLoop",
                              [](const std::filesystem::path& root, std::filesystem::path& path) {
                                  path = root / "loop";
                                  std::filesystem::create_symlink(path, path);
                                  return true;
                              },
                              "too many levels of symbolic links"},
                      OddPath{"overlongName",
                              [](const std::filesystem::path& root, std::filesystem::path& path) {
                                  path = root / std::string(5000, 'n');
                                  return true;
                              },
                              "file name too long"},
                      // Root reads what it likes unless it gives up that power, as pelmora-cli is run here.
                      OddPath{"unreadableParent",
                              [](const std::filesystem::path& root, std::filesystem::path& path) {
                                  path = root / "locked" / "rx.json";
                                  std::filesystem::create_directories(path.parent_path());
                                  std::filesystem::permissions(path.parent_path(),
                                                               std::filesystem::perms::none);
                                  return failsWithoutOverride([&path] {
                                      struct stat seen {};
                                      return ::stat(path.c_str(), &seen) == 0 || errno != EACCES;
                                  });
                              },
                              "permission denied"}),
    CaseName{});

// Reading what never ends: a worded failure, whatever gives out first.
TEST_F(CliRun, ADiffReferenceWithoutEndEndsInAMessage)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
    ProcessOptions limited;
    limited.memoryLimit = std::size_t{1} << 28;
    const CliOutcome outcome = runCliProcess(
        {"--simulate", "--sim-state", stateDir.string(), "diff", "rx", "/dev/zero"}, root, limited);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_TRUE(outcome.err.starts_with("pelmora-cli: ")) << outcome.err;
}

} // namespace
} // namespace pelmora::test
