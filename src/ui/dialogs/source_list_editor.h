// The source-list editor "Изменение источников взноса": one kind's
// names and codes in a grid, saved back to the two list files.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/account_kind.h"

namespace Ui {
class SourceListEditor;
}

namespace tarilon::ui {

class ListGrid;

class SourceListEditor : public QDialog {
    Q_OBJECT

public:
    // `reload_codes` refills the main window after a save; an Error it throws
    // (a list file that cannot be read) is told in a box after the editor
    // closes, since the list itself was saved.
    SourceListEditor(std::filesystem::path program_dir, std::function<void()> reload_codes, QWidget* parent = nullptr);
    ~SourceListEditor() override;

    // Whose lists the editor shows; set before showing it.
    AccountKind kind = AccountKind::Budget;

    ListGrid* grid();

    // Fills the grid from the codes file, then the names file, of the kind.
    // Throws the file's read failure ("Не удалось прочитать файл «…»: …"), leaving one blank row.
    void load();
    // "Сохранить": writes the codes file, then the names file, refills the
    // main window and closes; a refill that could not read every list file
    // shows Msg::ListSavedOthersUnread with its failures. Throws the save
    // failure ("Не удалось сохранить файл «…»: …") and stays open, both files
    // as they were.
    void save();

    // Whether the rows differ from those load gave the grid (an edit in
    // progress counted as done).
    bool changed();

    // "Закрыть", Esc and the close box: with the rows changed, asks
    // "Сохранить изменения?": "Сохранить" saves as "Сохранить" does (and stays
    // open where that does), "Не сохранять" closes, "Отмена" stays.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::SourceListEditor> ui_;
    std::filesystem::path program_dir_;
    std::function<void()> reload_codes_;
    std::vector<std::string> loaded_names_;
    std::vector<std::string> loaded_codes_;
};

}  // namespace tarilon::ui
