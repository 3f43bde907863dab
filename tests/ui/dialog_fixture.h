// What the dialog tests share: one QApplication a suite, the boxes the program
// showed, widgets found by name, the settings file's bytes, and a dialog run
// modally while a user acts on it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "gui_test.h"
#include "scratch_fs.h"
#include "support.h"
#include "ui/message_box.h"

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

class DialogTest : public GuiTest {
protected:
    void SetUp() override {
        ui::set_message_handler([this](const ui::MessageRecord& r) { messages.push_back(r.text.toStdString()); });
    }
    void TearDown() override { ui::set_message_handler({}); }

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
                dialog.reject();
            }
        });
        timer.start(0);
        run.result = open();
        return run;
    }

    ScratchDir dir;
    std::vector<std::string> messages;  // the texts of the boxes shown, UTF-8
};

}  // namespace tarilon::test
