#include "ui/message_box.h"

#include <QMessageBox>
#include <string>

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

void show(QWidget* parent, const MessageRecord& record) {
    if (handler()) {
        handler()(record);
        return;
    }
    QMessageBox box(record.error ? QMessageBox::Critical : QMessageBox::NoIcon, record.title, record.text,
                    QMessageBox::Ok, parent);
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

void set_message_handler(MessageHandler h) { handler() = std::move(h); }

}  // namespace tarilon::ui
