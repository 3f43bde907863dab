#pragma once

#include <thread>

namespace tarilon::ui {

// Reads the system's font configuration (fontconfig: its configuration files
// and font caches) on a worker thread, begun before the QApplication is made.
// Making the application mostly waits on the display server; the window's
// first text needs the font configuration, which would otherwise be read only
// then, on the main thread. wait() (or the destructor) joins the worker; the
// configuration it read is the process's default one, which Qt's font
// database then finds loaded. Where the system has no fontconfig (Windows),
// or no thread can be started, nothing is started.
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
