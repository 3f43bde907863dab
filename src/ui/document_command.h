// The document command of a tab: fill the run's template from the tab and show the print preview.
#pragma once

#include <QWidget>
#include <filesystem>
#include <string>

#include "core/account_kind.h"
#include "document/doc_template.h"
#include "journal/journal_entry.h"

namespace tarilon::ui {

class MainWindow;

// make_document: refuses an empty total with "Не указана сумма" (the plain
// box, the focus on the tab's total); otherwise fills the template from the
// tab, the kind's requisites and the options in the settings file (read once,
// before anything is set), and shows the modal preview. An Error from the
// reading or the filling reaches the caller, which shows the error box; what a
// bad amount's filling set before it stays set. Each time the page
// leaves the preview, printed or saved as PDF, the slip goes into the journal
// beside the settings file (record_slip).
void make_document(MainWindow& window, DocTemplate& doc, AccountKind kind);

// Writes the slip, made now, into the journal of `dir`. A journal that cannot
// be written never stops the printing: the error box over `parent` says the
// slip was not recorded.
void record_slip(QWidget& parent, const std::filesystem::path& dir, JournalEntry slip);

}  // namespace tarilon::ui
