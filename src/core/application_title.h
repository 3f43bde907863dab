// The program's title, the caption of the main window and of every error box.
#pragma once

#include <string>

namespace tarilon {

// "Тарилон v2.2" in Windows-1251.
const std::string& application_title();

}  // namespace tarilon
