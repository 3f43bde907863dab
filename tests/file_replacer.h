// A thread that replaces a file again and again, as another copy of the program saving it does.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "files/atomic_file.h"

namespace tarilon::test {

// From construction to stop() (or destruction), replaces `file` by one
// content, then the other, then the first again, each a whole atomic replace.
// The first failure of a replace ends the writing and is kept.
class FileReplacer {
public:
    FileReplacer(std::filesystem::path file, std::string first, std::string second)
        : thread_([this, file = std::move(file), first = std::move(first), second = std::move(second)] {
              for (int i = 0; !stop_; ++i) {
                  try {
                      write_file_atomically(file, i % 2 == 0 ? second : first);
                      ++writes_;
                  } catch (const std::system_error& e) {
                      failure_ = e.what();
                      failed_ = true;
                      return;
                  }
              }
          }) {}
    ~FileReplacer() { stop(); }
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    // Stops the writing and waits for the replace under way.
    void stop() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    // The replaces done so far, and whether one failed.
    int writes() const { return writes_; }
    bool failed() const { return failed_; }
    // After stop(): the message of the replace that failed ("" for none).
    const std::string& failure() const { return failure_; }

private:
    std::atomic<bool> stop_ = false;
    std::atomic<int> writes_ = 0;
    std::atomic<bool> failed_ = false;
    std::string failure_;
    std::thread thread_;  // last: it starts once the members it uses are made
};

}  // namespace tarilon::test
