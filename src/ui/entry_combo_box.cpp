#include "ui/entry_combo_box.h"

#include <QCompleter>
#include <QLineEdit>

namespace tarilon::ui {

EntryComboBox::EntryComboBox(QWidget* parent) : QComboBox(parent) {
    auto* edit = new QLineEdit(this);
    // A line edit that has a completer keeps it: the box then builds no
    // default one. Replacing it with none releases it.
    edit->setCompleter(new QCompleter(edit));
    setLineEdit(edit);
    edit->setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
}

}  // namespace tarilon::ui
