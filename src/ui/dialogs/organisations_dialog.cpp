#include "ui/dialogs/organisations_dialog.h"

#include <QEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "qtbridge/qt_text.h"
#include "text/messages.h"
#include "ui/look/form_font.h"
#include "ui/look/message_box.h"
#include "ui/look/window_placement.h"
#include "ui_organisations_dialog.h"

namespace tarilon::ui {

std::optional<QString> ask_name_in_box(QWidget& parent, const QString& title, const QString& label,
                                       const QString& text) {
    QInputDialog dialog(&parent);
    dialog.setObjectName(QStringLiteral("nameDialog"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    dialog.setOkButtonText(QStringLiteral("&Сохранить"));
    dialog.setCancelButtonText(QStringLiteral("&Отмена"));
    // Wide enough for the window manager to show the title whole: the box
    // takes its layout's width, so the name's field holds it open.
    auto* field = dialog.findChild<QLineEdit*>();
    if (field != nullptr) {
        field->setMinimumWidth(title_room(title, dialog.font()));
    }
    if (auto* caption = dialog.findChild<QLabel*>(); caption != nullptr) {
        caption->setBuddy(field);
    }
    return dialog.exec() == QDialog::Accepted ? std::optional<QString>(dialog.textValue()) : std::nullopt;
}

OrganisationsDialog::OrganisationsDialog(std::filesystem::path files_dir, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::OrganisationsDialog>()),
      store_(std::move(files_dir)),
      ask_name_([](QWidget& over, const QString& title, const QString& text) {
          return ask_name_in_box(over, title, QStringLiteral("&Название организации:"), text);
      }) {
    use_form_font(*this);
    ui_->setupUi(this);
    connect(ui_->add_button, &QPushButton::clicked, this, guarded_slot(this, [this] { add(); }));
    connect(ui_->rename_button, &QPushButton::clicked, this, guarded_slot(this, [this] { rename_current(); }));
    connect(ui_->remove_button, &QPushButton::clicked, this, guarded_slot(this, [this] { remove_current(); }));
    connect(ui_->close_button, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->org_list, &QListWidget::currentRowChanged, this, [this] { update_buttons(); });
    connect(ui_->org_list, &QListWidget::itemDoubleClicked, this, guarded_slot(this, [this] { rename_current(); }));
    for (QPushButton* button : {ui_->add_button, ui_->rename_button, ui_->remove_button, ui_->close_button}) {
        button->installEventFilter(this);
    }
}

bool OrganisationsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Up and Down choose in the list wherever the keyboard is, not the next button.
    if (event->type() == QEvent::KeyPress && watched != ui_->org_list) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Home || key == Qt::Key_End) {
            ui_->org_list->setFocus(Qt::OtherFocusReason);
            QCoreApplication::sendEvent(ui_->org_list, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

OrganisationsDialog::~OrganisationsDialog() = default;

void OrganisationsDialog::show_dialog() {
    load();
    ui_->org_list->setFocus(Qt::OtherFocusReason);
    centre_on_screen(*this);
    exec();
}

void OrganisationsDialog::load(const std::string& chosen_id) {
    organisations_ = store_.list();
    ui_->org_list->clear();
    int chosen = 0;
    for (std::size_t i = 0; i < organisations_.size(); ++i) {
        ui_->org_list->addItem(to_qstring(organisations_[i].name));
        if (organisations_[i].id == chosen_id) {
            chosen = static_cast<int>(i);
        }
    }
    select_row(chosen);
}

int OrganisationsDialog::current_row() const { return ui_->org_list->currentRow(); }

void OrganisationsDialog::select_row(int row) {
    ui_->org_list->setCurrentRow(row);
    update_buttons();
}

void OrganisationsDialog::update_buttons() {
    const int row = current_row();
    const bool chosen = row >= 0 && row < static_cast<int>(organisations_.size());
    ui_->rename_button->setEnabled(chosen);
    ui_->remove_button->setEnabled(chosen && !organisations_[static_cast<std::size_t>(row)].is_first());
}

void OrganisationsDialog::add() {
    const std::optional<QString> name = ask_name_(*this, QStringLiteral("Новая организация"), QString());
    if (!name) {
        return;
    }
    const Organisation added = store_.add(from_qstring(*name));
    load(added.id);
}

void OrganisationsDialog::rename_current() {
    const int row = current_row();
    if (row < 0 || row >= static_cast<int>(organisations_.size())) {
        return;
    }
    const Organisation org = organisations_[static_cast<std::size_t>(row)];
    const std::optional<QString> name =
        ask_name_(*this, QStringLiteral("Переименовать организацию"), to_qstring(org.name));
    if (!name) {
        return;
    }
    store_.rename(org.id, from_qstring(*name));
    load(org.id);
}

void OrganisationsDialog::remove_current() {
    const int row = current_row();
    if (row < 0 || row >= static_cast<int>(organisations_.size()) ||
        organisations_[static_cast<std::size_t>(row)].is_first()) {
        return;
    }
    const Organisation org = organisations_[static_cast<std::size_t>(row)];
    if (!ask_question(this, message(Msg::RemoveOrganisationQuestion, {org.name}))) {
        return;
    }
    store_.remove(org.id);
    load();
}

}  // namespace tarilon::ui
