/*
 * Sets up a scratch folder under the system temp directory, holding a fake Wine prefix and a
 * records folder. WINEPREFIX and RIVAROZ_STUB_RECORDS point at them while the object lives. plant
 * copies the stub program into the prefix's doda folder. records reads back the key=value files
 * that appear in the records folder, and wait_for_records polls for them while letting Qt events
 * run. The destructor puts the variables back and deletes the folder.
 */
#include "stub_drive.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace rivaroz::testing {

namespace fs = std::filesystem;

namespace {

const char* const kVariables[] = {"WINEPREFIX", "RIVAROZ_STUB_RECORDS"};

}  // namespace

StubDrive::StubDrive()
{
    // The process id together with a steady-clock tick count gives concurrent runs, and successive
    // drives in one run, folders of their own.
    root_ = fs::temp_directory_path() /
            ("rivaroz-widget-" + std::to_string(::getpid()) + "-" +
             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(doda_folder());
    fs::create_directories(root_ / "records");
    // Only variables that were set are remembered. The destructor unsets the rest, so a variable
    // that was absent becomes absent again.
    for (const char* name : kVariables) {
        if (const char* value = std::getenv(name)) saved_environment_[name] = value;
    }
    ::setenv("WINEPREFIX", (root_ / "prefix").c_str(), 1);
    ::setenv("RIVAROZ_STUB_RECORDS", (root_ / "records").c_str(), 1);
}

StubDrive::~StubDrive()
{
    for (const char* name : kVariables) {
        const auto saved = saved_environment_.find(name);
        if (saved == saved_environment_.end()) {
            ::unsetenv(name);
        } else {
            ::setenv(name, saved->second.c_str(), 1);
        }
    }
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(root_, ignored);
}

void StubDrive::plant(const std::string& file_name) const
{
    // overwrite_existing lets the same name be planted twice.
    fs::copy_file(RECORD_START_STUB, doda_folder() / file_name,
                  fs::copy_options::overwrite_existing);
}

void StubDrive::plant_folder(const std::string& file_name) const
{
    fs::create_directories(doda_folder() / file_name);
}

std::vector<std::map<std::string, std::string>> StubDrive::records() const
{
    std::vector<std::map<std::string, std::string>> found;
    for (const auto& entry : fs::directory_iterator(root_ / "records")) {
        // Files whose names start with a dot are skipped, since they are still being written.
        if (entry.path().filename().string().starts_with('.')) continue;  // still being written
        std::ifstream file(entry.path());
        std::map<std::string, std::string> fields;
        for (std::string line; std::getline(file, line);) {
            // Lines without '=' are ignored. The split is at the first '=', so a value may contain
            // more '=' signs, and a repeated key keeps its last value.
            if (const auto equals = line.find('='); equals != std::string::npos) {
                fields[line.substr(0, equals)] = line.substr(equals + 1);
            }
        }
        found.push_back(std::move(fields));
    }
    return found;
}

std::vector<std::map<std::string, std::string>> StubDrive::wait_for_records(std::size_t count) const
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto found = records();
    // records is read at least once, even for a count of 0. Polling happens every 10 ms or so for
    // up to 10 s, and the result may hold fewer than count records.
    while (found.size() < count && std::chrono::steady_clock::now() < give_up) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
        found = records();
    }
    return found;
}

}  // namespace rivaroz::testing
