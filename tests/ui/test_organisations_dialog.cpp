// The dialog "Организации": adding, renaming and removing, the first kept, names refused with the error box.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <tuple>

#include "settings/organisations.h"
#include "ui/dialogs/organisations_dialog.h"
#include "window_fixture.h"

namespace tarilon {
namespace {

using test::u;
using test::w;

class OrganisationsDialogTest : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        dialog = std::make_unique<ui::OrganisationsDialog>(dir.path());
        dialog->set_ask_name([this](QWidget&, const QString& title, const QString& text) -> std::optional<QString> {
            asked.push_back(title.toStdString() + ": " + text.toStdString());
            if (answers.empty()) {
                return std::nullopt;
            }
            QString next = answers.front();
            answers.erase(answers.begin());
            return next;
        });
        answer = false;
        dialog->load();
    }
    QStringList shown() const {
        QStringList names;
        const auto* list = find<QListWidget>(dialog.get(), "org_list");
        for (int i = 0; i < list->count(); ++i) {
            names << list->item(i)->text();
        }
        return names;
    }
    void click(const char* button) { find<QPushButton>(dialog.get(), button)->click(); }

    std::unique_ptr<ui::OrganisationsDialog> dialog;
    std::vector<QString> answers;
    std::vector<std::string> asked;
};

TEST_F(OrganisationsDialogTest, AddRenameAndRemoveThroughTheButtons) {
    EXPECT_EQ(shown(), QStringList{"Основная организация"});
    EXPECT_FALSE(find<QPushButton>(dialog.get(), "remove_button")->isEnabled());  // the first stays
    answers = {"Школа № 7"};
    click("add_button");
    EXPECT_EQ(shown(), (QStringList{"Основная организация", "Школа № 7"}));
    EXPECT_EQ(dialog->current_row(), 1);  // the new one chosen
    EXPECT_TRUE(find<QPushButton>(dialog.get(), "remove_button")->isEnabled());
    answers = {"Лицей № 1"};
    click("rename_button");
    EXPECT_EQ(asked.back(), "Переименовать организацию: Школа № 7");
    EXPECT_EQ(shown(), (QStringList{"Основная организация", "Лицей № 1"}));
    // Removal asks first; "Нет" keeps it.
    click("remove_button");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Удалить организацию «Лицей № 1» вместе с ее реквизитами? Записи журнала останутся.");
    EXPECT_EQ(shown().size(), 2);
    answer = true;
    click("remove_button");
    EXPECT_EQ(shown(), QStringList{"Основная организация"});
    EXPECT_EQ(OrganisationStore(dir.path()).list().size(), 1u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(OrganisationsDialogTest, ARefusedNameShowsTheErrorBoxAndChangesNothing) {
    answers = {"Школа"};
    click("add_button");
    answers = {"школа"};
    click("add_button");
    answers = {"   "};
    click("add_button");
    dialog->select_row(0);
    answers = {"ШКОЛА"};
    click("rename_button");
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text.toStdString(), "Организация «Школа» уже есть.");
    EXPECT_EQ(messages[1].text.toStdString(), "Укажите название организации.");
    EXPECT_EQ(messages[2].text.toStdString(), "Организация «Школа» уже есть.");
    EXPECT_TRUE(messages[0].error);
    EXPECT_EQ(shown(), (QStringList{"Основная организация", "Школа"}));
    // Cancelling the name asks nothing more and changes nothing.
    click("add_button");
    EXPECT_EQ(shown().size(), 2);
}

// The name is asked in a box whose title the window manager shows whole, its
// caption's Alt letter leading to the name.
class OrganisationNameBoxTest : public test::WindowTest {};

TEST_F(OrganisationNameBoxTest, TheTitleIsWholeAndTheNameTakesTheKeyboard) {
    ui::OrganisationsDialog dialog(dir.path());
    dialog.load();
    OrganisationStore(dir.path()).add(w("Школа № 7"));
    dialog.load();
    for (const auto& [button, title, text] :
         {std::tuple{"add_button", "Новая организация", ""},
          std::tuple{"rename_button", "Переименовать организацию", "Основная организация"}}) {
        SCOPED_TRACE(title);
        dialog.select_row(0);
        const auto acts = std::vector<std::function<void(QDialog&)>>{[&, text = text](QDialog& box) {
            EXPECT_EQ(box.objectName(), QString("nameDialog"));
            EXPECT_GE(box.width(), ui::title_room(box.windowTitle(), box.font()));
            auto* label = box.findChild<QLabel*>();
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), QString::fromUtf8("&Название организации:"));
            auto* name = box.findChild<QLineEdit*>();
            EXPECT_EQ(label->buddy(), name);
            EXPECT_EQ(QApplication::focusWidget(), name);
            EXPECT_EQ(name->text(), QString::fromUtf8(text));
        }};
        const std::vector<std::string> titles =
            answer_dialogs(acts, [&] { find<QPushButton>(&dialog, button)->click(); });
        EXPECT_EQ(titles, std::vector<std::string>{title});
    }
    EXPECT_EQ(OrganisationStore(dir.path()).list().size(), 2U) << "both boxes cancelled";
}

// Up and Down choose in the list wherever the keyboard is, and the keyboard starts there.
TEST_F(OrganisationNameBoxTest, TheArrowKeysReachTheList) {
    OrganisationStore store(dir.path());
    store.add(w("Лицей"));
    store.add(w("Школа № 7"));
    ui::OrganisationsDialog dialog(dir.path());
    std::vector<int> rows;
    std::string first_focus;
    answer_dialogs({[&](QDialog&) {
                       first_focus = QApplication::focusWidget()->objectName().toStdString();
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                       rows.push_back(dialog.current_row());
                       auto* close = find<QPushButton>(&dialog, "close_button");
                       close->setFocus();
                       QTest::keyClick(close, Qt::Key_Down);
                       rows.push_back(dialog.current_row());
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
                       rows.push_back(dialog.current_row());
                   }},
                   [&] { dialog.show_dialog(); });
    EXPECT_EQ(first_focus, "org_list");
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 1}));
}

}  // namespace
}  // namespace tarilon
