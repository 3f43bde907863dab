// The window program on files that are not what they should be: a FIFO at start-up, on F1 and under the dialogs, and
// the list editor saving while tarilon-cli saves.
#include <sys/stat.h>

#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include "fifo_watchdog.h"
#include "ui/widgets/list_grid.h"
#include "window_fixture.h"

namespace tarilon::test {
namespace {

std::string not_regular(const fs::path& path) { return box(message(Msg::NotARegularFile, {path.string()})); }

class HostileFiles : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        for (const char* name : {"istvzn_b.txt", "istvzn_vb.txt", "codes_b.txt", "codes_vb.txt"}) {
            put_list(name, {"A"});
        }
    }
    fs::path fifo_in_place_of(const std::string& name) const {
        const fs::path path = dir.path() / name;
        fs::remove(path);
        EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0);
        return path;
    }
    // Closes the modal window that `open` shows, once it is up; returns whether one was shown.
    static bool close_the_modal_window_of(const std::function<void()>& open) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = true;
                modal->reject();
            }
        });
        open();
        return shown;
    }
};

TEST_F(HostileFiles, AListFileThatIsAFifoAtStartShowsOneErrorBoxAndTheProgramStarts) {
    const fs::path names = fifo_in_place_of("istvzn_b.txt");
    const FifoWatchdog watchdog(names);
    const auto program = start_program({2003, 8, 13});
    EXPECT_FALSE(watchdog.fired()) << "the start waited on the FIFO";
    EXPECT_EQ(message_texts(), std::vector<std::string>{not_regular(names)});
    EXPECT_TRUE(program->main_window().isVisible());
}

TEST_F(HostileFiles, AHelpFileThatIsAFifoShowsAnErrorBoxOnF1AndTheWindowStillOpens) {
    const auto program = start_program({2003, 8, 13});
    ASSERT_TRUE(messages.empty());
    const fs::path help = fifo_in_place_of("help.rtf");
    const FifoWatchdog watchdog(help);
    EXPECT_TRUE(close_the_modal_window_of([&] { QTest::keyClick(&program->main_window(), Qt::Key_F1); }));
    EXPECT_FALSE(watchdog.fired()) << "F1 waited on the FIFO";
    EXPECT_EQ(message_texts(), std::vector<std::string>{not_regular(help)});
}

TEST_F(HostileFiles, ASettingsFileThatIsAFifoShowsAnErrorBoxInTheDialogs) {
    const auto program = start_program({2003, 8, 13});
    const fs::path ini = fifo_in_place_of("settings.ini");
    const FifoWatchdog watchdog(ini);
    // The options dialog opens all the same; the requisites dialog stops at the failed read.
    const struct {
        const char* item;
        bool opens;
    } dialogs[] = {{"N12", true}, {"N13", false}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.item);
        messages.clear();
        QAction* action = program->main_window().findChild<QAction*>(d.item);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(close_the_modal_window_of([&] { action->trigger(); }), d.opens);
        EXPECT_EQ(message_texts(), std::vector<std::string>{not_regular(ini)});
    }
    EXPECT_FALSE(watchdog.fired()) << "a dialog waited on the FIFO";
    EXPECT_EQ(fs::status(ini).type(), fs::file_type::fifo);
}

// The list editor saves the lists while tarilon-cli saves a setting, again and
// again: both go through the directory's lock, and neither loses its change.
TEST_F(HostileFiles, TheListEditorsSaveRacingASettingsSaveKeepsBoth) {
    const auto program = start_program({2003, 8, 13});
    ui::SourceListEditor& editor = program->list_editor();
    for (int round = 0; round < 15; ++round) {
        SCOPED_TRACE(round);
        QProcess cli;
        cli.start(QString::fromUtf8(TARILON_CLI_PATH),
                  {"settings", "--dir", QString::fromStdString(dir.path().string()), "set", "bd_inn",
                   QString::number(round)});
        ASSERT_TRUE(cli.waitForStarted());
        editor.kind = AccountKind::Budget;
        QTimer::singleShot(0, [&] {
            editor.grid()->item(0, 0)->setText(QString::number(round));
            find<QPushButton>(&editor, "save_button")->click();
        });
        editor.exec();
        // The dialog's event loop may already have seen it end, and
        // waitForFinished says false for a process that is no longer running.
        ASSERT_TRUE(cli.state() == QProcess::NotRunning || cli.waitForFinished(60000));
        EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        EXPECT_EQ(file_bytes(dir.path() / "istvzn_b.txt"), std::to_string(round) + "\r\n");
        EXPECT_EQ(file_bytes(dir.path() / "settings.ini"), "bd_inn=" + std::to_string(round) + "\r\n");
    }
    EXPECT_TRUE(messages.empty()) << message_texts().front();
}

}  // namespace
}  // namespace tarilon::test
