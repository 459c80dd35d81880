/*
 * Starts a program named in the launch table on Windows. locate_program looks for it at the table
 * path or beside the running executable. Any result other than kFound becomes a LaunchError with a
 * message naming the table path. A found file is started with CreateProcessW in the requested
 * window style, its handles are closed at once, and its process id is returned as a double.
 */
#include "platform/launch.h"

#include <windows.h>

#include <string>

#include "platform/launch_messages.h"
#include "platform/windows/program_location.h"
#include "platform/windows/start_error.h"

namespace rivaroz::platform {
namespace {

LaunchError failure(std::string_view table_path, std::string_view reason)
{
    return LaunchError(launch_failure_message(table_path, reason));
}

const std::wstring& program_to_start(std::string_view table_path,
                                     const windows::ProgramLocation& location)
{
    using Status = windows::ProgramLocation::Status;
    switch (location.status) {
    case Status::kFound: return location.program;
    // A folder at the table path is reported as such; nothing is searched beside the launcher.
    case Status::kFolder: throw failure(table_path, kReasonFolder);
    case Status::kFolderMissing:
        throw failure(table_path, folder_missing_reason(location.missing_folder));
    case Status::kFileMissing: break;
    }
    throw failure(table_path, kReasonFileMissing);
}

}  // namespace

double launch_program(std::string_view path, int window_style)
{
    const windows::ProgramLocation location =
        windows::locate_program(path, windows::running_program_folder());
    const std::wstring& program = program_to_start(path, location);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    // Any style other than kNormalFocus shows the window without activating it.
    startup.wShowWindow = window_style == kNormalFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE;
    // The program gets its own name as its command line and nothing more.
    std::wstring command_line = L"\"" + program + L"\"";
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started)) {
        // GetLastError is read at once, before anything else can change it.
        throw failure(path, windows::start_failure_reason(GetLastError()));
    }
    // Nothing about the program is kept: it runs on its own.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    // The process id is returned as a double.
    return static_cast<double>(started.dwProcessId);
}

}  // namespace rivaroz::platform
