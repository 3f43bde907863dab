/*
 * Checks the text box and the list control on their own. A text that differs from the current one
 * runs on_change before set_text returns, and an equal one runs nothing. On a list, select moves
 * the selection silently, while set_text and choose notify. The fixture counts notifications, so
 * the list tests check the resulting state together with the count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error.h"
#include "entry/controls.h"

namespace tarilon {
namespace {

TEST(EditControl, NotifiesOnlyARealChangeAndBeforeTheSettingReturns) {
    EditControl edit;
    std::vector<std::string> seen;
    edit.on_change = [&] { seen.push_back(edit.text()); };
    edit.set_text("1");
    edit.set_text("1");
    edit.set_text("12");
    edit.set_text("");
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "12", ""}));
}

TEST(EditControl, AFailingHandlerLeavesTheNewText) {
    EditControl edit;
    edit.on_change = [] { throw Error("boom"); };
    EXPECT_THROW(edit.set_text("x"), Error);
    EXPECT_EQ(edit.text(), "x");
    EXPECT_NO_THROW(edit.set_text("x"));  // unchanged: nothing runs
}

// "A" stands at entries 1 and 3, so a test can tell the first match from a later one. The handler
// is attached after the items are added, so the count covers the test's own steps.
class ListControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* item : {"", "A", "B", "A"}) {
            list.add_item(item);
        }
        list.on_change = [this] { ++notified; };
    }
    ListControl list;
    int notified = 0;
};

TEST_F(ListControlTest, SelectingFromTheProgramShowsTheEntryAndNotifiesNothing) {
    list.select(2);
    EXPECT_EQ(list.selected(), 2);
    EXPECT_EQ(list.text(), "B");
    list.select(7);  // out of range: no selection, no text
    EXPECT_EQ(list.selected(), ListControl::kNone);
    EXPECT_EQ(list.text(), "");
    EXPECT_EQ(notified, 0);
}

TEST_F(ListControlTest, ATypedTextSelectsTheFirstEqualEntryOrNone) {
    list.set_text("A");
    EXPECT_EQ(list.selected(), 1);
    list.set_text("AB");
    EXPECT_EQ(list.selected(), ListControl::kNone);
    // The empty text equals entry 0, so it selects that entry and not kNone.
    list.set_text("");
    EXPECT_EQ(list.selected(), 0);
    EXPECT_EQ(notified, 3);
}

TEST_F(ListControlTest, ChoosingNotifiesWhenTheTextOrTheEntryChanges) {
    list.choose(1);
    EXPECT_EQ(notified, 1);
    list.choose(1);  // the same entry again: nothing changed
    EXPECT_EQ(notified, 1);
    list.choose(3);  // the second "A": same text, another entry
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(list.selected(), 3);
    // An index out of range is ignored here and keeps entry 3, whereas select(7) above drops the
    // selection.
    list.choose(9);
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(list.selected(), 3);
}

TEST_F(ListControlTest, EmptyingTheListKeepsTheText) {
    list.select(2);
    const unsigned version = list.items_version();
    list.clear_items();
    EXPECT_TRUE(list.items().empty());
    EXPECT_EQ(list.text(), "B");
    EXPECT_EQ(list.selected(), ListControl::kNone);
    // The version tells a view that the items changed, since neither the text nor a notification
    // does.
    EXPECT_NE(list.items_version(), version);
    EXPECT_EQ(notified, 0);
}

}  // namespace
}  // namespace tarilon
