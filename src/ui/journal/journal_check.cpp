#include "ui/journal/journal_check.h"

#include <QApplication>
#include <QCursor>
#include <QThreadPool>
#include <QWidget>
#include <memory>
#include <mutex>
#include <optional>

#include "core/error.h"
#include "files/file_error.h"
#include "journal/journal_store.h"
#include "text/messages.h"
#include "ui/look/message_box.h"

namespace tarilon::ui {

namespace {

constexpr int kDayMs = 24 * 60 * 60 * 1000;

}  // namespace

void check_journal(QWidget& parent, const std::filesystem::path& dir) {
    bool exists = false;
    try {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        if (const std::optional<JournalStore> store = JournalStore::open_for_reading(dir)) {
            exists = true;
            store->verify();
        }
        QApplication::restoreOverrideCursor();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        show_exception(&parent, std::current_exception());
        return;
    }
    show_message(&parent, exists ? message(Msg::JournalSound, {path_text(JournalStore::file_path(dir))})
                                 : message(Msg::JournalNone));
}

// How a check on the pool finds its owner, while there is one.
struct DailyJournalCheck::Link {
    std::mutex mutex;
    DailyJournalCheck* owner = nullptr;
};

DailyJournalCheck::DailyJournalCheck(std::filesystem::path dir, Damaged damaged, QObject* parent)
    : QObject(parent), dir_(std::move(dir)), damaged_(std::move(damaged)), link_(std::make_shared<Link>()) {
    link_->owner = this;
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        check_now();
        timer_.start(kDayMs);
    });
}

DailyJournalCheck::~DailyJournalCheck() {
    const std::lock_guard<std::mutex> lock(link_->mutex);
    link_->owner = nullptr;
}

void DailyJournalCheck::start(int first_ms) { timer_.start(first_ms); }

void DailyJournalCheck::check_now() {
    QThreadPool::globalInstance()->start([link = link_, dir = dir_] {
        std::string damage;
        try {
            if (const std::optional<JournalStore> store = JournalStore::open_for_reading(dir)) {
                store->verify();
            }
        } catch (const Error& e) {
            // Only the damage is said: a journal busy or gone now is the next command's business.
            if (std::string(e.what()).find(message(Msg::JournalDamaged)) != std::string::npos) {
                damage = e.what();
            }
        }
        if (damage.empty()) {
            return;
        }
        const std::lock_guard<std::mutex> lock(link->mutex);
        if (DailyJournalCheck* owner = link->owner) {
            QMetaObject::invokeMethod(
                owner, [owner, damage] { owner->damaged_(damage); }, Qt::QueuedConnection);
        }
    });
}

}  // namespace tarilon::ui
