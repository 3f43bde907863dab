// Windows: a file step that another program's use of the file refuses for a moment, tried again briefly.
#pragma once

#if defined(_WIN32)

#include <windows.h>

namespace tarilon {

// About two seconds, a try every millisecond or so: another copy holds the
// file only while it reads or replaces it, so the gaps between its holdings
// are short.
constexpr ULONGLONG kInUseRetryForMs = 2000;
constexpr DWORD kInUseRetryMs = 1;

// Runs `step` (true when done; false with GetLastError set) until it is done,
// fails for another reason, or `in_use(code)` has said for about two seconds
// that the refusal is one of a file in use. Returns ERROR_SUCCESS or the last
// code.
template <class Step, class InUse>
DWORD retry_while_in_use(Step&& step, InUse&& in_use) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        if (step()) {
            return ERROR_SUCCESS;
        }
        const DWORD code = GetLastError();
        if (!in_use(code) || GetTickCount64() - start >= kInUseRetryForMs) {
            return code;
        }
        Sleep(kInUseRetryMs);
    }
}

// The codes of a file in use: a sharing violation, or access denied, which a
// file being replaced or deleted gives while another handle is open on it.
inline bool in_use_code(DWORD code) { return code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED; }

}  // namespace tarilon

#endif
