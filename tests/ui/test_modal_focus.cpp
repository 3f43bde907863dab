// The once-only set-up without an activation, and the keyboard given back to
// the main window after every modal window, as a desktop without a window
// manager needs it.
#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "ui/print/preview_window.h"
#include "window_fixture.h"

namespace tarilon::test {
namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Swallows the activation of one window, as a platform that never activates it.
class NoActivation : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::WindowActivate || event->type() == QEvent::ActivationChange;
    }
};

class ModalFocusTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        put_list("istvzn_b.txt", {"А"});
        put_list("codes_b.txt", {"11"});
        put_list("istvzn_vb.txt", {"Б"});
        put_list("codes_vb.txt", {"21"});
    }

    ui::Program& start() {
        program = start_program(CalendarDate{2003, 8, 13});
        return *program;
    }

    QWidget* main() { return &program->main_window(); }

    // Runs `open`, which shows a modal window; once it is up, Escape closes
    // it (or, where Escape does not, its reject). Returns the modal window's
    // class name, empty when none came up.
    static QString open_and_escape(const std::function<void()>& open) {
        QString shown;
        QTimer::singleShot(50, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) {
                return;
            }
            shown = modal->metaObject()->className();
            QTest::keyClick(modal, Qt::Key_Escape);
            if (modal->isVisible()) {
                if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                    dialog->reject();
                }
            }
        });
        open();
        return shown;
    }

    // Whether the window gets the keyboard within a moment.
    static bool becomes_active(QWidget* window) {
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000);
    }

    std::unique_ptr<ui::Program> program;
};

TEST_F(ModalFocusTest, TheSetUpRunsOnTheFirstShowingAlsoWhenTheWindowIsNeverActivated) {
    fs::remove(dir.path() / "codes_vb.txt");
    ui::MainWindowEnvironment env;
    env.program_dir = dir.path();
    env.today = [] { return CalendarDate{2003, 8, 13}; };
    env.decimal_separator = ',';
    ui::Program started(env);
    NoActivation filter;
    started.main_window().installEventFilter(&filter);
    started.main_window().show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(message_texts().front(), box(read_failed((dir.path() / "codes_vb.txt").string(), Msg::ReasonNotFound)));
    EXPECT_EQ(find<QLineEdit>(&started.main_window(), "vb_date")->text(), q("13 августа 2003г."));
    // The other tab's widgets, made after the first paint, show the set-up's date too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.main_window().pages_made(); }));
    EXPECT_EQ(find<QLineEdit>(&started.main_window(), "vn_date")->text(), q("13 августа 2003г."));
    // An activation afterwards runs nothing again.
    started.main_window().removeEventFilter(&filter);
    started.main_window().set_up_once();
    QTest::qWait(20);
    EXPECT_EQ(messages.size(), 1u);
}

// The box the set-up raises is a real one, on the screen and with the keyboard.
TEST_F(ModalFocusTest, TheSetUpsErrorBoxAppearsWithTheKeyboard) {
    fs::remove(dir.path() / "istvzn_b.txt");
    ui::set_message_handler({});
    QString text;
    bool active = false;
    // Looks for the box until it is up, however long the start takes.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        poll.stop();
        text = box->text();
        active = box->isVisible() && QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }, 2000);
        QTest::keyClick(box, Qt::Key_Return);
        if (box->isVisible()) {
            box->reject();
        }
    });
    poll.start(20);
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }));
    EXPECT_TRUE(active);
    EXPECT_EQ(text.toStdString(), box(read_failed((dir.path() / "istvzn_b.txt").string(), Msg::ReasonNotFound)));
    EXPECT_TRUE(becomes_active(main()));
}

// After each modal window of the program the main window has the keyboard
// again, so F1, F8 and Tab work without a click.
TEST_F(ModalFocusTest, EveryModalWindowGivesTheKeyboardBackToTheMainWindow) {
    start();
    test::put_file(dir.path() / "help.rtf", "{\\rtf1 x}");
    ui::set_message_handler({});  // the real boxes
    QTest::keyClicks(find<QLineEdit>(main(), "vb_summ_1"), "5");
    struct Case {
        const char* what;
        std::function<void()> open;
        const char* window_class;
    };
    const auto trigger = [this](const char* action) { find<QAction>(main(), action)->trigger(); };
    const Case cases[] = {
        {"help (F1)", [&] { QTest::keyClick(main(), Qt::Key_F1); }, "tarilon::ui::HelpWindow"},
        {"options", [&] { trigger("N12"); }, "tarilon::ui::OptionsDialog"},
        {"requisites", [&] { trigger("N13"); }, "tarilon::ui::RequisitesDialog"},
        {"list editor", [&] { trigger("N7"); }, "tarilon::ui::SourceListEditor"},
        {"preview (F8)", [&] { QTest::keyClick(main(), Qt::Key_F8); }, "tarilon::ui::PreviewWindow"},
        {"error box (F8 on an amount that is none)",
         [&] {
             QTest::keyClicks(find<QLineEdit>(main(), "vb_summ_1"), "x");
             QTest::keyClick(main(), Qt::Key_F8);
         },
         "QMessageBox"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(open_and_escape(c.open), QString(c.window_class)) << c.what;
        EXPECT_TRUE(becomes_active(main())) << c.what;
        EXPECT_NE(QApplication::focusWidget(), nullptr) << c.what;
        EXPECT_EQ(QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->window() : nullptr, main())
            << c.what;
    }
}

// A box over the preview gives the keyboard back to the preview, not past it.
TEST_F(ModalFocusTest, ABoxOverThePreviewGivesTheKeyboardBackToThePreview) {
    start();
    ui::PreviewHooks hooks;
    hooks.has_printer = [] { return false; };
    QWidget* active_after_box = nullptr;
    hooks.exec = [&](QDialog& preview) {
        preview.show();
        EXPECT_TRUE(becomes_active(&preview));
        QTimer::singleShot(50, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->reject();
            }
        });
        preview.findChild<QAction*>("printAction")->trigger();
        EXPECT_TRUE(becomes_active(&preview));
        active_after_box = QApplication::activeWindow();
        preview.reject();
    };
    ui::set_preview_hooks(hooks);
    QTest::keyClicks(find<QLineEdit>(main(), "vb_summ_1"), "5");
    QTest::keyClick(main(), Qt::Key_F8);
    ui::set_preview_hooks({});
    EXPECT_NE(active_after_box, nullptr);
    EXPECT_TRUE(becomes_active(main()));
}

}  // namespace
}  // namespace tarilon::test
