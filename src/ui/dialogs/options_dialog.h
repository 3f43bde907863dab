// The options dialog "Изменение настроек программы": the program options shared by both account kinds.
#pragma once

#include <QDialog>
#include <filesystem>
#include <memory>

namespace Ui {
class OptionsDialog;
}

namespace tarilon::ui {

// The options are read and written through ProgramOptions, which knows how
// each is stored. The dialog refills itself every time it is shown.
class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    explicit OptionsDialog(std::filesystem::path program_dir, QWidget* parent = nullptr);
    ~OptionsDialog() override;

    // What the menu runs: shows the dialog modally. It fills itself as it
    // opens; a failure to fill shows the error box and the dialog opens all
    // the same. True when the user saved.
    bool exec_dialog();

    // Fills the controls from the settings file, each read adding a key the
    // file lacks. A value that cannot be read leaves only its own control
    // empty; the first such error is thrown once every other one is filled.
    void load();

    // "Сохранить": writes every option, then closes. A font size that is no
    // whole number is refused before anything is written; the settings file's
    // Error is thrown with the dialog open, the keys written before it kept.
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::OptionsDialog> ui_;
    std::filesystem::path program_dir_;
};

}  // namespace tarilon::ui
