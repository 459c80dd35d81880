// A stand-in for a started fractal program on Windows: it writes down how it
// was started, then exits. Tests plant copies of it under the launch table's
// names (doda6.exe, ...).
//
// It writes one file into the folder named by RIVAROZ_STUB_RECORDS (nothing
// when the variable is unset), named by its process id. The file appears
// whole: it is written under another name and then renamed. One "key=value"
// per line, in UTF-8:
//   pid=<its process id>
//   parent_pid=<the process that started it>
//   module=<the path of its own executable>
//   command_line=<GetCommandLineW()>
//   uses_show_window=<1 when STARTF_USESHOWWINDOW is set, else 0>
//   show_window=<wShowWindow of its STARTUPINFO>
//
// While a file named "hold" exists in the records folder it keeps running
// (at most 60 seconds), so that tests can see copies run side by side.
#include <windows.h>
#include <tlhelp32.h>

#include <string>

namespace {

std::string utf8(const std::wstring& wide)
{
    if (wide.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length,
                        nullptr, nullptr);
    return text;
}

std::wstring environment_value(const wchar_t* name)
{
    wchar_t value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

DWORD parent_pid()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD parent = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId()) parent = entry.th32ParentProcessID;
    }
    CloseHandle(snapshot);
    return parent;
}

std::wstring own_module()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

std::string describe_start()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    std::string text;
    text += "pid=" + std::to_string(GetCurrentProcessId()) + "\n";
    text += "parent_pid=" + std::to_string(parent_pid()) + "\n";
    text += "module=" + utf8(own_module()) + "\n";
    text += "command_line=" + utf8(GetCommandLineW()) + "\n";
    text += std::string("uses_show_window=") +
            ((startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? "1" : "0") + "\n";
    text += "show_window=" + std::to_string(startup.wShowWindow) + "\n";
    return text;
}

bool write_record(const std::wstring& folder, const std::string& text)
{
    const std::wstring name = std::to_wstring(GetCurrentProcessId());
    const std::wstring partial = folder + L"\\." + name + L".tmp";
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL wrote =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return wrote && written == text.size() &&
           MoveFileExW(partial.c_str(), (folder + L"\\" + name).c_str(), MOVEFILE_REPLACE_EXISTING);
}

void wait_while_held(const std::wstring& folder)
{
    const std::wstring hold = folder + L"\\hold";
    for (int tick = 0; tick < 6000 && GetFileAttributesW(hold.c_str()) != INVALID_FILE_ATTRIBUTES;
         ++tick) {
        Sleep(10);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::wstring folder = environment_value(L"RIVAROZ_STUB_RECORDS");
    if (folder.empty()) return 0;
    if (!write_record(folder, describe_start())) return 1;
    wait_while_held(folder);
    return 0;
}
