#include "ui/dialogs/requisites_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

#include "entry/requisites_check.h"
#include "qtbridge/qt_text.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "text/messages.h"
#include "ui/kind_name.h"
#include "ui/look/form_font.h"
#include "ui/look/message_box.h"
#include "ui/look/window_placement.h"
#include "ui_requisites_dialog.h"

namespace tarilon::ui {

namespace {

// A thin red frame, in place of the usual one.
const QString kWarningLook = QStringLiteral("QLineEdit { border: 1px solid #d00000; }");
const QString kWarningLineLook = QStringLiteral("QLabel { color: #b00000; }");

}  // namespace

QString requisites_owner(AccountKind kind, const Organisation& organisation, const std::filesystem::path& dir) {
    const bool named = !organisation.is_first() || OrganisationStore(dir).list().size() != 1;
    return kind_name(kind) + (named ? QStringLiteral(" — ") + to_qstring(organisation.name) : QString());
}

RequisitesDialog::RequisitesDialog(std::filesystem::path program_dir, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::RequisitesDialog>()), program_dir_(std::move(program_dir)) {
    use_form_font(*this);
    ui_->setupUi(this);
    rs_typing_limit_ = ui_->txt_rs->maxLength();
    connect(ui_->txt_rs, &QLineEdit::textEdited, this, guarded_slot(this, [this] { fit_rs_limit(); }));
    ui_->lbl_warning->setStyleSheet(kWarningLineLook);
    for (const std::string_view suffix : kCheckedSuffixes) {
        connect(box_of(suffix), &QLineEdit::textChanged, this, guarded_slot(this, [this] { show_warnings(); }));
    }
    connect(ui_->txt_dbic, &QLineEdit::textChanged, this, guarded_slot(this, [this] { show_warnings(); }));
    connect(ui_->save_button, &QPushButton::clicked, this, guarded_slot(this, [this] { save(); }));
    connect(ui_->cancel_button, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->copy_budget_button, &QPushButton::clicked, this,
            guarded_slot(this, [this] { copy_shared_from_budget(); }));
}

RequisitesDialog::~RequisitesDialog() = default;

std::array<QLineEdit*, 8> RequisitesDialog::boxes() const {
    return {ui_->txt_inn, ui_->txt_rs,  ui_->txt_from, ui_->txt_bank,
            ui_->txt_to,  ui_->txt_deb, ui_->txt_ist,  ui_->txt_bic};
}

std::array<QLineEdit*, 2> RequisitesDialog::depositor_boxes() const { return {ui_->txt_dbank, ui_->txt_dbic}; }

QLineEdit* RequisitesDialog::box_of(std::string_view suffix) const {
    const std::array<QLineEdit*, 8> b = boxes();
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (keys::kRequisiteSuffixes[i] == suffix) {
            return b[i];
        }
    }
    const std::array<QLineEdit*, 2> d = depositor_boxes();
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (keys::kDepositorBankSuffixes[i] == suffix) {
            return d[i];
        }
    }
    return nullptr;
}

std::vector<RequisiteWarning> RequisitesDialog::warnings() const {
    std::vector<RequisiteWarning> found =
        requisites_warnings([this](std::string_view suffix) { return from_qstring(box_of(suffix)->text()); });
    if (std::string bic = bic_warning(from_qstring(ui_->txt_dbic->text())); !bic.empty()) {
        found.push_back({"dbic", std::move(bic)});
    }
    return found;
}

void RequisitesDialog::show_warnings() {
    const std::vector<RequisiteWarning> warnings = this->warnings();
    for (const std::string_view suffix : {"inn", "rs", "deb", "bic", "dbic"}) {
        QLineEdit* box = box_of(suffix);
        QString message;
        for (const RequisiteWarning& warning : warnings) {
            if (warning.suffix == suffix) {
                message = to_qstring(warning.message);
            }
        }
        box->setToolTip(message);
        box->setProperty("warning", !message.isEmpty());
        set_box_look(*box, message.isEmpty() ? QString() : kWarningLook);
    }
    ui_->lbl_warning->setText(warnings.empty() ? QString() : to_qstring(warning_line(warnings.front())));
}

void RequisitesDialog::fit_rs_limit() {
    QLineEdit* rs = ui_->txt_rs;
    rs->setMaxLength(std::max(rs_typing_limit_, static_cast<int>(rs->text().size())));
}

bool RequisitesDialog::open_for(AccountKind account_kind) {
    const bool filled = guarded(parentWidget(), [&] {
        kind = account_kind;
        load();
    });
    return filled && exec() == QDialog::Accepted;
}

void RequisitesDialog::set_organisation(const Organisation& organisation) { organisation_ = organisation; }

void RequisitesDialog::load() {
    // With several organisations the title names the one whose requisites these are.
    setWindowTitle(QStringLiteral("Реквизиты — ") + requisites_owner(kind, organisation_, program_dir_));
    SettingsStore store = OrganisationStore(program_dir_).requisites(organisation_);
    const std::array<QLineEdit*, 8> b = boxes();
    for (std::size_t i = 0; i < b.size(); ++i) {
        const QString text =
            to_qstring(store.value(keys::requisite(settings_key_prefix(kind), keys::kRequisiteSuffixes[i])));
        if (b[i] == ui_->txt_rs) {
            // The limit must not cut a longer stored text.
            ui_->txt_rs->setMaxLength(std::max(rs_typing_limit_, static_cast<int>(text.size())));
        }
        b[i]->setText(text);
        loaded_[i] = text;
    }
    const std::array<QLineEdit*, 2> d = depositor_boxes();
    for (std::size_t i = 0; i < d.size(); ++i) {
        const std::optional<std::string> stored =
            store.peek(keys::requisite(settings_key_prefix(kind), keys::kDepositorBankSuffixes[i]));
        depositor_loaded_[i] = stored ? std::optional<QString>(to_qstring(*stored)) : std::nullopt;
        d[i]->setText(depositor_loaded_[i].value_or(QString()));
    }
    ui_->copy_budget_button->setVisible(kind == AccountKind::OffBudget);
    show_warnings();  // also when no text changed since the last showing
}

bool RequisitesDialog::changed() const {
    const std::array<QLineEdit*, 8> b = boxes();
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (b[i]->text() != loaded_[i]) {
            return true;
        }
    }
    const std::array<QLineEdit*, 2> d = depositor_boxes();
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (d[i]->text() != depositor_loaded_[i].value_or(QString())) {
            return true;
        }
    }
    return false;
}

void RequisitesDialog::copy_shared_from_budget() {
    SettingsStore store = OrganisationStore(program_dir_).requisites(organisation_);
    const std::string& budget = settings_key_prefix(AccountKind::Budget);
    std::vector<std::pair<QLineEdit*, QString>> copied;
    store.read_together([&](SettingsLookup& lookup) {
        copied.clear();
        for (const std::string_view suffix : {"inn", "from", "to", "bank", "bic"}) {
            copied.emplace_back(box_of(suffix), to_qstring(lookup.value(keys::requisite(budget, suffix))));
        }
    });
    for (const auto& [box, text] : copied) {
        box->setText(text);
    }
}

void RequisitesDialog::reject() {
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

void RequisitesDialog::save() {
    if (const std::vector<RequisiteWarning> found = warnings(); !found.empty()) {
        if (!ask_question(this, message(Msg::SaveRequisitesAnyway, {warning_lines(found)}))) {
            QLineEdit* first = box_of(found.front().suffix);
            first->setFocus(Qt::OtherFocusReason);
            first->selectAll();
            return;
        }
    }
    SettingsStore store = OrganisationStore(program_dir_).requisites(organisation_);
    const std::array<QLineEdit*, 8> b = boxes();
    for (std::size_t i = 0; i < b.size(); ++i) {
        store.set(keys::requisite(settings_key_prefix(kind), keys::kRequisiteSuffixes[i]), from_qstring(b[i]->text()));
    }
    const std::array<QLineEdit*, 2> d = depositor_boxes();
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (!d[i]->text().isEmpty() || depositor_loaded_[i]) {
            store.set(keys::requisite(settings_key_prefix(kind), keys::kDepositorBankSuffixes[i]),
                      from_qstring(d[i]->text()));
        }
    }
    accept();
}

void RequisitesDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    dialog_shown(*this, *event, *ui_->txt_inn);
}

}  // namespace tarilon::ui
