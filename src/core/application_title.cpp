#include "core/application_title.h"

namespace tarilon {

const std::string& application_title() {
    // The letters of "Тарилон" as Windows-1251 bytes: this folder sits below
    // the codec.
    static const std::string title = "\xD2\xE0\xF0\xE8\xEB\xEE\xED v2.2";
    return title;
}

}  // namespace tarilon
