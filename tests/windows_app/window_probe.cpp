// window_probe PROGRAM TITLE [KEYS WINDOW [SECONDS]]: starts the Windows
// window program PROGRAM (from the probe's own current folder, not the
// program's) and waits until a visible top-level window of it has a title
// that begins with TITLE. With KEYS, it then types them into that window
// (keys by name such as "{TAB}" and "{F8}", see key_named, and plain
// characters) and waits for a visible window whose title begins with WINDOW.
// Prints what it saw; the program is ended at the end, SECONDS later (a
// moment to take a screenshot; default none). Exit status 0 when every window
// came, 1 when one did not, 2 for a bad command line or a program that would
// not start.
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr DWORD kWaitMs = 90000;

std::string utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

struct Search {
    DWORD process;
    std::wstring title;
    HWND found = nullptr;
    std::vector<std::wstring> seen;
};

BOOL CALLBACK visit(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.process || !IsWindowVisible(window)) {
        return TRUE;
    }
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    search.seen.emplace_back(text);
    if (std::wstring_view(text).substr(0, search.title.size()) == search.title) {
        search.found = window;
    }
    return TRUE;
}

// The visible window of the process with the title, waited for.
HWND wait_for_window(DWORD process, HANDLE handle, const std::wstring& title) {
    const ULONGLONG end = GetTickCount64() + kWaitMs;
    Search search{process, title, nullptr, {}};
    while (GetTickCount64() < end) {
        search.seen.clear();
        EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            std::printf("window: %s\n", utf8(title).c_str());
            return search.found;
        }
        if (WaitForSingleObject(handle, 200) == WAIT_OBJECT_0) {
            std::printf("the program ended before its window \"%s\" came\n", utf8(title).c_str());
            return nullptr;
        }
    }
    std::printf("no window \"%s\" in %lu s; visible windows of the program:", utf8(title).c_str(), kWaitMs / 1000);
    for (const auto& seen : search.seen) {
        std::printf(" \"%s\"", utf8(seen).c_str());
    }
    std::printf("\n");
    return nullptr;
}

void press(WORD key, bool unicode, wchar_t ch) {
    INPUT inputs[2] = {};
    for (int i = 0; i < 2; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        inputs[i].ki.wVk = unicode ? 0 : key;
        inputs[i].ki.wScan = unicode ? static_cast<WORD>(ch) : static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
        inputs[i].ki.dwFlags = (unicode ? KEYEVENTF_UNICODE : 0u) | (i == 1 ? KEYEVENTF_KEYUP : 0u);
    }
    SendInput(2, inputs, sizeof(INPUT));
    Sleep(100);
}

// The keys typed by name: {TAB}, {F8}, {ALT}, {RIGHT}, {DOWN}, {ENTER}.
WORD key_named(const std::wstring& name) {
    if (name == L"TAB") return VK_TAB;
    if (name == L"F8") return VK_F8;
    if (name == L"ALT") return VK_MENU;
    if (name == L"RIGHT") return VK_RIGHT;
    if (name == L"DOWN") return VK_DOWN;
    return VK_RETURN;
}

// Types the keys into the window, made the foreground window first.
void type_keys(HWND window, const std::wstring& keys) {
    SetForegroundWindow(window);
    Sleep(1000);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == L'{') {
            const std::size_t close = keys.find(L'}', i);
            const std::wstring name = keys.substr(i + 1, close - i - 1);
            press(key_named(name), false, 0);
            i = close;
        } else {
            press(0, true, keys[i]);
        }
    }
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 3 || argc == 4 || argc > 6) {
        std::fprintf(stderr, "usage: window_probe PROGRAM TITLE [KEYS WINDOW [SECONDS]]\n");
        return 2;
    }
    std::wstring command = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[1], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "window_probe: cannot start %s (error %lu)\n", utf8(argv[1]).c_str(), GetLastError());
        return 2;
    }
    int status = 1;
    if (HWND window = wait_for_window(process.dwProcessId, process.hProcess, argv[2]); window != nullptr) {
        status = 0;
        if (argc >= 5) {
            type_keys(window, argv[3]);
            status = wait_for_window(process.dwProcessId, process.hProcess, argv[4]) != nullptr ? 0 : 1;
        }
    }
    std::fflush(stdout);
    if (argc == 6) {
        Sleep(static_cast<DWORD>(_wtoi(argv[5])) * 1000);
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::fflush(stdout);
    return status;
}
