#include "ui/print/table_printing.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "core/error.h"
#include "document/slip_table.h"
#include "entry/requisites_check.h"
#include "files/file_bytes.h"
#include "files/file_error.h"
#include "files/files_place.h"
#include "journal/journal_store.h"
#include "journal/slip_draft.h"
#include "qtbridge/qt_text.h"
#include "render/page_painter.h"
#include "render/page_render.h"
#include "render/qt_font_metrics.h"
#include "text/messages.h"
#include "ui/look/message_box.h"

namespace tarilon::ui {

namespace {

constexpr std::size_t kMaxTableSize = 64u << 20;

// What the window would have said of each slip before it leaves: its line and the warnings.
std::string notes_of(const std::vector<TableSlip>& slips, const std::string& file) {
    std::string notes;
    for (const TableSlip& s : slips) {
        std::vector<std::string> lines = s.slip.disagreements;
        for (const RequisiteWarning& w : s.slip.warnings) {
            lines.push_back(w.message);
        }
        if (!s.slip.unfitted.empty()) {
            lines.push_back(s.slip.unfitted);
        }
        for (const std::string& line : lines) {
            notes += "\n" + table_line_prefix(file, s.line) + line;
        }
    }
    return notes;
}

// Every slip on one job, a sheet each; copies the printer cannot make itself
// are the whole set again. Returns false when the printer cannot be opened.
bool print_slips(const std::vector<TableSlip>& slips, QPrinter& printer, const QtFontMetrics& metrics) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    const int sets = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const QPointF origin = paper_origin(printer);
    bool first = true;
    for (int set = 0; set < sets; ++set) {
        for (const TableSlip& s : slips) {
            if (!first) {
                printer.newPage();
            }
            first = false;
            painter.save();
            painter.translate(origin);
            paint_display_list(painter, s.slip.page, printer.logicalDpiX(), printer.logicalDpiY(), metrics);
            painter.restore();
        }
    }
    return painter.end();
}

void record(const std::filesystem::path& dir, const std::vector<TableSlip>& slips, SentAs output, int copies) {
    std::vector<JournalEntry> entries;
    entries.reserve(slips.size());
    const std::string now = local_timestamp_now();
    for (const TableSlip& s : slips) {
        JournalEntry entry = journal_draft(s.slip);
        entry.made_at = now;
        entry.output = output;
        entry.copies = output == SentAs::Printed ? copies : 0;
        entries.push_back(std::move(entry));
    }
    JournalStore(dir).add_all(entries);
}

}  // namespace

void print_table(QWidget& parent, const std::filesystem::path& dir, char sep, const QtFontMetrics& metrics,
                 const TablePrintingDialogs& dialogs) {
    const QString chosen =
        dialogs.choose_table ? dialogs.choose_table(parent)
                             : QFileDialog::getOpenFileName(&parent, QStringLiteral("Напечатать из таблицы"), QString(),
                                                            QStringLiteral("Файлы CSV (*.csv);;Все файлы (*)"));
    if (chosen.isEmpty()) {
        return;
    }
    guarded(&parent, [&] {
        const std::filesystem::path table = to_path(chosen);
        const std::string file = path_text(table);
        std::string bytes;
        try {
            bytes = read_file_bytes(table, kMaxTableSize);
        } catch (const std::system_error& e) {
            throw file_failed(table, e.code(), FileAccess::Read);
        }
        const std::vector<TableSlip> slips = table_slips(bytes, file, dir, sep, metrics, [](std::string_view utf8) {
            return amount_from_qstring(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
        });
        enum Button { Print, Save, Cancel };
        const int answer = ask_choice(
            &parent, message(Msg::TableReady, {file, std::to_string(slips.size()), notes_of(slips, file)}),
            {QStringLiteral("&Печать…"), QStringLiteral("&Сохранить PDF…"), QStringLiteral("Отмена")}, Cancel, Print);
        if (answer == Print) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
            printer.setDocName(QFileInfo(chosen).completeBaseName());
            bool accepted = false;
            if (dialogs.setup_printer) {
                accepted = dialogs.setup_printer(printer, parent);
            } else {
                QPrintDialog dialog(&printer, &parent);
                accepted = dialog.exec() == QDialog::Accepted;
            }
            if (!accepted) {
                return;
            }
            if (!print_slips(slips, printer, metrics)) {
                throw Error(message(Msg::PageNotDrawn));
            }
            record(dir, slips, SentAs::Printed, std::max(1, printer.copyCount()));
        } else if (answer == Save) {
            const QFileInfo csv(chosen);
            const QString proposed = csv.absoluteDir().filePath(csv.completeBaseName() + QStringLiteral(".pdf"));
            const QString out = dialogs.choose_pdf
                                    ? dialogs.choose_pdf(parent, proposed)
                                    : QFileDialog::getSaveFileName(&parent, QStringLiteral("Сохранить объявления"),
                                                                   proposed, QStringLiteral("Файлы PDF (*.pdf)"));
            if (out.isEmpty()) {
                return;
            }
            const std::filesystem::path path = to_path(out);
            if (is_program_file(dir, path)) {
                throw Error(message(Msg::OutputOverProgramFile, {path_text(path.lexically_normal())}));
            }
            std::vector<const DisplayList*> pages;
            pages.reserve(slips.size());
            for (const TableSlip& s : slips) {
                pages.push_back(&s.slip.page);
            }
            PdfDescription description;
            description.title = QFileInfo(chosen).fileName();
            write_pages_pdf(pages, path, QPageLayout::Landscape, description);
            record(dir, slips, SentAs::Pdf, 0);
        }
    });
}

}  // namespace tarilon::ui
