// What the window tests share: one QApplication for a suite, the boxes the
// program showed, widgets found by name, and list files in a scratch directory.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "qtbridge/qt_text.h"
#include "scratch_fs.h"
#include "support.h"
#include "ui/look/message_box.h"
#include "ui/print/print_settings.h"
#include "widget_app_test.h"

namespace tarilon::test {

class WindowTest : public WidgetAppTest {
protected:
    void SetUp() override {
        ui::set_message_handler([this](const ui::MessageRecord& r) { messages.push_back(r); });
        ui::set_question_handler([this](const ui::MessageRecord& r) {
            questions.push_back(r.text.toStdString());
            return answer;
        });
        ui::set_choice_handler([this](const ui::MessageRecord& r, const QStringList& buttons) {
            choices.push_back({r.text.toStdString(), buttons});
            // The button whose caption (its Alt letter's "&" aside) begins with
            // `choice`, or for the question of a number used `number_choice`.
            const bool number_box = !buttons.isEmpty() && QString(buttons[0]).remove('&').startsWith("Взять №");
            const QString wanted = QString::fromUtf8(number_box ? number_choice : choice);
            int index = -1;
            for (int i = 0; i < buttons.size() && index < 0; ++i) {
                if (QString(buttons[i]).remove('&').startsWith(wanted)) {
                    index = i;
                }
            }
            EXPECT_GE(index, 0) << "no button " << choice;
            return index >= 0 ? index : static_cast<int>(buttons.size()) - 1;
        });
    }
    void TearDown() override {
        ui::set_message_handler({});
        ui::set_question_handler({});
        ui::set_choice_handler({});
    }

    // The texts of the boxes shown so far, UTF-8.
    std::vector<std::string> message_texts() const {
        std::vector<std::string> out;
        for (const auto& m : messages) {
            out.push_back(m.text.toStdString());
        }
        return out;
    }

    // A list file of the scratch directory, its lines given in UTF-8 and
    // written in Windows-1251 with CR LF.
    void put_list(const std::string& name, const std::vector<std::string>& lines) const {
        std::string bytes;
        for (const auto& line : lines) {
            bytes += w(line) + "\r\n";
        }
        put_file(dir.path() / name, bytes);
    }

    // The whole program on the scratch directory, shown and active.
    std::unique_ptr<ui::Program> start_program(CalendarDate today) {
        ui::MainWindowEnvironment env;
        env.program_dir = dir.path();
        env.today = [today] { return today; };
        env.decimal_separator = ',';
        auto program = std::make_unique<ui::Program>(env);
        program->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&program->main_window()));
        // The "Внебюджет" tab's widgets, made once the first picture is on the screen.
        EXPECT_TRUE(QTest::qWaitFor([&] { return program->main_window().pages_made(); }));
        return program;
    }

    // Runs `action`, and answers the modal dialogs it opens, in order, one of
    // `acts` each, as a user does once the dialog waits for input; a dialog its
    // act leaves open is closed without saving. Returns the titles of the
    // dialogs answered; dialogs beyond `acts` are closed and their titles kept.
    static std::vector<std::string> answer_dialogs(const std::vector<std::function<void(QDialog&)>>& acts,
                                                   const std::function<void()>& action) {
        std::vector<std::string> titles;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible() || !QTest::qWaitForWindowActive(dialog)) {
                return;
            }
            const std::size_t n = titles.size();
            titles.push_back(dialog->windowTitle().toStdString());
            if (n < acts.size()) {
                acts[n](*dialog);
            }
            if (dialog->isVisible()) {
                dialog->done(QDialog::Rejected);  // no question about what it holds
            }
        });
        timer.start(10);
        action();
        return titles;
    }

    // A printer as the program sets one up that writes its sheets to the PDF
    // file `name` of the scratch directory: the print command draws a real sheet.
    std::unique_ptr<QPrinter> pdf_file_printer(const ui::PrintSettings& settings,
                                               const char* name = "printed.pdf") const {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        ui::apply_print_settings(settings, *printer);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString((dir.path() / name).string()));
        return printer;
    }

    template <typename W>
    static W* find(QWidget* top, const char* name) {
        W* widget = top->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    ScratchDir dir;
    std::vector<ui::MessageRecord> messages;
    // The questions asked (UTF-8), each answered with `answer` ("Да" when true).
    std::vector<std::string> questions;
    bool answer = true;
    // The boxes of buttons shown (their text UTF-8), each answered with the
    // first button whose caption begins with `choice`.
    struct Choice {
        std::string text;
        QStringList buttons;
    };
    std::vector<Choice> choices;
    const char* choice = "Продолжить";
    const char* number_choice = "Взять";  // "Взять № …" or "Отмена"
};

}  // namespace tarilon::test
