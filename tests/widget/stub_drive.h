#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace rivaroz::testing {

// A temporary Wine prefix whose c:\doda holds copies of the record_start stub,
// published through WINEPREFIX, with the stubs' records collected in a folder
// of its own (RIVAROZ_STUB_RECORDS). Both variables are restored afterwards.
class StubDrive {
public:
    StubDrive();
    ~StubDrive();
    StubDrive(const StubDrive&) = delete;
    StubDrive& operator=(const StubDrive&) = delete;

    // Plants the stub as c:\doda\<file_name>.
    void plant(const std::string& file_name) const;
    // Puts a folder where the program is expected.
    void plant_folder(const std::string& file_name) const;

    // Every record written so far, each a map of the stub's key=value lines.
    std::vector<std::map<std::string, std::string>> records() const;
    // Waits until at least `count` records exist (or ten seconds have passed)
    // and returns them.
    std::vector<std::map<std::string, std::string>> wait_for_records(std::size_t count) const;

    std::filesystem::path doda_folder() const { return root_ / "prefix" / "drive_c" / "doda"; }

private:
    std::filesystem::path root_;
    std::map<std::string, std::string> saved_environment_;
};

}  // namespace rivaroz::testing
