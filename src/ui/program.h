// The windows of one run of the program, created once in their start-up order.
#pragma once

#include <QApplication>
#include <QIcon>
#include <memory>

#include "ui/document_command.h"
#include "ui/help_window.h"
#include "ui/journal_window.h"
#include "ui/list_editor.h"
#include "ui/main_window.h"
#include "ui/modal_focus.h"
#include "ui/options_dialog.h"
#include "ui/requisites_dialog.h"
#include "ui/template_holder.h"

namespace tarilon::ui {

// Sets the application's name to the application title, the program's icon
// as every window's icon, and Qt's own texts in the system locale's language.
void set_up_application(QApplication& app);

// The program's icon in its sizes from 16 to 256 pixels.
QIcon program_icon();

// The main window first (it computes the program directory), then the others,
// all hidden: the help window TForm4, the template holder TForm5, the
// requisites dialog TForm6, the options dialog TForm7 and the source-list
// editor TForm2, and last the journal window. The menu's and the buttons' commands are wired to them here.
class Program {
public:
    explicit Program(MainWindowEnvironment environment = {});
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    TForm1& main_window() { return *main_; }
    TForm2& list_editor() { return *list_editor_; }
    TForm4& help_window() { return *help_; }
    TForm5& template_holder() { return *template_; }
    TForm6& requisites_dialog() { return *requisites_; }
    TForm7& options_dialog() { return *options_; }
    JournalWindow& journal_window() { return *journal_; }

    // Shows the main window and gives it the keyboard; its first showing
    // runs its once-only set-up.
    void show();

private:
    std::unique_ptr<TForm1> main_;
    std::unique_ptr<TForm4> help_;
    std::unique_ptr<TForm5> template_;
    std::unique_ptr<TForm6> requisites_;
    std::unique_ptr<TForm7> options_;
    std::unique_ptr<TForm2> list_editor_;
    std::unique_ptr<JournalWindow> journal_;
    std::unique_ptr<ModalFocus> modal_focus_;
};

}  // namespace tarilon::ui
