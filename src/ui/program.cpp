#include "ui/program.h"

#include "render/qt_text.h"
#include "text/error.h"

namespace tarilon::ui {

void set_up_application(QApplication& app) {
    QApplication::setApplicationName(to_qstring(application_title()));
    app.setQuitOnLastWindowClosed(true);
}

Program::Program(MainWindowEnvironment environment) {
    main_ = std::make_unique<TForm1>(std::move(environment));
    list_editor_ = std::make_unique<TForm2>(
        main_->program_dir(), [this] { main_->reload_codes(); }, main_.get());
    main_->set_list_editor_command([this](const std::string& list_suffix) {
        list_editor_->list_suffix = list_suffix;
        list_editor_->exec();
    });
}

void Program::show() {
    main_->show();
    main_->activateWindow();
}

}  // namespace tarilon::ui
