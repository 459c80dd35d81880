/*
 * Builds the Spanish reasons a program could not be started, from errno values. A shared table of
 * known codes gives plain words. Each stage (following the path, starting, creating the process)
 * has its own lead for unknown codes, followed by the numeric code. launch_failure_message joins a
 * path and any of these reasons into the full message.
 */
#include "platform/launch_messages.h"

#include <cerrno>

namespace rivaroz::platform {
namespace {

// The few errno values a start can plausibly meet, in words a user can act on.
std::string_view known_error(int error_number)
{
    switch (error_number) {
    case EACCES: return "no hay permiso para ejecutarlo.";
    case EPERM: return "el sistema no permite ejecutarlo.";
    case ENOEXEC: return "el archivo no es un programa que este sistema pueda ejecutar.";
    case ENOENT: return "falta el programa o algo que necesita para arrancar.";
    case ENOTDIR: return "una parte de la ruta no es una carpeta.";
    case ETXTBSY: return "otro programa está escribiendo en el archivo.";
    case ENOMEM: return "no hay memoria suficiente.";
    case E2BIG: return "el entorno del programa es demasiado grande.";
    case ELOOP: return "la ruta tiene demasiados enlaces simbólicos.";
    case ENAMETOOLONG: return "la ruta es demasiado larga.";
    case EMFILE:
    case ENFILE: return "hay demasiados archivos abiertos.";
    case EAGAIN: return "se alcanzó el límite de procesos.";
    case EIO: return "hubo un error de lectura del disco.";
    // An unknown code gives an empty view, which callers test before falling back to a numbered
    // reason.
    default: return {};
    }
}

std::string with_code(std::string_view lead, int error_number)
{
    // For example, a lead of "el sistema no pudo ejecutarlo" with 1234 gives "el sistema no pudo
    // ejecutarlo (código de error 1234)."
    return std::string{lead} + " (código de error " + std::to_string(error_number) + ").";
}

}  // namespace

std::string folder_missing_reason(std::string_view folder)
{
    return "la carpeta " + std::string{folder} + " no existe.";
}

std::string path_failure_reason(int error_number)
{
    // EACCES while looking a path up means a folder that may not be searched,
    // not a file that may not be run.
    if (error_number == EACCES) {
        return std::string{kReasonFolderForbidden};
    }
    // Other codes read as they do for a start, so ENOENT here says the program, or something it
    // needs, is missing.
    const std::string_view known = known_error(error_number);
    return known.empty() ? with_code("el sistema no pudo seguir la ruta", error_number)
                         : std::string{known};
}

std::string start_failure_reason(int error_number)
{
    const std::string_view known = known_error(error_number);
    return known.empty() ? with_code("el sistema no pudo ejecutarlo", error_number)
                         : std::string{known};
}

std::string process_failure_reason(int error_number)
{
    const std::string_view known = known_error(error_number);
    if (known.empty()) {
        return with_code("el sistema no pudo crear un proceso nuevo", error_number);
    }
    // Known codes keep the stage in front, so ENOMEM reads "el sistema no pudo crear un proceso
    // nuevo: no hay memoria suficiente."
    return "el sistema no pudo crear un proceso nuevo: " + std::string{known};
}

std::string launch_failure_message(std::string_view table_path, std::string_view reason)
{
    // The reasons built in this file each end in a full stop of their own, so nothing follows them
    // here.
    return "No se pudo iniciar " + std::string{table_path} + ": " + std::string{reason};
}

}  // namespace rivaroz::platform
