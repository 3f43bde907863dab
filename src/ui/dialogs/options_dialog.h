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

    // Fills the controls from the settings file: the lists cb_summ_type,
    // cb_inn_type, cb_bic_type, then the boxes cb_show_private, cb_ist_summ,
    // cb_show_bic, cb_show_fon, then the font size ("5" when empty), then
    // ist_separator (", " when the file lacks it), then the box cb_numbering
    // ("Нумеровать объявления"). Each read adds a key the file does not hold.
    // A value that cannot be read leaves only its own control empty; the
    // first such error is thrown once every other control is filled.
    void load();

    // "Сохранить": writes the three lists' indexes, the font size as typed,
    // the four boxes, the separator as typed and cb_numbering, in that order,
    // then closes; the menu's command then refreshes what follows the options
    // (the main window's number fields). A font size that is no whole number
    // is refused before anything is written. Throws the settings file's Error
    // and stays open, the keys written before the failing one keeping their
    // new values.
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::OptionsDialog> ui_;
    std::filesystem::path program_dir_;
};

}  // namespace tarilon::ui
