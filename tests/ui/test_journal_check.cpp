// The whole-file check of the journal: on the user's command and in the background.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QThreadPool>
#include <QWidget>
#include <optional>
#include <string>

#include "files/file_error.h"
#include "journal/journal_fixture.h"
#include "journal/journal_store.h"
#include "text/messages.h"
#include "ui/journal/journal_check.h"
#include "window_fixture.h"

namespace tarilon {
namespace {

using test::u;

class JournalCheckTest : public test::WindowTest {
protected:
    void SetUp() override {
        test::WindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    std::filesystem::path path() const { return std::filesystem::path(dir.path().toStdString()); }
    std::filesystem::path file() const { return JournalStore::file_path(path()); }
    void write_three() {
        JournalStore store(path());
        for (const char* tag : {"a", "b", "c"}) {
            store.add(test::sample_entry(tag));
        }
    }
    std::string damaged() const {
        return u(message(Msg::JournalFailed, {path_text(file()), message(Msg::JournalDamaged)}));
    }

    QTemporaryDir dir;
};

// "Проверить журнал" says which of the three it found: none yet, sound, damaged.
TEST_F(JournalCheckTest, TheCommandSaysWhetherTheJournalIsSound) {
    QWidget parent;
    ui::check_journal(parent, path());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.toStdString(), u(message(Msg::JournalNone)));
    EXPECT_FALSE(messages[0].error);

    write_three();
    ui::check_journal(parent, path());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text.toStdString(), u(message(Msg::JournalSound, {path_text(file())})));

    ASSERT_TRUE(test::damage_page_of(file(), "entry_row"));
    ui::check_journal(parent, path());
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_TRUE(messages[2].error);
    EXPECT_NE(messages[2].text.toStdString().find(damaged()), std::string::npos) << messages[2].text.toStdString();
}

// The check in the background calls back with the damage, on the owner's
// thread, and says nothing of a sound or missing journal.
TEST_F(JournalCheckTest, TheBackgroundCheckTellsOnlyOfDamage) {
    std::vector<std::string> told;
    ui::DailyJournalCheck check(path(), [&](const std::string& damage) { told.push_back(u(damage)); });
    const auto run_once = [&] {
        check.check_now();
        QThreadPool::globalInstance()->waitForDone(10000);
        QCoreApplication::processEvents();
    };
    run_once();
    write_three();
    run_once();
    EXPECT_TRUE(told.empty());
    ASSERT_TRUE(test::damage_page_of(file(), "entry_number"));
    run_once();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], damaged());
}

// A check still running when its owner goes touches nothing.
TEST_F(JournalCheckTest, ACheckOutlivingItsOwnerTellsNobody) {
    write_three();
    ASSERT_TRUE(test::damage_page_of(file(), "entry_row"));
    int told = 0;
    {
        ui::DailyJournalCheck check(path(), [&](const std::string&) { ++told; });
        check.check_now();
    }
    QThreadPool::globalInstance()->waitForDone(10000);
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 0);
}

}  // namespace
}  // namespace tarilon
