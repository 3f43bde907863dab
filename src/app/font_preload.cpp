#include "app/font_preload.h"

#include <system_error>

#ifdef TARILON_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <clocale>
#endif

namespace tarilon::ui {

FontPreload::FontPreload() {
#ifdef TARILON_HAVE_FONTCONFIG
    // The locale the QApplication sets (Qt calls setlocale(LC_ALL, "") on
    // Unix) is set first, here, so that the worker's parsing never reads the
    // locale while another thread changes it: Qt's call then sets the same.
    std::setlocale(LC_ALL, "");
    // fontconfig makes its default configuration once, atomically: a thread
    // that asks for it meanwhile gets the same one or loads its own.
    try {
        worker_ = std::thread([] { (void)FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had (a process or memory limit): the configuration
        // is read where Qt first needs it, as without the preload.
    }
#endif
}

FontPreload::~FontPreload() { wait(); }

void FontPreload::wait() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

}  // namespace tarilon::ui
