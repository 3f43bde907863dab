// The main window: the two tabs mirroring their entry models, the menu,
// the once-only set-up on first activation and the seams the other windows fill.
#pragma once

#include <QMainWindow>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "entry/entry_model.h"
#include "journal/journal_entry.h"
#include "settings/deposit_templates.h"
#include "settings/organisations.h"
#include "text/date_words.h"
#include "ui/main/document_command.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace Ui {
class MainWindow;
class OffBudgetPage;
}  // namespace Ui

namespace tarilon::ui {

// What the main window takes from the system; tests put their own in.
struct MainWindowEnvironment {
    // The directory of the program's files (program_files_place) when not given.
    std::optional<std::filesystem::path> program_dir;
    // The folder of the guide help.rtf (guide_dir of the files' place); program_dir's when not given.
    std::optional<std::filesystem::path> guide_dir;
    std::function<CalendarDate()> today = today_local;
    // The system locale's when not given.
    std::optional<char> decimal_separator;
};

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(MainWindowEnvironment environment = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    const std::filesystem::path& program_dir() const { return program_dir_; }

    // The entry of a tab, as the document filling reads it.
    EntryModel& entry_model(AccountKind kind);
    DepositEntry entry(AccountKind kind) const;

    // The menu's and the buttons' commands, set by the windows built on this
    // one. A command not set does nothing; whatever a command throws shows the
    // error box (show_exception). The document command runs for Button1 (Budget) and Button2
    // (OffBudget), also when N4 / F8 presses them.
    using KindCommand = std::function<void(AccountKind)>;
    using Command = std::function<void()>;
    void set_document_command(KindCommand command) { document_command_ = std::move(command); }
    // Документ → Печать (Ctrl+P): the open tab's slip printed without the preview.
    void set_print_command(KindCommand command) { print_command_ = std::move(command); }
    void set_options_command(Command command) { options_command_ = std::move(command); }  // N12
    // N13 passes Budget, N14 OffBudget: whose requisites the dialog edits; the
    // command says whether the user saved them.
    using EditCommand = std::function<bool(AccountKind)>;
    void set_requisites_command(EditCommand command) { requisites_command_ = std::move(command); }
    // N6 passes Budget, N7 OffBudget: whose source lists the editor shows.
    void set_list_editor_command(KindCommand command) { list_editor_command_ = std::move(command); }
    void set_help_command(Command command) { help_command_ = std::move(command); }        // G1, F1
    void set_journal_command(Command command) { journal_command_ = std::move(command); }  // Ctrl+J
    void set_table_command(Command command) { table_command_ = std::move(command); }  // "Напечатать из таблицы…"
    // Документ → Шаблоны… (Ctrl+T): passes the open tab's kind.
    void set_templates_command(KindCommand command) { templates_command_ = std::move(command); }
    // Настройки → Организации…
    void set_organisations_command(Command command) { organisations_command_ = std::move(command); }

    // The organisation chosen in the box "Организация" (org_box), whose
    // requisites both tabs' documents use.
    const Organisation& current_organisation() const { return current_org_; }
    // Reads the organisations and the choice kept in settings.ini into the
    // box, and whether slips are numbered; then proposes the numbers.
    void reload_organisations();
    // Chooses the organisation of that row of the box and keeps the choice.
    void choose_organisation(int row);
    // The number field "№" of each tab (vb_number, vn_number): the next number
    // of the organisation for the year of the tab's date, unless the user
    // typed one. Hidden, and empty, when slips are not numbered.
    void propose_numbers();
    // After a slip was printed: both fields propose the next number again.
    void slip_recorded();
    bool numbering() const { return numbering_; }

    // A slip of the journal back into its tab (open_entry) with its number;
    // a slip of another organisation switches to it, or, when that one was
    // removed, says so and stays with the chosen one.
    void open_slip(const JournalEntry& slip);
    // "Новое по образцу": the slip's kind, sources, codes and amounts into its
    // tab as a new slip, dated today with the next number proposed; its
    // organisation chosen as open_slip chooses it. Nothing is printed.
    void new_from_slip(const JournalEntry& slip);

    // The kind's tab as a template (its name left empty): its kind and rows.
    DepositTemplate tab_template(AccountKind kind) const;
    // The template's rows into its kind's tab, shown, its date and number
    // kept and its total the rows' (refill_rows). Nothing is printed.
    void fill_from_template(const DepositTemplate& chosen);

    // Fills the sixteen source-name and code boxes from the list files; throws
    // the read failure of the first file that cannot be read,
    // after showing what was filled up to it.
    void reload_codes();

    // A slip of the journal back into its tab, as if the user chose and typed
    // it (refill_entry), then that tab shown; an Error shows the error box.
    void open_entry(const DepositEntry& entry);

    // What the document command of the kind's tab is made from: the files'
    // folder, the chosen organisation, the tab's entry, separator and amount
    // problem, and the requisites dialog (edit_requisites).
    DocumentOrder document_order(AccountKind kind, SlipOutput output);
    // What the document command left to the tab: the focus on the box it
    // names, the number the slip took instead of a used one, the status bar's
    // line of the last page that left, and the numbers proposed again once a
    // slip was recorded.
    void document_done(AccountKind kind, const DocumentOutcome& outcome);

    // The status bar's line: what the last print or PDF was.
    void show_status(const QString& text);
    QString status_text() const;

    // Whether the tab holds an entry the user changed since it was last
    // printed, saved as PDF or opened, with a total.
    bool holds_unprinted(AccountKind kind) const;
    // Before a slip of the journal replaces the kind's tab: where it holds an
    // unprinted entry, asks over `over` whether to replace it; true to go on.
    bool may_replace(AccountKind kind, QWidget& over);

    // Puts the keyboard focus on the total box of the kind's tab.
    void focus_total(AccountKind kind);
    // Shows the kind's tab and puts the focus on a box of its entry: an amount
    // row (0 to 3) or EntryModel::kTotal, its text selected.
    void focus_box(AccountKind kind, int box);

    // The once-only set-up (today's date in both tabs, the source lists); it
    // runs when the window first becomes active and, in case the platform
    // never makes it so, right after its first showing.
    void set_up_once();
    bool is_set_up() const { return activated_once_; }
    // Makes the widgets of the "Внебюджет" tab, which the window is first
    // shown without (the program calls it after the first paint, the tab when
    // it is needed sooner); once made, again does nothing.
    void make_pages();
    bool pages_made() const { return off_budget_ui_ != nullptr; }
    // The requisites dialog of the kind for the chosen organisation, as N13 and
    // N14 open it; true when the user saved them.
    bool edit_requisites(AccountKind kind);
    // Документ → Сформировать документ (F8): the document of the open tab.
    void make_current_document();
    // Документ → Печать (Ctrl+P): the print command for the open tab's kind.
    void print_current_document();
    // Файл → Открыть папку данных: the folder of the program's files in the
    // system's file manager; an error box where the system opens nothing.
    void open_data_folder();
    // Файл → Выход.
    void quit_program();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct TabView;

    void connect_tab(TabView& view);
    // Runs one handler on the models, then shows the models' state; whatever it
    // throws ends it and shows the error box over what it left changed.
    template <typename F>
    void handle(F&& handler);
    void run_command(const std::function<void()>& command);
    // A command of a kind set by the program, if any, run as run_command runs one.
    void run_kind_command(const KindCommand& command, AccountKind kind);
    void show_models();
    // The slip's organisation chosen in the box; one removed since is said and the chosen one stays.
    void choose_slips_organisation(const JournalEntry& slip);
    void show_tab(TabView& view);
    // The number box and its caption shown as the slips are numbered or not;
    // nothing while the tab's widgets are not made.
    void show_numbering(TabView& view);
    // The number box's text, or the proposal kept for it while the tab's widgets are not made.
    void show_number(TabView& view, const QString& number);
    // The tab's widgets, made first where they are not yet.
    TabView& view(AccountKind kind);
    // The kind of the tab on top.
    AccountKind current_kind() const;

    std::unique_ptr<Ui::MainWindow> ui_;
    std::unique_ptr<Ui::OffBudgetPage> off_budget_ui_;  // null until make_pages
    MainWindowEnvironment environment_;
    std::filesystem::path program_dir_;
    std::unique_ptr<EntryModel> budget_;
    std::unique_ptr<EntryModel> off_budget_;
    std::unique_ptr<TabView> budget_view_;
    std::unique_ptr<TabView> off_budget_view_;
    bool activated_once_ = false;
    bool centred_ = false;
    KindCommand document_command_;
    KindCommand print_command_;
    Command options_command_;
    EditCommand requisites_command_;
    KindCommand list_editor_command_;
    Command help_command_;
    Command journal_command_;
    Command table_command_;
    KindCommand templates_command_;
    Command organisations_command_;
    std::vector<Organisation> organisations_;
    Organisation current_org_;
    bool numbering_ = true;
};

}  // namespace tarilon::ui
