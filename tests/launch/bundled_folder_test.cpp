/*
 * Checks that a launch made without settings falls back to a program beside the running test
 * binary. A uniquely named stub is copied there and c:\doda\<name> is started. The argv0 that the
 * stub records must be the copy's path.
 */
#include <unistd.h>

#include "launch_fixture.h"
#include "platform/launch.h"

namespace rivaroz::launch_test {
namespace {

using platform::kNormalFocus;
using BundledFolderTest = LaunchFixture;

// Without settings of its own, the launcher looks beside its own executable.
TEST_F(BundledFolderTest, BundledFolderIsTheRunningExecutablesFolder)
{
    const fs::path own_folder = fs::read_symlink("/proc/self/exe").parent_path();
    const std::string name = "doda_bundled_test_" + std::to_string(::getpid()) + ".exe";
    const fs::path bundled = own_folder / name;
    copy_file_to(kRecordStart, bundled, kExecutable);
    // Removes the copy from the binary's folder on every exit; errors are ignored so the
    // destructor never throws.
    struct RemoveAtEnd {
        fs::path path;
        ~RemoveAtEnd()
        {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    } remove_at_end{bundled};

    const auto pid =
        static_cast<pid_t>(platform::launch_program("c:\\doda\\" + name, kNormalFocus));

    EXPECT_EQ(record_of(pid)["argv0"], bundled.string());
}

}  // namespace
}  // namespace rivaroz::launch_test
