// The journal window "Журнал": the printed and saved slips newest first, a search box, and "Открыть" to put one back
// into its tab.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "journal/journal_entry.h"

namespace Ui {
class JournalWindow;
}

namespace tarilon {
class JournalStore;
}

namespace tarilon::ui {

class JournalTableModel;

// Created once and reused; every showing reads the journal anew. The list
// shows when each slip was made, its kind, date text, total and sources;
// typing into the search box keeps the slips whose source, total or date
// holds the text. "Открыть" (Enter, or a double click) hands the chosen slip
// to the window's open command and closes the window; "Закрыть" and Esc close
// it. Under the list a line tells when the requisites or options stored now
// differ from those the chosen slip was made with.
class JournalWindow : public QDialog {
    Q_OBJECT

public:
    using OpenEntry = std::function<void(const JournalEntry&)>;

    // `files_dir` holds settings.ini and the journal beside it.
    JournalWindow(const std::filesystem::path& files_dir, OpenEntry open, QWidget* parent = nullptr);
    ~JournalWindow() override;

    // The menu item "Журнал…" (Ctrl+J): reads the journal and shows the
    // window modally; returns when it is closed.
    void show_journal();

    // Reads every entry, newest first, keeping the search; selects the first
    // one shown. No journal file is an empty journal; a journal that cannot
    // be read shows the error box and an empty list.
    void load();
    // Shows only the entries matching the text (what typing in the box does).
    void set_search(const QString& text);

    int shown_count() const;
    const JournalEntry* shown_entry(int row) const;
    const JournalEntry* current_entry() const;
    void select_row(int row);
    // "Открыть": the current entry to the open command, then the window closes.
    void open_current();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update_current();

    std::unique_ptr<Ui::JournalWindow> ui_;
    std::filesystem::path files_dir_;
    std::filesystem::path settings_file_;
    OpenEntry open_;
    std::unique_ptr<JournalTableModel> model_;
    std::unique_ptr<JournalStore> store_;
};

}  // namespace tarilon::ui
