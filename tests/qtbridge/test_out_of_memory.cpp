// Memory that runs out where no handler can catch the std::bad_alloc ends the
// program with its message and status 1, not an abort without a word.
#include <gtest/gtest.h>

#include <csignal>
#include <new>
#include <stdexcept>
#include <thread>

#include "qtbridge/out_of_memory.h"

namespace tarilon {
namespace {

// How abort() ends a process: a signal on POSIX, status 3 on Windows.
#if defined(_WIN32)
::testing::ExitedWithCode aborted() { return ::testing::ExitedWithCode(3); }
#else
::testing::KilledBySignal aborted() { return ::testing::KilledBySignal(SIGABRT); }
#endif

// An exception nothing catches is thrown in a thread here: it ends the
// process as one thrown inside Qt's code does.
TEST(OutOfMemoryDeathTest, AnUncaughtBadAllocIsTheMessageAndStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            end_with_message_when_out_of_memory();
            std::thread([] { throw std::bad_alloc(); }).join();
        },
        ::testing::ExitedWithCode(1), "Программе не хватает памяти");
    // Installed twice, it still ends so, and nothing else changes: a fault of
    // the program ends as it did.
    EXPECT_EXIT(
        {
            end_with_message_when_out_of_memory();
            end_with_message_when_out_of_memory();
            std::thread([] { throw std::bad_alloc(); }).join();
        },
        ::testing::ExitedWithCode(1), "Программе не хватает памяти");
    EXPECT_EXIT(
        {
            end_with_message_when_out_of_memory();
            std::thread([] { throw std::logic_error("a fault"); }).join();
        },
        aborted(), "");
}

}  // namespace
}  // namespace tarilon
