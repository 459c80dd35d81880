/*
 * Loads a saved picture from a UTF-8 path into memory and hands the bytes to read_saved_view,
 * turning file system failures into Spanish messages with the system's reason.
 */
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "saved_view.h"

namespace fractals {

namespace {

// Saved pictures are a few tens of megabytes at the most; anything far
// larger is not one, and is not read into memory.
constexpr std::uintmax_t kLargestFile = 512u << 20;

std::string unreadable(const std::string& path, const std::string& reason)
{
    return "No se pudo abrir la vista de «" + path + "»: no se puede leer el archivo: " + reason;
}

// Maps an errno-style code through the generic category to a few named reasons; any other code is
// reported by its number.
std::string reason_of(int code)
{
    const std::error_condition error = std::generic_category().default_error_condition(code);
    if (error == std::errc::no_such_file_or_directory) return "no existe.";
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return "no hay permiso para leerlo.";
    if (error == std::errc::is_a_directory) return "es una carpeta.";
    if (error == std::errc::filename_too_long) return "el nombre es demasiado largo.";
    if (error == std::errc::io_error) return "error de entrada o salida del disco.";
    return "error del sistema " + std::to_string(code) + ".";
}

}  // namespace

SavedView read_saved_view_file(const std::string& path)
{
    // The path's bytes are taken as UTF-8 through u8string, so non-ASCII names keep their meaning
    // where the native path encoding differs.
    const std::filesystem::path file(
        std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return unreadable(path, "es una carpeta.");
    // Cleared first so a failed open reports its own errno, not a leftover one; ENOENT is used
    // when the stream sets none.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) return unreadable(path, reason_of(errno != 0 ? errno : ENOENT));
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return unreadable(path, reason_of(error.value()));
    if (size > kLargestFile)
        return unreadable(path, "es demasiado grande para ser una imagen guardada.");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    errno = 0;
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file cut short meanwhile reads as what it now holds.
    if (in.bad()) return unreadable(path, reason_of(errno != 0 ? errno : EIO));
    // A read that comes up short sets failbit, not badbit, so only a real error stops above; the
    // buffer is then cut to the bytes actually read.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return read_saved_view(bytes, path);
}

}  // namespace fractals
