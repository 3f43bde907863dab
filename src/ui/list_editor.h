// The source-list editor TForm2 "Изменение источников взноса": one kind's
// names and codes in a grid, saved back to the two list files.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/account_kind.h"

namespace Ui {
class TForm2;
}

namespace tarilon::ui {

class ListGrid;

class TForm2 : public QDialog {
    Q_OBJECT

public:
    // `reload_codes` refills the main window after a save; an Error it throws
    // keeps the editor open.
    TForm2(std::filesystem::path program_dir, std::function<void()> reload_codes, QWidget* parent = nullptr);
    ~TForm2() override;

    // Whose lists the editor shows; set before showing it.
    AccountKind kind = AccountKind::Budget;

    ListGrid* grid();

    // Fills the grid from the codes file, then the names file, of the kind.
    // Throws Error("Cannot open file ..."), leaving one blank row.
    void FormShow();
    // "Сохранить": writes the codes file, then the names file, refills the
    // main window and closes. Throws Error("Cannot create file ...") and stays open.
    void SaveClick();

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The widgets are made when the editor is first needed: the window exists
    // from start-up, its grid costs the start-up nothing.
    void build();

    std::unique_ptr<Ui::TForm2> ui_;
    bool built_ = false;
    std::filesystem::path program_dir_;
    std::function<void()> reload_codes_;
};

}  // namespace tarilon::ui
