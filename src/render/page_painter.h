// Paints a display list with QPainter on any device at its own resolution, millimetres from the paper's corner.
#pragma once

#include <QPointF>

#include "document/display_list.h"

class QPainter;
class QPaintDevice;

namespace tarilon {

class QtFontMetrics;

// The physical stroke of a pen width of the form. The form's pens count device
// pixels, which would make strokes thinner the finer the device; here pen n is
// n × 0.1 mm (n pixels of a 254 dpi device), so the widths 1, 2, 3, 5 keep
// their order on paper whatever the printer.
double pen_width_mm(int pen);

// The stroke in whole device pixels: pen_width_mm rounded to the device, but
// never fewer than n pixels, so a coarse screen shows the form's own pixel pens
// and the widths stay apart (and the thinnest visible) on every device.
int pen_width_px(int pen, double px_per_mm);

// Where the paper's top-left corner lies in the device's painter coordinates:
// the origin for images and screens; for a paged device (printer, PDF) that is
// not in full-page mode, minus the corner of its printable area.
QPointF paper_origin(const QPaintDevice& device);

// Paints on an active painter whose coordinates are pixels of dpi_x × dpi_y dots
// per inch with the paper's corner at (0, 0) (any transform already on the
// painter applies on top). Texts use `metrics` for their baseline.
void paint_display_list(QPainter& painter, const DisplayList& list, double dpi_x, double dpi_y,
                        const QtFontMetrics& metrics);

// Begins a painter on the device and paints the list at the device's
// resolution, the paper's corner allowed for. Returns false when the device
// cannot be painted on.
bool paint_display_list(QPaintDevice& device, const DisplayList& list, const QtFontMetrics& metrics);

}  // namespace tarilon
