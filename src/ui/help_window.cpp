#include "ui/help_window.h"

#include <QShowEvent>
#include <QTextCursor>

#include "richtext/help_file.h"
#include "ui/message_box.h"
#include "ui/rich_text_document.h"
#include "ui/window_placement.h"
#include "ui_help_window.h"

namespace tarilon::ui {

HelpWindow::HelpWindow(std::filesystem::path program_dir, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::HelpWindow>()), program_dir_(std::move(program_dir)) {
    ui_->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(size());
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::show_help() {
    centre_on_screen(*this);
    exec();
}

void HelpWindow::showEvent(QShowEvent* event) {
    // A window given back by the system (restored, say) is no new showing.
    if (!event->spontaneous()) {
        load();
    }
    QDialog::showEvent(event);
}

void HelpWindow::load() {
    guarded(this, [this] {
        // Read first: a failure leaves the view as it was.
        const RichText text = read_help_file(program_dir_);
        set_rich_text(*ui_->RichEdit->document(), text);
        ui_->RichEdit->moveCursor(QTextCursor::Start);
    });
}

}  // namespace tarilon::ui
