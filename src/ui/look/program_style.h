// The program's widget style: the platform's own, with the pictures Fusion draws the first window with read as the PNG
// files they are, so that no image plugin is loaded before the first paint, and no painting thread started for it.
#pragma once

#include <QPixmap>
#include <QProxyStyle>
#include <QString>

namespace tarilon::ui {

// A PNG file or resource read by the built-in PNG reader alone: no image
// plugin is asked what the file might be. A null pixmap when it cannot be read.
QPixmap read_png(const QString& path);

// The style of the given name (QStyleFactory's keys). Where it is Fusion, the
// menu bar's extension icon and the group boxes' frame come from directly read
// PNGs, and those frames and the tab widget's are drawn in bands of rows that
// start no painting thread; everything else as the style draws it.
class ProgramStyle : public QProxyStyle {
public:
    explicit ProgramStyle(const QString& key);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    bool fusion_ = false;
    mutable QPixmap group_box_frame_;
};

}  // namespace tarilon::ui
