#include "ui/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <cstdint>

#include "qtbridge/qt_text.h"
#include "settings/program_options.h"
#include "ui/form_font.h"
#include "ui/message_box.h"
#include "ui/window_placement.h"
#include "ui_options_dialog.h"

namespace tarilon::ui {
namespace {

void select_stored(QComboBox* list, std::int32_t index) {
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

}  // namespace

TForm7::TForm7(std::filesystem::path program_dir, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TForm7>()), program_dir_(std::move(program_dir)) {
    ui_->setupUi(this);
    use_form_font(*this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(391, 251);
    // Until a first filling succeeds the controls show nothing chosen, so a
    // filling that stops early leaves no entry that was never read.
    for (QComboBox* list : {ui_->cb_summ_type, ui_->cb_inn_type, ui_->cb_bic_type}) {
        list->setCurrentIndex(-1);
        fit_list_entries(*list);
    }
    connect(ui_->save_button, &QPushButton::clicked, this, [this] { guarded(this, [this] { SaveClick(); }); });
    connect(ui_->cancel_button, &QPushButton::clicked, this, &QDialog::reject);
}

TForm7::~TForm7() = default;

bool TForm7::exec_dialog() { return exec() == QDialog::Accepted; }

void TForm7::FormShow() {
    SettingsStore store(program_dir_);
    ProgramOptions options(store);
    select_stored(ui_->cb_summ_type, options.summ_type());
    select_stored(ui_->cb_inn_type, options.inn_type());
    select_stored(ui_->cb_bic_type, options.bic_type());
    ui_->cb_show_private->setChecked(options.private_sums_shown());
    ui_->cb_ist_summ->setChecked(options.source_amounts_shown());
    ui_->cb_show_bic->setChecked(options.bic_word_shown());
    ui_->cb_show_fon->setChecked(options.words_background_shown());
    ui_->cb_font_size->setText(to_qstring(options.font_size_text()));
}

void TForm7::SaveClick() {
    SettingsStore store(program_dir_);
    ProgramOptions options(store);
    options.set_summ_type(ui_->cb_summ_type->currentIndex());
    options.set_inn_type(ui_->cb_inn_type->currentIndex());
    options.set_bic_type(ui_->cb_bic_type->currentIndex());
    options.set_font_size_text(from_qstring(ui_->cb_font_size->text()));
    options.set_private_sums_shown(ui_->cb_show_private->isChecked());
    options.set_source_amounts_shown(ui_->cb_ist_summ->isChecked());
    options.set_bic_word_shown(ui_->cb_show_bic->isChecked());
    options.set_words_background_shown(ui_->cb_show_fon->isChecked());
    accept();
}

void TForm7::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) {
        return;  // shown again by the window system, not opened
    }
    centre_on_screen(*this);
    ui_->cb_inn_type->setFocus();
    guarded(this, [this] { FormShow(); });
}

}  // namespace tarilon::ui
