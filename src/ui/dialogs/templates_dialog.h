// The dialog "Шаблоны": the organisation's saved deposits, saved from a tab and put back into one.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "settings/deposit_templates.h"

namespace Ui {
class TemplatesDialog;
}

namespace tarilon::ui {

// Every showing and every change reads the templates anew from the
// organisation's file. "Заполнить" (Enter, or a double click) closes the
// dialog with the template chosen; "Сохранить вкладку…" asks a name and saves
// the open tab's kind and rows under it (asking before it replaces one of that
// name); "Переименовать…" asks a new name; "Удалить" asks first. A name
// refused, or a file that cannot be read or written, shows the error box and
// changes nothing.
class TemplatesDialog : public QDialog {
    Q_OBJECT

public:
    // Asks for a name: the window's title and the text to start from; nullopt when cancelled.
    using AskName = std::function<std::optional<QString>(QWidget& parent, const QString& title, const QString& text)>;

    explicit TemplatesDialog(std::filesystem::path files_dir, QWidget* parent = nullptr);
    ~TemplatesDialog() override;

    void set_ask_name(AskName ask) { ask_name_ = std::move(ask); }

    // Документ → Шаблоны… (Ctrl+T): the organisation's templates, the open
    // tab's kind and rows as `tab` (its name unused); shown modally. The
    // template to fill the tab with, nullopt when the dialog was closed.
    std::optional<DepositTemplate> choose(const Organisation& organisation, const DepositTemplate& tab);

    // Reads the templates into the list, choosing the one of that name.
    void load(const std::string& chosen = {});
    const std::vector<DepositTemplate>& templates() const { return templates_; }
    int current_row() const;
    void select_row(int row);

    void fill_current();
    void save_tab();
    void rename_current();
    void remove_current();

private:
    void update_buttons();

    std::unique_ptr<Ui::TemplatesDialog> ui_;
    std::filesystem::path files_dir_;
    std::optional<TemplateStore> store_;
    DepositTemplate tab_;
    std::vector<DepositTemplate> templates_;
    std::optional<DepositTemplate> chosen_;
    AskName ask_name_;
};

}  // namespace tarilon::ui
