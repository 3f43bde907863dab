#include "ui/program.h"

#include <QIcon>
#include <QLocale>

#include "core/application_title.h"
#include "core/error.h"
#include "qtbridge/qt_text.h"
#include "ui/translations.h"

// The icon is compiled into the library; a static library's resources are registered by hand.
static void init_icon_resources() { Q_INIT_RESOURCE(icons); }

namespace tarilon::ui {

QIcon program_icon() {
    init_icon_resources();
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/tarilon-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

void set_up_application(QApplication& app) {
    QApplication::setApplicationName(to_qstring(application_title()));
    QApplication::setWindowIcon(program_icon());
    install_qt_translations(app, QLocale());
    app.setQuitOnLastWindowClosed(true);
}

Program::Program(MainWindowEnvironment environment) {
    main_ = std::make_unique<MainWindow>(std::move(environment));
    help_ = std::make_unique<HelpWindow>(main_->program_dir(), main_.get());
    requisites_ = std::make_unique<RequisitesDialog>(main_->program_dir(), main_.get());
    options_ = std::make_unique<OptionsDialog>(main_->program_dir(), main_.get());
    list_editor_ = std::make_unique<SourceListEditor>(
        main_->program_dir(), [this] { main_->reload_codes(); }, main_.get());
    modal_focus_ = std::make_unique<ModalFocus>(*main_);
    main_->set_list_editor_command([this](AccountKind kind) {
        list_editor_->kind = kind;
        list_editor_->exec();
    });
    main_->set_help_command([this] { help_->show_help(); });
    main_->set_requisites_command([this](AccountKind kind) { requisites_->open_for(kind); });
    main_->set_options_command([this] { options_->exec_dialog(); });
    journal_ = std::make_unique<JournalWindow>(
        main_->program_dir(), [this](const JournalEntry& entry) { main_->open_entry(entry.document); }, main_.get());
    main_->set_journal_command([this] { journal_->show_journal(); });
    main_->set_document_command([this](AccountKind kind) { make_document(*main_, template_, kind); });
}

void Program::show() {
    main_->show();
    main_->activateWindow();
}

}  // namespace tarilon::ui
