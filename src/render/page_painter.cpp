#include "render/page_painter.h"

#include <QBrush>
#include <QGlyphRun>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QRawFont>
#include <QRect>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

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
        : p_(painter),
          sx_(dpi_x / 25.4),
          sy_(dpi_y / 25.4),
          metrics_(metrics),
          raster_(painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster),
          // The raster engine draws given glyphs as it draws a string's; a
          // printer's or PDF's engine is given the string, whose characters it
          // keeps with the glyphs for the text to be found and copied.
          glyphs_drawn_(raster_) {}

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
        const QPointF from(l.x1 * sx_, l.y1 * sy_);
        const QPointF to(l.x2 * sx_, l.y2 * sy_);
        if (const std::optional<QRect> pixels = thin_line_pixels(from, to, l.pen)) {
            if (!pixels->isEmpty()) {
                p_.fillRect(*pixels, Qt::black);
            }
            return;
        }
        p_.setPen(pen(l.pen));
        p_.drawLine(from, to);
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
        p_.setFont(metrics_.font(t.font));
        p_.setPen(QPen(Qt::black));
        const QString text = to_qstring(t.text);
        // A text of the fonts' own characters is drawn from their glyphs and
        // advances, known from its measuring: shaping it again would load every
        // glyph's outline once more for the same positions. Glyphs drawn so
        // are drawn without the font's underline, so an underlined text is
        // drawn as a string.
        if (glyphs_drawn_ && !t.font.underline && metrics_.glyphs(t.text, t.font, run_) &&
            shapes_to_its_glyphs(t, text)) {
            p_.drawGlyphRun(QPointF(0, 0), run_);
        } else {
            p_.drawText(QPointF(0, 0), text);
        }
        p_.restore();
    }

private:
    // The pixels the raster engine's one-pixel pen gives a level or upright
    // line, which it sets one by one: filled as one box they come out the
    // same, many times faster. A pixel is set where the line's end points,
    // in 64ths of a pixel cut towards zero, put it: along the line from the
    // pixel whose middle is nearest the start to the one before the pixel
    // nearest the end; across it, the pixel the line lies in. Nothing where
    // the stroke is another (a wider pen, a line at a slant or of no
    // length, a device or transform other than a plain picture's), which is
    // drawn as a line.
    std::optional<QRect> thin_line_pixels(QPointF from, QPointF to, int width) const {
        constexpr double kLimit = 1 << 20;  // far outside any page; 64ths of it still fit an int
        if (!raster_ || pen_width_px(width, std::min(sx_, sy_)) != 1 || !p_.deviceTransform().isIdentity() ||
            p_.hasClipping() || from == to || (from.x() != to.x() && from.y() != to.y())) {
            return std::nullopt;
        }
        for (const double v : {from.x(), from.y(), to.x(), to.y()}) {
            if (!(std::abs(v) < kLimit)) {
                return std::nullopt;
            }
        }
        const auto sixty_fourths = [](double v) { return static_cast<int>(v * 64.0); };
        const auto nearest = [](int units) { return (units + 32) >> 6; };  // the pixel whose middle is nearest
        const auto within = [](int units) { return units >> 6; };          // the pixel the point lies in
        int x1 = sixty_fourths(from.x()), x2 = sixty_fourths(to.x());
        int y1 = sixty_fourths(from.y()), y2 = sixty_fourths(to.y());
        if (x1 == x2 && y1 == y2) {
            return QRect();
        }
        if (std::abs(x2 - x1) < std::abs(y2 - y1)) {
            if (y1 > y2) {
                std::swap(y1, y2);
            }
            return QRect(QPoint(within(x1), nearest(y1)), QPoint(within(x1), nearest(y2) - 1));
        }
        if (x1 > x2) {
            std::swap(x1, x2);
        }
        return QRect(QPoint(nearest(x1), within(y1)), QPoint(nearest(x2) - 1, within(y1)));
    }

    // Whether the font system, shaping the text whole, gives it the glyphs of
    // its characters at their advances (run_): true for most faces and texts,
    // false where a face joins letters (a ligature such as "fi") or moves them.
    // Each text is shaped once per thread; the answer, plain data, is kept.
    bool shapes_to_its_glyphs(const DrawText& t, const QString& text) {
        thread_local std::unordered_map<std::string, bool> known;
        // The face drawn, not only the family asked for: another face of the
        // family (a font installed meanwhile) is shaped anew.
        const QRawFont& face = run_.rawFont();
        std::string key = t.font.family;
        key += '\n';
        key += (face.familyName() + u'\n' + face.styleName()).toStdString();
        key += t.font.bold ? 'b' : '-';
        key += t.font.italic ? 'i' : '-';
        key += '\n';
        key += t.text;
        if (const auto found = known.find(key); found != known.end()) {
            return found->second;
        }
        if (known.size() >= kKnownTextsLimit) {
            known.clear();
        }
        QTextLayout layout(text, metrics_.font(t.font), p_.device());
        layout.setCacheEnabled(true);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        bool same = false;
        if (layout.lineCount() == 1 && line.textLength() == text.size() && line.x() == 0) {
            const QList<QGlyphRun> runs = line.glyphRuns();
            if (runs.size() == 1 && runs.front().rawFont() == run_.rawFont() &&
                runs.front().glyphIndexes() == run_.glyphIndexes()) {
                const QPointF baseline(0, line.y() + line.ascent());
                QList<QPointF> positions = runs.front().positions();
                for (QPointF& position : positions) {
                    position -= baseline;
                }
                same = positions == run_.positions();
            }
        }
        known.emplace(std::move(key), same);
        return same;
    }

    // Enough for every text of many different pages.
    static constexpr std::size_t kKnownTextsLimit = 20000;

    QPen pen(int width) const {
        return QPen(QBrush(Qt::black), pen_width_px(width, std::min(sx_, sy_)), Qt::SolidLine, Qt::FlatCap,
                    Qt::MiterJoin);
    }

    QPainter& p_;
    double sx_, sy_;  // device pixels per millimetre
    const QtFontMetrics& metrics_;
    bool raster_;  // painting a picture's pixels, not a printer's or PDF's page
    bool glyphs_drawn_;
    QGlyphRun run_;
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
