#include "ui/program_style.h"

#include <qdrawutil.h>

#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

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
    qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6), group_box_frame_);
}

}  // namespace tarilon::ui
