#include "render/page_painter.h"

#include <QBrush>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "qtbridge/qt_text.h"
#include "render/qt_font_metrics.h"

namespace tarilon {

double pen_width_mm(int pen) { return pen <= 0 ? 0.0 : 0.1 * pen; }

int pen_width_px(int pen, double px_per_mm) {
    if (pen <= 0) {
        return 0;
    }
    return std::max(pen, static_cast<int>(std::lround(pen_width_mm(pen) * px_per_mm)));
}

QPointF paper_origin(const QPaintDevice& device) {
    const auto* paged = dynamic_cast<const QPagedPaintDevice*>(&device);
    if (paged == nullptr) {
        return {0, 0};
    }
    const QPageLayout layout = paged->pageLayout();
    const QRect paint = layout.paintRectPixels(device.logicalDpiX());
    const QRect full = layout.fullRectPixels(device.logicalDpiX());
    return {static_cast<qreal>(full.left() - paint.left()), static_cast<qreal>(full.top() - paint.top())};
}

namespace {

class Painter {
public:
    Painter(QPainter& painter, double dpi_x, double dpi_y, const QtFontMetrics& metrics)
        : p_(painter), sx_(dpi_x / 25.4), sy_(dpi_y / 25.4), metrics_(metrics) {}

    void operator()(const DrawRect& r) {
        if (r.pen > 0) {
            p_.setPen(pen(r.pen));
        } else {
            p_.setPen(Qt::NoPen);
        }
        switch (r.fill) {
            case Fill::None:
                p_.setBrush(Qt::NoBrush);
                break;
            case Fill::White:
                p_.setBrush(Qt::white);
                break;
            case Fill::Black:
                p_.setBrush(Qt::black);
                break;
        }
        p_.drawRect(QRectF(r.left * sx_, r.top * sy_, r.width * sx_, r.height * sy_));
    }

    void operator()(const DrawLine& l) {
        p_.setPen(pen(l.pen));
        p_.drawLine(QPointF(l.x1 * sx_, l.y1 * sy_), QPointF(l.x2 * sx_, l.y2 * sy_));
    }

    void operator()(const DrawText& t) {
        // No layout gives a size below a point or a stretch of none; a
        // negative one would turn the text about its corner, so such a text
        // is not drawn at all.
        if (t.text.empty() || !(t.font.size_pt >= kMinFontSizePt) || !(t.stretch > 0)) {
            return;
        }
        // Qt rounds a font's pixel size to whole device pixels, which would
        // change every width at screen resolution; the glyphs are therefore
        // drawn at the reference size and scaled to the size in points.
        const double per_ref = t.font.size_pt * kMmPerPoint / kReferencePixelSize;
        p_.save();
        p_.setRenderHint(QPainter::Antialiasing, true);
        p_.translate(t.left * sx_, (t.top + metrics_.ascent_mm(t.font)) * sy_);
        p_.scale(per_ref * t.stretch * sx_, per_ref * sy_);
        p_.setFont(reference_font(t.font));
        p_.setPen(QPen(Qt::black));
        p_.drawText(QPointF(0, 0), to_qstring(t.text));
        p_.restore();
    }

private:
    QPen pen(int width) const {
        return QPen(QBrush(Qt::black), pen_width_px(width, std::min(sx_, sy_)), Qt::SolidLine, Qt::FlatCap,
                    Qt::MiterJoin);
    }

    QPainter& p_;
    double sx_, sy_;  // device pixels per millimetre
    const QtFontMetrics& metrics_;
};

}  // namespace

void paint_display_list(QPainter& painter, const DisplayList& list, double dpi_x, double dpi_y,
                        const QtFontMetrics& metrics) {
    painter.save();
    // Strokes and boxes crisp on the device's pixels, as a printer draws them;
    // only the letters are smoothed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setBackgroundMode(Qt::TransparentMode);
    Painter draw(painter, dpi_x, dpi_y, metrics);
    for (const DisplayCommand& command : list.commands) {
        std::visit(draw, command);
    }
    painter.restore();
}

bool paint_display_list(QPaintDevice& device, const DisplayList& list, const QtFontMetrics& metrics) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    painter.translate(paper_origin(device));
    paint_display_list(painter, list, device.logicalDpiX(), device.logicalDpiY(), metrics);
    return painter.end();
}

}  // namespace tarilon
