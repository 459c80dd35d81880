/*
 * Checks how resolve_host_path maps a table path onto a file below a prefix. Drive letters map to
 * prefix/drive_c or prefix/dosdevices/<letter>:, and slashes of either kind, even doubled,
 * separate parts. Names are matched without regard to case, preferring the exact spelling and
 * otherwise the smallest one. Host paths are taken exactly as written. Each row writes empty files
 * below a fresh temporary folder, resolves one path, and compares the status with either the found
 * path or the missing folder as the table spells it.
 */
#include <stdlib.h>

#include "launch_fixture.h"
#include "platform/posix/host_path.h"

namespace rivaroz::launch_test {
namespace {

using platform::posix::HostPath;
using platform::posix::resolve_host_path;

using Status = HostPath::Status;

struct MappingCase {
    const char* name;
    // Each entry becomes an empty file, so "prefix/drive_c/doda" is a file where a folder is
    // expected.
    std::vector<const char*> files;  // created below the test folder
    const char* table_path;          // "{root}" stands for the test folder
    Status status;
    // Unused for kFileMissing, where it is empty.
    const char* expected;  // found: path below the test folder; folder missing: its table spelling
};

// In SmallestSpellingWhenNoneExact, "DODA" wins over "Doda" because 'O' sorts before 'o' in byte
// order.
const MappingCase kMappingCases[] = {
    {"ExactSpelling",
     {"prefix/drive_c/doda/doda6.exe"},
     "c:\\doda\\doda6.exe",
     Status::kFound,
     "prefix/drive_c/doda/doda6.exe"},
    {"OtherCaseOnDisk",
     {"prefix/drive_c/DODA/Doda6.EXE"},
     "c:\\doda\\doda6.exe",
     Status::kFound,
     "prefix/drive_c/DODA/Doda6.EXE"},
    {"OtherCaseInTable",
     {"prefix/drive_c/doda/doda6.exe"},
     "C:\\DODA\\DODA6.EXE",
     Status::kFound,
     "prefix/drive_c/doda/doda6.exe"},
    {"ExactSpellingPreferred",
     {"prefix/drive_c/DODA/doda6.exe", "prefix/drive_c/doda/doda6.exe"},
     "c:\\doda\\doda6.exe",
     Status::kFound,
     "prefix/drive_c/doda/doda6.exe"},
    {"SmallestSpellingWhenNoneExact",
     {"prefix/drive_c/Doda/doda6.exe", "prefix/drive_c/DODA/doda6.exe"},
     "c:\\doda\\doda6.exe",
     Status::kFound,
     "prefix/drive_c/DODA/doda6.exe"},
    {"ForwardAndDoubledSlashes",
     {"prefix/drive_c/doda/doda6.exe"},
     "c:/doda\\\\doda6.exe",
     Status::kFound,
     "prefix/drive_c/doda/doda6.exe"},
    {"OtherDrive",
     {"prefix/dosdevices/d:/juegos/x.exe"},
     "D:\\Juegos\\x.exe",
     Status::kFound,
     "prefix/dosdevices/d:/juegos/x.exe"},
    {"HostPathAsIs", {"native/prog"}, "{root}/native/prog", Status::kFound, "native/prog"},
    {"HostPathMatchesExactly",
     {"native/prog"},
     "{root}/NATIVE/prog",
     Status::kFolderMissing,
     "{root}/NATIVE"},
    {"MissingFile",
     {"prefix/drive_c/doda/otro.exe"},
     "c:\\doda\\doda6.exe",
     Status::kFileMissing,
     ""},
    {"MissingFolder",
     {"prefix/drive_c/otra/doda6.exe"},
     "c:\\doda\\doda6.exe",
     Status::kFolderMissing,
     "c:\\doda"},
    {"MissingDrive", {}, "e:\\doda\\doda6.exe", Status::kFolderMissing, "e:\\doda"},
    {"FileWhereAFolderShouldBe",
     {"prefix/drive_c/doda"},
     "c:\\doda\\doda6.exe",
     Status::kFolderMissing,
     "c:\\doda"},
};

// Replaces only the first "{root}", which is enough for these rows.
std::string with_root(std::string text, const fs::path& root)
{
    const std::string marker = "{root}";
    if (const auto at = text.find(marker); at != std::string::npos) {
        text.replace(at, marker.size(), root.string());
    }
    return text;
}

// Names the case in test output instead of dumping its bytes.
void PrintTo(const MappingCase& test_case, std::ostream* out)
{
    *out << test_case.name;
}

class HostPathTest : public ::testing::TestWithParam<MappingCase> {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so pattern holds the created folder's name
        // afterwards.
        std::string pattern = (fs::temp_directory_path() / "rivaroz-hostpath-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The error_code form keeps TearDown from throwing if removal fails.
        fs::remove_all(root_, ignored);
    }
    fs::path root_;
};

TEST_P(HostPathTest, MapsTableSpellingToTheFileOnDisk)
{
    const MappingCase& mapping = GetParam();
    for (const char* file : mapping.files) {
        write_file(root_ / file, "", kReadWrite);
    }

    // The prefix is the test folder's "prefix", matching the rows' file paths.
    const HostPath host = resolve_host_path(with_root(mapping.table_path, root_), root_ / "prefix");

    // ASSERT, so a wrong status does not go on to compare a path that was never set.
    ASSERT_EQ(host.status, mapping.status);
    if (mapping.status == Status::kFound) {
        EXPECT_EQ(host.path, root_ / mapping.expected);
    } else {
        // Missing folders keep the table's spelling. A host path row expects "{root}/NATIVE" with
        // the test folder put in.
        EXPECT_EQ(host.missing_folder, with_root(mapping.expected, root_));
    }
}

// Names each instance after its row.
INSTANTIATE_TEST_SUITE_P(Cases, HostPathTest, ::testing::ValuesIn(kMappingCases),
                         [](const auto& test_case) { return std::string{test_case.param.name}; });

}  // namespace
}  // namespace rivaroz::launch_test
