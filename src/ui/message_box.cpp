#include "ui/message_box.h"

#include <QMessageBox>

#include "qtbridge/qt_text.h"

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

void set_message_handler(MessageHandler h) { handler() = std::move(h); }

}  // namespace tarilon::ui
