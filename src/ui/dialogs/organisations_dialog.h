// The dialog "Организации": adding, renaming and removing the organisations whose slips the program fills.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "settings/organisations.h"

namespace Ui {
class OrganisationsDialog;
}

namespace tarilon::ui {

// Asks for a name in a box titled `title` (wide enough for the title to show
// whole), `label` the caption of the field, which starts with `text`;
// nullopt when the user cancels.
std::optional<QString> ask_name_in_box(QWidget& parent, const QString& title, const QString& label,
                                       const QString& text);

// Every showing and every change reads the organisations anew from the
// files' folder. "Добавить…" and "Переименовать…" ask for a name, "Удалить"
// asks first; the first organisation cannot be removed. The keyboard starts in
// the list, and Up and Down choose in it from the buttons too. A name refused (empty,
// too long, one in use) shows the error box and changes nothing.
class OrganisationsDialog : public QDialog {
    Q_OBJECT

public:
    // Asks for a name: the window's title and the text to start from; nullopt
    // when the user cancels. Tests put their own in.
    using AskName = std::function<std::optional<QString>(QWidget& parent, const QString& title, const QString& text)>;

    OrganisationsDialog(std::filesystem::path files_dir, QWidget* parent = nullptr);
    ~OrganisationsDialog() override;

    void set_ask_name(AskName ask) { ask_name_ = std::move(ask); }

    // Настройки → Организации…: fills the list and shows the dialog modally.
    void show_dialog();

    // Reads the organisations into the list, keeping the one of that id chosen.
    void load(const std::string& chosen_id = {});
    const std::vector<Organisation>& organisations() const { return organisations_; }
    int current_row() const;
    void select_row(int row);

    void add();
    void rename_current();
    void remove_current();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update_buttons();

    std::unique_ptr<Ui::OrganisationsDialog> ui_;
    OrganisationStore store_;
    std::vector<Organisation> organisations_;
    AskName ask_name_;
};

}  // namespace tarilon::ui
