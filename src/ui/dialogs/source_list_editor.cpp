#include "ui/dialogs/source_list_editor.h"

#include <QPushButton>
#include <QShowEvent>
#include <optional>
#include <string>

#include "core/error.h"
#include "qtbridge/qt_text.h"
#include "settings/list_file.h"
#include "text/messages.h"
#include "ui/kind_name.h"
#include "ui/look/message_box.h"
#include "ui/look/window_placement.h"
#include "ui/widgets/list_grid.h"
#include "ui_source_list_editor.h"

namespace tarilon::ui {

SourceListEditor::SourceListEditor(std::filesystem::path program_dir, std::function<void()> reload_codes,
                                   QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::SourceListEditor>()),
      program_dir_(std::move(program_dir)),
      reload_codes_(std::move(reload_codes)) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(493, 330);
    ui_->setupUi(this);
    ui_->KeyVal->setHorizontalHeaderLabels({QString::fromUtf8("Источник взноса"), QString::fromUtf8("Код")});
    ui_->KeyVal->setColumnWidth(0, 449);
    ui_->KeyVal->setColumnWidth(1, 38);
    connect(ui_->add_button, &QPushButton::clicked, this, [this] {
        grid()->setFocus(Qt::OtherFocusReason);
        grid()->add_row_at_end();
    });
    connect(ui_->delete_button, &QPushButton::clicked, this, [this] {
        grid()->delete_current_row();
        grid()->setFocus(Qt::OtherFocusReason);
    });
    connect(ui_->save_button, &QPushButton::clicked, this, guarded_slot(this, [this] { save(); }));
    connect(ui_->close_button, &QPushButton::clicked, this, &QDialog::reject);
}

SourceListEditor::~SourceListEditor() = default;

ListGrid* SourceListEditor::grid() { return ui_->KeyVal; }

void SourceListEditor::load() {
    setWindowTitle(QStringLiteral("Источники взноса — %1").arg(kind_name(kind)));
    ListGrid* g = grid();
    g->set_entries({}, {});
    loaded_names_ = g->names();
    loaded_codes_ = g->codes();
    // Both files are read before any row is added: a failure leaves the grid blank.
    const std::vector<std::string> codes = read_list_file(codes_file_path(program_dir_, list_suffix(kind)));
    const std::vector<std::string> names = read_list_file(names_file_path(program_dir_, list_suffix(kind)));
    g->set_entries(names, codes);
    loaded_names_ = g->names();
    loaded_codes_ = g->codes();
}

bool SourceListEditor::changed() {
    ListGrid* g = grid();
    g->commit_edit();
    return g->names() != loaded_names_ || g->codes() != loaded_codes_;
}

void SourceListEditor::reject() {
    if (isVisible() && changed()) {
        switch (ask_save_changes(this)) {
            case UnsavedEdits::Save:
                guarded(this, [this] { save(); });
                return;
            case UnsavedEdits::Cancel:
                return;
            case UnsavedEdits::Discard:
                break;
        }
    }
    QDialog::reject();
}

void SourceListEditor::save() {
    ListGrid* g = grid();
    g->commit_edit();
    write_source_lists(program_dir_, list_suffix(kind), g->names(), g->codes());
    // The list is saved: a list of the main window that cannot be read (the
    // other kind's files missing from a copy of the program) is told, and
    // the editor closes as after any save.
    std::optional<std::string> unread;
    if (reload_codes_) {
        try {
            reload_codes_();
        } catch (const Error& error) {
            unread = error_box_text(error.what());
        }
    }
    accept();
    if (unread) {
        show_message(parentWidget(), message(Msg::ListSavedOthersUnread, {from_qstring(kind_name(kind)), *unread}));
    }
}

void SourceListEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The keyboard starts in the grid, on the first row (set_entries makes it current).
    dialog_shown(*this, *event, *ui_->KeyVal, [this] { load(); });
}

}  // namespace tarilon::ui
