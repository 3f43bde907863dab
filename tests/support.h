// Small helpers shared by the tests: Windows-1251 literals from UTF-8 source text, the message of an error.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/error.h"
#include "text/cp1251.h"
#include "text/messages.h"

namespace tarilon::test {

// The tests are written in UTF-8; the program's texts are Windows-1251.
inline std::string w(std::string_view utf8) { return utf8_to_cp1251(utf8); }
inline std::string u(std::string_view cp1251) { return cp1251_to_utf8(cp1251); }

// Runs a call that must fail, and returns the message of the Error it threw
// ("(no error)" when it did not).
inline std::string message_of(const std::function<void()>& call) {
    try {
        call();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

// A message as the error box shows it, in UTF-8 like the window tests' texts.
inline std::string box(const std::string& cp1251_message) { return u(error_box_text(cp1251_message)); }

// The messages of a read or a save of the file shown as `shown` (its full
// path, Windows-1251) that failed for `reason`.
inline std::string read_failed(const std::string& shown, Msg reason) {
    return message(Msg::FileReadFailed, {shown, message(reason)});
}
inline std::string save_failed(const std::string& shown, Msg reason) {
    return message(Msg::FileWriteFailed, {shown, message(reason)});
}
// The same for a file outside the program's folder, whose reason names its
// folder, shown as `folder`.
inline std::string save_failed(const std::string& shown, Msg reason, const std::string& folder) {
    return message(Msg::FileWriteFailed, {shown, message(reason, {folder})});
}
inline std::string io_failed(Msg step, const std::string& shown, int code) {
    return message(step, {shown, message(Msg::ReasonIo, {std::to_string(code)})});
}

}  // namespace tarilon::test
