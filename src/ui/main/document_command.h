// The document command of a tab and the journal's reprint: the slip made once
// (make_slip), the user's questions asked over it, the page shown in the
// preview or printed, and each page that leaves recorded in the journal.
#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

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

// What the main window's status bar says after a page left: "№ 4, Школа № 7:
// отправлено на <принтер>, 2 экз." or "…: сохранено в <файл>"; an unnumbered
// slip is "Объявление".
QString sent_status(const JournalEntry& slip, const PageOutput& output);

// What the command leaves the tab to do once it returns.
struct DocumentOutcome {
    enum class Focus { None, Box, Total };
    Focus focus = Focus::None;
    int box = 0;            // with Focus::Box: an amount row (0 to 3) or EntryModel::kTotal
    bool recorded = false;  // a page left the program and is in the journal
    // The number the slip was made with where the user took the next free one
    // instead of a number used this year: the tab's box is to show it.
    std::optional<std::string> number;
    QString status;  // sent_status of the last page that left; empty: none
};

// The document command of a tab: the amount problem shown, else the slip
// made (make_slip) and the questions asked over it (a number the journal has
// this year: the next free one, or nothing; the requisites warnings, which
// may make it again after the dialog), a slip without a total refused, and a
// slip that disagrees with itself (Slip::disagreements) asked about, "Отмена"
// the default; then `run_template` becomes the slip's template and its page
// goes to the preview or the printer, recorded in the journal each time it
// leaves (record_slip), after the first as a reprint of it. An Error of the
// making reaches the caller.
DocumentOutcome make_document(QWidget& parent, const DocumentOrder& order, const FontMetrics& metrics,
                              DocTemplate& run_template);

// "Печать…" of the journal window: the recorded slip made again from its
// recorded settings, not checked again, and shown in the preview; each page
// that leaves is a new entry marked as printing again the slip's first one.
// An Error of the making reaches the caller. True when an entry was written.
// `status` gets sent_status of each page that left.
bool reprint_slip(QWidget& parent, DocTemplate& run_template, const std::filesystem::path& dir,
                  const JournalEntry& slip, const FontMetrics& metrics,
                  const std::function<void(const QString&)>& status = {});

// Writes the slip, made now, into the journal of `dir`, as it left the
// preview. A journal that cannot be written never stops the printing: the
// error box over `parent` says the slip was not recorded. The entry's id when
// written, 0 when not.
std::int64_t record_slip(QWidget& parent, const std::filesystem::path& dir, JournalEntry slip,
                         const PageOutput& output);

}  // namespace tarilon::ui
