#include "ui/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <cstdint>
#include <string>

#include "qtbridge/qt_text.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "ui/form_font.h"
#include "ui/message_box.h"
#include "ui/window_placement.h"
#include "ui_options_dialog.h"

namespace tarilon::ui {
namespace {

// The font size the document uses when none is stored.
constexpr const char* kDefaultFontSize = "5";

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
    select_stored(ui_->cb_summ_type, store.ReadIni_i(std::string(keys::kSummType)));
    select_stored(ui_->cb_inn_type, store.ReadIni_i(std::string(keys::kInnType)));
    select_stored(ui_->cb_bic_type, store.ReadIni_i(std::string(keys::kBicType)));
    ui_->cb_show_private->setChecked(store.ReadIni_i(std::string(keys::kShowPrivate)) == 0);
    ui_->cb_ist_summ->setChecked(store.ReadIni_i(std::string(keys::kIstSumm)) == 0);
    ui_->cb_show_bic->setChecked(store.ReadIni_i(std::string(keys::kShowBic)) == 0);
    ui_->cb_show_fon->setChecked(store.ReadIni_i(std::string(keys::kShowFon)) == 0);
    ui_->cb_font_size->setText(to_qstring(store.ReadIni(std::string(keys::kFontSize))));
    if (ui_->cb_font_size->text().isEmpty()) {
        ui_->cb_font_size->setText(QString::fromLatin1(kDefaultFontSize));
    }
}

void TForm7::SaveClick() {
    SettingsStore store(program_dir_);
    store.SaveIni_i(std::string(keys::kSummType), ui_->cb_summ_type->currentIndex());
    store.SaveIni_i(std::string(keys::kInnType), ui_->cb_inn_type->currentIndex());
    store.SaveIni_i(std::string(keys::kBicType), ui_->cb_bic_type->currentIndex());
    store.SaveIni(std::string(keys::kFontSize), from_qstring(ui_->cb_font_size->text()));
    const auto unticked = [](const QCheckBox* box) { return box->isChecked() ? 0 : 1; };
    store.SaveIni_i(std::string(keys::kShowPrivate), unticked(ui_->cb_show_private));
    store.SaveIni_i(std::string(keys::kIstSumm), unticked(ui_->cb_ist_summ));
    store.SaveIni_i(std::string(keys::kShowBic), unticked(ui_->cb_show_bic));
    store.SaveIni_i(std::string(keys::kShowFon), unticked(ui_->cb_show_fon));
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
