// The windows of one run of the program, created once in their start-up order.
#pragma once

#include <QApplication>
#include <QIcon>
#include <memory>

#include "document/doc_template.h"
#include "ui/document_command.h"
#include "ui/help_window.h"
#include "ui/journal_window.h"
#include "ui/main_window.h"
#include "ui/modal_focus.h"
#include "ui/options_dialog.h"
#include "ui/requisites_dialog.h"
#include "ui/source_list_editor.h"

namespace tarilon::ui {

// Sets the application's name to the application title, the program's icon
// as every window's icon, and Qt's own texts in the system locale's language.
void set_up_application(QApplication& app);

// The program's icon in its sizes from 16 to 256 pixels.
QIcon program_icon();

// The main window first (it computes the program directory), then the others,
// all hidden: the help window, the requisites dialog, the options dialog, the
// source-list editor and last the journal window; the program also holds the
// run's one template, from start-up to exit. The menu's and the buttons'
// commands are wired to them here.
class Program {
public:
    explicit Program(MainWindowEnvironment environment = {});
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    MainWindow& main_window() { return *main_; }
    SourceListEditor& list_editor() { return *list_editor_; }
    HelpWindow& help_window() { return *help_; }
    DocTemplate& document_template() { return template_; }
    RequisitesDialog& requisites_dialog() { return *requisites_; }
    OptionsDialog& options_dialog() { return *options_; }
    JournalWindow& journal_window() { return *journal_; }

    // Shows the main window and gives it the keyboard; its first showing
    // runs its once-only set-up.
    void show();

private:
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<HelpWindow> help_;
    DocTemplate template_;
    std::unique_ptr<RequisitesDialog> requisites_;
    std::unique_ptr<OptionsDialog> options_;
    std::unique_ptr<SourceListEditor> list_editor_;
    std::unique_ptr<JournalWindow> journal_;
    std::unique_ptr<ModalFocus> modal_focus_;
};

}  // namespace tarilon::ui
