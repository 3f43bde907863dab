// The built-in table of the form's items, from which every template of a run is built.
#pragma once

#include <vector>

#include "document/doc_template.h"

namespace tarilon {

// The 195 items with their constant values, in drawing order.
std::vector<DocItem::Init> built_in_items();

// The items of the edition in use since November 2014, in drawing order
// (form2014_items.cpp).
std::vector<DocItem::Init> form2014_items();

}  // namespace tarilon
