// A stand-in for a started program: it writes down how it was started, then
// exits. Tests plant copies of it under any name (doda6.exe, wine, ...).
//
// It writes one file into the folder named by RIVAROZ_STUB_RECORDS (nothing
// when the variable is unset), named by its pid, e.g. "4711". The file appears
// whole: it is written as ".4711.tmp" and then renamed. One "key=value" per line:
//   pid=<its pid>
//   ppid=<its parent's pid>
//   session_leader=<1 when getsid(0) == getpid(), else 0>
//   argc=<number of arguments, argv[0] included>
//   argv0=<argv[0]>, argv1=<argv[1]>, ... one line each
//   fds=<its open descriptors, ascending, separated by one space>
//   stdin=<what descriptor 0 refers to, empty when closed>
//   signals_blocked=<SigBlk mask from /proc/self/status, hexadecimal>
//   signals_ignored=<SigIgn mask from /proc/self/status, hexadecimal>
//   desktop_startup_id=<DESKTOP_STARTUP_ID>   (no such line when unset)
//
// When its own file name contains "slow", it then keeps running until a file
// named "release" exists in the records folder, or at most 60 seconds. A
// benchmark that keeps hundreds waiting names another folder for "release" in
// RIVAROZ_STUB_GATE, so that each new record does not wake every one of them.
#include <dirent.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string link_target(const std::string& link)
{
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
    return length > 0 ? std::string(buffer.data(), static_cast<std::size_t>(length))
                      : std::string{};
}

std::string open_descriptors()
{
    std::vector<int> descriptors;
    DIR* listing = ::opendir("/proc/self/fd");
    if (listing == nullptr) {
        return "?";
    }
    const int own = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9') {
            const int fd = std::atoi(entry->d_name);
            if (fd != own) {
                descriptors.push_back(fd);
            }
        }
    }
    ::closedir(listing);
    std::sort(descriptors.begin(), descriptors.end());
    std::string text;
    for (const int fd : descriptors) {
        if (!text.empty()) {
            text += ' ';
        }
        text += std::to_string(fd);
    }
    return text;
}

// The value of a "Name:\tvalue" line of /proc/self/status.
std::string status_field(const std::string& name)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return "?";
    }
    std::string value = "?";
    char line[512];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        const std::string text{line};
        if (text.rfind(name + ":", 0) == 0) {
            const auto begin = text.find_first_not_of(" \t", name.size() + 1);
            const auto end = text.find_last_not_of(" \t\n");
            value =
                begin == std::string::npos ? std::string{} : text.substr(begin, end + 1 - begin);
            break;
        }
    }
    std::fclose(status);
    return value;
}

std::string describe_start(int argc, char** argv)
{
    std::string text;
    text += "pid=" + std::to_string(::getpid()) + "\n";
    text += "ppid=" + std::to_string(::getppid()) + "\n";
    text += std::string{"session_leader="} + (::getsid(0) == ::getpid() ? "1" : "0") + "\n";
    text += "argc=" + std::to_string(argc) + "\n";
    for (int i = 0; i < argc; ++i) {
        text += "argv" + std::to_string(i) + "=" + argv[i] + "\n";
    }
    text += "fds=" + open_descriptors() + "\n";
    text += "stdin=" + link_target("/proc/self/fd/0") + "\n";
    text += "signals_blocked=" + status_field("SigBlk") + "\n";
    text += "signals_ignored=" + status_field("SigIgn") + "\n";
    if (const char* id = std::getenv("DESKTOP_STARTUP_ID")) {
        text += std::string{"desktop_startup_id="} + id + "\n";
    }
    return text;
}

bool write_record(const std::string& folder, const std::string& text)
{
    const std::string name = std::to_string(::getpid());
    const std::string partial = folder + "/." + name + ".tmp";
    std::FILE* file = std::fopen(partial.c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written &&
           std::rename(partial.c_str(), (folder + "/" + name).c_str()) == 0;
}

bool exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Sleeps on inotify where it can: a benchmark keeps hundreds of these waiting
// at once and must not pay for them. Past the per-user inotify limit it polls.
void wait_for_release(const std::string& folder)
{
    const std::string release = folder + "/release";
    const int watch = ::inotify_init1(IN_CLOEXEC);
    const bool watching =
        watch >= 0 && ::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO) >= 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!exists(release) && std::chrono::steady_clock::now() < deadline) {
        pollfd events{watch, POLLIN, 0};
        if (::poll(watching ? &events : nullptr, watching ? 1 : 0, watching ? 1000 : 100) > 0) {
            char buffer[4096];
            [[maybe_unused]] const ssize_t ignored = ::read(watch, buffer, sizeof buffer);
        }
    }
    if (watch >= 0) {
        ::close(watch);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const char* folder = std::getenv("RIVAROZ_STUB_RECORDS");
    if (folder == nullptr) {
        return 0;
    }
    if (!write_record(folder, describe_start(argc, argv))) {
        return 1;
    }
    const std::string own_path = link_target("/proc/self/exe");
    if (own_path.substr(own_path.find_last_of('/') + 1).find("slow") != std::string::npos) {
        const char* gate = std::getenv("RIVAROZ_STUB_GATE");
        wait_for_release(gate != nullptr ? gate : folder);
    }
    return 0;
}
