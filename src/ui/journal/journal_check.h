// The whole-file check of the journal where it is worth its cost: on the
// user's command, and in the background at most once a day while the
// program runs.
#pragma once

#include <QObject>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>

class QWidget;

namespace tarilon::ui {

// "Проверить журнал": the journal of `dir` checked whole (JournalStore::verify)
// with the wait cursor; says that it is sound, that there is none yet, or
// shows the error box of the damage.
void check_journal(QWidget& parent, const std::filesystem::path& dir);

// Checks the journal of `dir` on the thread pool, a first time `first_ms`
// after start() and then once a day, and calls `damaged` on the owner's
// thread with the error's text (Windows-1251) when the file is broken. A
// missing journal, or one that cannot be opened now, is left to the next
// command that reads it.
class DailyJournalCheck : public QObject {
public:
    using Damaged = std::function<void(const std::string& message)>;
    DailyJournalCheck(std::filesystem::path dir, Damaged damaged, QObject* parent = nullptr);
    ~DailyJournalCheck() override;
    DailyJournalCheck(const DailyJournalCheck&) = delete;
    DailyJournalCheck& operator=(const DailyJournalCheck&) = delete;

    void start(int first_ms);
    // Runs one check now, in the background (what the timer does).
    void check_now();

private:
    struct Link;
    std::filesystem::path dir_;
    Damaged damaged_;
    QTimer timer_;
    std::shared_ptr<Link> link_;
};

}  // namespace tarilon::ui
