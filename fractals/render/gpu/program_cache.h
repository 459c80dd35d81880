#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fractals {

// Linked GPU programs kept between runs (glGetProgramBinary), one file per
// driver and shader text: the key names both, so a new driver or a changed
// shader finds no file and compiles afresh.
class ProgramCache {
public:
    explicit ProgramCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // $XDG_CACHE_HOME/rivaroz (~/.cache/rivaroz), %LOCALAPPDATA%\RIVAROZ on Windows;
    // nothing when neither can be found.
    static std::optional<ProgramCache> in_user_folder();

    std::filesystem::path file_for(std::string_view key) const;
    std::optional<std::string> load(std::string_view key) const;
    // Best effort: a cache that cannot be written only costs time.
    void save(std::string_view key, const std::string& bytes) const;
    void forget(std::string_view key) const;

private:
    std::filesystem::path folder_;
};

// The programs of one cache file, in the renderer's order.
struct ProgramBinary {
    std::uint32_t format = 0;
    std::string bytes;
};
std::string pack_programs(const std::vector<ProgramBinary>& programs);
// Nothing if the bytes are not such a list (a cut or damaged file).
std::optional<std::vector<ProgramBinary>> unpack_programs(const std::string& bytes);

}  // namespace fractals
