// The journal window "Журнал": the printed and saved slips newest first, a search box, a filter by organisation,
// "Открыть" to put one back into its tab, "Печать…" to print it again and "Экспорт…" to save the journal as CSV.
#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "journal/journal_entry.h"
#include "journal/journal_store.h"
#include "settings/organisations.h"

class QTextDocument;

namespace Ui {
class JournalWindow;
}

namespace tarilon {
class JournalStore;
}

namespace tarilon::ui {

class JournalTableModel;
struct SearchOutcome;

// Created once and reused; every showing reads the journal anew, with an
// empty search and every organisation. "Открыть" hands the chosen slip to the
// open command and closes the window, "Печать…" hands it to the reprint
// command and lists the new entry, "Экспорт…" writes the CSV of
// export_journal_csv. What the user sees is in the README.
class JournalWindow : public QDialog {
    Q_OBJECT

public:
    using OpenEntry = std::function<void(const JournalEntry&)>;
    // Prints the slip again over the given window; true when a new entry was written.
    using ReprintEntry = std::function<bool(const JournalEntry&, QWidget& parent)>;
    // Asks where to save the CSV, starting at the proposed file; the chosen file, empty: cancelled.
    using ChooseFile = std::function<QString(QWidget* parent, const QString& proposed)>;

    // `files_dir` holds settings.ini and the journal beside it.
    JournalWindow(const std::filesystem::path& files_dir, OpenEntry open, ReprintEntry reprint = {},
                  QWidget* parent = nullptr);
    ~JournalWindow() override;

    // The menu item "Журнал…" (Ctrl+J): reads the journal and shows the
    // window modally, the search empty and every organisation shown; returns
    // when it is closed.
    void show_journal();

    // Reads every entry, newest first, keeping the search and the filter;
    // selects the first one shown. No journal file is an empty journal; a
    // journal that cannot be read shows the error box and an empty list.
    void load();
    // Shows only the entries matching the text, found before it returns.
    void set_search(const QString& text);
    // What typing in the box does: the same search, run off the window's
    // thread; its rows replace the list when they are ready.
    void type_search(const QString& text);
    // Whether a search typed is still running.
    bool search_pending() const { return search_pending_; }
    // Shows only the slips of the organisation of that id ("" the first);
    // nullopt: every organisation ("Все организации").
    void set_organisation_filter(const std::optional<std::string>& org_id);

    int shown_count() const;
    const JournalEntry* shown_entry(int row) const;
    const JournalEntry* current_entry() const;
    void select_row(int row);
    // "Открыть": the current entry to the open command, then the window closes.
    void open_current();
    // "Печать…": the current entry to the reprint command; then the list is read anew.
    void print_current();
    // "Экспорт…": asks for the file and writes the CSV of what is shown there
    // (the search, the organisation and the days).
    void export_csv();

    // "Новое по образцу": the slip's kind, sources and amounts into its tab as
    // a new slip (today's date, the next number); the window closes.
    void set_new_from(OpenEntry make_new) { new_from_ = std::move(make_new); }
    void new_from_current();

    // The days shown (periodBox): 0 every day, 1 today, 2 this month from its
    // first day, 3 from fromDate to toDate; by the day each slip was recorded.
    void set_period(int period);
    void set_days(const QDate& from, const QDate& to);

    // "Реестр…": the register of the slips shown (day_register) printed on
    // the printer the print dialog confirms. Tests take the document instead.
    using PrintRegister = std::function<void(QTextDocument& document, QWidget& parent)>;
    void set_print_register(PrintRegister print) { print_register_ = std::move(print); }
    void print_register();
    // The register's page as HTML: a title with the days, one line a slip
    // (number, date, kind, organisation, total, how it left) and the day's
    // totals of each kind after its slips, then the totals of all.
    QString register_html() const;

    // Asked before "Открыть" or "Новое по образцу" hands a slip on (over the
    // journal window): false leaves the window open and the tab as it is.
    using ConfirmOpen = std::function<bool(const JournalEntry&, QWidget& over)>;
    void set_confirm_open(ConfirmOpen confirm) { confirm_open_ = std::move(confirm); }

    // Replaces the file dialog of "Экспорт…" (tests); an empty function restores it.
    void set_choose_file(ChooseFile choose) { choose_file_ = std::move(choose); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update_current();
    void fill_organisations();
    // The listing, or the search of query_; `wait`: found before it returns.
    void show_rows(bool wait);
    void found(std::uint64_t search, std::uint64_t load, SearchOutcome outcome);
    void set_days_shown(std::optional<std::string> since, std::optional<std::string> until);
    // Every entry the query keeps, those the list has not read yet too.
    std::vector<JournalEntry> shown_entries() const;
    void apply_period();

    std::unique_ptr<Ui::JournalWindow> ui_;
    std::filesystem::path files_dir_;
    OpenEntry open_;
    ReprintEntry reprint_;
    ChooseFile choose_file_;
    ConfirmOpen confirm_open_;
    OpenEntry new_from_;
    PrintRegister print_register_;
    QString export_folder_;  // where the last export of the run went
    std::unique_ptr<JournalTableModel> model_;
    std::unique_ptr<JournalStore> store_;
    std::size_t total_ = 0;  // entries of every organisation and day
    std::vector<std::pair<std::string, std::string>> slip_organisations_;
    std::vector<Organisation> organisations_;
    JournalQuery query_;  // what is shown: the search, the organisation and the days
    // Every entry, read by the first search after a reading of the journal.
    std::shared_ptr<const std::vector<JournalEntry>> all_;
    std::uint64_t loads_ = 0;     // readings of the journal
    std::uint64_t searches_ = 0;  // searches asked for: only the last one's rows are shown
    bool search_pending_ = false;
    bool reading_all_ = false;  // a search is reading every entry
    bool deferred_ = false;     // the last search waits for that reading
    // How a search running on another thread finds the window, while there is one.
    struct SearchLink {
        std::mutex mutex;
        JournalWindow* window = nullptr;
    };
    std::shared_ptr<SearchLink> link_ = std::make_shared<SearchLink>();
};

}  // namespace tarilon::ui
