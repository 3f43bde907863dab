#include "cli/console_output.h"

#include <algorithm>
#include <cstddef>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace tarilon::cli {

namespace {

bool write_bytes(std::FILE* stream, std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() && std::fflush(stream) == 0;
}

#ifdef _WIN32

// The console behind the stream, or null for a pipe, a file or none.
HANDLE console_of(std::FILE* stream) {
    const int descriptor = _fileno(stream);
    if (descriptor < 0) {
        return nullptr;
    }
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime gives the handle as an integer
    auto* const handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || GetConsoleMode(handle, &mode) == 0) {
        return nullptr;
    }
    return handle;
}

bool write_console(HANDLE console, std::string_view utf8) {
    if (utf8.empty()) {
        return true;
    }
    const int length = static_cast<int>(utf8.size());
    const int wide_length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    if (wide_length <= 0) {
        return false;
    }
    std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), wide_length);
    // In pieces a console takes at once, never between the halves of a
    // surrogate pair.
    constexpr std::size_t kPiece = 8192;
    std::size_t at = 0;
    while (at < wide.size()) {
        std::size_t piece = std::min(kPiece, wide.size() - at);
        if (at + piece < wide.size() && IS_HIGH_SURROGATE(wide[at + piece - 1])) {
            --piece;
        }
        DWORD written = 0;
        if (WriteConsoleW(console, wide.data() + at, static_cast<DWORD>(piece), &written, nullptr) == 0 ||
            written == 0) {
            return false;
        }
        at += written;
    }
    return true;
}

#endif

}  // namespace

bool write_output(std::FILE* stream, std::string_view utf8) {
#ifdef _WIN32
    if (HANDLE console = console_of(stream)) {
        // What the stream still buffers goes first, in its order.
        return std::fflush(stream) == 0 && write_console(console, utf8);
    }
#endif
    return write_bytes(stream, utf8);
}

}  // namespace tarilon::cli
