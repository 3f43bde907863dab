// The windows of one run of the program, created once in their start-up order.
#pragma once

#include <QApplication>
#include <memory>

#include "ui/list_editor.h"
#include "ui/main_window.h"

namespace tarilon::ui {

// Sets the application's name to the application title.
void set_up_application(QApplication& app);

// The main window first (it computes the program directory), then the others,
// all hidden: the help window TForm4, the template holder TForm5, the
// requisites dialog TForm6 and the options dialog TForm7 as they come, and the
// source-list editor TForm2. The menu's commands are wired to them here.
class Program {
public:
    explicit Program(MainWindowEnvironment environment = {});
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    TForm1& main_window() { return *main_; }
    TForm2& list_editor() { return *list_editor_; }

    // Shows the main window; the first activation runs its once-only set-up.
    void show();

private:
    std::unique_ptr<TForm1> main_;
    std::unique_ptr<TForm2> list_editor_;
};

}  // namespace tarilon::ui
