#include "ui/print/page_printing.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "render/page_painter.h"
#include "render/qt_font_metrics.h"

namespace tarilon::ui {

namespace {

bool range_holds_the_page(const QPrinter& printer) {
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() == 0) {
        return true;
    }
    return printer.fromPage() <= kPageCount && kPageCount <= printer.toPage();
}

}  // namespace

int print_page(const DisplayList& page, QPrinter& printer, const QtFontMetrics& metrics,
               const PrintProgress& progress) {
    if (!range_holds_the_page(printer)) {
        return 0;
    }
    const int sheets = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QPainter painter;
    if (!painter.begin(&printer)) {
        return 0;
    }
    const QPointF origin = paper_origin(printer);
    for (int sheet = 1; sheet <= sheets; ++sheet) {
        if (progress) {
            progress(sheet, sheets);
        }
        if (sheet > 1) {
            printer.newPage();
        }
        painter.save();
        painter.translate(origin);
        paint_display_list(painter, page, printer.logicalDpiX(), printer.logicalDpiY(), metrics);
        painter.restore();
    }
    painter.end();
    return sheets;
}

}  // namespace tarilon::ui
