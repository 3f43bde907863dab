#include "ui/dialogs/options_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/error.h"
#include "qtbridge/qt_text.h"
#include "settings/program_options.h"
#include "text/messages.h"
#include "text/number_format.h"
#include "ui/look/form_font.h"
#include "ui/look/message_box.h"
#include "ui/look/window_placement.h"
#include "ui_options_dialog.h"

namespace tarilon::ui {
namespace {

void select_stored(QComboBox* list, std::int32_t index) {
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

}  // namespace

OptionsDialog::OptionsDialog(std::filesystem::path program_dir, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::OptionsDialog>()), program_dir_(std::move(program_dir)) {
    use_form_font(*this);
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(462, 351);
    // Until a first filling the lists show nothing chosen.
    for (QComboBox* list : {ui_->cb_summ_type, ui_->cb_inn_type, ui_->cb_bic_type}) {
        list->setCurrentIndex(-1);
    }
    connect(ui_->save_button, &QPushButton::clicked, this, guarded_slot(this, [this] { save(); }));
    connect(ui_->cancel_button, &QPushButton::clicked, this, &QDialog::reject);
    // What the option with the keyboard changes, in a line under the options:
    // a tooltip shows only under the mouse.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && now->window() == this) {
            ui_->lbl_hint->setText(now->toolTip());
        }
    });
}

OptionsDialog::~OptionsDialog() = default;

bool OptionsDialog::exec_dialog() { return exec() == QDialog::Accepted; }

void OptionsDialog::load() {
    SettingsStore store(program_dir_);
    ProgramOptions options(store);
    // Each control is filled on its own, in the order the options are read. A
    // stored value that cannot be read leaves only its own control empty (no
    // entry, not ticked, no text) and the first such error is shown once the
    // others are filled: a save then keeps every other option as stored
    // instead of writing what the controls showed before.
    std::optional<Error> first_error;
    const auto fill = [&](const auto& read_into, const auto& clear) {
        try {
            read_into();
        } catch (const Error& error) {
            clear();
            if (!first_error) {
                first_error = error;
            }
        }
    };
    for (const auto& [list, read] : {std::pair{ui_->cb_summ_type, &ProgramOptions::summ_type},
                                     std::pair{ui_->cb_inn_type, &ProgramOptions::inn_type},
                                     std::pair{ui_->cb_bic_type, &ProgramOptions::bic_type}}) {
        fill([&, list = list, read = read] { select_stored(list, (options.*read)()); },
             [list = list] { list->setCurrentIndex(-1); });
    }
    for (const auto& [box, read] : {std::pair{ui_->cb_show_private, &ProgramOptions::private_sums_shown},
                                    std::pair{ui_->cb_ist_summ, &ProgramOptions::source_amounts_shown},
                                    std::pair{ui_->cb_show_bic, &ProgramOptions::bic_word_shown},
                                    std::pair{ui_->cb_show_fon, &ProgramOptions::words_background_shown}}) {
        fill([&, box = box, read = read] { box->setChecked((options.*read)()); },
             [box = box] { box->setChecked(false); });
    }
    fill([&] { ui_->cb_font_size->setText(to_qstring(options.font_size_text())); },
         [this] { ui_->cb_font_size->clear(); });
    fill([&] { ui_->ist_separator->setText(to_qstring(options.ist_separator())); },
         [this] { ui_->ist_separator->clear(); });
    fill([&] { ui_->cb_numbering->setChecked(options.numbering()); }, [this] { ui_->cb_numbering->setChecked(false); });
    ui_->cb_form_type->setCurrentIndex(options.form_edition() == FormEdition::Current2014 ? 1 : 0);
    if (first_error) {
        throw *first_error;
    }
}

void OptionsDialog::save() {
    // A font size that is no whole number is refused here, before anything is
    // written, rather than by the next document; the box keeps it to mend.
    const std::string font_size = from_qstring(ui_->cb_font_size->text());
    if (!font_size.empty()) {
        try {
            (void)parse_int32(font_size);
        } catch (const Error&) {
            ui_->cb_font_size->setFocus(Qt::OtherFocusReason);
            ui_->cb_font_size->selectAll();
            throw Error(message(Msg::FontSizeNotInteger, {font_size}));
        }
    }
    SettingsStore store(program_dir_);
    ProgramOptions options(store);
    options.set_summ_type(ui_->cb_summ_type->currentIndex());
    options.set_inn_type(ui_->cb_inn_type->currentIndex());
    // No place chosen (a stored value that was no place) saves the default, not -1.
    options.set_bic_type(std::max(ui_->cb_bic_type->currentIndex(), 0));
    options.set_font_size_text(font_size);
    options.set_private_sums_shown(ui_->cb_show_private->isChecked());
    options.set_source_amounts_shown(ui_->cb_ist_summ->isChecked());
    options.set_bic_word_shown(ui_->cb_show_bic->isChecked());
    options.set_words_background_shown(ui_->cb_show_fon->isChecked());
    options.set_ist_separator(from_qstring(ui_->ist_separator->text()));
    options.set_numbering(ui_->cb_numbering->isChecked());
    // The layout is written only when it differs from what the file says, so a
    // folder that never chose one keeps printing the older layout by default.
    const FormEdition edition = ui_->cb_form_type->currentIndex() == 1 ? FormEdition::Current2014 : FormEdition::Old;
    if (edition != options.form_edition()) {
        options.set_form_edition(edition);
    }
    accept();
}

void OptionsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    dialog_shown(*this, *event, *ui_->cb_inn_type, [this] { load(); });
}

}  // namespace tarilon::ui
