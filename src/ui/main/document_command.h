// The document command of a tab: fill the run's template from the tab and show the print preview.
#pragma once

#include <QWidget>
#include <filesystem>
#include <optional>
#include <string>

#include "core/account_kind.h"
#include "document/doc_template.h"
#include "journal/journal_entry.h"
#include "settings/document_settings.h"
#include "ui/print/preview_window.h"

namespace tarilon::ui {

class MainWindow;

// Where the filled page goes: into the modal preview (F8, the tabs'
// buttons), or straight to the printer by the preview's print command (Ctrl+P).
enum class SlipOutput { Preview, Printer };

// The settings the slip of `entry` is to be filled from (read_settings_for:
// the current organisation's requisites of the entry's kind and the options),
// once its requisites are checked; every path that makes a slip for the
// preview asks this first. Where the page would print a needed requisite
// empty, or one fails its control digits (slip_requisites_warnings), one box
// lists the warnings: "Исправить реквизиты" opens the requisites dialog of
// that kind, and once the user saved it they are read and checked again (a
// dialog closed without saving returns to the main window); "Продолжить" goes
// on with them; "Отмена" and Esc return to the main window. nullopt when the
// slip is not to be made. An entry without a total is not checked: the
// document refuses it first.
std::optional<DocumentSettings> checked_settings(MainWindow& window, const DepositEntry& entry);

// make_document: a tab's amount problem first (the box, the focus there);
// then the requisites' check (checked_settings); an empty total is refused
// with "Не указана сумма" (the plain box, the focus on the tab's total);
// otherwise fills the template from the tab, the kind's requisites and the
// options in the settings file (read once, before anything is set), and shows
// the modal preview, or prints the page at once (print_without_preview):
// both after the same checks. An Error from the
// reading or the filling reaches the caller, which shows the error box; what a
// bad amount's filling set before it stays set. Each time the page
// leaves the preview, printed or saved as PDF, the slip goes into the journal
// beside the settings file (record_slip).
void make_document(MainWindow& window, DocTemplate& doc, AccountKind kind, SlipOutput output = SlipOutput::Preview);

// "Печать…" of the journal window: fills the template with the recorded slip
// as it was made (its entry, number, organisation, and the requisites and
// options it was filled from) and shows the preview over `parent`; each time
// the page leaves it, a new entry of the slip goes into the journal of `dir`,
// marked as printing again the slip's first entry. Its requisites are not
// checked again (checked_settings): they are those it was printed with. An
// Error from the filling reaches the caller. True when an entry was written.
bool reprint_slip(QWidget& parent, DocTemplate& doc, const std::filesystem::path& dir, const JournalEntry& slip);

// Writes the slip, made now, into the journal of `dir`, as it left the
// preview. A journal that cannot be written never stops the printing: the
// error box over `parent` says the slip was not recorded. True when written.
bool record_slip(QWidget& parent, const std::filesystem::path& dir, JournalEntry slip, const PageOutput& output);

}  // namespace tarilon::ui
