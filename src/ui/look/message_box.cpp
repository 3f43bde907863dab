#include "ui/look/message_box.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <string>
#include <vector>

#include "core/application_title.h"
#include "qtbridge/qt_text.h"
#include "text/cp1251.h"
#include "text/messages.h"

namespace tarilon::ui {
namespace {

MessageHandler& handler() {
    static MessageHandler h;
    return h;
}

// What a title bar takes besides the title: the window's icon and the
// minimise, maximise and close buttons with their gaps, as openbox, xfwm
// and Windows 10 draw them for a dialog.
constexpr int kTitleBarFurniture = 140;
// Title bars set their text larger than the forms' 8 pt, and bold.
constexpr double kTitleFontScale = 1.5;

void show(QWidget* parent, const MessageRecord& record) {
    if (handler()) {
        handler()(record);
        return;
    }
    QMessageBox box(record.error ? QMessageBox::Critical : QMessageBox::NoIcon, record.title, record.text,
                    QMessageBox::Ok, parent);
    fit_title(box);
    box.exec();
}

}  // namespace

void show_error(QWidget* parent, std::string_view cp1251_message) {
    show(parent, MessageRecord{to_qstring(error_box_text(cp1251_message)), to_qstring(application_title()), true});
}

void show_message(QWidget* parent, std::string_view cp1251_text) {
    show(parent, MessageRecord{to_qstring(cp1251_text), to_qstring(application_title()), false});
}

void show_exception(QWidget* parent, const std::exception_ptr& caught) {
    std::string message;
    try {
        std::rethrow_exception(caught);
    } catch (const Error& e) {
        message = e.what();
    } catch (const std::exception& e) {
        message = tarilon::message(Msg::InternalError, {utf8_to_cp1251(e.what())});
    } catch (...) {
        message = tarilon::message(Msg::InternalErrorUnknown);
    }
    show_error(parent, message);
}

int title_room(const QString& title, const QFont& font) {
    QFont title_font = font;
    title_font.setBold(true);
    title_font.setPointSizeF(font.pointSizeF() * kTitleFontScale);
    return QFontMetrics(title_font).horizontalAdvance(title) + kTitleBarFurniture;
}

void fit_title(QMessageBox& box) {
    // The box sizes itself from its layout's minimum each time it is shown:
    // a row of that width under its contents holds it open.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    const int room = title_room(box.windowTitle(), box.font());
    grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

void set_message_handler(MessageHandler h) { handler() = std::move(h); }

namespace {
QuestionHandler& question_handler() {
    static QuestionHandler h;
    return h;
}
}  // namespace

bool ask_question(QWidget* parent, std::string_view cp1251_text) {
    const MessageRecord record{to_qstring(cp1251_text), to_qstring(application_title()), false};
    if (question_handler()) {
        return question_handler()(record);
    }
    QMessageBox box(QMessageBox::Question, record.title, record.text, QMessageBox::NoButton, parent);
    const QAbstractButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    fit_title(box);
    box.exec();
    return box.clickedButton() == yes;
}

void set_question_handler(QuestionHandler h) { question_handler() = std::move(h); }

namespace {
ChoiceHandler& choice_handler() {
    static ChoiceHandler h;
    return h;
}
}  // namespace

int ask_choice(QWidget* parent, std::string_view cp1251_text, const QStringList& buttons, int escape,
               int default_button) {
    const MessageRecord record{to_qstring(cp1251_text), to_qstring(application_title()), false};
    if (choice_handler()) {
        return choice_handler()(record, buttons);
    }
    QMessageBox box(QMessageBox::Warning, record.title, record.text, QMessageBox::NoButton, parent);
    std::vector<QPushButton*> added;
    for (const QString& text : buttons) {
        added.push_back(box.addButton(text, QMessageBox::ActionRole));
    }
    box.setDefaultButton(added.at(static_cast<std::size_t>(default_button)));
    box.setEscapeButton(added.at(static_cast<std::size_t>(escape)));
    fit_title(box);
    box.exec();
    const auto pressed = std::find(added.begin(), added.end(), box.clickedButton());
    return pressed == added.end() ? escape : static_cast<int>(pressed - added.begin());
}

void set_choice_handler(ChoiceHandler h) { choice_handler() = std::move(h); }

UnsavedEdits ask_save_changes(QWidget* parent) {
    const int pressed =
        ask_choice(parent, message(Msg::SaveChanges),
                   {QStringLiteral("&Сохранить"), QStringLiteral("&Не сохранять"), QStringLiteral("&Отмена")},
                   static_cast<int>(UnsavedEdits::Cancel));
    return pressed == 0 ? UnsavedEdits::Save : pressed == 1 ? UnsavedEdits::Discard : UnsavedEdits::Cancel;
}

}  // namespace tarilon::ui
