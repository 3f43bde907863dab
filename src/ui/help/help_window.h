// The help window "Помощь": the help file beside the program, read-only, with its headings as contents and a search.
#pragma once

#include <QDialog>
#include <filesystem>
#include <memory>

namespace Ui {
class HelpWindow;
}

class QShowEvent;
class QTreeWidgetItem;

namespace tarilon::ui {

// Created once and reused. Every showing replaces the view's content by
// program_dir/"help.rtf" (rich text, or plain text when it is not rich text),
// so a changed file shows, and lists its headings (headings()) as contents
// beside it, nested by their size (contentsTree); a click on one, or the
// arrow keys onto one, shows that heading at the top of the view. A missing
// file shows "Не удалось прочитать файл «<full path>»: …", an unreadable one
// "Не удалось прочитать справку «…»: …"; either way the window still opens
// and the view and the contents keep what they showed before.
//
// The view is read-only. "Закрыть", Enter (outside the search field) and Esc
// close the window. Ctrl+F opens the search bar under the view; Enter in its
// field, F3 or "Найти далее" finds the next place of the text after the
// cursor, case aside, and from the beginning once the end is passed (saying
// so); a text found nowhere is said in the bar.
class HelpWindow : public QDialog {
    Q_OBJECT

public:
    explicit HelpWindow(std::filesystem::path program_dir, QWidget* parent = nullptr);
    ~HelpWindow() override;

    // The menu item "Помощь" (F1): centres the window on the desktop and shows
    // it modally; returns when it is closed.
    void show_help();

    // Ctrl+F: shows the search bar, the focus in its field, its text selected.
    void open_search();
    // "Найти далее": selects the next place of the search field's text.
    void find_next();
    // Shows the heading of that paragraph at the top of the view, the cursor before it.
    void show_paragraph(int paragraph);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the help file into the view and its headings into the contents;
    // an error goes to the error box.
    void load();
    void heading_chosen(const QTreeWidgetItem* item);
    void say(const QString& text, bool problem);

    std::unique_ptr<Ui::HelpWindow> ui_;
    std::filesystem::path program_dir_;
};

}  // namespace tarilon::ui
