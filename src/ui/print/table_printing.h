// "Файл → Напечатать из таблицы…": the slips of a CSV file, printed or saved
// as one PDF, each recorded in the journal.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>

class QPrinter;
class QWidget;

namespace tarilon {
class QtFontMetrics;
}

namespace tarilon::ui {

// The questions of the command; an empty function asks with Qt's dialog.
struct TablePrintingDialogs {
    // The CSV file to read; empty: cancelled.
    std::function<QString(QWidget& parent)> choose_table;
    // Where to save the PDF, starting at the proposed file; empty: cancelled.
    std::function<QString(QWidget& parent, const QString& proposed)> choose_pdf;
    // The printer's settings for the run; false: cancelled.
    std::function<bool(QPrinter& printer, QWidget& parent)> setup_printer;
};

// Asks for the file, makes every row's slip as tarilon-cli batch does (a bad
// row: its error box, nothing printed or saved), says how many slips there
// are with their warnings and asks "Печать…", "Сохранить PDF…" or "Отмена";
// then prints them all on one printer job, a sheet per slip, or saves them
// as one PDF, a page per slip, and records every slip in the journal in one
// transaction as a print or a PDF.
void print_table(QWidget& parent, const std::filesystem::path& dir, char sep, const QtFontMetrics& metrics,
                 const TablePrintingDialogs& dialogs = {});

}  // namespace tarilon::ui
