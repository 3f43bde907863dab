// What the dialog tests share: one QApplication a suite, the boxes the program
// showed, widgets found by name, the settings file's bytes, a dialog run
// modally while a user acts on it, and the checks of a settings dialog's frame,
// buttons and keyboard order.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "scratch_fs.h"
#include "support.h"
#include "ui/look/message_box.h"
#include "widget_app_test.h"

namespace tarilon::test {

inline QString q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// The bytes the program writes for these lines: Windows-1251, each line ending with CR LF.
inline std::string crlf(std::initializer_list<std::string_view> utf8_lines) {
    std::string bytes;
    for (const std::string_view line : utf8_lines) {
        bytes += w(line) + "\r\n";
    }
    return bytes;
}

class DialogTest : public WidgetAppTest {
protected:
    void SetUp() override {
        ui::set_message_handler([this](const ui::MessageRecord& r) { messages.push_back(r.text.toStdString()); });
        ui::set_question_handler([this](const ui::MessageRecord& r) {
            questions.push_back(r.text.toStdString());
            return answer;
        });
        ui::set_choice_handler([this](const ui::MessageRecord& r, const QStringList& buttons) {
            choices.push_back(r.text.toStdString());
            return pressed(buttons, choice);
        });
    }
    void TearDown() override {
        ui::set_message_handler({});
        ui::set_question_handler({});
        ui::set_choice_handler({});
    }

    // The index of the button captioned `text` (UTF-8, its Alt letter's "&"
    // aside); the last button where none is.
    static int pressed(const QStringList& buttons, const char* text) {
        for (int i = 0; i < buttons.size(); ++i) {
            if (QString(buttons[i]).remove('&') == QString::fromUtf8(text)) {
                return i;
            }
        }
        ADD_FAILURE() << "no button " << text;
        return static_cast<int>(buttons.size()) - 1;
    }

    fs::path ini_path() const { return dir.path() / "settings.ini"; }
    std::string ini() const { return file_bytes(ini_path()); }

    template <typename W>
    static W& find(QWidget& top, const char* name) {
        W* widget = top.findChild<W*>(QString::fromLatin1(name));
        if (widget == nullptr) {
            ADD_FAILURE() << "no widget " << name;
            throw std::runtime_error(name);
        }
        return *widget;
    }

    // The widget that has the keyboard, by name.
    static std::string focus_name() {
        const QWidget* w = QApplication::focusWidget();
        return w != nullptr ? w->objectName().toStdString() : std::string("(none)");
    }

    // The names of the widgets of the window that Tab stops at, in the order a
    // reader meets them: rows from top to bottom (a widget whose middle lies
    // within the height of the row begun above it belongs to that row), each
    // row from left to right.
    static std::vector<std::string> visual_order(QWidget& window) {
        struct Stop {
            QRect at;  // in the window's coordinates
            std::string name;
        };
        std::vector<Stop> stops;
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (w->window() == &window && w->isVisibleTo(&window) && w->isEnabled() &&
                (w->focusPolicy() & Qt::TabFocus) != 0 && w->focusProxy() == nullptr) {
                stops.push_back({QRect(w->mapTo(&window, QPoint(0, 0)), w->size()), w->objectName().toStdString()});
            }
        }
        std::sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) { return a.at.top() < b.at.top(); });
        std::vector<std::vector<Stop>> rows;
        for (const Stop& stop : stops) {
            if (rows.empty() || stop.at.center().y() > rows.back().front().at.bottom()) {
                rows.emplace_back();
            }
            rows.back().push_back(stop);
        }
        std::vector<std::string> order;
        for (std::vector<Stop>& row : rows) {
            std::sort(row.begin(), row.end(), [](const Stop& a, const Stop& b) { return a.at.left() < b.at.left(); });
            for (const Stop& stop : row) {
                order.push_back(stop.name);
            }
        }
        return order;
    }

    struct ModalRun {
        bool shown = false;       // the dialog was on the screen, modal, when the user acted
        bool still_open = false;  // the user's actions left it open
        bool result = false;      // what `open` returned
    };

    // Calls `open`, which is to show `dialog` modally. Once the dialog waits
    // for input, `act` does what a user does; a dialog it leaves open is
    // closed without saving afterwards. `act` does not run when `open` shows
    // nothing.
    static ModalRun run_modal(QDialog& dialog, const std::function<bool()>& open, const std::function<void()>& act) {
        ModalRun run;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            // The window system makes the dialog active a moment after it appears.
            run.shown = dialog.isVisible() && QApplication::activeModalWidget() == &dialog &&
                        QTest::qWaitForWindowActive(&dialog);
            act();
            run.still_open = dialog.isVisible();
            if (run.still_open) {
                dialog.done(QDialog::Rejected);  // no question about what it holds
            }
        });
        timer.start(0);
        run.result = open();
        return run;
    }

    // What a settings dialog shows around its own controls: the caption, the
    // frame "GroupBox1" without a title, "save_button" (the default) and
    // "cancel_button", and the order in which Tab moves the keyboard, from the
    // control that has it when the dialog opens round to it again.
    struct DialogFrame {
        const char* title;  // UTF-8, as every text here
        QRect frame;
        const char* save_text;
        QRect save;
        const char* cancel_text;
        QRect cancel;
        std::vector<std::string> tab_order;
    };

    // Checks the frame and the buttons, then opens the dialog with `open`
    // (a call of run_modal) to follow the keyboard and see it centred on the desktop.
    static void expect_dialog_frame(QDialog& dialog, const DialogFrame& expected,
                                    const std::function<ModalRun(const std::function<void()>&)>& open) {
        EXPECT_EQ(dialog.windowTitle(), q(expected.title));
        const auto& frame = find<QGroupBox>(dialog, "GroupBox1");
        EXPECT_EQ(frame.geometry(), expected.frame) << "GroupBox1";
        EXPECT_EQ(frame.title(), QString());
        QPushButton& save = find<QPushButton>(dialog, "save_button");
        QPushButton& cancel = find<QPushButton>(dialog, "cancel_button");
        EXPECT_EQ(save.text(), q(expected.save_text));
        EXPECT_EQ(save.geometry(), expected.save) << "save_button";
        EXPECT_TRUE(save.isDefault());
        EXPECT_EQ(cancel.text(), q(expected.cancel_text));
        EXPECT_EQ(cancel.geometry(), expected.cancel) << "cancel_button";

        std::vector<std::string> order;
        QRect screen;
        QRect window;
        open([&] {
            screen = dialog.screen()->availableGeometry();
            window = dialog.frameGeometry();
            order.push_back(focus_name());
            for (std::size_t i = 1; i < expected.tab_order.size(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                order.push_back(focus_name());
            }
        });
        EXPECT_EQ(order, expected.tab_order);
        EXPECT_LE((window.center() - screen.center()).manhattanLength(), 2) << "centred on the desktop";
    }

    ScratchDir dir;
    std::vector<std::string> messages;   // the texts of the boxes shown, UTF-8
    std::vector<std::string> questions;  // the questions asked, UTF-8, each answered with `answer` ("Да": true)
    bool answer = true;
    std::vector<std::string> choices;  // the boxes of buttons shown, UTF-8, each answered with the button `choice`
    const char* choice = "Отмена";
};

}  // namespace tarilon::test
