// The modal print preview of the page, with zoom, page moves, printer setup, print, save as PDF and close.
#pragma once

#include <QDate>
#include <QDialog>
#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>

#include "core/deposit_entry.h"
#include "document/display_list.h"
#include "render/pdf_archive.h"
#include "render/qt_font_metrics.h"
#include "ui/print/print_settings.h"

class QPrintPreviewWidget;
class QSpinBox;

namespace Ui {
class PrintPreview;
}

namespace tarilon::ui {

// The seams tests replace; an empty function keeps the real behaviour.
struct PreviewHooks {
    // Instead of the modal exec of the shown window; must return once the test is done with it.
    std::function<void(QDialog& window)> exec;
    // Whether a printer is installed at all.
    std::function<bool()> has_printer;
    // The printer a print or printer setup works on, configured from the settings.
    std::function<std::unique_ptr<QPrinter>(const PrintSettings& settings)> make_printer;
    // Instead of the print dialog on that printer; true when the user
    // confirmed. `keep_copies` holds its "Запомнить" box, as shown and as left.
    std::function<bool(QPrinter& printer, QWidget* parent, bool& keep_copies)> setup_dialog;
    // Instead of the file dialog choosing where to save the PDF, opened on
    // the proposed file; returns the chosen file, empty: cancelled.
    std::function<QString(QWidget* parent, const QString& proposed)> choose_pdf_path;
};
void set_preview_hooks(PreviewHooks hooks);

// How the page left the preview.
struct PageOutput {
    bool pdf = false;  // saved as PDF; else printed
    int copies = 1;    // the copies the print asked for
    QString where;     // the printer's name, or the PDF's path
};

// Called each time the page has left the preview, printed or saved as PDF,
// with the preview window (the parent of any box it shows).
using PageSent = std::function<void(QWidget& preview, const PageOutput& output)>;

// The preview window of one laid-out page, which it keeps: every paint and
// every print draws that page, none lays the template out again.
class PreviewWindow : public QDialog {
    Q_OBJECT

public:
    // `name` names the document: in the window's title, as the print job's
    // name and, with ".pdf", as the PDF's proposed file (slip_name; empty:
    // the name of an unnumbered slip of today).
    PreviewWindow(DisplayList page, PrintSettings& settings, QWidget* parent = nullptr, const QString& name = {});
    ~PreviewWindow() override;

    // Runs after every print that drew a sheet and every PDF written.
    void set_page_sent(PageSent sent) { page_sent_ = std::move(sent); }
    // What a PDF saved from the window says of itself; its title is the
    // document's name where it has none.
    void set_pdf_description(PdfDescription description) { description_ = std::move(description); }

    QPrintPreviewWidget* view() const { return view_; }
    QSpinBox* page_box() const { return page_box_; }

    void fit_page();
    void zoom_100();
    void fit_width();
    void go_to_page(int page);
    // Printer setup: the confirmed dialog's choices become the print
    // settings, with its box "Запомнить" whether the copies hold for the next
    // slips (PrintSettings::keep_copies).
    void printer_setup();
    // Sends the page to the printer with the current settings. With no
    // printer installed a box says so and offers to save the page as PDF.
    void print();
    // Asks where to save the page as PDF, starting in pdf_folder with the
    // document's name (free_pdf_path), and writes it there; the chosen folder
    // is kept in the print settings for the next save of the run.
    void save_pdf();

    const QString& document_name() const { return name_; }

private:
    void paint(QPrinter* printer);
    void update_page_box();

    std::unique_ptr<Ui::PrintPreview> ui_;
    const DisplayList page_;
    PrintSettings& settings_;
    QtFontMetrics metrics_;    // the texts' baselines and glyphs for every paint, each character measured once
    QPrinter screen_printer_;  // what the preview draws on; never prints
    QPrintPreviewWidget* view_ = nullptr;
    QSpinBox* page_box_ = nullptr;
    PageSent page_sent_;
    QString name_;
    PdfDescription description_;
};

// The name of a slip of that date: "Объявление от 19.12.2026", or with its
// number "Объявление № 17 от 19.12.2026".
QString slip_name(const QDate& date, const QString& number = {});

// The name of the slip of the entry: its date as the date text tells it
// (date_from_words), `today` when the text is no date, and its number.
QString slip_name(const DepositEntry& entry, const QDate& today);

// The name the PDF of a document is offered under: slip_name and ".pdf".
QString pdf_file_name(const QDate& date, const QString& number = {});

// The file in `folder` to propose for a PDF named `name`: "name.pdf", or
// where that file exists already the first of "name (2).pdf", "name (3).pdf"
// … that does not.
QString free_pdf_path(const QString& folder, const QString& name);

// The user's documents folder, the home folder when there is none.
QString documents_folder();

// Where "Сохранить в PDF…" starts: the folder of the settings' last save, or
// the documents folder.
QString pdf_folder(const PrintSettings& settings);

// Opens the preview window of the page over `parent`, modal and
// maximised, and returns when the user closes it. The print settings are the
// run's (run_print_settings()) unless given; `name` is the document's (see
// PreviewWindow); `sent` runs each time the page is printed or saved.
// `description` is what a PDF saved from it says of itself (see set_pdf_description).
// Once it is closed the copies go back to one unless kept (slip_done).
void show_preview(const DisplayList& page, QWidget* parent, const PageSent& sent = {}, const QString& name = {},
                  const PdfDescription& description = {});
void show_preview(const DisplayList& page, QWidget* parent, PrintSettings& settings, const PageSent& sent = {},
                  const QString& name = {}, const PdfDescription& description = {});

// The preview's print command: sends the page to the printer with the
// settings while a progress window stands over `parent` (not null), asking
// nothing; with no printer installed a box says so and offers to save the
// page as PDF instead. The print job is named `name` (the document's, see
// PreviewWindow). `sent` runs, with `parent`, once a sheet was drawn or the
// PDF written; true then.
bool print_page_now(const DisplayList& page, QWidget* parent, PrintSettings& settings, const PageSent& sent,
                    const QString& name, const PdfDescription& description = {});

// The preview's "Сохранить в PDF…": asks where, starting in pdf_folder with
// the document's name (free_pdf_path), and writes the page there; the chosen
// folder is kept in the settings. A file that cannot be written shows the
// error box over `parent`. The PDF says of itself `description`, titled
// `name` where it has no title. True when it was written.
bool save_page_pdf(const DisplayList& page, QWidget* parent, PrintSettings& settings, const PageSent& sent,
                   const QString& name, const PdfDescription& description = {});

// Ctrl+P of the main window: the page printed at once with the run's print
// settings, as the preview's print command prints it. Since no preview shows
// a text the form cannot hold whole (page.unfitted), it is asked first
// whether to print the page that way; "Нет" prints nothing. Then the copies
// go back to one unless kept (slip_done).
void print_without_preview(const DisplayList& page, QWidget* parent, const PageSent& sent, const QString& name,
                           const PdfDescription& description = {});

}  // namespace tarilon::ui
