// The document command of a tab: fill the run's template from the tab and show the print preview.
#pragma once

#include "app/account_kind.h"
#include "document/doc_template.h"

namespace tarilon::ui {

class TForm1;

// make_document: refuses an empty total with "Не указана сумма" (the plain
// box, the focus on the tab's total); otherwise fills the template from the
// tab, the kind's requisites and the options in the settings file, and shows
// the modal preview. An Error from the filling reaches the caller, which
// shows the error box; what was set before it stays set.
void make_document(TForm1& window, DocTemplate& doc, AccountKind kind);

}  // namespace tarilon::ui
