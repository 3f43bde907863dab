#include "qtbridge/out_of_memory.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "core/error.h"
#include "text/cp1251.h"
#include "text/messages.h"

namespace tarilon {
namespace {

// UTF-8, one line; made before memory can run out.
std::string& out_of_memory_text() {
    static std::string text;
    return text;
}

std::terminate_handler& previous_handler() {
    static std::terminate_handler handler = nullptr;
    return handler;
}

[[noreturn]] void on_terminate() {
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            const std::string& text = out_of_memory_text();
            std::fwrite(text.data(), 1, text.size(), stderr);
            std::fflush(stderr);
            std::_Exit(1);
        } catch (...) {  // NOLINT(bugprone-empty-catch): ended below as before
        }
    }
    if (previous_handler() != nullptr) {
        previous_handler()();
    }
    std::abort();
}

}  // namespace

void end_with_message_when_out_of_memory() {
    out_of_memory_text() = cp1251_to_utf8(error_box_text(message(Msg::OutOfMemory))) + "\n";
    const std::terminate_handler previous = std::set_terminate(on_terminate);
    if (previous != on_terminate) {
        previous_handler() = previous;
    }
}

}  // namespace tarilon
