// make_assets OUTDIR: draws the program's pictures into OUTDIR.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "assets.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // The error code keeps an existing or uncreatable directory from throwing; a directory that
    // cannot be made shows up later as a write failure.
    std::filesystem::create_directories(dir, ec);
    for (const auto& file : rivaroz::assets::asset_files()) {
        const std::vector<std::uint8_t> bytes = file.make();
        const std::filesystem::path path = dir / file.name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing first flushes the stream, so the check also catches a failed flush; the program
        // stops at the first file it cannot write, with exit code 1.
        out.close();
        if (!out) {
            std::fprintf(stderr, "make_assets: cannot write %s\n", path.string().c_str());
            return 1;
        }
        std::printf("%s (%zu bytes)\n", path.string().c_str(), bytes.size());
    }
    return 0;
}
