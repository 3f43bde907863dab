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

// The style of the given name (QStyleFactory's keys), serving the menu bar's
// extension button's icon and the group boxes' frame from directly read PNGs
// where that style is Fusion, and drawing those frames and Fusion's tab
// widget frame in bands of rows, which the painter fills without starting
// threads; everything else, and every other style, as the style itself draws
// it.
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
