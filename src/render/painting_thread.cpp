#include "render/painting_thread.h"

#include <QThreadPool>
#include <atomic>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/error.h"
#include "text/messages.h"

namespace tarilon {

namespace {

// How long the first task may take to start: a thread starts in well under a millisecond.
constexpr int kStartWaitMs = 5000;

}  // namespace

void start_painting_thread() {
    static std::mutex mutex;
    static bool started = false;
    const std::lock_guard<std::mutex> lock(mutex);
    if (started) {
        return;
    }
    // A thread tried first outside the pool: a task the pool could not start
    // would also keep the program from ending, its pool waiting for it.
    try {
        std::thread([] {}).join();
    } catch (const std::system_error&) {
        throw Error(message(Msg::NoPaintingThread));
    }
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    pool->setMaxThreadCount(1);
    // Shared: a thread that starts after the wait still finds it alive.
    const auto ran = std::make_shared<std::atomic<bool>>(false);
    pool->start([ran] { ran->store(true); });
    if (!pool->waitForDone(kStartWaitMs) || !ran->load()) {
        throw Error(message(Msg::NoPaintingThread));
    }
    started = true;
}

}  // namespace tarilon
