#include "files/executable_dir.h"

#include <string>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace tarilon {

std::filesystem::path executable_dir() {
#if defined(_WIN32)
    // The name may be longer than MAX_PATH; a cut name fills the whole buffer.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) {
            throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
        }
        if (n < name.size()) {
            name.resize(n);
            break;
        }
        name.resize(name.size() * 2);
    }
    return std::filesystem::path(name).parent_path();
#else
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
#endif
}

}  // namespace tarilon
