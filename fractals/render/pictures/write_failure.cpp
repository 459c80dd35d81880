/*
 * Turns each WriteFailure into a fixed Spanish reason, while kOther instead reports the system's
 * own error number.
 */
#include "write_failure.h"

namespace fractals {

std::string write_failure_text(WriteFailure failure, long code)
{
    switch (failure) {
    case WriteFailure::kNoPermission: return "no hay permiso para escribir en esa carpeta.";
    case WriteFailure::kReadOnlyDisk: return "la carpeta está en un disco de solo lectura.";
    case WriteFailure::kDiskFull: return "no queda espacio en el disco.";
    case WriteFailure::kNoSuchFolder: return "la carpeta no existe.";
    case WriteFailure::kNotAFolder: return "una parte de la ruta no es una carpeta.";
    case WriteFailure::kNameTooLong: return "el nombre es demasiado largo.";
    case WriteFailure::kOther: break;
    }
    // Reached for kOther and for any value outside the listed cases.
    return "error del sistema " + std::to_string(code) + ".";
}

}  // namespace fractals
