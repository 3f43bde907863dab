#include "ui/program.h"

#include "qtbridge/qt_text.h"
#include "text/error.h"

namespace tarilon::ui {

void set_up_application(QApplication& app) {
    QApplication::setApplicationName(to_qstring(application_title()));
    app.setQuitOnLastWindowClosed(true);
}

Program::Program(MainWindowEnvironment environment) {
    main_ = std::make_unique<TForm1>(std::move(environment));
    help_ = std::make_unique<TForm4>(main_->program_dir(), main_.get());
    template_ = std::make_unique<TForm5>();
    requisites_ = std::make_unique<TForm6>(main_->program_dir(), main_.get());
    options_ = std::make_unique<TForm7>(main_->program_dir(), main_.get());
    list_editor_ = std::make_unique<TForm2>(
        main_->program_dir(), [this] { main_->reload_codes(); }, main_.get());
    main_->set_list_editor_command([this](const std::string& list_suffix) {
        list_editor_->list_suffix = list_suffix;
        list_editor_->exec();
    });
    main_->set_help_command([this] { help_->show_help(); });
    main_->set_requisites_command([this](const std::string& prefix) { requisites_->open_for(prefix); });
    main_->set_options_command([this] { options_->exec_dialog(); });
    main_->set_document_command([this](AccountKind kind) { make_document(*main_, template_->Report_1, kind); });
}

void Program::show() {
    main_->show();
    main_->activateWindow();
}

}  // namespace tarilon::ui
