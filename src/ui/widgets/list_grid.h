// The name/code grid of the source-list editor with its editing keys.
#pragma once

#include <QTableWidget>
#include <string>
#include <vector>

namespace tarilon::ui {

// Rows of two texts, a name and a code; never fewer than one row.
// Down on the last row and Insert add an empty row (after it, before the
// current one) when the current row has a name; Ctrl+Delete deletes the
// current row; Esc reverts the cell being edited, and on an empty row with no
// pending change removes it; a row left empty in both cells goes when the
// user moves to another row; Ctrl+Up and Ctrl+Down go to the first and last row.
class ListGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit ListGrid(QWidget* parent = nullptr);

    // Replaces the rows; no entries leave one blank row.
    void set_entries(const std::vector<std::string>& names, const std::vector<std::string>& codes);
    // Every row in order, blank ones included; cp1251.
    std::vector<std::string> names() const;
    std::vector<std::string> codes() const;

    // Ends an edit in progress, keeping what was typed.
    void commit_edit();

    // "Добавить": goes to an empty row at the end, adding one unless the
    // last row has no name yet, and opens its name for typing.
    void add_row_at_end();
    // "Удалить" and Ctrl+Delete: deletes the current row; the grid keeps one row.
    void delete_current_row();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    // The keys of the grid itself, also while a cell is edited; false for any other.
    bool grid_key(const QKeyEvent* event);
    QString cell(int row, int column) const;
    bool row_is_blank(int row) const;
    void add_row(int row);
    void keep_one_row();

    bool removing_ = false;
};

}  // namespace tarilon::ui
