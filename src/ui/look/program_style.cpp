#include "ui/look/program_style.h"

#include <qdrawutil.h>

#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace tarilon::ui {

QPixmap read_png(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

namespace {

const QString kStyleImages = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");

// Fusion's room above a group box's frame.
constexpr int kGroupBoxTopMargin = 3;

// The tallest band of a frame drawn at once: the raster engine fills a taller
// line or stretched picture on Qt's GUI thread pool, starting its threads
// before the window's first picture is done; a band this tall it fills itself.
constexpr int kFrameBand = 64;

// Whether the painter draws straight onto whole pixels (no scaling, rotation
// or fractional shift), where clipping a line to bands leaves its pixels as
// they are.
bool on_whole_pixels(const QPainter& painter) {
    const QTransform& t = painter.deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

// Runs `draw`, which paints within `rect`, a band of at most kFrameBand rows
// at a time, each clipped to its band: the same pixels, painted without
// threads. Where the painter scales or shifts by part of a pixel, at once.
template <typename Draw>
void draw_in_bands(QPainter& painter, const QRect& rect, Draw&& draw) {
    if (rect.height() <= kFrameBand || !on_whole_pixels(painter)) {
        draw();
        return;
    }
    for (int top = rect.top(); top <= rect.bottom(); top += kFrameBand) {
        painter.save();
        painter.setClipRect(QRect(rect.left(), top, rect.width(), std::min(kFrameBand, rect.bottom() + 1 - top)),
                            painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        draw();
        painter.restore();
    }
}

}  // namespace

ProgramStyle::ProgramStyle(const QString& key) : QProxyStyle(key) {
    fusion_ = baseStyle()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0;
}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    if (!fusion_ || icon != SP_ToolBarHorizontalExtensionButton) {
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    const bool rtl = option != nullptr ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    QIcon result;
    for (const int size : {8, 16, 32}) {
        result.addPixmap(
            read_png(kStyleImages +
                     QStringLiteral("toolbar-ext-h-%1%2.png").arg(rtl ? QStringLiteral("rtl-") : QString()).arg(size)));
    }
    return result;
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    if (fusion_ && element == PE_FrameTabWidget) {
        draw_in_bands(*painter, option->rect, [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
        return;
    }
    if (!fusion_ || element != PE_FrameGroupBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (group_box_frame_.isNull()) {
        group_box_frame_ = read_png(kStyleImages + QStringLiteral("fusion_groupbox.png"));
    }
    // A group box without a title or a check box starts its frame right at its top.
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    const int top =
        box != nullptr && !box->isCheckable() && box->title().isEmpty()
            ? kGroupBoxTopMargin
            : std::max(pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height()) + kGroupBoxTopMargin;
    const QRect frame = option->rect.adjusted(0, top, 0, 0);
    draw_in_bands(*painter, frame, [&] { qDrawBorderPixmap(painter, frame, QMargins(6, 6, 6, 6), group_box_frame_); });
}

}  // namespace tarilon::ui
