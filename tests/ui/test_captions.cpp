// No caption of the program's windows is cut: labels, group boxes' titles,
// buttons, check boxes and the entries of the fixed lists fit the boxes they have.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QToolButton>
#include <algorithm>
#include <map>

#include "ui/look/form_font.h"
#include "ui/print/preview_window.h"
#include "ui/print/print_settings.h"
#include "window_fixture.h"

namespace tarilon::test {
namespace {

using ui::closed_text_width;

// The widgets of the form whose text does not fit, each with what it needs and has.
QStringList cut_captions(QWidget& form) {
    QStringList cut;
    const auto check = [&cut, &form](const QWidget* w, const QString& text, int needed, int room) {
        // Only the form's own widgets that it shows: not those of a window it owns.
        if (w->window() != &form || !w->isVisibleTo(&form)) {
            return;
        }
        if (needed > room) {
            cut << QString("%1 \"%2\": %3 > %4").arg(w->objectName(), text).arg(needed).arg(room);
        }
    };
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        if (label->text().isEmpty()) {
            continue;
        }
        if (!label->wordWrap()) {
            check(label, label->text(), label->sizeHint().width(), label->width());
            continue;
        }
        // A wrapped caption: each word on a line of its own at most, and
        // every line it breaks into within the label's height.
        const QFontMetrics metrics(label->font());
        for (const QString& word : QString(label->text()).remove('&').split(' ', Qt::SkipEmptyParts)) {
            check(label, word, metrics.horizontalAdvance(word), label->contentsRect().width());
        }
        check(label, label->text() + " (lines)", label->heightForWidth(label->width()), label->height());
    }
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        if (qobject_cast<const QPushButton*>(button) != nullptr || qobject_cast<const QCheckBox*>(button) != nullptr) {
            check(button, button->text(), button->sizeHint().width(), button->width());
        }
    }
    for (QGroupBox* box : form.findChildren<QGroupBox*>()) {
        if (box->title().isEmpty()) {
            continue;
        }
        // The title starts where the style puts it and must end inside the frame.
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        check(box, box->title(), label.left() + box->fontMetrics().horizontalAdvance(box->title()), box->width());
    }
    for (const QComboBox* list : form.findChildren<QComboBox*>()) {
        if (list->isEditable()) {
            continue;  // the user's own texts may be longer; the box scrolls
        }
        const QFontMetrics metrics(list->font());
        for (int i = 0; i < list->count(); ++i) {
            check(list, list->itemText(i), metrics.horizontalAdvance(list->itemText(i)), closed_text_width(*list));
            // The open list shows the entry whole, in its own font where it has one.
            const QVariant own = list->itemData(i, Qt::FontRole);
            const QFontMetrics open_metrics(own.isValid() ? own.value<QFont>().resolve(list->font()) : list->font());
            check(list, list->itemText(i) + " (open)", open_metrics.horizontalAdvance(list->itemText(i)),
                  std::max(list->view()->minimumWidth(), list->width()));
        }
    }
    return cut;
}

class CaptionsTest : public WindowTest {};

TEST_F(CaptionsTest, NoCaptionOfAnyWindowIsCut) {
    auto program = start_program(CalendarDate{2003, 8, 13});
    QWidget* const forms[] = {&program->main_window(),    &program->help_window(), &program->requisites_dialog(),
                              &program->options_dialog(), &program->list_editor(), &program->journal_window()};
    for (QWidget* form : forms) {
        form->ensurePolished();
        if (form->layout() != nullptr) {
            form->layout()->activate();
        }
        EXPECT_EQ(cut_captions(*form).join('\n').toStdString(), "") << form->objectName().toStdString();
        // A window the user may make smaller: at its smallest too.
        if (form->minimumSize() != form->maximumSize()) {
            form->resize(form->minimumSize());
            if (form->layout() != nullptr) {
                form->layout()->activate();
            }
            EXPECT_EQ(cut_captions(*form).join('\n').toStdString(), "")
                << form->objectName().toStdString() << " at its minimum size";
        }
    }
}

// The Alt letter of a caption: the letter after its one "&" ("&&" is a plain "&").
QChar alt_letter(const QString& text) {
    const QString plain = QString(text).replace(QStringLiteral("&&"), QString());
    const qsizetype at = plain.indexOf('&');
    if (at < 0 || at + 1 >= plain.size() || plain.indexOf('&', at + 1) >= 0) {
        return {};
    }
    return plain[at + 1].toUpper();
}

// Keyboard users reach every button, box and labelled field of a dialog with
// Alt and a Russian letter, none of them twice in one window.
TEST_F(CaptionsTest, EveryDialogHasAnAltLetterForEachButtonAndLabelledFieldNoneTwice) {
    auto program = start_program(CalendarDate{2003, 8, 13});
    QWidget* const forms[] = {&program->help_window(),     &program->requisites_dialog(),
                              &program->options_dialog(),  &program->list_editor(),
                              &program->journal_window(),  &program->organisations_dialog(),
                              &program->templates_dialog()};
    for (QWidget* form : forms) {
        SCOPED_TRACE(form->objectName().toStdString());
        std::map<QChar, QString> used;
        const auto take = [&](const QWidget* w, const QString& text) {
            const QChar letter = alt_letter(text);
            EXPECT_TRUE(letter.isLetter() && letter.script() == QChar::Script_Cyrillic)
                << w->objectName().toStdString() << " \"" << text.toStdString() << "\" has no Alt letter";
            if (!letter.isNull()) {
                const auto [at, added] = used.emplace(letter, w->objectName());
                EXPECT_TRUE(added) << w->objectName().toStdString() << " and " << at->second.toStdString()
                                   << " share Alt+" << QString(letter).toStdString();
            }
        };
        for (const QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
            if (button->window() == form && !button->text().isEmpty() &&
                (qobject_cast<const QPushButton*>(button) != nullptr ||
                 qobject_cast<const QCheckBox*>(button) != nullptr)) {
                take(button, button->text());
            }
        }
        for (const QLabel* label : form->findChildren<QLabel*>()) {
            if (label->window() == form && label->text().contains('&')) {
                take(label, label->text());
                EXPECT_NE(label->buddy(), nullptr) << label->objectName().toStdString() << ": its letter leads nowhere";
            }
        }
    }
}

// The forms' letters are drawn from an outline font at the forms' size: a
// bitmap face (Windows' own MS Sans Serif) has its few fixed sizes, and Qt
// draws it with the captions' first and last letters cut.
TEST_F(CaptionsTest, TheFormsFontIsAScalableFace) {
    auto program = start_program(CalendarDate{2003, 8, 13});
    const QFontInfo shown(program->main_window().font());
    EXPECT_EQ(shown.pointSize(), 8);
    EXPECT_TRUE(QFontDatabase::isSmoothlyScalable(shown.family(), shown.styleName()))
        << shown.family().toStdString() << " is a bitmap font";
    EXPECT_EQ(program->main_window().font().family(), ui::form_font().family());
}

// The preview's buttons are reached with Alt too, each by a letter or digit of its own.
TEST_F(CaptionsTest, ThePreviewsButtonsHaveAltLettersOfTheirOwn) {
    ui::PreviewWindow preview(DisplayList{}, ui::run_print_settings());
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    std::map<QChar, QString> used;
    int buttons = 0;
    for (const QToolButton* button : preview.findChildren<QToolButton*>()) {
        if (button->defaultAction() == nullptr || button->text().isEmpty()) {
            continue;
        }
        ++buttons;
        const QChar letter = alt_letter(button->text());
        EXPECT_TRUE(letter.isLetterOrNumber()) << button->text().toStdString() << " has no Alt letter";
        EXPECT_TRUE(used.emplace(letter, button->text()).second)
            << button->text().toStdString() << " shares Alt+" << QString(letter).toStdString();
    }
    EXPECT_EQ(buttons, 11) << "zoom three, pages four, printer, print, PDF, close";
}

// The box of a long list entry is made wide enough for it, in the form's font,
// rather than the letters narrowed; the main window's button keeps its size.
TEST_F(CaptionsTest, TheLongListEntriesReadWholeInTheFormsFont) {
    auto program = start_program(CalendarDate{2003, 8, 13});
    auto* summ_type = find<QComboBox>(&program->options_dialog(), "cb_summ_type");
    ASSERT_NE(summ_type, nullptr);
    EXPECT_EQ(summ_type->font(), program->options_dialog().font());
    const QFontMetrics metrics(summ_type->font());
    EXPECT_LE(metrics.horizontalAdvance(summ_type->itemText(0)), closed_text_width(*summ_type));
    auto* button = find<QPushButton>(&program->main_window(), "Button1");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->size(), QSize(145, 25));
    EXPECT_EQ(button->text(), QString::fromUtf8("Сформировать документ"));
}

}  // namespace
}  // namespace tarilon::test
