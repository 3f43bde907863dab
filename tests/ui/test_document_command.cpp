#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/program.h"
#include "document/form_items.h"
#include "journal/journal_store.h"
#include "settings/organisations.h"
#include "settings/settings_store.h"
#include "ui/print/preview_window.h"
#include "ui/print/print_settings.h"
#include "window_fixture.h"

namespace tarilon {
namespace {

using test::u;
using test::w;

// The whole program with its real windows; the preview's modal run is replaced.
class DocumentCommandTest : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        put_list("istvzn_b.txt", {"Пример: родительская плата", "Пример: аренда"});
        put_list("codes_b.txt", {"130", "120"});
        put_list("istvzn_vb.txt", {"Пример: платные услуги", "Пример: пожертвования"});
        put_list("codes_vb.txt", {"131", "180"});
        std::string settings;
        for (const char* line : {"bd_rs=40501810400000000207", "bd_ist=Бюджет:", "vb_rs=40703810000000000001",
                                 "vb_ist=Внебюджет:", "ist_separator=, "}) {
            settings += w(line) + "\r\n";
        }
        test::put_file(dir.path() / "settings.ini", settings);
        ui::PreviewHooks hooks;
        hooks.exec = [this](QDialog& window) {
            ++previews;
            preview_title = window.windowTitle();
        };
        hooks.has_printer = [] { return false; };
        ui::set_preview_hooks(hooks);
    }
    void TearDown() override {
        ui::set_preview_hooks({});
        WindowTest::TearDown();
    }

    void start() { program = start_program(CalendarDate{2026, 12, 19}); }

    ui::MainWindow* window() { return &program->main_window(); }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(window(), name); }
    const DocItem& item(std::string_view name) { return program->document_template().item(name); }
    std::string caption(std::string_view name) { return u(item(name).caption()); }
    std::string memo(std::string_view name) {
        const auto& lines = item(name).lines();
        return lines.size() == 1 ? u(lines[0]) : "<" + std::to_string(lines.size()) + " lines>";
    }

    // Runs `action` and answers the modal window it opens: records its name and closes it.
    std::string modal_name_after(const std::function<void()>& action) {
        std::string name;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr) {
                name = modal->objectName().toStdString();
                qobject_cast<QDialog*>(modal)->reject();
            }
        });
        action();
        return name;
    }

    std::unique_ptr<ui::Program> program;
    int previews = 0;
    QString preview_title;
};

TEST_F(DocumentCommandTest, F8FillsTheTemplateFromTheBudgetTabAndShowsThePreview) {
    start();
    type(edit("vb_summ_1"), "1234,56");
    EXPECT_EQ(edit("vb_summ_total")->text(), QString("1234,56"));
    QTest::keyClick(window(), Qt::Key_F8);
    ASSERT_EQ(previews, 1);
    // The slip's own date and the number proposed.
    EXPECT_EQ(preview_title, QString::fromUtf8("Предварительный просмотр — Объявление № 1 от 19.12.2026"));
    EXPECT_TRUE(messages.empty());
    for (const std::string_view total : form::kTotalFigures) {
        EXPECT_EQ(caption(total), "1234-56") << total;
    }
    EXPECT_EQ(caption(form::kWordsFirstLines[0]), "Одна тысяча двести тридцать четыре  ");
    EXPECT_EQ(caption(form::kWordsFirstLines[1]), "Одна тысяча двести тридцать четыре  ");
    EXPECT_EQ(caption(form::kKopecks[0]), "56");
    EXPECT_EQ(caption(form::kDates[0]), "19 декабря 2026г.");
    EXPECT_EQ(caption(form::kAccounts[0]), "40501810400000000207");
    for (const std::string_view line : form::kSourceLines) {
        EXPECT_EQ(memo(line), "Бюджет: Пример: родительская плата 1234-56") << line;
    }
    EXPECT_EQ(caption(form::kPartialRows[0].sum), "1234-56");
    EXPECT_EQ(caption(form::kPartialRows[0].code), "130");
}

TEST_F(DocumentCommandTest, TheOffBudgetTabMakesItsOwnDocument) {
    start();
    find<QTabWidget>(window(), "PageControl1")->setCurrentIndex(1);
    type(edit("vn_summ_1"), "100");
    QComboBox* name2 = find<QComboBox>(window(), "vn_vzn_2");
    QTest::keyClick(name2, Qt::Key_Down);  // the empty entry, then the first source
    QTest::keyClick(name2, Qt::Key_Down);
    QTest::keyClick(name2, Qt::Key_Down);
    type(edit("vn_summ_2"), "50,5");
    EXPECT_EQ(edit("vn_summ_total")->text(), QString("150,50"));
    QTest::keyClick(window(), Qt::Key_F8);
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(caption(form::kTotalFigures[2]), "150-50");
    EXPECT_EQ(caption(form::kAccounts[2]), "40703810000000000001");
    EXPECT_EQ(memo(form::kSourceLines[2]), "Внебюджет: Пример: платные услуги 100=, Пример: пожертвования 50-50");
    EXPECT_EQ(caption(form::kPartialRows[0].sum), "100");
    EXPECT_EQ(caption(form::kPartialRows[0].code), "131");
    EXPECT_EQ(caption(form::kPartialRows[1].sum), "50-50");
    EXPECT_EQ(caption(form::kPartialRows[1].code), "180");
    // The budget tab's document is a different one.
    find<QTabWidget>(window(), "PageControl1")->setCurrentIndex(0);
    type(edit("vb_summ_1"), "7");
    QTest::keyClick(window(), Qt::Key_F8);
    ASSERT_EQ(previews, 2);
    EXPECT_EQ(caption(form::kTotalFigures[2]), "7");
    EXPECT_EQ(memo(form::kSourceLines[2]), "Бюджет: Пример: родительская плата 7=");
}

TEST_F(DocumentCommandTest, AnEmptyTotalIsRefusedWithThePlainBoxAndTheFocusOnTheTotal) {
    start();
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_EQ(previews, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.toStdString(), "Не указана сумма");
    EXPECT_FALSE(messages[0].error);
    EXPECT_EQ(QApplication::focusWidget(), edit("vb_summ_total"));
    EXPECT_EQ(caption(form::kTotalFigures[0]), "56");  // the template is untouched
    // A total of zero typed on the off-budget tab is no total either.
    find<QTabWidget>(window(), "PageControl1")->setCurrentIndex(1);
    type(edit("vn_summ_total"), "0");
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_EQ(previews, 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text.toStdString(), "Не указана сумма");
    EXPECT_EQ(QApplication::focusWidget(), edit("vn_summ_total"));
}

// "." is an unshifted key of the Russian layout: typing an amount with it
// raises no box, and the slip is made from it.
TEST_F(DocumentCommandTest, AnAmountTypedWithAPointRaisesNoBoxAndF8ShowsThePreview) {
    start();
    type(edit("vb_summ_1"), "250.25");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(edit("vb_summ_total")->text(), QString("250,25"));
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(caption(form::kTotalFigures[0]), "250-25");
}

// A text that is not (yet) an amount: a red frame and a one-line hint while
// typing, the total of the valid rows; at F8 one box naming the row, the focus
// there, and no preview until it is mended.
TEST_F(DocumentCommandTest, AnAmountThatIsNoneIsMarkedWhileTypingAndStopsF8AtItsRow) {
    start();
    QComboBox* name2 = find<QComboBox>(window(), "vb_vzn_2");
    QTest::keyClick(name2, Qt::Key_Down);
    type(edit("vb_summ_1"), "5");
    type(edit("vb_summ_2"), "1,2,3");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(edit("vb_summ_2")->property("problem").toBool());
    EXPECT_FALSE(edit("vb_summ_1")->property("problem").toBool());
    EXPECT_EQ(edit("vb_summ_total")->text(), QString("5,00"));
    EXPECT_EQ(edit("vb_summ_prop")->text(), QString::fromUtf8("Пять "));
    QLabel* hint = find<QLabel>(window(), "vb_hint");
    EXPECT_EQ(hint->toolTip().toStdString(),
              "Сумма источника 2: «1,2,3» — не сумма в рублях и копейках (например 1234,56)");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_LE(hint->sizeHint().height(), 2 * hint->fontMetrics().height());
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(message_texts(),
              std::vector<std::string>{"Сумма источника 2: «1,2,3» — не сумма в рублях и копейках (например 1234,56)"});
    EXPECT_TRUE(messages[0].error);
    EXPECT_EQ(QApplication::focusWidget(), edit("vb_summ_2"));
    // Mended, the frame and the hint go, and F8 makes the slip.
    edit("vb_summ_2")->clear();
    type(edit("vb_summ_2"), "1 750");
    EXPECT_FALSE(edit("vb_summ_2")->property("problem").toBool());
    EXPECT_EQ(hint->text(), QString());
    EXPECT_EQ(edit("vb_summ_total")->text(), QString("1755,00"));
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(messages.size(), 1u);
}

// Row 1 has its source chosen from the start: without an amount it is simply
// no row; a source the user chose in another row without an amount is named.
TEST_F(DocumentCommandTest, ARowWithASourceAndNoAmount) {
    start();
    QComboBox* name2 = find<QComboBox>(window(), "vb_vzn_2");
    QTest::keyClick(name2, Qt::Key_Down);
    type(edit("vb_summ_2"), "7");
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(memo(form::kSourceLines[0]), "Бюджет: Пример: родительская плата 7=");
    QComboBox* name3 = find<QComboBox>(window(), "vb_vzn_3");
    QTest::keyClick(name3, Qt::Key_Down);
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(message_texts(), std::vector<std::string>{"Сумма источника 3 не указана."});
    EXPECT_EQ(QApplication::focusWidget(), edit("vb_summ_3"));
}

// An amount in a row whose source was taken away is marked as it is typed and
// stops F8 at its row, instead of being left out of the total and the slip.
TEST_F(DocumentCommandTest, AnAmountInARowWithoutASourceStopsF8AtItsRow) {
    start();
    type(edit("vb_summ_1"), "800");
    type(edit("vb_summ_2"), "444");  // row 2 has no source
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(edit("vb_summ_total")->text(), QString("800,00"));
    EXPECT_TRUE(edit("vb_summ_2")->property("problem").toBool());
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(message_texts(),
              std::vector<std::string>{"Сумма источника 2 указана без источника взноса: она не войдёт "
                                       "ни в итог, ни в документ. Выберите источник или сотрите сумму."});
    EXPECT_EQ(QApplication::focusWidget(), edit("vb_summ_2"));
    // Ctrl+P refuses it the same way, without printing.
    QTest::keyClick(window(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(previews, 0);
    // Given its source, the row counts.
    QTest::keyClick(find<QComboBox>(window(), "vb_vzn_2"), Qt::Key_Down);
    EXPECT_EQ(edit("vb_summ_total")->text(), QString("1244,00"));
    QTest::keyClick(window(), Qt::Key_F8);
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(caption(form::kTotalFigures[0]), "1244");
}

// What is pasted into an amount box reaches the page as the amount it shows:
// spaces of any width between the groups, a line end, a currency after it.
TEST_F(DocumentCommandTest, PastedAmountsReachThePageWhole) {
    struct Pasted {
        const char* text;
        const char* figures;
    };
    const Pasted cases[] = {
        {"123456,78", "123456-78"},         {"12 345,67", "12345-67"},    {"1\u00A0234,56", "1234-56"},
        {"1\u202F234,56", "1234-56"},       {"1\u2009234,56", "1234-56"}, {"1234,56\n", "1234-56"},
        {"1 234,56 \u20BD", "1234-56"},     {"1 234,56 р.", "1234-56"},   {"1 234,56 руб.\r\n", "1234-56"},
        {"999 999 999,99", "999999999-99"},
    };
    start();
    QLineEdit* amount = edit("vb_summ_1");
    for (const Pasted& c : cases) {
        QApplication::clipboard()->setText(QString::fromUtf8(c.text));
        amount->setFocus();
        amount->selectAll();
        QTest::keyClick(amount, Qt::Key_V, Qt::ControlModifier);
        EXPECT_FALSE(amount->property("problem").toBool()) << c.text;
        QTest::keyClick(window(), Qt::Key_F8);
        EXPECT_TRUE(messages.empty()) << c.text << ": " << (messages.empty() ? "" : message_texts().front());
        messages.clear();
        EXPECT_EQ(caption(form::kTotalFigures[0]), c.figures) << c.text;
        EXPECT_EQ(caption(form::kPartialRows[0].sum), c.figures) << c.text;
    }
    EXPECT_EQ(previews, static_cast<int>(std::size(cases)));
}

// A slip that disagrees with itself is asked about at F8 and Ctrl+P, one box
// of its lines, "Продолжить" or "Отмена"; the page is the one asked for.
TEST_F(DocumentCommandTest, ASlipThatDisagreesWithItselfIsAskedAbout) {
    struct Case {
        const char* what;
        std::function<void()> enter;
        const char* question;  // UTF-8, the lines before "Напечатать документ так, как он есть?"
    };
    const Case cases[] = {
        {"the off-budget total changed by hand",
         [this] {
             find<QTabWidget>(window(), "PageControl1")->setCurrentIndex(1);
             type(edit("vn_summ_1"), "100");
             edit("vn_summ_total")->clear();
             type(edit("vn_summ_total"), "150");
         },
         "Сумма 150,00 не равна сумме источников 100,00"},
        {"words typed over the total's",
         [this] {
             type(edit("vb_summ_1"), "1000");
             edit("vb_summ_prop")->clear();
             type(edit("vb_summ_prop"), QString::fromUtf8("Сто"));
         },
         "Сумма прописью «Сто» — не сумма 1000,00 («Одна тысяча»)"},
        {"a date that is no day",
         [this] {
             type(edit("vb_summ_1"), "5");
             edit("vb_date")->clear();
             type(edit("vb_date"), QString::fromUtf8("31 февраля 2027г."));
             EXPECT_TRUE(edit("vb_date")->property("problem").toBool());
             EXPECT_EQ(edit("vb_date")->toolTip(), QString::fromUtf8("Дата «31 февраля 2027г.» — не день календаря"));
         },
         "Дата «31 февраля 2027г.» — не день календаря"},
    };
    // Sound requisites of both kinds: their box does not come first.
    std::string settings;
    for (const char* prefix : {"bd_", "vb_"}) {
        for (const char* line :
             {"inn=7702235133/770201001", "rs=40102810545370000003", "from=МБОУ СОШ № 7", "bank=ГУ Банка России по ЦФО",
              "to=УФК по г. Москве", "ist=Источник взноса -", "bic=004525988"}) {
            settings += prefix + w(line) + "\r\n";
        }
    }
    test::put_file(dir.path() / "settings.ini", settings);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        c.enter();
        const std::string asked = std::string(c.question) + "\nНапечатать документ так, как он есть?";
        const auto asked_last = [&] { return !choices.empty() && choices.back().text == asked; };
        choice = "Отмена";
        QTest::keyClick(window(), Qt::Key_F8);
        ASSERT_TRUE(asked_last()) << (choices.empty() ? "(none)" : choices.back().text);
        EXPECT_EQ(choices.back().buttons,
                  (QStringList{QString::fromUtf8("&Продолжить"), QString::fromUtf8("&Отмена")}));
        EXPECT_EQ(previews, 0);
        choices.clear();
        QTest::keyClick(window(), Qt::Key_P, Qt::ControlModifier);  // printing asks the same
        EXPECT_TRUE(asked_last());
        EXPECT_EQ(previews, 0);
        choice = "Продолжить";
        QTest::keyClick(window(), Qt::Key_F8);
        EXPECT_EQ(previews, 1);
        EXPECT_TRUE(messages.empty());
        previews = 0;
        choices.clear();
        program.reset();
    }
}

// The preview's title (and so the print job and the PDF's name) gives the
// day the page shows, never today in place of a date that is no day.
TEST_F(DocumentCommandTest, TheTitleGivesTheDateThePageShows) {
    start();
    type(edit("vb_summ_1"), "5");
    edit("vb_date")->clear();
    type(edit("vb_date"), QString::fromUtf8("31 февраля 2027г."));
    QTest::keyClick(window(), Qt::Key_F8);
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(preview_title, QString::fromUtf8("Предварительный просмотр — Объявление № 1 от 31 февраля 2027г."));
    EXPECT_EQ(caption("QRLabel7"), "31 февраля 2027г.");
    edit("vb_date")->clear();
    type(edit("vb_date"), QString::fromUtf8("5 января 2027г."));
    EXPECT_FALSE(edit("vb_date")->property("problem").toBool());
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_EQ(preview_title, QString::fromUtf8("Предварительный просмотр — Объявление № 1 от 05.01.2027"));
}

// Typed words the words lines cannot hold are refused, not printed with their middle cut.
TEST_F(DocumentCommandTest, TypedWordsThatDoNotFitAreRefused) {
    start();
    type(edit("vb_summ_1"), "7");
    QString words;
    for (int i = 0; i < 12; ++i) {
        words += QString::fromUtf8("семьсот семьдесят семь ");
    }
    edit("vb_summ_prop")->clear();
    type(edit("vb_summ_prop"), words);
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_EQ(previews, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].error);
    EXPECT_EQ(messages[0].text, QString::fromUtf8("Сумма прописью «") + words.trimmed() +
                                    QString::fromUtf8("» не помещается в две строки бланка: сократите её."));
}

TEST_F(DocumentCommandTest, AFillingErrorShowsTheErrorBoxAndNoPreview) {
    start();
    test::put_file(dir.path() / "settings.ini", "cb_font_size=abc\r\n");
    type(edit("vb_summ_1"), "5");
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(message_texts(), std::vector<std::string>{test::box(message(Msg::NotAnInteger, {"abc"}))});
    // The settings are read before anything is set: the template is untouched.
    EXPECT_EQ(caption(form::kDates[0]), "13 августа 2003г.");
}

TEST_F(DocumentCommandTest, TheMenuOpensTheRealWindowsAndClosingThemReloadsNothing) {
    start();
    test::put_file(dir.path() / "help.rtf", "{\\rtf1 help}");
    // A list changed on disk shows only after a save in the list editor.
    put_list("istvzn_b.txt", {"Пример: новый источник"});
    EXPECT_EQ(modal_name_after([&] { find<QAction>(window(), "N12")->trigger(); }), "TForm7");
    EXPECT_EQ(modal_name_after([&] { find<QAction>(window(), "N13")->trigger(); }), "TForm6");
    EXPECT_EQ(program->requisites_dialog().kind, AccountKind::Budget);
    EXPECT_EQ(modal_name_after([&] { find<QAction>(window(), "N14")->trigger(); }), "TForm6");
    EXPECT_EQ(program->requisites_dialog().kind, AccountKind::OffBudget);
    EXPECT_EQ(modal_name_after([&] { find<QAction>(window(), "G1")->trigger(); }), "TForm4");
    EXPECT_EQ(find<QComboBox>(window(), "vb_vzn_1")->itemText(0), QString::fromUtf8("Пример: родительская плата"));
    EXPECT_EQ(find<QLineEdit>(window(), "vb_date")->text(), QString::fromUtf8("19 декабря 2026г."));
    EXPECT_TRUE(messages.empty()) << message_texts().front();
}

// "Нумеровать объявления" saved in the options dialog shows or hides the
// number fields of both tabs at once, without a restart; a cancel changes nothing.
TEST_F(DocumentCommandTest, TheNumberFieldsFollowTheNumberingOptionOnceSaved) {
    start();
    const auto fields_shown = [&] {
        std::vector<bool> shown;
        for (const char* name : {"vb_number", "Label_number_b", "vn_number", "Label_number_vb"}) {
            shown.push_back(!find<QWidget>(window(), name)->isHidden());
        }
        return shown;
    };
    const std::vector<bool> all(4, true);
    const std::vector<bool> none(4, false);
    EXPECT_EQ(fields_shown(), all);
    EXPECT_EQ(edit("vb_number")->text(), QString("1"));
    // Untick the box, then save or cancel.
    const auto set_numbering = [&](bool ticked, const char* button) {
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            find<QCheckBox>(modal, "cb_numbering")->setChecked(ticked);
            find<QPushButton>(modal, button)->click();
        });
        find<QAction>(window(), "N12")->trigger();
    };
    set_numbering(false, "cancel_button");
    EXPECT_EQ(fields_shown(), all);
    set_numbering(false, "save_button");
    EXPECT_EQ(fields_shown(), none);
    EXPECT_EQ(SettingsStore(dir.path()).value("cb_numbering"), "1");
    set_numbering(true, "save_button");
    EXPECT_EQ(fields_shown(), all);
    EXPECT_EQ(edit("vn_number")->text(), QString("1")) << "the next number is proposed again";
    EXPECT_TRUE(messages.empty()) << message_texts().front();
}

// The check before the slip leaves the program: the requisites of the tab's
// kind and of the chosen organisation, empty where the page needs them or
// failing their control digits, listed in one box before the preview.
class RequisitesCheckTest : public DocumentCommandTest {
protected:
    // Sound requisites of both kinds, lines of settings.ini.
    static std::vector<std::string> sound(const std::string& prefix) {
        return {prefix + "inn=7702235133/770201001", prefix + "rs=40102810545370000003",
                prefix + "from=МБОУ СОШ № 7",        prefix + "bank=ГУ Банка России по ЦФО",
                prefix + "to=УФК по г. Москве",      prefix + "deb=",
                prefix + "ist=Источник взноса -",    prefix + "bic=004525988"};
    }
    void put_settings(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const auto& line : lines) {
            bytes += w(line) + "\r\n";
        }
        test::put_file(dir.path() / "settings.ini", bytes);
    }
    void set_box(QDialog& dialog, const char* name, const char* utf8) {
        dialog.findChild<QLineEdit*>(name)->setText(QString::fromUtf8(utf8));
    }
    static void save(QDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>("save_button"), Qt::LeftButton);
    }
};

TEST_F(RequisitesCheckTest, SoundRequisitesGoStraightToThePreview) {
    std::vector<std::string> lines = sound("bd_");
    lines.emplace_back("cb_bic_type=1");  // the BIC printed, and filled in
    put_settings(lines);
    start();
    type(edit("vb_summ_1"), "5");
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_TRUE(choices.empty());
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(caption(form::kCreditBoxBicValue), "004525988");
}

TEST_F(RequisitesCheckTest, OneBoxListsTheWarningsAndContinueReachesThePreview) {
    start();  // the fixture's settings: an account and the sources' start, nothing else
    type(edit("vb_summ_1"), "5");
    QTest::keyClick(window(), Qt::Key_F8);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].text,
              "Реквизиты «Бюджет» для объявления заполнены не полностью или с ошибками:\n\n"
              "ИНН: Не заполнено\nОт кого: Не заполнено\nБанк получателя: Не заполнено\nПолучатель: Не заполнено\n\n"
              "Исправить реквизиты или продолжить с ними?");
    EXPECT_EQ(choices[0].buttons, (QStringList{QString::fromUtf8("&Исправить реквизиты"),
                                               QString::fromUtf8("&Продолжить"), QString::fromUtf8("&Отмена")}));
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(caption(form::kAccounts[0]), "40501810400000000207");
}

TEST_F(RequisitesCheckTest, CancelReturnsToTheMainWindowWithNothingMade) {
    start();
    type(edit("vb_summ_1"), "5");
    choice = "Отмена";
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_EQ(choices.size(), 1u);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(caption(form::kTotalFigures[0]), "56") << "the template is untouched";
    EXPECT_TRUE(messages.empty());
}

// "Исправить реквизиты" opens the dialog of the tab's kind; once saved, the
// requisites are read and checked again, and sound ones go on to the preview.
TEST_F(RequisitesCheckTest, FixOpensTheDialogOfTheTabsKindAndASaveChecksAgain) {
    put_settings(sound("bd_"));
    start();
    find<QTabWidget>(window(), "PageControl1")->setCurrentIndex(1);
    type(edit("vn_summ_1"), "5");
    choice = "Исправить реквизиты";
    const std::vector<std::string> titles = answer_dialogs({[&](QDialog& dialog) {
                                                               for (const std::string& line : sound("vb_")) {
                                                                   const auto eq = line.find('=');
                                                                   const std::string box =
                                                                       "txt_" + line.substr(3, eq - 3);
                                                                   set_box(dialog, box.c_str(), line.c_str() + eq + 1);
                                                               }
                                                               save(dialog);
                                                           }},
                                                           [&] { QTest::keyClick(window(), Qt::Key_F8); });
    EXPECT_EQ(titles, std::vector<std::string>{"Реквизиты — Внебюджет"});
    EXPECT_EQ(choices.size(), 1u) << "checked again, and sound";
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(caption(form::kAccounts[2]), "40102810545370000003");
    EXPECT_EQ(memo(form::kPayers[0]), "МБОУ СОШ № 7");
}

// Saved with a warning left (the dialog asked), the box comes again; a dialog
// closed without saving returns to the main window.
TEST_F(RequisitesCheckTest, ASaveLeavingAWarningAsksAgainAndACancelledDialogReturns) {
    std::vector<std::string> lines = sound("bd_");
    lines[0] = "bd_inn=7702235134";
    put_settings(lines);
    start();
    type(edit("vb_summ_1"), "5");
    choice = "Исправить реквизиты";
    std::vector<std::string> titles = answer_dialogs({[&](QDialog& dialog) {
                                                         set_box(dialog, "txt_deb", "30101810400000000225");
                                                         choice = "Продолжить";
                                                         save(dialog);
                                                     }},
                                                     [&] { QTest::keyClick(window(), Qt::Key_F8); });
    EXPECT_EQ(titles, std::vector<std::string>{"Реквизиты — Бюджет"});
    EXPECT_EQ(questions.size(), 1u) << "the dialog asked whether to save anyway";
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[1].text,
              "Реквизиты «Бюджет» для объявления заполнены не полностью или с ошибками:\n\n"
              "ИНН: Контрольная цифра ИНН не сходится\n\nИсправить реквизиты или продолжить с ними?");
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(caption(form::kDebitAccount), "30101810400000000225");

    // Once more from the menu: the key would wait for the window system to make the main window active again.
    choice = "Исправить реквизиты";
    titles =
        answer_dialogs({[](QDialog& dialog) { dialog.reject(); }}, [&] { find<QAction>(window(), "N4")->trigger(); });
    EXPECT_EQ(titles, std::vector<std::string>{"Реквизиты — Бюджет"});
    EXPECT_EQ(choices.size(), 3u);
    EXPECT_EQ(previews, 1);
}

// The amounts come first; an empty total is refused before any requisite is looked at.
TEST_F(RequisitesCheckTest, AmountProblemsComeFirst) {
    start();
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_EQ(message_texts(), std::vector<std::string>{"Не указана сумма"});
    type(edit("vb_summ_1"), "1,234");
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_TRUE(choices.empty());
    EXPECT_EQ(previews, 0);
}

// The requisites checked are the chosen organisation's, and the box names it.
TEST_F(RequisitesCheckTest, TheChosenOrganisationsRequisitesAreChecked) {
    put_settings(sound("bd_"));
    const Organisation school = OrganisationStore(dir.path()).add(w("Школа № 7"));
    start();
    type(edit("vb_summ_1"), "5");
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_TRUE(choices.empty());
    EXPECT_EQ(previews, 1);

    window()->choose_organisation(1);
    ASSERT_EQ(window()->current_organisation().id, school.id);
    QTest::keyClick(window(), Qt::Key_F8);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].text.substr(0, choices[0].text.find('\n')),
              "Реквизиты «Бюджет — Школа № 7» для объявления заполнены не полностью или с ошибками:");
    EXPECT_EQ(previews, 2);
}

// Ctrl+P: the page goes to the printer at once by the preview's print
// command, after the checks F8 makes, and the slip is recorded as a print.
class PrintAtOnceTest : public DocumentCommandTest {
protected:
    void SetUp() override {
        DocumentCommandTest::SetUp();
        ui::PreviewHooks hooks;
        hooks.exec = [this](QDialog&) { ++previews; };
        hooks.has_printer = [] { return true; };
        hooks.make_printer = [this](const ui::PrintSettings& settings) {
            ++printers_made;
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QString::fromStdString(printed().string()));
            ui::apply_print_settings(settings, *printer);
            return printer;
        };
        ui::set_preview_hooks(hooks);
    }
    std::filesystem::path printed() const { return dir.path() / "printed.pdf"; }
    std::size_t slips() const {
        const std::optional<JournalStore> journal = JournalStore::open_for_reading(dir.path());
        return journal ? journal->list().size() : 0;
    }
    void ctrl_p() { QTest::keyClick(window(), Qt::Key_P, Qt::ControlModifier); }

    int printers_made = 0;
};

TEST_F(PrintAtOnceTest, PrintsTheOpenTabsSlipWithoutThePreviewAndRecordsIt) {
    start();
    find<QTabWidget>(window(), "PageControl1")->setCurrentIndex(1);
    type(edit("vn_summ_1"), "100");
    ctrl_p();
    EXPECT_TRUE(messages.empty()) << message_texts().front();
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(printers_made, 1);
    ASSERT_TRUE(std::filesystem::exists(printed()));
    EXPECT_GT(std::filesystem::file_size(printed()), 1000u);
    EXPECT_EQ(caption(form::kAccounts[2]), "40703810000000000001");  // the off-budget slip
    EXPECT_EQ(memo(form::kSourceLines[2]), "Внебюджет: Пример: платные услуги 100=");
    EXPECT_EQ(slips(), 1u);
    EXPECT_EQ(edit("vn_number")->text(), QString("2"));  // the next number proposed
}

TEST_F(PrintAtOnceTest, TheChecksOfF8StopItBeforeAnythingIsPrinted) {
    start();
    // No total: the plain box, the focus on the total.
    ctrl_p();
    EXPECT_EQ(message_texts(), std::vector<std::string>{"Не указана сумма"});
    EXPECT_EQ(QApplication::focusWidget(), edit("vb_summ_total"));
    // An amount that is none: the box naming its row.
    messages.clear();
    type(edit("vb_summ_1"), "1,2,3");
    ctrl_p();
    EXPECT_EQ(message_texts(),
              std::vector<std::string>{"Сумма источника 1: «1,2,3» — не сумма в рублях и копейках (например 1234,56)"});
    EXPECT_EQ(QApplication::focusWidget(), edit("vb_summ_1"));
    EXPECT_EQ(printers_made, 0);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(slips(), 0u);
}

// The requisites' box comes before the printer as before the preview.
TEST_F(PrintAtOnceTest, TheRequisitesBoxComesBeforeThePrinter) {
    start();
    type(edit("vb_summ_1"), "5");
    choice = "Отмена";
    ctrl_p();
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].text.substr(0, choices[0].text.find('\n')),
              "Реквизиты «Бюджет» для объявления заполнены не полностью или с ошибками:");
    EXPECT_EQ(printers_made, 0);
    EXPECT_EQ(slips(), 0u);
    choice = "Продолжить";
    find<QAction>(window(), "printAction")->trigger();
    EXPECT_EQ(choices.size(), 2u);
    EXPECT_EQ(printers_made, 1);
    EXPECT_EQ(slips(), 1u);
    EXPECT_EQ(previews, 0);
}

// The preview would show a text the form cannot hold; printing without it asks first.
TEST_F(PrintAtOnceTest, ATextTheFormCannotHoldIsAskedAboutFirst) {
    std::string bank;
    for (int i = 0; i < 60; ++i) {
        bank += "Очень длинное название банка ";
    }
    test::put_file(dir.path() / "settings.ini",
                   w("bd_bank=" + bank + "\r\nbd_rs=40501810400000000207\r\nist_separator=, \r\n"));
    start();
    type(edit("vb_summ_1"), "5");
    answer = false;
    ctrl_p();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Не помещается на бланке: Банк получателя.\nНапечатать документ так, как он есть?");
    EXPECT_EQ(printers_made, 0);
    EXPECT_EQ(slips(), 0u);
    answer = true;
    ctrl_p();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(printers_made, 1);
    EXPECT_EQ(slips(), 1u);
    EXPECT_TRUE(messages.empty()) << message_texts().front();
}

}  // namespace
}  // namespace tarilon
