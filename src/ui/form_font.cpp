#include "ui/form_font.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>
#include <algorithm>

namespace tarilon::ui {

namespace {

int widest_entry(const QComboBox& list, const QFont& font) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (int i = 0; i < list.count(); ++i) {
        widest = std::max(widest, metrics.horizontalAdvance(list.itemText(i)));
    }
    return widest;
}

}  // namespace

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

void use_form_font() {
    static const bool substituted = [] {
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)substituted;
}

void fit_list_entries(QComboBox& list) {
    const QFont form_font = list.font();
    const int room = closed_text_width(list);
    if (widest_entry(list, form_font) <= room) {
        return;
    }
    // Condensed first (the letters keep their height), then down by a point.
    const double size = form_font.pointSizeF();
    QFont fitted = form_font;
    bool fits = false;
    for (const double shrink : {0.0, 0.5, 1.0}) {
        for (int stretch = 95; stretch >= 80 && !fits; stretch -= 5) {
            fitted.setPointSizeF(size - shrink);
            fitted.setStretch(stretch);
            fits = widest_entry(list, fitted) <= room;
        }
        if (fits) {
            break;
        }
    }
    list.setFont(fitted);
    // The open list in the form's font, wide enough for every entry. The
    // entries carry that font themselves, every field of it set: the list
    // gives its own narrow one to whatever an entry's font leaves open.
    QFont entry_font = form_font;
    entry_font.setFamilies(form_font.families());
    entry_font.setPointSizeF(size);
    entry_font.setStretch(QFont::Unstretched);
    for (int i = 0; i < list.count(); ++i) {
        list.setItemData(i, entry_font, Qt::FontRole);
    }
    QAbstractItemView* view = list.view();
    const int margins = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4 * view->frameWidth() + 12;
    view->setMinimumWidth(std::max(list.width(), widest_entry(list, form_font) + margins));
}

}  // namespace tarilon::ui
