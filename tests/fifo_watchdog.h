// Lets go of a program that waits on a FIFO, so that a test of "nothing waits" fails instead of hanging.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace tarilon::test {

// Unless it is destroyed first, after `patience` it opens the FIFO for
// writing and closes it again, so that a reader waiting in open() or read()
// goes on and sees the end of the file; fired() then tells that something
// waited.
class FifoWatchdog {
public:
    explicit FifoWatchdog(std::filesystem::path fifo, std::chrono::seconds patience = std::chrono::seconds(10))
        : fifo_(std::move(fifo)), thread_([this, patience] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!stop_.wait_for(lock, patience, [this] { return stopped_; })) {
                  fired_ = true;
                  // A reader blocked in open() needs a writer; one in read() sees the end once it closes.
                  for (int i = 0; i < 100 && !stopped_; ++i) {
                      const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
                      if (fd >= 0) {
                          ::close(fd);
                      }
                      stop_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopped_; });
                  }
              }
          }) {}
    ~FifoWatchdog() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
        }
        stop_.notify_all();
        thread_.join();
    }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;

    bool fired() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return fired_;
    }

private:
    std::filesystem::path fifo_;
    mutable std::mutex mutex_;
    std::condition_variable stop_;
    bool stopped_ = false;
    bool fired_ = false;
    std::thread thread_;
};

}  // namespace tarilon::test
