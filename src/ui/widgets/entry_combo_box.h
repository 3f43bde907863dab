// The editable drop-down list of the entry rows.
#pragma once

#include <QComboBox>

namespace tarilon::ui {

// Editable from the start, without completion of typed text and without
// adding typed text to the list: the entry model decides what is selected.
// Made editable through its own line edit rather than setEditable(), which
// builds the popup at once, a cost at start-up; the popup is built when first
// opened.
class EntryComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit EntryComboBox(QWidget* parent = nullptr);
};

}  // namespace tarilon::ui
