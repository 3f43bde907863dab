// The requisites dialog "Изменение настроек формы": the eight bank requisites of one account kind.
#pragma once

#include <QDialog>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/account_kind.h"
#include "entry/requisites_check.h"
#include "settings/organisations.h"

class QLineEdit;

namespace Ui {
class RequisitesDialog;
}

namespace tarilon::ui {

// Whose requisites they are, as the windows name them: the kind ("Бюджет"),
// followed by the organisation's name ("Бюджет — Школа № 7") where the files'
// folder `dir` holds several organisations.
QString requisites_owner(AccountKind kind, const Organisation& organisation, const std::filesystem::path& dir);

// One window serves both kinds: `kind` says whose keys the boxes edit.
// The boxes hold nothing of their own between showings; every showing is
// preceded by load.
class RequisitesDialog : public QDialog {
    Q_OBJECT

public:
    explicit RequisitesDialog(std::filesystem::path program_dir, QWidget* parent = nullptr);
    ~RequisitesDialog() override;

    AccountKind kind = AccountKind::Budget;

    // Whose requisites the boxes edit (the first organisation's until set);
    // the title names it where there are several.
    void set_organisation(const Organisation& organisation);

    // What the menu runs: sets kind, fills the boxes and shows the dialog
    // modally. When the boxes cannot be filled, the error box is shown and the
    // dialog is not. True when the user saved.
    bool open_for(AccountKind account_kind);

    // Fills the eight boxes from the settings file in the order inn, rs, from,
    // bank, to, deb, ist, bic; each read adds a key the file does not hold.
    // Throws the settings file's Error at the first read that fails, the boxes
    // before it already showing their new texts.
    void load();

    // Whether a box holds another text than the one load gave it.
    bool changed() const;

    // "Как в Бюджете", on the Внебюджет requisites only: the boxes of what
    // both kinds of one organisation share (ИНН, От кого, Получатель, Банк
    // получателя, БИК) take the organisation's stored Бюджет requisites; the
    // accounts and the sources line's start stay. Nothing is saved. Throws
    // the settings file's Error, the boxes unchanged.
    void copy_shared_from_budget();

    // Esc, "Отказаться" and the close box: with a box changed, asks
    // "Сохранить изменения?": "Сохранить" saves as "Сохранить" does (and stays
    // open where that does), "Не сохранять" closes, "Отмена" stays.
    void reject() override;

    // "Сохранить": where a box is warned of, asks once whether to save anyway,
    // listing the warnings; "Нет" leaves the dialog open with nothing saved and
    // the focus in the first box warned of. Then writes the eight boxes as they
    // are, blanks kept, in the same order, then the depositor's bank where
    // given or stored before, and closes. Throws the settings file's Error and stays open, the
    // keys written before the failing one keeping their new values.
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The boxes in the order of the key suffixes.
    std::array<QLineEdit*, 8> boxes() const;
    // The box of a requisite suffix ("inn", "rs", …).
    QLineEdit* box_of(std::string_view suffix) const;
    // The warnings of the boxes as they stand.
    std::vector<RequisiteWarning> warnings() const;
    // Gives the INN, BIC and account boxes whose text fails its check the
    // warning look and the message as tooltip, and the first warning to the
    // line under the boxes. Only the look changes, never a text.
    void show_warnings();
    // "Расчетный счет" limits typing only: a longer stored text is shown whole,
    // and the user may shorten it but not lengthen it.
    void fit_rs_limit();

    std::unique_ptr<Ui::RequisitesDialog> ui_;
    std::filesystem::path program_dir_;
    Organisation organisation_;
    std::array<QString, 8> loaded_;  // what load gave the boxes
    // The depositor's bank and its BIC (keys::kDepositorBankSuffixes): read
    // without adding their keys, and written only where a text is given or
    // the key was stored, so a folder that never used them keeps its file.
    std::array<QLineEdit*, 2> depositor_boxes() const;
    std::array<std::optional<QString>, 2> depositor_loaded_;
    int rs_typing_limit_ = 0;
};

}  // namespace tarilon::ui
