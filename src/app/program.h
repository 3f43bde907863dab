// The windows of one run of the program, created once in their start-up order.
#pragma once

#include <QApplication>
#include <QIcon>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/font_preload.h"
#include "document/doc_template.h"
#include "render/qt_font_metrics.h"
#include "ui/dialogs/options_dialog.h"
#include "ui/dialogs/organisations_dialog.h"
#include "ui/dialogs/requisites_dialog.h"
#include "ui/dialogs/source_list_editor.h"
#include "ui/dialogs/templates_dialog.h"
#include "ui/help/help_window.h"
#include "ui/journal/journal_check.h"
#include "ui/journal/journal_window.h"
#include "ui/look/modal_focus.h"
#include "ui/main/document_command.h"
#include "ui/main/main_window.h"
#include "ui/print/table_printing.h"

namespace tarilon::ui {

// Sets the application's name to the application title, its style (the one
// Qt chose, see ProgramStyle), the start icon as every window's icon, and
// Qt's own texts in the system locale's language.
void set_up_application(QApplication& app);

// The window program's application, made as its start makes it: the fonts'
// configuration read ahead (FontPreload) while the QApplication connects to
// the display, then set up by set_up_application.
class ProgramApplication {
public:
    ProgramApplication(int& argc, char** argv);

private:
    FontPreload fonts_;  // first: begun before the application is made
    QApplication app_;
};

// The program's icon in its sizes from 16 to 256 pixels. A Program makes it
// every window's icon once its main window has been painted with its
// once-only set-up done.
QIcon program_icon();

// The program's icon in the one size of 64 pixels, the icon until then.
QIcon start_icon();

// The main window at start (it computes the program directory); the other
// windows are made when they are first needed (a menu command, or a caller
// of their accessor) and then kept, hidden between showings, for the rest of
// the run. The program also holds the filled template of the run's last
// slip (the blank one until then) and the font metrics its slips are laid
// out with. The menu's and the buttons' commands are wired here.
class Program {
public:
    explicit Program(MainWindowEnvironment environment = {});
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    MainWindow& main_window() { return *main_; }
    // The questions of "Напечатать из таблицы…" (tests answer them).
    void set_table_dialogs(TablePrintingDialogs dialogs) { table_dialogs_ = std::move(dialogs); }
    SourceListEditor& list_editor();
    HelpWindow& help_window();
    DocTemplate& document_template() { return template_; }
    RequisitesDialog& requisites_dialog();
    OptionsDialog& options_dialog();
    JournalWindow& journal_window();
    OrganisationsDialog& organisations_dialog();
    TemplatesDialog& templates_dialog();

    // Shows the main window and gives it the keyboard; its first showing
    // runs its once-only set-up.
    void show();

    // On the first start (the files hold no requisite key yet), asks once,
    // after the main window's set-up, whether to fill the requisites in, as
    // the README describes. The window program calls it after show; without
    // the call a start asks nothing.
    void offer_requisites_on_first_start();

private:
    void offer_requisites_when_free();
    // The document command of the kind's tab, to the preview or the printer.
    void document(AccountKind kind, SlipOutput output);

    std::unique_ptr<MainWindow> main_;
    std::optional<std::filesystem::path> guide_dir_;
    bool first_start_ = false;  // decided before anything of the run could add a key
    std::unique_ptr<HelpWindow> help_;
    DocTemplate template_;   // the last slip's filled template
    QtFontMetrics metrics_;  // the run's slips are laid out with it, each character measured once
    std::unique_ptr<RequisitesDialog> requisites_;
    std::unique_ptr<OptionsDialog> options_;
    std::unique_ptr<SourceListEditor> list_editor_;
    std::unique_ptr<JournalWindow> journal_;
    std::unique_ptr<DailyJournalCheck> daily_check_;
    TablePrintingDialogs table_dialogs_;
    static constexpr int kFirstJournalCheckMs = 30'000;
    std::unique_ptr<OrganisationsDialog> organisations_;
    std::unique_ptr<TemplatesDialog> templates_;
    std::unique_ptr<ModalFocus> modal_focus_;
    std::unique_ptr<QObject> after_first_paint_;  // the "Внебюджет" tab's widgets and the whole icon
    std::unique_ptr<QObject> requisites_offer_;
};

}  // namespace tarilon::ui
