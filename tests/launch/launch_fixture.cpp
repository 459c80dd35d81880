/*
 * Support code for the launch tests. ScopedEnvironment records each variable's first value before
 * changing it and puts it back, or unsets it, in its destructor. The stub writes key=value records
 * that StubRecord parses, and the /proc readers report process state and parent.
 * LaunchFixture::SetUp creates a fresh mkdtemp root holding prefix/drive_c and records, and
 * exports WINEPREFIX and RIVAROZ_STUB_RECORDS. TearDown writes the release file so waiting stubs
 * exit, then deletes the tree. Each wait polls in 2 ms steps up to kPatienceMilliseconds and
 * records a failure instead of hanging.
 */
#include "launch_fixture.h"

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <sstream>

namespace rivaroz::launch_test {
namespace {

// How long a started stub may take to write its record on a loaded machine.
// Only a guard against hanging: no test measures time.
constexpr int kPatienceMilliseconds = 20'000;

void pause_briefly()
{
    // 2'000'000 ns is 2 ms; the polling loops add 2 per pass, so 20'000 allows up to 10'000
    // passes.
    const timespec pause{0, 2'000'000};
    ::nanosleep(&pause, nullptr);
}

std::optional<std::string> read_whole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // nullopt when the file cannot be opened; callers read that as "not written yet" or "process
    // gone".
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Fields of /proc/<pid>/stat after the command name: state, ppid, ...
std::optional<std::pair<char, pid_t>> state_and_parent(pid_t pid)
{
    const auto stat = read_whole("/proc/" + std::to_string(pid) + "/stat");
    if (!stat) {
        return std::nullopt;
    }
    // The last ')' ends the command name even when the name itself contains ')' or spaces. For
    // "123 (a) b) S 1", parsing starts at " S 1", giving state 'S' and parent 1.
    const auto after_name = stat->rfind(')');
    if (after_name == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(stat->substr(after_name + 1));
    char state = '?';
    pid_t parent = 0;
    // If extraction fails, state stays '?' and parent ends as 0, which matches no real parent.
    fields >> state >> parent;
    return std::pair{state, parent};
}

}  // namespace

ScopedEnvironment::~ScopedEnvironment()
{
    for (const auto& [name, value] : saved_) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
}

void ScopedEnvironment::remember(const std::string& name)
{
    // Only the first change is saved, so setting a name twice still restores the value from before
    // the test.
    if (saved_.count(name) == 0) {
        const char* value = std::getenv(name.c_str());
        // The optional tells an unset variable apart from an empty one, so the destructor can
        // unset instead of setting "".
        saved_[name] = value ? std::optional<std::string>{value} : std::nullopt;
    }
}

void ScopedEnvironment::set(const std::string& name, const std::string& value)
{
    remember(name);
    ::setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnvironment::unset(const std::string& name)
{
    remember(name);
    ::unsetenv(name.c_str());
}

std::string StubRecord::operator[](const std::string& key) const
{
    const auto found = fields.find(key);
    // A missing key reads as "", so expectations on absent fields fail instead of throwing; has()
    // tells absent apart from empty.
    return found == fields.end() ? std::string{} : found->second;
}

pid_t StubRecord::pid() const
{
    // With no pid field, std::stol receives "" and throws std::invalid_argument, which fails the
    // test.
    return static_cast<pid_t>(std::stol((*this)["pid"]));
}

std::vector<int> StubRecord::descriptors() const
{
    std::vector<int> descriptors;
    std::istringstream list((*this)["fds"]);
    // fds holds whitespace-separated numbers; reading stops at the first token that is not a
    // number.
    for (int fd = 0; list >> fd;) {
        descriptors.push_back(fd);
    }
    return descriptors;
}

void copy_file_to(const fs::path& from, const fs::path& to, fs::perms mode)
{
    fs::create_directories(to.parent_path());
    // overwrite_existing lets a path be planted again.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    // The mode is applied after copying, so the result is exactly `mode` whatever the source's
    // permissions.
    fs::permissions(to, mode);
}

void write_file(const fs::path& to, const std::string& bytes, fs::perms mode)
{
    fs::create_directories(to.parent_path());
    // The temporary stream is flushed and closed at the end of this statement, before the
    // permissions change.
    std::ofstream(to, std::ios::binary) << bytes;
    fs::permissions(to, mode);
}

std::optional<char> process_state(pid_t pid)
{
    const auto found = state_and_parent(pid);
    return found ? std::optional<char>{found->first} : std::nullopt;
}

std::vector<std::pair<pid_t, char>> children_of(pid_t parent)
{
    std::vector<std::pair<pid_t, char>> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Skips entries with non-numeric names such as "self"; a process that vanishes before its
        // stat is read yields nullopt and is skipped.
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name.front()))) {
            continue;
        }
        const auto pid = static_cast<pid_t>(std::stol(name));
        const auto found = state_and_parent(pid);
        if (found && found->second == parent) {
            children.emplace_back(pid, found->first);
        }
    }
    return children;
}

void LaunchFixture::SetUp()
{
    std::string pattern = (fs::temp_directory_path() / "rivaroz-launch-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place; if it fails, the ASSERT ends SetUp before any path is
    // set.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    prefix_ = root_ / "prefix";
    drive_c_ = prefix_ / "drive_c";
    records_ = root_ / "records";
    fs::create_directories(drive_c_);
    fs::create_directories(records_);
    environment_.set("WINEPREFIX", prefix_.string());
    environment_.set("RIVAROZ_STUB_RECORDS", records_.string());
}

void LaunchFixture::TearDown()
{
    // Release comes first because the release file lives inside the tree that is removed next.
    release_slow_stubs();
    std::error_code ignored;
    // The error_code overload keeps teardown from throwing.
    fs::remove_all(root_, ignored);
}

void LaunchFixture::release_slow_stubs()
{
    // Guards against SetUp having failed before records_ was set, or the folder already being
    // gone.
    if (!records_.empty() && fs::exists(records_)) {
        write_file(records_ / "release", "", kReadWrite);
    }
}

fs::path LaunchFixture::plant_stub(const fs::path& path_in_drive_c, fs::perms mode)
{
    const fs::path where = drive_c_ / path_in_drive_c;
    copy_file_to(kRecordStart, where, mode);
    return where;
}

StubRecord LaunchFixture::record_of(pid_t pid)
{
    const fs::path file = records_ / std::to_string(pid);
    StubRecord record;
    for (int waited = 0; waited < kPatienceMilliseconds; waited += 2) {
        if (const auto text = read_whole(file)) {
            std::istringstream lines(*text);
            for (std::string line; std::getline(lines, line);) {
                const auto equals = line.find('=');
                if (equals != std::string::npos) {
                    // Lines without '=' are dropped; a repeated key keeps its last value.
                    record.fields[line.substr(0, equals)] = line.substr(equals + 1);
                }
            }
            return record;
        }
        pause_briefly();
    }
    // After the timeout the record is empty, so a following pid() call throws.
    ADD_FAILURE() << "no record from the program started as pid " << pid;
    return record;
}

void LaunchFixture::wait_until_ended(pid_t pid)
{
    for (int waited = 0; waited < kPatienceMilliseconds; waited += 2) {
        const auto state = process_state(pid);
        // A zombie has already exited and only awaits reaping, so it counts as ended.
        if (!state || *state == 'Z') {
            return;
        }
        pause_briefly();
    }
    ADD_FAILURE() << "pid " << pid << " is still running";
}

void LaunchFixture::wait_until_reaped(pid_t pid)
{
    for (int waited = 0; waited < kPatienceMilliseconds; waited += 2) {
        // Absent from /proc means the parent has reaped it.
        if (!process_state(pid)) {
            return;
        }
        pause_briefly();
    }
    ADD_FAILURE() << "pid " << pid << " is still there, state " << process_state(pid).value_or('?');
}

}  // namespace rivaroz::launch_test
