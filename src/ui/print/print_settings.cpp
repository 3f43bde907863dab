#include "ui/print/print_settings.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

namespace tarilon::ui {

PrintSettings& run_print_settings() {
    static PrintSettings settings;
    return settings;
}

void apply_print_settings(const PrintSettings& settings, QPrinter& printer) {
    if (!settings.output_file.isEmpty()) {
        printer.setOutputFileName(settings.output_file);
    } else if (printer.outputFormat() == QPrinter::NativeFormat) {
        QString name = settings.printer_name;
        if (name.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(name)) {
            name = QPrinterInfo::defaultPrinterName();
        }
        if (!name.isEmpty() && name != printer.printerName()) {
            printer.setPrinterName(name);
        }
    }
    // Full-page mode before and in the layout: a printer refuses margins
    // inside its unprintable border otherwise.
    printer.setFullPage(true);
    QPageLayout layout(QPageSize(QPageSize::A4), settings.orientation, QMarginsF(0, 0, 0, 0));
    layout.setMode(QPageLayout::FullPageMode);
    printer.setPageLayout(layout);
    printer.setFullPage(true);
    printer.setCopyCount(std::max(1, settings.copies));
    printer.setCollateCopies(settings.collate);
    if (settings.page_range) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(settings.from_page, settings.to_page);
    } else {
        printer.setPrintRange(QPrinter::AllPages);
        printer.setFromTo(0, 0);
    }
}

PrintSettings read_print_settings(const QPrinter& printer) {
    PrintSettings settings;
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        settings.printer_name = printer.printerName();
    } else {
        settings.output_file = printer.outputFileName();
    }
    settings.copies = std::max(1, printer.copyCount());
    settings.collate = printer.collateCopies();
    settings.page_range = printer.printRange() == QPrinter::PageRange;
    if (settings.page_range) {
        settings.from_page = printer.fromPage();
        settings.to_page = printer.toPage();
    }
    settings.orientation = printer.pageLayout().orientation();
    return settings;
}

void slip_done(PrintSettings& settings) {
    if (!settings.keep_copies) {
        settings.copies = 1;
    }
}

}  // namespace tarilon::ui
