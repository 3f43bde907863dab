#include "ui/main/document_command.h"

#include <QDate>
#include <string>
#include <vector>

#include "document/document_filling.h"
#include "journal/journal_store.h"
#include "journal/slip_draft.h"
#include "qtbridge/qt_text.h"
#include "settings/organisations.h"
#include "text/messages.h"
#include "ui/dialogs/requisites_dialog.h"
#include "ui/kind_name.h"
#include "ui/look/message_box.h"
#include "ui/print/preview_window.h"

namespace tarilon::ui {

namespace {

// The slip's name as the preview's title, the print job and the PDF show it.
QString name_of(const Slip& slip) {
    const QDate today = QDate::currentDate();
    return to_qstring(slip_title(slip, CalendarDate{today.year(), today.month(), today.day()}));
}

// The name the preview, the print job and the PDF's proposed file take: with
// several organisations the slip's organisation and kind follow it, so that
// two organisations' slips of a day are not offered one file.
QString full_name_of(const Slip& slip, const std::filesystem::path& dir) {
    QString name = name_of(slip);
    if (!slip.organisation.is_first() || OrganisationStore(dir).list().size() > 1) {
        name += QStringLiteral(", %1, %2").arg(to_qstring(slip.organisation.name), kind_name(slip.entry.account_kind));
    }
    return name;
}

// What the slip's PDF says of itself: its name, the organisation, the kind.
PdfDescription description_of(const Slip& slip) {
    PdfDescription d;
    d.title = name_of(slip);
    d.author = to_qstring(slip.organisation.name);
    d.subject = kind_name(slip.entry.account_kind);
    return d;
}

// The slip once its requisites' warnings are answered (see make_document);
// nullopt when it is not to be made.
std::optional<Slip> answered(QWidget& parent, const DocumentOrder& order, const FontMetrics& metrics, Slip slip) {
    const AccountKind kind = order.slip.entry.account_kind;
    while (slip.filled && !slip.warnings.empty()) {
        enum Button { Fix, Continue, Cancel };
        const int pressed = ask_choice(
            &parent,
            message(Msg::SlipRequisitesWarnings,
                    {from_qstring(requisites_owner(kind, slip.organisation, order.slip.dir)),
                     warning_lines(slip.warnings)}),
            {QStringLiteral("&Исправить реквизиты"), QStringLiteral("&Продолжить"), QStringLiteral("&Отмена")}, Cancel);
        if (pressed == Continue) {
            break;
        }
        // The organisation stays: its box cannot be reached while the dialog of its requisites is open.
        if (pressed != Fix || !order.edit_requisites || !order.edit_requisites(kind)) {
            return std::nullopt;
        }
        slip = make_slip(order.slip, metrics);
    }
    return slip;
}

}  // namespace

DocumentOutcome make_document(QWidget& parent, const DocumentOrder& order, const FontMetrics& metrics,
                              DocTemplate& run_template) {
    DocumentOutcome outcome;
    // An amount that is none, or a source without one: one box naming it, and
    // the focus there to mend it.
    if (order.problem) {
        show_error(&parent, order.problem->message);
        outcome.focus = DocumentOutcome::Focus::Box;
        outcome.box = order.problem->box;
        return outcome;
    }
    Slip made = make_slip(order.slip, metrics);
    // A number is used once (the journal refuses a repeat): one the journal
    // has is changed to the next free number, or nothing is made.
    if (number_taken(order.slip.dir, made)) {
        const int next = next_free_number(order.slip.dir, made);
        enum Button { TakeNext, Cancel };
        const int pressed = ask_choice(
            &parent, message(Msg::NumberTaken, {made.entry.number, std::to_string(made.year), std::to_string(next)}),
            {QStringLiteral("&Взять № %1").arg(next), QStringLiteral("О&тмена")}, Cancel);
        if (pressed != TakeNext) {
            return outcome;
        }
        SlipOrder renumbered = order.slip;
        renumbered.entry.number = std::to_string(next);
        made = make_slip(renumbered, metrics);
        outcome.number = renumbered.entry.number;
    }
    const std::optional<Slip> slip = answered(parent, order, metrics, std::move(made));
    if (!slip) {
        return outcome;
    }
    if (!slip->filled) {
        show_message(&parent, no_total_message());
        outcome.focus = DocumentOutcome::Focus::Total;
        return outcome;
    }
    // A total that is not the sum of its rows, words that are not the total's,
    // a date that is no day: the user says whether the slip is meant so.
    if (!slip->disagreements.empty()) {
        std::string lines;
        for (const std::string& line : slip->disagreements) {
            lines += (lines.empty() ? "" : "\n") + line;
        }
        enum Button { Go, Cancel };
        if (ask_choice(&parent, message(Msg::SlipDisagrees, {lines}),
                       {QStringLiteral("&Продолжить"), QStringLiteral("&Отмена")}, Cancel, Cancel) != Go) {
            return outcome;
        }
    }
    run_template = slip->doc;
    // The journal records the entry and the settings the page was made
    // from, whatever the file holds by the time the page leaves the preview.
    JournalEntry draft = journal_draft(*slip);
    const PageSent sent = [&](QWidget& from, const PageOutput& page_output) {
        const std::int64_t id = record_slip(from, order.slip.dir, draft, page_output);
        // The same slip leaving again (printed, then saved as PDF) is a reprint of the first: one number, once.
        if (draft.reprint_of == 0) {
            draft.reprint_of = id;
        }
        outcome.recorded = true;
        outcome.status = sent_status(draft, page_output);
    };
    if (order.output == SlipOutput::Printer) {
        print_without_preview(slip->page, &parent, sent, full_name_of(*slip, order.slip.dir), description_of(*slip));
    } else {
        show_preview(slip->page, &parent, sent, full_name_of(*slip, order.slip.dir), description_of(*slip));
    }
    return outcome;
}

bool reprint_slip(QWidget& parent, DocTemplate& run_template, const std::filesystem::path& dir,
                  const JournalEntry& slip, const FontMetrics& metrics,
                  const std::function<void(const QString&)>& status) {
    JournalEntry again = slip;
    again.reprint_of = slip.reprint_of != 0 ? slip.reprint_of : slip.id;
    {
        const std::optional<JournalStore> journal = JournalStore::open_for_reading(dir);
        again.settings = journal ? journal->settings_of(slip.id) : std::vector<SettingText>{};
    }
    SlipOrder order;
    order.dir = dir;
    order.organisation.id = slip.org_id;
    order.organisation.name = slip.org_name;
    order.entry = slip.document;
    order.decimal_separator = slip.decimal_separator;
    order.recorded_settings = again.settings;
    const Slip made = make_slip(order, metrics);
    if (!made.filled) {
        show_message(&parent, no_total_message());
        return false;
    }
    run_template = made.doc;
    bool recorded = false;
    show_preview(
        made.page, &parent,
        [&](QWidget& preview, const PageOutput& output) {
            recorded = record_slip(preview, dir, again, output) != 0 || recorded;
            if (status) {
                status(sent_status(again, output));
            }
        },
        full_name_of(made, dir), description_of(made));
    return recorded;
}

QString sent_status(const JournalEntry& slip, const PageOutput& output) {
    const QString which = slip.document.number.empty() ? QStringLiteral("Объявление")
                                                       : QStringLiteral("№ ") + to_qstring(slip.document.number);
    const QString where = output.pdf ? QStringLiteral("сохранено в %1").arg(output.where)
                          : output.where.isEmpty()
                              ? QStringLiteral("отправлено на печать, %1 экз.").arg(output.copies)
                              : QStringLiteral("отправлено на %1, %2 экз.").arg(output.where).arg(output.copies);
    return QStringLiteral("%1, %2: %3").arg(which, to_qstring(slip.org_name), where);
}

std::int64_t record_slip(QWidget& parent, const std::filesystem::path& dir, JournalEntry slip,
                         const PageOutput& output) {
    try {
        slip.made_at = local_timestamp_now();
        slip.output = output.pdf ? SentAs::Pdf : SentAs::Printed;
        slip.copies = output.pdf ? 0 : output.copies;
        return JournalStore(dir).add(slip);
    } catch (const Error& e) {
        show_error(&parent, message(Msg::JournalNotRecorded, {e.what()}));
        return 0;
    }
}

}  // namespace tarilon::ui
