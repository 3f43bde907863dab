#pragma once

#include <thread>

namespace tarilon::ui {

// Reads fontconfig's configuration and caches on a worker thread, begun
// before the QApplication is made (which mostly waits on the display), so
// that the window's first text finds them loaded. wait() or the destructor
// joins it. Without fontconfig (Windows), or without a thread, nothing starts.
class FontPreload {
public:
    FontPreload();
    ~FontPreload();
    FontPreload(const FontPreload&) = delete;
    FontPreload& operator=(const FontPreload&) = delete;

    // Returns once the configuration is read (at once when nothing was started).
    void wait();

private:
    std::thread worker_;
};

}  // namespace tarilon::ui
