#include <gtest/gtest.h>

#include <QApplication>
#include <vector>

#include "support.h"
#include "ui/message_box.h"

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
        throw invalid_float("1.5");
        after_throw = true;
    });
    guarded(nullptr, [] {});
    show_message(nullptr, test::w("Не указана сумма"));
    set_message_handler({});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_FALSE(after_throw);
    EXPECT_EQ(shown[0].text, QString("'1.5' is not a valid floating point value."));
    EXPECT_EQ(shown[0].title, QString::fromUtf8("Тарилон v2.2"));
    EXPECT_TRUE(shown[0].error);
    EXPECT_EQ(shown[1].text, QString::fromUtf8("Не указана сумма"));
    EXPECT_FALSE(shown[1].error);
}

}  // namespace
}  // namespace tarilon::ui
