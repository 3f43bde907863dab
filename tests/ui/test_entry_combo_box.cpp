// The entry rows' drop-down lists: typed text is neither completed nor added to the list, in every box however many
// were made and destroyed before.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <memory>

#include "ui/widgets/entry_combo_box.h"
#include "widget_app_test.h"

namespace tarilon::ui {
namespace {

class EntryComboBoxTest : public test::WidgetAppTest {};

TEST_F(EntryComboBoxTest, TypedTextIsNeitherCompletedNorAddedInEveryBox) {
    auto first = std::make_unique<EntryComboBox>();
    first.reset();  // a box gone must not take the others' completion state with it
    for (int i = 0; i < 3; ++i) {
        EntryComboBox box;
        box.addItems({QString::fromUtf8("Родительская плата"), QString::fromUtf8("Аренда помещений")});
        box.setCurrentIndex(-1);
        box.show();
        box.activateWindow();
        box.setFocus();
        ASSERT_NE(box.lineEdit(), nullptr);
        EXPECT_EQ(box.completer(), nullptr);
        EXPECT_EQ(box.lineEdit()->completer(), nullptr);
        type(box.lineEdit(), QString::fromUtf8("Ро"));
        EXPECT_EQ(box.currentText(), QString::fromUtf8("Ро")) << i;
        QTest::keyClick(box.lineEdit(), Qt::Key_Return);
        EXPECT_EQ(box.count(), 2) << i;
        EXPECT_EQ(box.currentText(), QString::fromUtf8("Ро")) << i;
    }
}

}  // namespace
}  // namespace tarilon::ui
