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

// Created once and reused. Every showing reads program_dir/"help.rtf" anew
// (rich or plain text) and lists its headings as contents; a file that cannot
// be read is said in a box, the window still opening with what it showed
// before. The contents and the search bar work as the README describes.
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
