#pragma once

#include <string>
#include <string_view>

namespace rivaroz::platform {

// Reasons why a program could not be started, worded for the user.
inline constexpr std::string_view kReasonFileMissing = "el archivo no existe.";
inline constexpr std::string_view kReasonFolder = "es una carpeta, no un programa.";
inline constexpr std::string_view kReasonNotExecutable = "el archivo no es ejecutable.";
inline constexpr std::string_view kReasonWineMissing =
    "es un programa de Windows y no se encontró wine.";
inline constexpr std::string_view kReasonFolderForbidden =
    "no hay permiso para entrar en una carpeta de la ruta.";

std::string folder_missing_reason(std::string_view folder);

// The reason why the program's path could not be followed (`error_number` an
// errno value from stat or a folder lookup, never ENOENT).
std::string path_failure_reason(int error_number);

// The reason for an execve failure (`error_number` an errno value).
std::string start_failure_reason(int error_number);

// The reason for a failure to create the process at all.
std::string process_failure_reason(int error_number);

// "No se pudo iniciar <path>: <reason>"
std::string launch_failure_message(std::string_view table_path, std::string_view reason);

}  // namespace rivaroz::platform
