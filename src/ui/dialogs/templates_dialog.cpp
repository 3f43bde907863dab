#include "ui/dialogs/templates_dialog.h"

#include <QListWidget>
#include <QPushButton>

#include "qtbridge/qt_text.h"
#include "text/cp1251.h"
#include "text/messages.h"
#include "text/number_format.h"
#include "ui/dialogs/organisations_dialog.h"
#include "ui/kind_name.h"
#include "ui/look/form_font.h"
#include "ui/look/message_box.h"
#include "ui/look/window_placement.h"
#include "ui_templates_dialog.h"

namespace tarilon::ui {

namespace {

// How the list shows a template: "Плата за декабрь — Бюджет: Родительская плата 15 300".
QString line_of(const DepositTemplate& t) {
    QStringList rows;
    for (const DepositSource& row : t.rows) {
        if (!row.source_name.empty() || !row.amount_text.empty()) {
            rows << (to_qstring(row.source_name) + QStringLiteral(" ") + to_qstring(row.amount_text)).trimmed();
        }
    }
    return QStringLiteral("%1 — %2: %3").arg(to_qstring(t.name), kind_name(t.kind), rows.join(QStringLiteral(", ")));
}

}  // namespace

TemplatesDialog::TemplatesDialog(std::filesystem::path files_dir, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TemplatesDialog>()),
      files_dir_(std::move(files_dir)),
      ask_name_([](QWidget& parent_widget, const QString& title, const QString& text) {
          return ask_name_in_box(parent_widget, title, QStringLiteral("&Название шаблона:"), text);
      }) {
    use_form_font(*this);
    ui_->setupUi(this);
    connect(ui_->fill_button, &QPushButton::clicked, this, guarded_slot(this, [this] { fill_current(); }));
    connect(ui_->save_button, &QPushButton::clicked, this, guarded_slot(this, [this] { save_tab(); }));
    connect(ui_->rename_button, &QPushButton::clicked, this, guarded_slot(this, [this] { rename_current(); }));
    connect(ui_->remove_button, &QPushButton::clicked, this, guarded_slot(this, [this] { remove_current(); }));
    connect(ui_->close_button, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->template_list, &QListWidget::currentRowChanged, this, [this] { update_buttons(); });
    connect(ui_->template_list, &QListWidget::itemDoubleClicked, this, guarded_slot(this, [this] { fill_current(); }));
}

TemplatesDialog::~TemplatesDialog() = default;

std::optional<DepositTemplate> TemplatesDialog::choose(const Organisation& organisation, const DepositTemplate& tab) {
    store_.emplace(files_dir_, organisation);
    tab_ = tab;
    chosen_.reset();
    setWindowTitle(QStringLiteral("Шаблоны — ") + to_qstring(organisation.name));
    templates_.clear();
    guarded(this, [this] { load(); });
    ui_->template_list->setFocus(Qt::OtherFocusReason);
    centre_on_screen(*this);
    exec();
    return chosen_;
}

void TemplatesDialog::load(const std::string& chosen) {
    ui_->template_list->clear();
    templates_.clear();
    update_buttons();
    templates_ = store_->list();
    int row = 0;
    for (std::size_t i = 0; i < templates_.size(); ++i) {
        ui_->template_list->addItem(line_of(templates_[i]));
        if (lower_cp1251(templates_[i].name) == lower_cp1251(chosen)) {
            row = static_cast<int>(i);
        }
    }
    select_row(row);
}

int TemplatesDialog::current_row() const { return ui_->template_list->currentRow(); }

void TemplatesDialog::select_row(int row) {
    ui_->template_list->setCurrentRow(row);
    update_buttons();
}

void TemplatesDialog::update_buttons() {
    const int row = current_row();
    const bool chosen = row >= 0 && row < static_cast<int>(templates_.size());
    ui_->fill_button->setEnabled(chosen);
    ui_->rename_button->setEnabled(chosen);
    ui_->remove_button->setEnabled(chosen);
}

void TemplatesDialog::fill_current() {
    const int row = current_row();
    if (row < 0 || row >= static_cast<int>(templates_.size())) {
        return;
    }
    chosen_ = templates_[static_cast<std::size_t>(row)];
    accept();
}

void TemplatesDialog::save_tab() {
    const std::optional<QString> name = ask_name_(*this, QStringLiteral("Сохранить вкладку как шаблон"), QString());
    if (!name) {
        return;
    }
    DepositTemplate saved = tab_;
    saved.name = TemplateStore::checked_name(from_qstring(*name));
    if (store_->has(saved.name) && !ask_question(this, message(Msg::ReplaceTemplate, {saved.name}))) {
        return;
    }
    store_->save(saved);
    load(saved.name);
}

void TemplatesDialog::rename_current() {
    const int row = current_row();
    if (row < 0 || row >= static_cast<int>(templates_.size())) {
        return;
    }
    const std::string old_name = templates_[static_cast<std::size_t>(row)].name;
    const std::optional<QString> name = ask_name_(*this, QStringLiteral("Переименовать шаблон"), to_qstring(old_name));
    if (!name) {
        return;
    }
    store_->rename(old_name, from_qstring(*name));
    load(TemplateStore::checked_name(from_qstring(*name)));
}

void TemplatesDialog::remove_current() {
    const int row = current_row();
    if (row < 0 || row >= static_cast<int>(templates_.size())) {
        return;
    }
    const std::string name = templates_[static_cast<std::size_t>(row)].name;
    if (!ask_question(this, message(Msg::RemoveTemplate, {name}))) {
        return;
    }
    store_->remove(name);
    load();
}

}  // namespace tarilon::ui
