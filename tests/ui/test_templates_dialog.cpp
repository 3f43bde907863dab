// "Шаблоны": the open tab saved under a name, a tab filled from one in two keys, renamed, removed, a damaged file
// refused.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "settings/deposit_templates.h"
#include "window_fixture.h"

namespace tarilon {
namespace {

using test::u;
using test::w;

class TemplatesTest : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        put_list("istvzn_b.txt", {"Родительская плата", "Аренда"});
        put_list("codes_b.txt", {"130", "120"});
        put_list("istvzn_vb.txt", {"Платные услуги"});
        put_list("codes_vb.txt", {"131"});
        test::put_file(dir.path() / "settings.ini", w("bd_rs=40501810400000000207\r\nvb_rs=40703810000000000001\r\n"));
        program = start_program(CalendarDate{2026, 12, 19});
        program->templates_dialog().set_ask_name([this](QWidget&, const QString& title, const QString& text) {
            asked.push_back(title.toStdString() + ": " + text.toStdString());
            if (names.empty()) {
                return std::optional<QString>();
            }
            const QString next = names.front();
            names.erase(names.begin());
            return std::optional<QString>(next);
        });
    }
    ui::MainWindow* window() { return &program->main_window(); }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(window(), name); }
    // Ctrl+T, then what `act` does in the dialog once the keyboard is in its list.
    void with_templates(const std::function<void(QDialog&)>& act) {
        // The main window has the keyboard again once a window over it closed.
        window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        const auto in_list = [&](QDialog& dialog) {
            auto* list = find<QListWidget>(&dialog, "template_list");
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == list; }))
                << "the keyboard starts in the list";
            act(dialog);
        };
        const std::vector<std::string> titles =
            answer_dialogs({in_list}, [&] { QTest::keyClick(window(), Qt::Key_T, Qt::ControlModifier); });
        EXPECT_EQ(titles.size(), 1U) << "Ctrl+T opens the dialog";
    }
    QStringList listed() {
        QStringList out;
        auto* list = find<QListWidget>(&program->templates_dialog(), "template_list");
        for (int i = 0; i < list->count(); ++i) {
            out << list->item(i)->text();
        }
        return out;
    }

    std::unique_ptr<ui::Program> program;
    std::vector<QString> names;
    std::vector<std::string> asked;
};

TEST_F(TemplatesTest, TheTabSavedUnderANameFillsItAgainInTwoKeys) {
    type(edit("vb_summ_1"), "15300");
    type(find<QComboBox>(window(), "vb_vzn_2")->lineEdit(), "Аренда");
    type(edit("vb_summ_2"), "700,5");
    names = {"Плата за декабрь"};
    with_templates([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Шаблоны — Основная организация");
        EXPECT_TRUE(listed().isEmpty());
        find<QPushButton>(&dialog, "save_button")->click();
        EXPECT_EQ(listed(),
                  QStringList{QString::fromUtf8("Плата за декабрь — Бюджет: Родительская плата 15300, Аренда 700,5")});
    });
    EXPECT_EQ(asked, std::vector<std::string>{"Сохранить вкладку как шаблон: "});
    const std::vector<DepositTemplate> stored = TemplateStore(dir.path(), {}).list();
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(u(stored[0].rows[1].source_name), "Аренда");
    EXPECT_EQ(stored[0].rows[1].source_code, "120");

    // Another day: the tab emptied; Ctrl+T and Enter fill it, its date kept.
    for (const char* box : {"vb_summ_1", "vb_summ_2"}) {
        edit(box)->selectAll();
        QTest::keyClick(edit(box), Qt::Key_Delete);
    }
    ASSERT_EQ(edit("vb_summ_total")->text(), QString());
    with_templates([&](QDialog& dialog) {
        QTest::keyClick(find<QListWidget>(&dialog, "template_list"), Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(edit("vb_summ_1")->text(), QString("15300"));
    EXPECT_EQ(edit("vb_summ_2")->text(), QString("700,5"));
    EXPECT_EQ(edit("vb_summ_total")->text(), QString("16000,50"));
    EXPECT_EQ(find<QComboBox>(window(), "vb_code_2")->currentText(), QString("120"));
    EXPECT_EQ(edit("vb_date")->text(), QString::fromUtf8("19 декабря 2026г."));
    EXPECT_TRUE(questions.empty()) << "the emptied tab held nothing unprinted";
}

TEST_F(TemplatesTest, AnOffBudgetTemplateOpensItsTabAndAnUnprintedTabIsAskedAbout) {
    TemplateStore store(dir.path(), {});
    DepositTemplate services;
    services.name = w("Услуги");
    services.kind = AccountKind::OffBudget;
    services.rows[0] = {w("Платные услуги"), "131", "250"};
    store.save(services);
    find<QTabWidget>(window(), "PageControl1")->setCurrentIndex(1);
    type(edit("vn_summ_1"), "1");
    find<QTabWidget>(window(), "PageControl1")->setCurrentIndex(0);
    answer = false;
    with_templates(
        [&](QDialog& dialog) { QTest::keyClick(find<QListWidget>(&dialog, "template_list"), Qt::Key_Return); });
    EXPECT_EQ(questions.size(), 1U);
    EXPECT_EQ(edit("vn_summ_1")->text(), QString("1")) << "\"Нет\" keeps the tab";
    answer = true;
    with_templates(
        [&](QDialog& dialog) { QTest::keyClick(find<QListWidget>(&dialog, "template_list"), Qt::Key_Return); });
    EXPECT_EQ(find<QTabWidget>(window(), "PageControl1")->currentIndex(), 1);
    EXPECT_EQ(edit("vn_summ_total")->text(), QString("250,00"));
}

TEST_F(TemplatesTest, RenameAndRemoveAskAndARefusedNameChangesNothing) {
    TemplateStore store(dir.path(), {});
    for (const char* name : {"Аренда", "Плата"}) {
        DepositTemplate t;
        t.name = w(name);
        store.save(t);
    }
    names = {"плата", "Аренда зала"};
    with_templates([&](QDialog& dialog) {
        find<QPushButton>(&dialog, "rename_button")->click();  // "плата" is taken
        EXPECT_EQ(listed().size(), 2);
        find<QPushButton>(&dialog, "rename_button")->click();
        answer = false;
        find<QPushButton>(&dialog, "remove_button")->click();
        EXPECT_EQ(listed().size(), 2);
        answer = true;
        find<QListWidget>(&dialog, "template_list")->setCurrentRow(1);
        find<QPushButton>(&dialog, "remove_button")->click();
    });
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].text.toStdString(), "Шаблон «плата» уже есть.");
    EXPECT_EQ(questions, (std::vector<std::string>{"Удалить шаблон «Аренда зала»?", "Удалить шаблон «Плата»?"}));
    const std::vector<DepositTemplate> left = store.list();
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(u(left[0].name), "Аренда зала");
}

TEST_F(TemplatesTest, ADamagedFileShowsTheErrorAnEmptyListAndIsKept) {
    const auto file = templates_file(dir.path(), {});
    test::put_file(file, "kind=budget\r\n");
    names = {"Новый"};
    with_templates([&](QDialog& dialog) {
        EXPECT_TRUE(listed().isEmpty());
        find<QPushButton>(&dialog, "save_button")->click();
    });
    ASSERT_EQ(messages.size(), 2U);
    EXPECT_EQ(messages[0].text.toStdString(),
              "Файл шаблонов «" + file.string() +
                  "» повреждён (строка 1): шаблоны не прочитаны. Исправьте файл или удалите его.");
    EXPECT_EQ(test::file_bytes(file), "kind=budget\r\n");
}

}  // namespace
}  // namespace tarilon
