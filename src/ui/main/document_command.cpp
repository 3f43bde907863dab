#include "ui/main/document_command.h"

#include <QDate>

#include "document/document_filling.h"
#include "entry/requisites_check.h"
#include "journal/journal_store.h"
#include "qtbridge/qt_text.h"
#include "render/qt_font_metrics.h"
#include "settings/settings_store.h"
#include "text/cp1251.h"
#include "text/messages.h"
#include "text/number_format.h"
#include "ui/dialogs/requisites_dialog.h"
#include "ui/look/message_box.h"
#include "ui/main/main_window.h"
#include "ui/print/preview_window.h"

namespace tarilon::ui {

namespace {

// Whether the journal has a slip of the organisation with the entry's number
// in the year of its date. A journal that cannot be read asks nothing: it
// never stops the printing, and recording the slip says what is wrong.
bool number_taken(const std::filesystem::path& dir, const Organisation& org, const DepositEntry& entry) {
    try {
        const std::optional<JournalStore> journal = JournalStore::open_for_reading(dir);
        const std::optional<int> number = slip_number(entry.number);
        return journal && number &&
               journal->number_used(org.id, slip_year(entry.date_text, local_timestamp_now()), *number);
    } catch (const Error&) {
        return false;
    }
}

}  // namespace

std::optional<DocumentSettings> checked_settings(MainWindow& window, const DepositEntry& entry) {
    const AccountKind kind = entry.account_kind;
    for (;;) {
        const Organisation& org = window.current_organisation();
        SettingsStore store(window.program_dir());
        std::optional<SettingsStore> org_store;
        if (!org.is_first()) {
            org_store.emplace(OrganisationStore(window.program_dir()).requisites(org));
        }
        DocumentSettings settings = read_settings_for(store, entry, org_store ? &*org_store : nullptr);
        if (settings.reach != SettingsReach::Whole) {
            return settings;
        }
        const std::vector<RequisiteWarning> warnings = slip_requisites_warnings(settings.requisites, settings.options);
        if (warnings.empty()) {
            return settings;
        }
        enum Button { Fix, Continue, Cancel };
        const int pressed = ask_choice(
            &window,
            message(Msg::SlipRequisitesWarnings,
                    {from_qstring(requisites_owner(kind, org, window.program_dir())), warning_lines(warnings)}),
            {QStringLiteral("Исправить реквизиты"), QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, Cancel);
        if (pressed == Continue) {
            return settings;
        }
        if (pressed != Fix || !window.edit_requisites(kind)) {
            return std::nullopt;
        }
    }
}

void make_document(MainWindow& window, DocTemplate& doc, AccountKind kind, SlipOutput output) {
    // An amount that is none, or a source without one: one box naming it, and
    // the focus there to mend it.
    if (const std::optional<EntryModel::Problem> problem = window.entry_model(kind).slip_problem()) {
        show_error(&window, problem->message);
        window.focus_box(kind, problem->box);
        return;
    }
    const DepositEntry entry = window.entry(kind);
    const char sep = window.entry_model(kind).decimal_separator();
    const Organisation& org = window.current_organisation();
    const std::optional<int> number = slip_number(entry.number);
    if (number && !total_is_none(entry.total_text) && number_taken(window.program_dir(), org, entry)) {
        const int year = slip_year(entry.date_text, local_timestamp_now());
        if (!ask_question(&window, message(Msg::NumberTaken, {entry.number, std::to_string(year)}))) {
            return;
        }
    }
    // The organisation stays: its box cannot be reached while the dialog of its requisites is open.
    const std::optional<DocumentSettings> settings = checked_settings(window, entry);
    if (!settings) {
        return;
    }
    const QtFontMetrics metrics;
    if (fill_document(doc, entry, *settings, sep, metrics) == FillResult::NoTotal) {
        show_message(&window, no_total_message());
        window.focus_total(kind);
        return;
    }
    // The journal records the entry and the settings the page was filled
    // from, whatever the file holds by the time the page leaves the preview.
    JournalEntry slip;
    slip.document = entry;
    slip.decimal_separator = sep;
    slip.settings = settings->texts;
    slip.org_id = org.id;
    slip.org_name = org.name;
    bool recorded = false;
    const PageSent sent = [&](QWidget& from, const PageOutput& page_output) {
        record_slip(from, window.program_dir(), slip, page_output);
        recorded = true;
    };
    const QString name = slip_name(entry, QDate::currentDate());
    if (output == SlipOutput::Printer) {
        print_without_preview(doc, &window, sent, name);
    } else {
        show_preview(doc, &window, sent, name);
    }
    if (recorded) {
        window.slip_recorded();
    }
}

bool reprint_slip(QWidget& parent, DocTemplate& doc, const std::filesystem::path& dir, const JournalEntry& slip) {
    JournalEntry again = slip;
    again.reprint_of = slip.reprint_of != 0 ? slip.reprint_of : slip.id;
    {
        const std::optional<JournalStore> journal = JournalStore::open_for_reading(dir);
        again.settings = journal ? journal->settings_of(slip.id) : std::vector<SettingText>{};
    }
    const DocumentSettings settings = recorded_document_settings(slip.document.account_kind, again.settings);
    const QtFontMetrics metrics;
    if (fill_document(doc, slip.document, settings, slip.decimal_separator, metrics) == FillResult::NoTotal) {
        show_message(&parent, no_total_message());
        return false;
    }
    bool recorded = false;
    show_preview(
        doc, &parent,
        [&](QWidget& preview, const PageOutput& output) {
            recorded = record_slip(preview, dir, again, output) || recorded;
        },
        slip_name(slip.document, QDate::currentDate()));
    return recorded;
}

bool record_slip(QWidget& parent, const std::filesystem::path& dir, JournalEntry slip, const PageOutput& output) {
    try {
        slip.made_at = local_timestamp_now();
        slip.output = output.pdf ? SentAs::Pdf : SentAs::Printed;
        slip.copies = output.pdf ? 0 : output.copies;
        JournalStore(dir).add(slip);
        return true;
    } catch (const Error& e) {
        show_error(&parent, message(Msg::JournalNotRecorded, {e.what()}));
        return false;
    }
}

}  // namespace tarilon::ui
