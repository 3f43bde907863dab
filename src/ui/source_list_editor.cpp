#include "ui/source_list_editor.h"

#include <QPushButton>
#include <QShowEvent>

#include "settings/list_file.h"
#include "ui/kind_name.h"
#include "ui/list_grid.h"
#include "ui/message_box.h"
#include "ui/window_placement.h"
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
    connect(ui_->save_button, &QPushButton::clicked, this, guarded_slot(this, [this] { save(); }));
    connect(ui_->close_button, &QPushButton::clicked, this, &QDialog::reject);
}

SourceListEditor::~SourceListEditor() = default;

ListGrid* SourceListEditor::grid() { return ui_->KeyVal; }

void SourceListEditor::load() {
    setWindowTitle(QStringLiteral("Источники взноса — %1").arg(kind_name(kind)));
    ListGrid* g = grid();
    g->set_entries({}, {});
    // Both files are read before any row is added: a failure leaves the grid blank.
    const std::vector<std::string> codes = read_list_file(codes_file_path(program_dir_, list_suffix(kind)));
    const std::vector<std::string> names = read_list_file(names_file_path(program_dir_, list_suffix(kind)));
    g->set_entries(names, codes);
}

void SourceListEditor::save() {
    ListGrid* g = grid();
    g->commit_edit();
    write_source_lists(program_dir_, list_suffix(kind), g->names(), g->codes());
    if (reload_codes_) {
        reload_codes_();
    }
    accept();
}

void SourceListEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    dialog_shown(*this, *event, *ui_->save_button, [this] { load(); });
}

}  // namespace tarilon::ui
