// The program's message boxes (the error box and the plain one), replaceable by tests.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <string_view>
#include <utility>

#include "core/error.h"

class QMessageBox;
class QWidget;

namespace tarilon::ui {

struct MessageRecord {
    QString text;        // as shown: an error's message with its full stop rule applied
    QString title;       // "Тарилон v2.2"
    bool error = false;  // true: error icon; false: the plain box
};

// The error box: error_box_text of the message, the application title, an
// error icon and OK.
void show_error(QWidget* parent, std::string_view cp1251_message);

// The plain message box: the text as it is, the application title, OK.
void show_message(QWidget* parent, std::string_view cp1251_text);

// A question with "Да" and "Нет" (the text as it is, the application title);
// true for "Да". Tests answer it through set_question_handler.
bool ask_question(QWidget* parent, std::string_view cp1251_text);
using QuestionHandler = std::function<bool(const MessageRecord&)>;
void set_question_handler(QuestionHandler handler);

// A box with a warning icon, the text as it is, the application title and
// the buttons of `buttons` in their order, the one of `default_button` the
// default (Enter); the index of the button pressed, `escape` for Esc and the
// close box. Tests answer it through set_choice_handler.
int ask_choice(QWidget* parent, std::string_view cp1251_text, const QStringList& buttons, int escape,
               int default_button = 0);
using ChoiceHandler = std::function<int(const MessageRecord&, const QStringList& buttons)>;
void set_choice_handler(ChoiceHandler handler);

// Before edits not saved would be thrown away: "Сохранить изменения?" with
// "Сохранить" (the default), "Не сохранять" and "Отмена" (Esc, the close box),
// an ask_choice box.
enum class UnsavedEdits { Save, Discard, Cancel };
UnsavedEdits ask_save_changes(QWidget* parent);

// Tests see the boxes instead of a modal window. An empty handler restores the real boxes.
using MessageHandler = std::function<void(const MessageRecord&)>;
void set_message_handler(MessageHandler handler);

// Makes a message box wide enough for the window manager to show its title
// whole beside the frame's icon and buttons, however short the message. Every
// box of the program goes through it; call it once the title is set.
void fit_title(QMessageBox& box);

// The width fit_title gives a box at least, for that title in that font.
int title_room(const QString& title, const QFont& font);

// The error box for an exception a handler of a window threw: an Error's
// own message; any other exception (a fault of the program, not of the
// user's files or input) as "Внутренняя ошибка программы: " and its what()
// read as UTF-8, or "исключение неизвестного типа" for one that is no
// std::exception.
void show_exception(QWidget* parent, const std::exception_ptr& caught);

// Runs one handler of a window from the event loop: whatever it throws ends
// it and shows the error box (show_exception); nothing reaches Qt's event
// loop. True when the handler ran to its end.
template <typename F>
bool guarded(QWidget* parent, F&& handler) {
    try {
        std::forward<F>(handler)();
        return true;
    } catch (...) {
        show_exception(parent, std::current_exception());
        return false;
    }
}

// A slot running `handler` guarded over `parent`, for a signal whose
// arguments the handler does not need.
template <typename F>
auto guarded_slot(QWidget* parent, F handler) {
    return [parent, handler = std::move(handler)] { guarded(parent, handler); };
}

}  // namespace tarilon::ui
