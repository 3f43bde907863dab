// What the window tests share: one QApplication for a suite, the boxes the
// program showed, widgets found by name, and list files in a scratch directory.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "qtbridge/qt_text.h"
#include "scratch_fs.h"
#include "support.h"
#include "ui/message_box.h"
#include "ui/program.h"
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
    }
    void TearDown() override {
        ui::set_message_handler({});
        ui::set_question_handler({});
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
        return program;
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
};

}  // namespace tarilon::test
