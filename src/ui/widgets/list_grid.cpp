#include "ui/widgets/list_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

#include "qtbridge/qt_text.h"

namespace tarilon::ui {
namespace {

// Lets the grid see the keys that act on rows while a cell's editor has the focus.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor != nullptr) {
            editor->installEventFilter(this->parent());
        }
        return editor;
    }
};

}  // namespace

ListGrid::ListGrid(QWidget* parent) : QTableWidget(0, 2, parent) {
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(true);
    verticalHeader()->hide();
    keep_one_row();
}

QString ListGrid::cell(int row, int column) const {
    const QTableWidgetItem* it = item(row, column);
    return it != nullptr ? it->text() : QString();
}

bool ListGrid::row_is_blank(int row) const { return cell(row, 0).isEmpty() && cell(row, 1).isEmpty(); }

void ListGrid::add_row(int row) {
    insertRow(row);
    setItem(row, 0, new QTableWidgetItem);
    setItem(row, 1, new QTableWidgetItem);
}

void ListGrid::keep_one_row() {
    if (rowCount() == 0) {
        add_row(0);
        setCurrentCell(0, 0);
    }
}

void ListGrid::set_entries(const std::vector<std::string>& names, const std::vector<std::string>& codes) {
    setRowCount(0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int row = rowCount();
        add_row(row);
        item(row, 0)->setText(to_qstring(names[i]));
        item(row, 1)->setText(i < codes.size() ? to_qstring(codes[i]) : QString());
    }
    keep_one_row();
    setCurrentCell(0, 0);
}

std::vector<std::string> ListGrid::names() const {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(rowCount()));
    for (int row = 0; row < rowCount(); ++row) {
        out.push_back(from_qstring(cell(row, 0)));
    }
    return out;
}

std::vector<std::string> ListGrid::codes() const {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(rowCount()));
    for (int row = 0; row < rowCount(); ++row) {
        out.push_back(from_qstring(cell(row, 1)));
    }
    return out;
}

void ListGrid::commit_edit() {
    if (state() != QAbstractItemView::EditingState) {
        return;
    }
    QWidget* editor = QApplication::focusWidget();
    if (editor == nullptr || !isAncestorOf(editor)) {
        // The editor without the focus: find it among the cells' editors.
        editor = indexWidget(currentIndex());
    }
    if (editor == nullptr) {
        for (QWidget* w : viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->isVisible()) {
                editor = w;
            }
        }
    }
    if (editor != nullptr) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void ListGrid::add_row_at_end() {
    commit_edit();
    const int last = rowCount() - 1;
    if (!cell(last, 0).isEmpty()) {
        add_row(last + 1);
    }
    // Leaving a blank row removes it, so the new row is found after the move.
    setCurrentCell(rowCount() - 1, 0);
    edit(currentIndex());
}

void ListGrid::delete_current_row() {
    commit_edit();
    const int row = currentRow();
    if (row < 0) {
        return;
    }
    const int column = std::max(currentColumn(), 0);
    removing_ = true;
    removeRow(row);
    removing_ = false;
    keep_one_row();
    setCurrentCell(std::min(row, rowCount() - 1), column);
}

bool ListGrid::grid_key(const QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const int row = currentRow();
    const int column = std::max(currentColumn(), 0);
    const int last = rowCount() - 1;
    if (e->key() == Qt::Key_Down && mods == Qt::NoModifier && row == last) {
        commit_edit();
        if (!cell(row, 0).isEmpty()) {
            add_row(row + 1);
            setCurrentCell(row + 1, column);
        }
        return true;
    }
    if (e->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
        commit_edit();
        if (row >= 0 && !cell(row, 0).isEmpty()) {
            add_row(row);
            setCurrentCell(row, column);
        }
        return true;
    }
    if (e->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
        delete_current_row();
        return true;
    }
    if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && mods == Qt::ControlModifier) {
        commit_edit();
        setCurrentCell(e->key() == Qt::Key_Up ? 0 : rowCount() - 1, column);
        return true;
    }
    return false;
}

void ListGrid::keyPressEvent(QKeyEvent* e) {
    if (grid_key(e)) {
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // No edit is pending here: an editor would have taken the key.
        const int row = currentRow();
        if (row >= 0 && rowCount() > 1 && row_is_blank(row)) {
            const int column = std::max(currentColumn(), 0);
            removing_ = true;
            removeRow(row);
            removing_ = false;
            setCurrentCell(std::min(row, rowCount() - 1), column);
            e->accept();
            return;
        }
        // Nothing to undo: Esc closes the window, as "Закрыть" does.
        e->ignore();
        return;
    }
    QTableWidget::keyPressEvent(e);
}

bool ListGrid::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && grid_key(static_cast<QKeyEvent*>(e))) {
        return true;
    }
    return QTableWidget::eventFilter(watched, e);
}

void ListGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableWidget::currentChanged(current, previous);
    if (removing_ || !previous.isValid() || (current.isValid() && current.row() == previous.row())) {
        return;
    }
    const int left = previous.row();
    if (left < rowCount() && rowCount() > 1 && row_is_blank(left)) {
        removing_ = true;
        removeRow(left);
        removing_ = false;
    }
}

}  // namespace tarilon::ui
