// The print settings of the run: printer, copies, page range and orientation, kept from one document to the next.
#pragma once

#include <QPageLayout>
#include <QString>
#include <filesystem>

class QPrinter;

namespace tarilon::ui {

struct PrintSettings {
    QString printer_name;  // empty: the system's default printer
    QString output_file;   // not empty: "print to file" was chosen, into this PDF
    int copies = 1;
    // The copies hold for the next slips too ("Запомнить" in printer setup);
    // else they go back to one once the slip's preview or print is done.
    bool keep_copies = false;
    bool collate = true;  // copies of a document one after the other rather than sheet by sheet
    // All pages, or from_page to to_page (counted from 1).
    bool page_range = false;
    int from_page = 1;
    int to_page = 1;
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    // Where "Сохранить в PDF…" last saved in the run; empty: not yet. No printer setting.
    QString pdf_folder;
    // The program's files' folder: a PDF saved never replaces one of its files (is_program_file).
    std::filesystem::path files_dir;

    friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};

// The one set of the run, beside the document template: what printer setup
// confirmed last, or the defaults.
PrintSettings& run_print_settings();

// Configures a printer for the page: the settings' printer (the default one
// when that printer is gone), A4 in the settings' orientation, copies, page
// range, and full-page mode so that positions count from the paper's corner.
void apply_print_settings(const PrintSettings& settings, QPrinter& printer);

// Once a slip's preview or print is done: the copies back to one unless kept.
void slip_done(PrintSettings& settings);

// What a printer is set to, after the print dialog.
PrintSettings read_print_settings(const QPrinter& printer);

}  // namespace tarilon::ui
