// The document command of a tab and the journal's reprint: the slip made once
// (make_slip), the user's questions asked over it, the page shown in the
// preview or printed, and each page that leaves recorded in the journal.
#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/account_kind.h"
#include "document/doc_template.h"
#include "document/font_metrics.h"
#include "document/slip.h"
#include "entry/entry_model.h"
#include "journal/journal_entry.h"
#include "ui/print/preview_window.h"

namespace tarilon::ui {

// Where the filled page goes: into the modal preview (F8, the tabs'
// buttons), or straight to the printer by the preview's print command (Ctrl+P).
enum class SlipOutput { Preview, Printer };

// What a tab gives its document command.
struct DocumentOrder {
    SlipOrder slip;                              // the files' folder, the organisation, the tab's entry
    std::optional<EntryModel::Problem> problem;  // the tab's amount problem (EntryModel::slip_problem)
    SlipOutput output = SlipOutput::Preview;
    // Opens the requisites dialog of the kind; true when the user saved them.
    std::function<bool(AccountKind)> edit_requisites;
};

// What the command leaves the tab to do once it returns.
struct DocumentOutcome {
    enum class Focus { None, Box, Total };
    Focus focus = Focus::None;
    int box = 0;            // with Focus::Box: an amount row (0 to 3) or EntryModel::kTotal
    bool recorded = false;  // a page left the program and is in the journal
};

// The document command of a tab. The tab's amount problem first: its box,
// and the focus there. Then the slip is made (make_slip, with `metrics`);
// where its number is in the journal already for its year, "Да" goes on;
// where its requisites have warnings, one box lists them: "Исправить
// реквизиты" opens the requisites dialog of the kind and, once saved, the
// slip is made again and checked again (a dialog closed without saving
// returns); "Продолжить" goes on; "Отмена" and Esc return. An empty total is
// refused with "Не указана сумма" (the plain box, the focus on the total).
// Otherwise the slip's template becomes `run_template` and its page is shown
// in the modal preview over `parent`, or printed at once
// (print_without_preview). Each time the page leaves, printed or saved as PDF,
// the slip goes into the journal of the files' folder (record_slip). An Error
// of the making reaches the caller, which shows the error box.
DocumentOutcome make_document(QWidget& parent, const DocumentOrder& order, const FontMetrics& metrics,
                              DocTemplate& run_template);

// "Печать…" of the journal window: the recorded slip made again as it was
// (its entry, number, organisation, and the requisites and options it was
// filled from; not checked again), its template put in `run_template`, and
// its preview shown over `parent`; each time the page leaves it, a new entry
// of the slip goes into the journal of `dir`, marked as printing again the
// slip's first entry. An Error from the filling reaches the caller. True when
// an entry was written.
bool reprint_slip(QWidget& parent, DocTemplate& run_template, const std::filesystem::path& dir,
                  const JournalEntry& slip, const FontMetrics& metrics);

// Writes the slip, made now, into the journal of `dir`, as it left the
// preview. A journal that cannot be written never stops the printing: the
// error box over `parent` says the slip was not recorded. True when written.
bool record_slip(QWidget& parent, const std::filesystem::path& dir, JournalEntry slip, const PageOutput& output);

}  // namespace tarilon::ui
