#pragma once

#include <windows.h>

#include <chrono>
#include <string>

namespace rivaroz::wine_test {

// The launcher under test (or a helper that shows its windows), started as a
// user starts it. Ended by force if it is still running when this goes.
class LauncherProcess {
public:
    explicit LauncherProcess(const std::wstring& path, const std::wstring& arguments = {});
    ~LauncherProcess();
    LauncherProcess(const LauncherProcess&) = delete;
    LauncherProcess& operator=(const LauncherProcess&) = delete;

    bool started() const { return process_ != nullptr; }
    DWORD pid() const { return pid_; }
    bool running() const;
    bool wait_for_exit(std::chrono::milliseconds timeout) const;
    DWORD exit_code() const;

    // Its main window: caption "DODA" with a menu bar; nullptr when absent.
    HWND main_window() const;
    // A window of it by caption that has no menu bar; nullptr when absent.
    HWND window(const std::wstring& caption) const;
    DWORD ui_thread() const { return thread_id_; }

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
    DWORD thread_id_ = 0;
};

}  // namespace rivaroz::wine_test
