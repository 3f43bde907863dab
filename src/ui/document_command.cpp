#include "ui/document_command.h"

#include "document/document_filling.h"
#include "journal/journal_store.h"
#include "render/qt_font_metrics.h"
#include "settings/settings_store.h"
#include "text/cp1251.h"
#include "text/messages.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/print_preview.h"

namespace tarilon::ui {

void make_document(MainWindow& window, DocTemplate& doc, AccountKind kind) {
    // An amount that is none, or a source without one: one box naming it, and
    // the focus there to mend it.
    if (const std::optional<EntryModel::Problem> problem = window.entry_model(kind).slip_problem()) {
        show_error(&window, problem->message);
        window.focus_box(kind, problem->box);
        return;
    }
    SettingsStore store(window.program_dir());
    const DepositEntry entry = window.entry(kind);
    const char sep = window.entry_model(kind).decimal_separator();
    const QtFontMetrics metrics;
    const DocumentSettings settings = read_settings_for(store, entry);
    if (fill_document(doc, entry, settings, sep, metrics) == FillResult::NoTotal) {
        show_message(&window, no_total_message());
        window.focus_total(kind);
        return;
    }
    // The journal records the entry and the settings the page was filled
    // from, whatever the file holds by the time the page leaves the preview.
    JournalEntry slip;
    slip.document = entry;
    slip.decimal_separator = sep;
    slip.settings = settings.texts;
    show_preview(doc, &window, [&](QWidget& preview) { record_slip(preview, window.program_dir(), slip); });
}

void record_slip(QWidget& parent, const std::filesystem::path& dir, JournalEntry slip) {
    try {
        slip.made_at = local_timestamp_now();
        JournalStore(dir).add(slip);
    } catch (const Error& e) {
        show_error(&parent, message(Msg::JournalNotRecorded, {e.what()}));
    }
}

}  // namespace tarilon::ui
