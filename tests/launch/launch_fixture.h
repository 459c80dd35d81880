#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rivaroz::launch_test {

namespace fs = std::filesystem;

inline const fs::path kRecordStart{RIVAROZ_RECORD_START_PATH};

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment();

    void set(const std::string& name, const std::string& value);
    void unset(const std::string& name);

private:
    void remember(const std::string& name);
    std::map<std::string, std::optional<std::string>> saved_;
};

// What one start of the record_start stub wrote down (see its source).
struct StubRecord {
    std::map<std::string, std::string> fields;

    std::string operator[](const std::string& key) const;
    bool has(const std::string& key) const { return fields.count(key) != 0; }
    pid_t pid() const;
    std::vector<int> descriptors() const;
};

// Copies `from` to `to`, creating folders on the way, with the given mode.
void copy_file_to(const fs::path& from, const fs::path& to, fs::perms mode);
void write_file(const fs::path& to, const std::string& bytes, fs::perms mode);

inline constexpr fs::perms kExecutable = fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec;
inline constexpr fs::perms kReadWrite =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;

// The state letter of a process (R, S, Z, ...), or nothing once it is gone.
std::optional<char> process_state(pid_t pid);

// The processes whose parent is `parent`, with their states.
std::vector<std::pair<pid_t, char>> children_of(pid_t parent);

// A temporary Wine prefix and record folder, published through WINEPREFIX and
// RIVAROZ_STUB_RECORDS. Stubs still waiting for "release" are let go at the end.
class LaunchFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Plants the stub at `path_in_drive_c` ("DODA/Doda6.EXE") and returns where it is.
    fs::path plant_stub(const fs::path& path_in_drive_c, fs::perms mode = kExecutable);

    // The record of the stub started as `pid`; waits for it to be written.
    StubRecord record_of(pid_t pid);
    // Waits until `pid` has exited or is a zombie.
    void wait_until_ended(pid_t pid);
    // Waits until `pid` has exited and its parent has reaped it.
    void wait_until_reaped(pid_t pid);
    void release_slow_stubs();

    ScopedEnvironment environment_;
    fs::path root_;
    fs::path prefix_;
    fs::path drive_c_;
    fs::path records_;
};

}  // namespace rivaroz::launch_test
