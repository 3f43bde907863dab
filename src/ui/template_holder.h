// The template holder TForm5: the one template of the run.
#pragma once

#include "document/doc_template.h"

namespace tarilon::ui {

// Holds the one template of the run, from start-up to exit; it is never shown.
struct TForm5 {
    DocTemplate Report_1;
};

}  // namespace tarilon::ui
