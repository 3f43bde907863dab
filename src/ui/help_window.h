// The help window "Помощь": the help file beside the program in an editable view that is never saved.
#pragma once

#include <QDialog>
#include <filesystem>
#include <memory>

namespace Ui {
class HelpWindow;
}

class QShowEvent;

namespace tarilon::ui {

// Created once and reused. Every showing replaces the view's content by
// program_dir/"help.rtf" (rich text, or plain text when it is not rich text),
// so what the user typed into the view is gone and a changed file shows.
// A missing file shows "Не удалось прочитать файл «<full path>»: …", an unreadable one
// "Не удалось прочитать справку «…»: …"; either way the window still opens and the view
// keeps what it showed before. "Закрыть", Enter on the button and Esc close it.
class HelpWindow : public QDialog {
    Q_OBJECT

public:
    explicit HelpWindow(std::filesystem::path program_dir, QWidget* parent = nullptr);
    ~HelpWindow() override;

    // The menu item "Помощь" (F1): centres the window on the desktop and shows
    // it modally; returns when it is closed.
    void show_help();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Reads the help file into the view; an error goes to the error box.
    void load();

    std::unique_ptr<Ui::HelpWindow> ui_;
    std::filesystem::path program_dir_;
};

}  // namespace tarilon::ui
