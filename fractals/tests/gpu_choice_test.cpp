// What RIVAROZ_RENDERER asks for, which renderer strings are software, and
// the cache file's list of programs.
#include <gtest/gtest.h>

#include "program_cache.h"
#include "renderer_choice.h"

namespace {

using fractals::RendererChoice;
using Wanted = RendererChoice::Wanted;

// Each case gives the variable's text and what it must yield. Words are split at commas, and case
// and surrounding spaces don't count ("CPU", " verbose , cpu "). "verbose" goes with either
// choice. An unknown word is kept in not_understood while the known words still apply, so
// "gpu,fast" still wants the GPU. Text with no known choice, empty or "opengl", leaves the choice
// automatic.
TEST(RendererChoice, ReadsTheWordsOfTheVariable)
{
    struct Case {
        const char* value;
        Wanted wanted;
        bool verbose;
        const char* not_understood;
    };
    const Case cases[] = {
        {"", Wanted::kAutomatic, false, ""},       {"gpu", Wanted::kGpu, false, ""},
        {"CPU", Wanted::kCpu, false, ""},          {"verbose", Wanted::kAutomatic, true, ""},
        {"gpu,verbose", Wanted::kGpu, true, ""},   {" verbose , cpu ", Wanted::kCpu, true, ""},
        {"gpu,fast", Wanted::kGpu, false, "fast"}, {"opengl", Wanted::kAutomatic, false, "opengl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const RendererChoice choice = fractals::renderer_choice_from(c.value);
        EXPECT_EQ(choice.wanted, c.wanted);
        EXPECT_EQ(choice.verbose, c.verbose);
        EXPECT_EQ(choice.not_understood, c.not_understood);
    }
}

// The judgement rests on the renderer string alone: known software names count as software, while
// graphics cards' names and an empty string do not.
TEST(RendererChoice, TellsSoftwareRasterisersFromGraphicsCards)
{
    for (const char* software : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 swrast",
                                 "GDI Generic", "Microsoft Basic Render Driver"})
        EXPECT_TRUE(fractals::is_software_rasteriser(software)) << software;
    for (const char* hardware :
         {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce RTX 3060/PCIe/SSE2",
          "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", ""})
        EXPECT_FALSE(fractals::is_software_rasteriser(hardware)) << hardware;
}

// The three programs cover bytes with a NUL inside (13 bytes, so length is kept rather than a
// terminator), an empty program with another format, and a longer one. A file one byte short, one
// byte long, of unrelated text, or with a changed length must all come back empty rather than
// partly read.
TEST(ProgramCacheFile, KeepsTheProgramsAndRefusesADamagedFile)
{
    const std::vector<fractals::ProgramBinary> programs = {
        {0x8741, std::string("first\0program", 13)}, {7, ""}, {0x8741, std::string(300, 'x')}};
    const std::string bytes = fractals::pack_programs(programs);
    const auto back = fractals::unpack_programs(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), programs.size());
    for (std::size_t i = 0; i < programs.size(); ++i) {
        EXPECT_EQ((*back)[i].format, programs[i].format);
        EXPECT_EQ((*back)[i].bytes, programs[i].bytes);
    }
    EXPECT_FALSE(fractals::unpack_programs(bytes.substr(0, bytes.size() - 1))) << "cut short";
    EXPECT_FALSE(fractals::unpack_programs(bytes + "z")) << "more than it says";
    EXPECT_FALSE(fractals::unpack_programs("not a cache file at all"));
    std::string wrong_length = bytes;
    // With the first length changed, the lengths that follow no longer match the bytes, so the
    // whole file must be refused.
    wrong_length[16] = '\x7f';  // the first program's length
    EXPECT_FALSE(fractals::unpack_programs(wrong_length));
}

// file_for is a function of the key text alone: equal text gives the same file, and a change in
// either the driver line or the shader text gives another. Only names are compared here.
TEST(ProgramCacheFile, NamesOneFilePerDriverAndShaderText)
{
    const fractals::ProgramCache cache("/tmp/nowhere");
    EXPECT_EQ(cache.file_for("llvmpipe\nshader"), cache.file_for("llvmpipe\nshader"));
    EXPECT_NE(cache.file_for("llvmpipe\nshader"), cache.file_for("llvmpipe\nshader2"));
    EXPECT_NE(cache.file_for("llvmpipe\nshader"), cache.file_for("radeonsi\nshader"));
}

}  // namespace
