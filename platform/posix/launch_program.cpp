/*
 * Turns a launch-table path into a running, detached process. locate_program finds the file,
 * trying the drive path first and then the bundled folders. plan_start inspects it and chooses
 * wine or a direct execve. A startup id is added when focus is wanted, and start_detached runs the
 * plan. Each failure along the way becomes a LaunchError whose message names the path as the table
 * spells it.
 */
#include "platform/launch.h"

#include <unistd.h>

#include <optional>
#include <string>

#include "platform/posix/child_environment.h"
#include "platform/posix/detached_spawn.h"
#include "platform/posix/host_path.h"
#include "platform/launch_messages.h"
#include "platform/posix/launch_posix.h"
#include "platform/posix/program_file.h"
#include "platform/posix/search_path.h"

extern char** environ;

namespace rivaroz::platform {
namespace posix {
namespace {

namespace fs = std::filesystem;

// Returns the error instead of throwing it, so callers write `throw failure(...)`.
LaunchError failure(std::string_view table_path, std::string_view reason)
{
    return LaunchError(launch_failure_message(table_path, reason));
}

// The program at the drive path, or failing that one of the same name that
// came with the launcher. Messages always name the path as the table has it.
fs::path locate_program(std::string_view table_path, const LaunchSettings& settings)
{
    const HostPath host = resolve_host_path(table_path, settings.wine_prefix);
    if (host.status == HostPath::Status::kFound) {
        return host.path;
    }
    // Something is there but cannot be followed: the user should hear why,
    // not have another program start in its place.
    if (host.status == HostPath::Status::kUnreachable) {
        throw failure(table_path, path_failure_reason(host.error_number));
    }
    // The fallback uses only the file name. "c:\doda\doda6.exe" is looked up as "doda6.exe" in
    // each bundled folder in order, ignoring ASCII case. An empty name skips every folder.
    const std::string_view file_name = table_file_name(table_path);
    for (const fs::path& folder : settings.bundled_folders) {
        const auto bundled = file_name.empty() ? std::nullopt : find_in_folder(folder, file_name);
        if (bundled) {
            return folder / *bundled;
        }
    }
    // A missing folder or file becomes an error only after no bundled copy matched.
    if (host.status == HostPath::Status::kFolderMissing) {
        throw failure(table_path, folder_missing_reason(host.missing_folder));
    }
    throw failure(table_path, kReasonFileMissing);
}

ExecPlan plan_start(std::string_view table_path, const fs::path& program,
                    const LaunchSettings& settings)
{
    ExecPlan plan;
    // The located file is still checked, since it may be a folder, lack the execute bit or be a
    // Windows program.
    const ProgramFileCheck check = inspect_program_file(program);
    switch (check.kind) {
    case ProgramFile::kMissing: throw failure(table_path, kReasonFileMissing);
    case ProgramFile::kUnreachable:
        throw failure(table_path, path_failure_reason(check.error_number));
    case ProgramFile::kFolder: throw failure(table_path, kReasonFolder);
    case ProgramFile::kNotExecutable: throw failure(table_path, kReasonNotExecutable);
    // A Windows program runs as "wine <program>", with wine taken from PATH; its own execute bit
    // does not matter.
    case ProgramFile::kWindowsProgram: {
        const auto wine = find_on_search_path("wine", settings.search_path);
        if (!wine) {
            throw failure(table_path, kReasonWineMissing);
        }
        plan.program = wine->string();
        plan.arguments = {plan.program, program.string()};
        break;
    }
    case ProgramFile::kNativeProgram:
        plan.program = program.string();
        plan.arguments = {plan.program};
        break;
    }
    return plan;
}

}  // namespace

double launch_program_with(std::string_view table_path, int window_style,
                           const LaunchSettings& settings)
{
    ExecPlan plan = plan_start(table_path, locate_program(table_path, settings), settings);

    // The window manager gives the focus to the window that announces this id.
    std::optional<std::string> startup_id;
    // Other window styles get no id. The launcher's own DESKTOP_STARTUP_ID is still stripped.
    if (window_style == kNormalFocus) {
        startup_id = make_startup_id(table_file_name(table_path));
    }
    plan.environment = child_environment(environ, startup_id);

    try {
        return static_cast<double>(start_detached(std::move(plan)));
    } catch (const SpawnError& error) {
        // kStartProgram means execve failed. Anything else means the process could not be created
        // at all.
        const int code = error.code().value();
        throw failure(table_path, error.step() == SpawnError::Step::kStartProgram
                                      ? start_failure_reason(code)
                                      : process_failure_reason(code));
    }
}

}  // namespace posix

double launch_program(std::string_view path, int window_style)
{
    return posix::launch_program_with(path, window_style, posix::settings_from_environment());
}

}  // namespace rivaroz::platform
