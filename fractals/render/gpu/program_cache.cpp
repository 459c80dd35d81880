/*
 * Packs a list of linked program binaries into one byte string, reads such a string back, and
 * keeps those strings as files in a cache folder, one file per key. The packed form is the magic
 * text, a count, then for each program its format and byte length followed by the bytes, all
 * counts little-endian. A key is hashed with FNV-1a into the file name, so any key maps to a fixed
 * 16-digit name. Writes go to a ".part" file that is renamed over the real one only after every
 * byte was written.
 */
#include "program_cache.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fractals {

namespace {

std::uint64_t fnv1a(std::string_view text)
{
    // 64-bit FNV-1a: start from the offset basis, xor in each byte, then multiply by the prime;
    // unsigned arithmetic wraps modulo 2^64.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

const char* environment(const char* name)
{
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so XDG_CACHE_HOME="" falls through to HOME.
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// Every packed string starts with this; unpack_programs refuses anything else.
constexpr std::string_view kMagic = "RVZPROG1";

void put_u32(std::string& out, std::uint32_t value)
{
    // Least significant byte first on any host: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

bool get_u32(const std::string& in, std::size_t& at, std::uint32_t& value)
{
    // Fails without moving `at` when fewer than four bytes remain, so a cut count or length ends
    // the unpack.
    if (in.size() - at < 4 || at > in.size()) return false;
    value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    at += 4;
    return true;
}

}  // namespace

std::string pack_programs(const std::vector<ProgramBinary>& programs)
{
    std::string out(kMagic);
    put_u32(out, static_cast<std::uint32_t>(programs.size()));
    for (const ProgramBinary& program : programs) {
        put_u32(out, program.format);
        put_u32(out, static_cast<std::uint32_t>(program.bytes.size()));
        out += program.bytes;
    }
    return out;
}

std::optional<std::vector<ProgramBinary>> unpack_programs(const std::string& bytes)
{
    // A string shorter than the magic compares unequal as well, so an empty file is refused here.
    if (bytes.compare(0, kMagic.size(), kMagic) != 0) return std::nullopt;
    std::size_t at = kMagic.size();
    std::uint32_t count = 0;
    if (!get_u32(bytes, at, count)) return std::nullopt;
    std::vector<ProgramBinary> programs;
    for (std::uint32_t i = 0; i < count; ++i) {
        ProgramBinary program;
        std::uint32_t length = 0;
        // The length is checked against the bytes left before substr, so a length promising more
        // than the file holds refuses the whole list.
        if (!get_u32(bytes, at, program.format) || !get_u32(bytes, at, length) ||
            bytes.size() - at < length)
            return std::nullopt;
        program.bytes = bytes.substr(at, length);
        at += length;
        programs.push_back(std::move(program));
    }
    // Trailing bytes refuse it too: the file must hold exactly `count` programs.
    if (at != bytes.size()) return std::nullopt;
    return programs;
}

std::optional<ProgramCache> ProgramCache::in_user_folder()
{
#if defined(_WIN32)
    // Windows looks only at LOCALAPPDATA; elsewhere XDG_CACHE_HOME is tried before HOME/.cache.
    if (const char* local = environment("LOCALAPPDATA"))
        return ProgramCache(std::filesystem::path(local) / "RIVAROZ");
#else
    if (const char* cache = environment("XDG_CACHE_HOME"))
        return ProgramCache(std::filesystem::path(cache) / "rivaroz");
    if (const char* home = environment("HOME"))
        return ProgramCache(std::filesystem::path(home) / ".cache" / "rivaroz");
#endif
    return std::nullopt;
}

std::filesystem::path ProgramCache::file_for(std::string_view key) const
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::uint64_t hash = fnv1a(key);
    std::string name = "programas-";
    std::string hex(16, '0');
    // Writes the hash as 16 lowercase hex digits, the last from the lowest nibble: a hash of 0x1f
    // gives "000000000000001f".
    for (int i = 15; i >= 0; --i, hash >>= 4) hex[static_cast<std::size_t>(i)] = kDigits[hash & 15];
    return folder_ / (name + hex + ".bin");
}

std::optional<std::string> ProgramCache::load(std::string_view key) const
{
    std::ifstream in(file_for(key), std::ios::binary);
    // A missing or unreadable file is a miss; the bytes are not checked here, that is left to
    // unpack_programs.
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}

void ProgramCache::save(std::string_view key, const std::string& bytes) const
{
    std::error_code error;
    // The error is ignored: if the folder cannot be made, the open below fails and save returns.
    std::filesystem::create_directories(folder_, error);
    const std::filesystem::path file = file_for(key);
    const std::filesystem::path partial = file.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        // On a failed write the real file is left untouched.
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return;
    }
    // The rename replaces any older file for this key; if it fails, the old file stays.
    std::filesystem::rename(partial, file, error);
}

void ProgramCache::forget(std::string_view key) const
{
    std::error_code error;
    // Removing a file that is not there only sets `error`, which is ignored.
    std::filesystem::remove(file_for(key), error);
}

}  // namespace fractals
