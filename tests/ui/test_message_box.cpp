#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support.h"
#include "ui/look/message_box.h"

namespace tarilon::ui {
namespace {

TEST(MessageBox, ErrorsEndTheHandlerAndShowTheErrorBox) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    std::vector<MessageRecord> shown;
    set_message_handler([&](const MessageRecord& r) { shown.push_back(r); });
    bool after_throw = false;
    guarded(nullptr, [&] {
        throw invalid_integer("1.5");
        after_throw = true;
    });
    guarded(nullptr, [] {});
    show_message(nullptr, test::w("Не указана сумма"));
    set_message_handler({});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_FALSE(after_throw);
    EXPECT_EQ(shown[0].text, QString::fromStdString(test::box(message(Msg::NotAnInteger, {"1.5"}))));
    EXPECT_EQ(shown[0].title, QString::fromUtf8("Тарилон v2.2"));
    EXPECT_TRUE(shown[0].error);
    EXPECT_EQ(shown[1].text, QString::fromUtf8("Не указана сумма"));
    EXPECT_FALSE(shown[1].error);
}

struct Thrown {
    const char* what;
    std::function<void()> handler;
    const char* shown;  // UTF-8
};

TEST(MessageBox, WhateverAHandlerThrowsEndsItInTheErrorBox) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const std::vector<Thrown> cases = {
        {"the program's Error", [] { throw Error(test::w("Не указана сумма")); }, "Не указана сумма."},
        {"a fault of the program", [] { throw std::out_of_range("row 5 of 4"); },
         "Внутренняя ошибка программы: row 5 of 4."},
        {"a fault from the standard library", [] { (void)std::vector<int>{}.at(3); }, nullptr},
        {"a UTF-8 message", [] { throw std::runtime_error("нет строки"); }, "Внутренняя ошибка программы: нет строки."},
        {"no std::exception", [] { throw 7; }, "Внутренняя ошибка программы: исключение неизвестного типа."},
    };
    for (const Thrown& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MessageRecord> shown;
        set_message_handler([&](const MessageRecord& r) { shown.push_back(r); });
        const bool ran = guarded(nullptr, c.handler);
        set_message_handler({});
        EXPECT_FALSE(ran);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].error);
        EXPECT_EQ(shown[0].title, QString::fromUtf8("Тарилон v2.2"));
        if (c.shown != nullptr) {
            EXPECT_EQ(shown[0].text, QString::fromUtf8(c.shown));
        } else {
            EXPECT_TRUE(shown[0].text.startsWith(QString::fromUtf8("Внутренняя ошибка программы: vector")))
                << shown[0].text.toStdString();
        }
    }
    EXPECT_TRUE(guarded(nullptr, [] {}));
}

// A short message gives a narrow box; its title bar must still hold the
// title whole in a window manager's bold title font beside the frame's icon
// and three buttons (openbox showed "Та…2.2").
TEST(MessageBox, EveryBoxIsWideEnoughForItsTitleBar) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const struct {
        const char* what;
        std::function<void()> show;
    } boxes[] = {
        {"the error box", [] { show_error(nullptr, test::w("Нет")); }},
        {"the plain box", [] { show_message(nullptr, test::w("Не указана сумма")); }},
        {"a question", [] { (void)ask_question(nullptr, test::w("Да?")); }},
        {"a choice", [] { (void)ask_choice(nullptr, test::w("Да?"), {QString::fromUtf8("Ещё")}, 0); }},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.what);
        int width = 0;
        int needed = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QFont title_font = box->font();
            title_font.setBold(true);
            title_font.setPointSize(12);
            needed = QFontMetrics(title_font).horizontalAdvance(QString::fromUtf8("Тарилон v2.2")) + 120;
            width = box->width();
            box->reject();
        });
        b.show();
        EXPECT_GE(width, needed);
    }
}

// A choice whose default is not its first button: Enter presses that one
// ("Отмена" of the question before a slip that disagrees with itself).
TEST(MessageBox, EnterPressesTheChoicesDefaultButton) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    for (const int default_button : {0, 1}) {
        QString default_text;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            default_text = box->defaultButton()->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        const int pressed =
            ask_choice(nullptr, test::w("Напечатать?"), {QString::fromUtf8("Продолжить"), QString::fromUtf8("Отмена")},
                       1, default_button);
        EXPECT_EQ(pressed, default_button);
        EXPECT_EQ(default_text, default_button == 0 ? QString::fromUtf8("Продолжить") : QString::fromUtf8("Отмена"));
    }
}

}  // namespace
}  // namespace tarilon::ui
