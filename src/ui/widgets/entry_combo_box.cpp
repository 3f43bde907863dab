#include "ui/widgets/entry_combo_box.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

namespace tarilon::ui {

namespace {

// A line edit that has a completer keeps it: the box then builds no default
// one. One completer of the application's is lent to every box for that
// moment; a completer of each box's own was half the cost of its making.
QCompleter* lent_completer() {
    static QPointer<QCompleter> completer;
    if (completer.isNull()) {
        completer = new QCompleter(QCoreApplication::instance());
    }
    return completer;
}

}  // namespace

EntryComboBox::EntryComboBox(QWidget* parent) : QComboBox(parent) {
    auto* edit = new QLineEdit(this);
    edit->setCompleter(lent_completer());
    setLineEdit(edit);
    edit->setCompleter(nullptr);  // given back: the box completes nothing
    setInsertPolicy(QComboBox::NoInsert);
}

}  // namespace tarilon::ui
