/*
 * Starts a program with CreateProcessW and keeps its process handle, process id and first thread's
 * id. running, wait_for_exit and exit_code query that handle, while the window lookups search by
 * the kept process id. A failed start leaves the handle null, so started and running report false
 * and the destructor does nothing.
 */
#include "launcher_process.h"

#include "desktop.h"

namespace rivaroz::wine_test {

LauncherProcess::LauncherProcess(const std::wstring& path, const std::wstring& arguments)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // Quoting the path keeps a path with spaces as one token. A space and the arguments follow
    // only when arguments are given.
    std::wstring command_line = L"\"" + path + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    if (CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &startup, &started)) {
        process_ = started.hProcess;
        pid_ = started.dwProcessId;
        thread_id_ = started.dwThreadId;
        CloseHandle(started.hThread);
    }
}

LauncherProcess::~LauncherProcess()
{
    if (process_ == nullptr) return;
    if (running()) {
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

bool LauncherProcess::running() const
{
    return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

bool LauncherProcess::wait_for_exit(std::chrono::milliseconds timeout) const
{
    return wait_until([this] { return !running(); }, timeout);
}

DWORD LauncherProcess::exit_code() const
{
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_, &code);
    return code;
}

HWND LauncherProcess::main_window() const
{
    return find_window(pid_, L"DODA", true);
}

HWND LauncherProcess::window(const std::wstring& caption) const
{
    return find_window(pid_, caption, false);
}

}  // namespace rivaroz::wine_test
