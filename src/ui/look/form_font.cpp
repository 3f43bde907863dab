#include "ui/look/form_font.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QString>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

namespace tarilon::ui {

void set_box_look(QWidget& box, const QString& style_sheet) {
    if (box.styleSheet() == style_sheet) {
        return;
    }
    // The form's font as the box's parent holds it: a box that had a style
    // sheet no longer inherits it by itself.
    const QFont form_font = box.parentWidget() != nullptr ? box.parentWidget()->font() : box.font();
    box.setStyleSheet(style_sheet);
    box.setFont(form_font);
}

int closed_text_width(const QComboBox& list) {
    QStyleOptionComboBox option;
    option.initFrom(&list);
    option.editable = list.isEditable();
    option.frame = list.hasFrame();
    return list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list).width();
}

QFont form_font() {
    QFont font;
#ifdef _WIN32
    // The dialogs' own face of every Windows since 2000: Tahoma on Windows 10
    // and 11, a TrueType of the bitmap MS Sans Serif's widths. That bitmap
    // face, drawn by Qt at 8 pt and 96 dpi, cuts the first and last letters
    // of the captions that sit against their controls.
    font.setFamilies({QStringLiteral("MS Shell Dlg 2")});
#else
    font.setFamilies({QStringLiteral("MS Sans Serif")});
#endif
    font.setPointSize(8);
    return font;
}

FormPage::FormPage(QWidget* parent) : QWidget(parent) { setFont(form_font()); }

void use_form_font() {
    static const bool substituted = [] {
#ifndef _WIN32
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
#endif
        QApplication::setFont(form_font());
        return true;
    }();
    (void)substituted;
}

void use_form_font(QWidget& form) {
    use_form_font();
    form.setFont(form_font());
}

}  // namespace tarilon::ui
