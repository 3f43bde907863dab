#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <stdexcept>

#include "app/program.h"
#include "ui/widgets/list_grid.h"
#include "window_fixture.h"

namespace tarilon::test {
namespace {

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

class MainWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        put_list("istvzn_b.txt", {"Пример: бюджет А", "Пример: бюджет Б", "Пример: бюджет В"});
        put_list("codes_b.txt", {"11", "12", "13"});
        put_list("istvzn_vb.txt", {"Пример: внебюджет А", "Пример: внебюджет Б", "Пример: внебюджет В"});
        put_list("codes_vb.txt", {"21", "22", "23"});
    }

    void start() { program = start_program(CalendarDate{2003, 8, 13}); }

    ui::MainWindow* window() { return &program->main_window(); }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(window(), name); }
    QComboBox* box(const char* name) { return find<QComboBox>(window(), name); }
    QAction* action(const char* name) { return find<QAction>(window(), name); }
    QString text(const char* name) {
        QWidget* w = find<QWidget>(window(), name);
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            return c->currentText();
        }
        return qobject_cast<QLineEdit*>(w)->text();
    }
    QStringList items(const char* name) {
        QStringList out;
        QComboBox* b = box(name);
        for (int i = 0; i < b->count(); ++i) {
            out << b->itemText(i);
        }
        return out;
    }
    // Tab, from `first` on, goes through the widgets named, in order.
    static void expect_tab_order(QWidget* first, const std::vector<const char*>& order) {
        first->setFocus();
        for (const char* expected : order) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            if (qobject_cast<QComboBox*>(focus->parentWidget()) != nullptr) {
                focus = focus->parentWidget();  // the line edit of an editable list
            }
            EXPECT_EQ(focus->objectName(), expected);
            QTest::keyClick(focus, Qt::Key_Tab);
        }
    }
    void open_tab(int index) { find<QTabWidget>(window(), "PageControl1")->setCurrentIndex(index); }
    // Chooses with the arrow keys, as a user going through the closed list does.
    void press(const char* name, Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(box(name), key);
        }
    }

    std::unique_ptr<ui::Program> program;
};

TEST_F(MainWindowTest, StartsWithTodayInBothDateBoxesAndTheFirstSourceInRowOne) {
    start();
    EXPECT_EQ(window()->windowTitle(), q("Тарилон v2.2"));
    EXPECT_EQ(text("vb_date"), q("13 августа 2003г."));
    EXPECT_EQ(text("vn_date"), q("13 августа 2003г."));
    EXPECT_EQ(text("vb_vzn_1"), q("Пример: бюджет А"));
    EXPECT_EQ(text("vb_code_1"), q("11"));
    EXPECT_EQ(text("vn_vzn_1"), q("Пример: внебюджет А"));
    EXPECT_EQ(text("vn_code_1"), q("21"));
    for (const char* name : {"vb_vzn_2", "vb_code_2", "vn_vzn_4", "vn_code_3", "vb_summ_total", "vb_summ_prop"}) {
        EXPECT_EQ(text(name), QString()) << name;
    }
    EXPECT_EQ(items("vb_vzn_4"), (QStringList{q("Пример: бюджет А"), q("Пример: бюджет Б"), q("Пример: бюджет В")}));
    EXPECT_EQ(items("vn_vzn_1").size(), 3);
    EXPECT_EQ(items("vn_vzn_2"),
              (QStringList{"", q("Пример: внебюджет А"), q("Пример: внебюджет Б"), q("Пример: внебюджет В")}));
    EXPECT_EQ(items("vn_code_4"), (QStringList{"21", "22", "23"}));
    EXPECT_TRUE(messages.empty());
    // The two date boxes are independent afterwards.
    QTest::keyClicks(edit("vb_date"), "x");
    EXPECT_EQ(text("vb_date"), q("13 августа 2003г.x"));
    EXPECT_EQ(text("vn_date"), q("13 августа 2003г."));
}

TEST_F(MainWindowTest, IsLaidOutAsAFixedWindowWithItsTabOrder) {
    start();
    EXPECT_EQ(window()->centralWidget()->size(), QSize(629, 276));
    EXPECT_EQ(window()->minimumSize(), window()->maximumSize());
    EXPECT_FALSE(window()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(find<QTabWidget>(window(), "PageControl1")->currentWidget()->objectName(), "TabSheet1");
    // The boxes take the largest amount with its groups and a currency whole.
    EXPECT_EQ(edit("vn_summ_3")->maxLength(), 21);
    type(edit("vb_summ_1"), q("999 999 999,99 руб."));
    EXPECT_EQ(text("vb_summ_1"), q("999 999 999,99 руб."));
    EXPECT_EQ(text("vb_summ_total"), q("999999999,99"));

    // Tab goes from the document button through the date, the number and the
    // rows; the total, the words, the tab strip and the organisation box
    // (chosen with the mouse) are skipped.
    const std::vector<const char*> order = {"Button1",  "vb_date",   "vb_number", "vb_vzn_1", "vb_code_1", "vb_summ_1",
                                            "vb_vzn_2", "vb_code_2", "vb_summ_2", "vb_vzn_3", "vb_code_3", "vb_summ_3",
                                            "vb_vzn_4", "vb_code_4", "vb_summ_4", "Button1"};
    expect_tab_order(find<QPushButton>(window(), "Button1"), order);
}

TEST_F(MainWindowTest, HasTheMenuWithItsSeparatorsAndShortcuts) {
    start();
    QMenuBar* bar = window()->menuBar();
    QStringList top;
    for (QAction* a : bar->actions()) {
        top << a->text();
    }
    EXPECT_EQ(top, (QStringList{q("&Файл"), q("&Документ"), q("&Настройки"), q("&Помощь")}));
    EXPECT_EQ(bar->actions().last(), action("G1"));  // an item of the bar itself
    EXPECT_EQ(action("G1")->menu(), nullptr);
    EXPECT_EQ(action("G1")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(action("N4")->shortcut(), QKeySequence(Qt::Key_F8));
    QStringList settings;
    for (QAction* a : bar->actions()[2]->menu()->actions()) {
        settings << (a->isSeparator() ? QString("-") : a->objectName());
    }
    EXPECT_EQ(settings, (QStringList{"N12", "-", "N6", "N7", "-", "N13", "N14", "-", "organisationsAction"}));
    QStringList file;
    for (QAction* a : bar->actions()[0]->menu()->actions()) {
        file << (a->isSeparator() ? QString("-") : a->objectName());
    }
    EXPECT_EQ(file, (QStringList{"tableAction", "dataFolderAction", "-", "N2"}));
    EXPECT_EQ(action("dataFolderAction")->text(), q("&Открыть папку данных"));
    EXPECT_EQ(bar->actions()[1]->menu()->actions(),
              (QList<QAction*>{action("N4"), action("printAction"), action("journalAction"),
                               action("checkJournalAction"), action("templatesAction")}));
    EXPECT_EQ(action("templatesAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_EQ(action("N13")->text(), q("Реквизиты — &Бюджет…"));
    EXPECT_EQ(action("N14")->text(), q("Реквизиты — Вн&ебюджет…"));
    EXPECT_EQ(action("printAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(action("journalAction")->text(), q("&Журнал…"));
    EXPECT_EQ(action("journalAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_J));
}

// The Alt key of a menu text: the Cyrillic letter after its one "&".
QChar alt_key(const QString& text) {
    const qsizetype at = text.indexOf('&');
    if (at < 0 || at + 1 >= text.size() || text.indexOf('&', at + 1) >= 0) {
        return {};
    }
    return text[at + 1].toUpper();
}

TEST_F(MainWindowTest, EveryMenuAndItemHasAnAltLetterOfItsOwn) {
    start();
    QMenuBar* bar = window()->menuBar();
    std::vector<QList<QAction*>> menus{bar->actions()};
    for (QAction* a : bar->actions()) {
        if (a->menu() != nullptr) {
            menus.push_back(a->menu()->actions());
        }
    }
    ASSERT_EQ(menus.size(), 4u);  // the bar and Файл, Документ, Настройки
    for (const QList<QAction*>& menu : menus) {
        QString letters;
        for (const QAction* a : menu) {
            if (a->isSeparator()) {
                continue;
            }
            SCOPED_TRACE(a->text().toStdString());
            const QChar key = alt_key(a->text());
            EXPECT_TRUE(key.script() == QChar::Script_Cyrillic && key.isLetter());
            EXPECT_FALSE(letters.contains(key)) << "used twice in its menu";
            letters += key;
        }
    }
}

// Alt and the menu's letter opens it, the item's letter then runs the item,
// with the Russian keys as the bookkeeper types them.
TEST_F(MainWindowTest, AltLettersOpenTheMenuAndRunItsItem) {
    start();
    std::vector<AccountKind> printed;
    window()->set_print_command([&](AccountKind kind) { printed.push_back(kind); });
    const auto press_letter = [](QWidget* to, const char* utf8, Qt::KeyboardModifiers modifiers) {
        const QString letter = q(utf8);
        QTest::sendKeyEvent(QTest::Click, to, static_cast<Qt::Key>(letter.toUpper()[0].unicode()), letter, modifiers);
    };
    press_letter(window(), "д", Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup, window()->menuBar()->actions()[1]->menu());
    press_letter(popup, "п", Qt::NoModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !printed.empty(); }, 1000));
    EXPECT_EQ(printed, std::vector<AccountKind>{AccountKind::Budget});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(MainWindowTest, CtrlPPrintsTheSlipOfTheOpenTab) {
    start();
    std::vector<AccountKind> printed;
    int documents = 0;
    window()->set_print_command([&](AccountKind kind) { printed.push_back(kind); });
    window()->set_document_command([&](AccountKind) { ++documents; });
    QTest::keyClick(window(), Qt::Key_P, Qt::ControlModifier);
    open_tab(1);
    QTest::keyClick(window(), Qt::Key_P, Qt::ControlModifier);
    action("printAction")->trigger();
    EXPECT_EQ(printed, (std::vector<AccountKind>{AccountKind::Budget, AccountKind::OffBudget, AccountKind::OffBudget}));
    EXPECT_EQ(documents, 0);  // no preview
    window()->set_print_command([](AccountKind) { throw Error(w("Нет принтера x")); });
    QTest::keyClick(window(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(message_texts(), std::vector<std::string>{"Нет принтера x."});
}

TEST_F(MainWindowTest, TypingAnAmountUpdatesTotalAndWordsAtEachKeystroke) {
    start();
    struct Step {
        char key;
        const char* total;
        const char* words;
    };
    for (const Step& s :
         {Step{'1', "1,00", "Один "}, Step{'2', "12,00", "Двенадцать "}, Step{',', "12,00", "Двенадцать "},
          Step{'5', "12,50", "Двенадцать "}, Step{'0', "12,50", "Двенадцать "}}) {
        QTest::keyClick(edit("vb_summ_1"), s.key);
        EXPECT_EQ(text("vb_summ_total"), q(s.total)) << s.key;
        EXPECT_EQ(text("vb_summ_prop"), q(s.words)) << s.key;
    }
    QTest::keyClick(edit("vb_summ_1"), Qt::Key_Backspace);
    QTest::keyClick(edit("vb_summ_1"), Qt::Key_Backspace);
    EXPECT_EQ(text("vb_summ_total"), q("12,00"));
    // The other tab has its own entry.
    EXPECT_EQ(text("vn_summ_total"), QString());
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowTest, ARowWithoutASourceNameAddsNothing) {
    start();
    QTest::keyClicks(edit("vn_summ_1"), "10");
    QTest::keyClicks(edit("vn_summ_2"), "7");
    QTest::keyClicks(edit("vn_summ_4"), "abc");  // never read: no error either
    EXPECT_EQ(text("vn_summ_total"), q("10,00"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowTest, ASignIsNoAmountAndRaisesNoBox) {
    start();
    press("vb_vzn_2", Qt::Key_Down);
    QTest::keyClicks(edit("vb_summ_1"), "5");
    QTest::keyClicks(edit("vb_summ_2"), "-5");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(edit("vb_summ_2")->property("problem").toBool());
    EXPECT_EQ(find<QLabel>(window(), "vb_hint")->toolTip(),
              q("Сумма источника 2: «-5» — не сумма в рублях и копейках (например 1234,56)"));
    EXPECT_EQ(text("vb_summ_total"), q("5,00"));
    EXPECT_EQ(text("vb_summ_prop"), q("Пять "));
}

TEST_F(MainWindowTest, FourAmountsOfEightNinesGiveTheLargestTotal) {
    start();
    for (const char* name : {"vn_vzn_2", "vn_vzn_3", "vn_vzn_4"}) {
        press(name, Qt::Key_Down, 2);  // past the empty entry
    }
    for (const char* name : {"vn_summ_1", "vn_summ_2", "vn_summ_3", "vn_summ_4"}) {
        for (const char key : std::string("99999999")) {
            QTest::keyClick(edit(name), key);
            // The words are longer than their box: each recalculation shows their beginning.
            EXPECT_EQ(edit("vn_summ_prop")->cursorPosition(), 0) << name;
            EXPECT_EQ(edit("vn_summ_total")->cursorPosition(), 0) << name;
        }
    }
    EXPECT_EQ(text("vn_summ_total"), q("399999996,00"));
    EXPECT_EQ(text("vn_summ_prop"),
              q("Триста девяносто девять миллионов девятьсот девяносто девять тысяч девятьсот девяносто шесть "));
    QLineEdit* words = edit("vn_summ_prop");
    EXPECT_GT(words->fontMetrics().horizontalAdvance(words->text()), words->width());
}

TEST_F(MainWindowTest, AMalformedAmountIsMarkedAndTheTotalShowsTheValidRows) {
    start();
    // A point reads as the separator where the system's is a comma; a third decimal does not.
    QTest::keyClicks(edit("vb_summ_1"), "1.00");
    EXPECT_EQ(text("vb_summ_total"), q("1,00"));
    QTest::keyClicks(edit("vb_summ_1"), "5");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(text("vb_summ_1"), "1.005");
    EXPECT_TRUE(edit("vb_summ_1")->property("problem").toBool());
    EXPECT_EQ(edit("vb_summ_1")->toolTip(),
              q("Сумма источника 1: «1.005» — не сумма в рублях и копейках (например 1234,56)"));
    EXPECT_EQ(text("vb_summ_total"), QString());
    EXPECT_EQ(text("vb_summ_prop"), QString());
    // The other tab's hint is its own.
    EXPECT_EQ(find<QLabel>(window(), "vn_hint")->text(), QString());
    QTest::keyClick(edit("vb_summ_1"), Qt::Key_Backspace);
    EXPECT_FALSE(edit("vb_summ_1")->property("problem").toBool());
    EXPECT_EQ(find<QLabel>(window(), "vb_hint")->text(), QString());
    EXPECT_EQ(text("vb_summ_total"), q("1,00"));
}

// The red frame changes the frame alone: the box's letters stay in the form's
// font while it is marked and after, as in the boxes never marked.
// The tabs' pages are made in the form's font, so nothing of them is made
// again when they join the window: every widget of both pages has the
// window's font, and no entry box has built its drop-down list (a change of
// font builds it) before it is first opened.
TEST_F(MainWindowTest, ThePagesAreMadeInTheFormsFontAndNoListIsBuiltBeforeItOpens) {
    start();
    for (const char* page : {"TabSheet1", "TabSheet2"}) {
        QWidget* p = find<QWidget>(window(), page);
        ASSERT_NE(p, nullptr);
        const QList<QWidget*> widgets = p->findChildren<QWidget*>();
        ASSERT_GT(widgets.size(), 30) << page;
        for (const QWidget* w : widgets) {
            EXPECT_EQ(w->font(), window()->font()) << page << " " << w->objectName().toStdString();
        }
        const QList<QComboBox*> boxes = p->findChildren<QComboBox*>();
        ASSERT_EQ(boxes.size(), 8) << page;
        for (const QComboBox* b : boxes) {
            EXPECT_TRUE(b->findChildren<QAbstractItemView*>().isEmpty()) << b->objectName().toStdString();
        }
    }
    // Opened, a list is built and shows its entries in the form's font.
    QComboBox* names = box("vb_vzn_1");
    ASSERT_NE(names, nullptr);
    names->showPopup();
    ASSERT_FALSE(names->findChildren<QAbstractItemView*>().isEmpty());
    EXPECT_EQ(names->view()->font(), window()->font());
    names->hidePopup();
}

// The "Внебюджет" tab's widgets are not made for the window's first picture.
// Until they are, the tab's entry carries the number proposed for it; opened
// on the screen, the tab makes them, shown, with the set-up's date, lists and
// number (its box hidden when the slips are not numbered) and its tab order.
TEST_F(MainWindowTest, TheOffBudgetTabIsMadeWhenOpenedWithWhatTheSetUpGaveIt) {
    for (const bool numbering : {true, false}) {
        if (!numbering) {
            put_file(dir.path() / "settings.ini", "cb_numbering=1\r\n");  // 1: the box is not ticked
        }
        ui::MainWindowEnvironment env;
        env.program_dir = dir.path();
        env.today = [] { return CalendarDate{2003, 8, 13}; };
        env.decimal_separator = ',';
        ui::Program started(env);
        ui::MainWindow* w = &started.main_window();
        EXPECT_FALSE(w->pages_made());
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("vn_date")), nullptr);
        w->set_up_once();
        EXPECT_EQ(w->entry(AccountKind::OffBudget).number, numbering ? "1" : "");
        w->show();  // on the screen, not painted yet
        find<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
        ASSERT_TRUE(w->pages_made());
        EXPECT_EQ(find<QLineEdit>(w, "vn_date")->text(), q("13 августа 2003г."));
        EXPECT_EQ(find<QComboBox>(w, "vn_vzn_1")->currentText(), q("Пример: внебюджет А"));
        EXPECT_EQ(find<QComboBox>(w, "vn_code_4")->count(), 3);
        EXPECT_EQ(find<QLineEdit>(w, "vn_number")->text(), numbering ? "1" : "");
        EXPECT_EQ(find<QLineEdit>(w, "vn_number")->isVisible(), numbering);
        EXPECT_EQ(find<QWidget>(w, "Label_number_vb")->isVisible(), numbering);
        for (const char* name : {"Label7", "vn_date", "vn_summ_total", "vn_summ_prop", "GroupBox1", "vn_vzn_1",
                                 "vn_summ_4", "vn_hint", "Button2"}) {
            EXPECT_TRUE(find<QWidget>(w, name)->isVisible()) << name << " numbering " << numbering;
        }
        EXPECT_EQ(w->entry(AccountKind::OffBudget).number, numbering ? "1" : "");

        std::vector<const char*> order = {"Button2",  "vn_date",   "vn_number", "vn_vzn_1", "vn_code_1", "vn_summ_1",
                                          "vn_vzn_2", "vn_code_2", "vn_summ_2", "vn_vzn_3", "vn_code_3", "vn_summ_3",
                                          "vn_vzn_4", "vn_code_4", "vn_summ_4", "Button2"};
        if (!numbering) {
            order.erase(order.begin() + 2);
        }
        QApplication::setActiveWindow(w);
        expect_tab_order(find<QPushButton>(w, "Button2"), order);
    }
}

TEST_F(MainWindowTest, AMarkedAmountKeepsTheFormsFont) {
    start();
    const QFontInfo form(edit("vb_summ_3")->font());
    const auto same_font = [&](const char* name) {
        const QFontInfo f(edit(name)->font());
        return f.family() == form.family() && f.pointSizeF() == form.pointSizeF();
    };
    for (const char* name : {"vb_summ_1", "vn_summ_1"}) {
        QTest::keyClicks(edit(name), "1x");
        EXPECT_TRUE(edit(name)->property("problem").toBool()) << name;
        EXPECT_TRUE(same_font(name)) << name << " marked";
        QTest::keyClicks(edit(name), "y");  // marked again with another message
        EXPECT_TRUE(same_font(name)) << name << " marked again";
        QTest::keyClick(edit(name), Qt::Key_Backspace);
        QTest::keyClick(edit(name), Qt::Key_Backspace);
        EXPECT_FALSE(edit(name)->property("problem").toBool()) << name;
        EXPECT_TRUE(same_font(name)) << name << " cleared";
    }
}

TEST_F(MainWindowTest, ATotalTypedOnTheBudgetTabIsReplacedAndOnTheOffBudgetTabStays) {
    start();
    QTest::keyClicks(edit("vb_summ_1"), "3");
    QTest::keyClicks(edit("vb_summ_total"), "40");
    EXPECT_EQ(text("vb_summ_total"), q("3,00"));
    EXPECT_EQ(text("vb_summ_prop"), q("Три "));

    open_tab(1);
    QTest::keyClicks(edit("vn_summ_1"), "3");
    edit("vn_summ_total")->clear();  // not a user edit: the box alone is cleared
    QTest::keyClick(edit("vn_summ_total"), '4');
    EXPECT_EQ(text("vn_summ_total"), q("4"));
    EXPECT_EQ(text("vn_summ_prop"), q("Четыре "));
    QTest::keyClick(edit("vn_summ_total"), '0');
    EXPECT_EQ(text("vn_summ_total"), q("40"));
    EXPECT_EQ(text("vn_summ_prop"), q("Сорок "));
    // The next change of an amount puts the computed total back.
    QTest::keyClick(edit("vn_summ_1"), '0');
    EXPECT_EQ(text("vn_summ_total"), q("30,00"));
    EXPECT_EQ(text("vn_summ_prop"), q("Тридцать "));
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowTest, ChoosingASourceSelectsTheCodeOnTheSameLine) {
    start();
    press("vb_vzn_2", Qt::Key_Down, 2);
    EXPECT_EQ(text("vb_vzn_2"), q("Пример: бюджет Б"));
    EXPECT_EQ(text("vb_code_2"), "12");
    press("vb_vzn_1", Qt::Key_Down, 2);
    EXPECT_EQ(text("vb_code_1"), "13");

    open_tab(1);
    QTest::keyClicks(edit("vn_summ_3"), "8");
    press("vn_vzn_3", Qt::Key_Down, 2);
    EXPECT_EQ(text("vn_vzn_3"), q("Пример: внебюджет А"));
    EXPECT_EQ(text("vn_code_3"), "21");
    EXPECT_EQ(text("vn_summ_total"), q("8,00"));
    press("vn_vzn_3", Qt::Key_Up);  // the empty entry
    EXPECT_EQ(text("vn_vzn_3"), QString());
    EXPECT_EQ(text("vn_code_3"), QString());
    EXPECT_EQ(box("vn_code_3")->currentIndex(), -1);
    EXPECT_EQ(text("vn_summ_total"), QString());

    // A typed name that is an entry shows its code; any other text none.
    type(box("vn_vzn_4"), q("Пример: внебюджет В"));
    EXPECT_EQ(text("vn_code_4"), "23");
    QTest::keyClick(box("vn_vzn_4"), Qt::Key_Backspace);
    EXPECT_EQ(text("vn_code_4"), QString());
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowTest, F8RunsTheDocumentOfTheActiveTab) {
    start();
    std::vector<AccountKind> documents;
    window()->set_document_command([&](AccountKind kind) { documents.push_back(kind); });
    QTest::keyClick(window(), Qt::Key_F8);
    open_tab(1);
    QTest::keyClick(window(), Qt::Key_F8);
    find<QPushButton>(window(), "Button2")->click();
    open_tab(0);
    action("N4")->trigger();
    EXPECT_EQ(documents, (std::vector<AccountKind>{AccountKind::Budget, AccountKind::OffBudget, AccountKind::OffBudget,
                                                   AccountKind::Budget}));
    // An error of the document shows the error box.
    window()->set_document_command([](AccountKind) { throw Error(w("Нет файла x")); });
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_EQ(message_texts(), std::vector<std::string>{"Нет файла x."});
}

TEST_F(MainWindowTest, AFaultOfTheProgramInAHandlerShowsTheInternalErrorBoxAndTheWindowGoesOn) {
    start();
    window()->set_document_command([](AccountKind) { throw std::out_of_range("row 5 of 4"); });
    // The click comes from the event loop, as the user's does.
    QTimer::singleShot(0, find<QPushButton>(window(), "Button1"), &QPushButton::click);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }));
    EXPECT_EQ(message_texts(), std::vector<std::string>{"Внутренняя ошибка программы: row 5 of 4."});
    EXPECT_TRUE(messages.at(0).error);
    QTest::keyClicks(edit("vb_summ_1"), "2");
    EXPECT_EQ(text("vb_summ_total"), q("2,00"));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(MainWindowTest, TheMenuReachesTheWindowsOfTheOtherParts) {
    start();
    std::vector<std::string> calls;
    window()->set_options_command([&] { calls.push_back("options"); });
    window()->set_requisites_command([&](AccountKind kind) {
        calls.push_back("requisites " + settings_key_prefix(kind));
        return false;
    });
    window()->set_help_command([&] { calls.push_back("help"); });
    action("N12")->trigger();
    action("N13")->trigger();
    action("N14")->trigger();
    QTest::keyClick(window(), Qt::Key_F1);
    EXPECT_EQ(calls, (std::vector<std::string>{"options", "requisites bd_", "requisites vb_", "help"}));
}

// Takes the URLs the program asks the system to open, as a file manager would.
class UrlOpener : public QObject {
    Q_OBJECT

public:
    UrlOpener() { QDesktopServices::setUrlHandler("file", this, "open"); }
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;
    ~UrlOpener() override { QDesktopServices::unsetUrlHandler("file"); }
    std::vector<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

// Файл → Открыть папку данных opens the folder of the files the window works
// on (the user's data folder for an installed program) as a local file URL.
TEST_F(MainWindowTest, OpenDataFolderOpensTheFolderOfTheProgramsFiles) {
    start();
    UrlOpener opener;
    action("dataFolderAction")->trigger();
    ASSERT_EQ(opener.urls.size(), 1u);
    EXPECT_TRUE(opener.urls[0].isLocalFile());
    EXPECT_EQ(to_path(opener.urls[0].toLocalFile()), dir.path());
    EXPECT_TRUE(messages.empty());
}

// The guide is read from the folder the start names for it (the installed
// one), not from the folder of the user's files.
TEST_F(MainWindowTest, HelpShowsTheGuideOfTheGuidesFolder) {
    test::ScratchDir installed;
    put_file(installed.path() / "help.rtf", "{\\rtf1 \\'d3\\'f1\\'f2\\'e0\\'ed\\'ee\\'e2\\'eb\\'e5\\'ed\\'ee}");
    put_file(dir.path() / "help.rtf", "{\\rtf1 old}");
    ui::MainWindowEnvironment env;
    env.program_dir = dir.path();
    env.guide_dir = installed.path();
    env.decimal_separator = ',';
    program = std::make_unique<ui::Program>(env);
    program->show();
    ui::HelpWindow& help = program->help_window();
    QTimer::singleShot(0, &help, [&] { help.accept(); });
    help.show_help();
    EXPECT_EQ(help.findChild<QTextEdit*>("RichEdit")->toPlainText().trimmed(), q("Установлено"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowTest, AMissingListFileAtStartShowsOneErrorBoxWithTheDatesFilled) {
    fs::remove(dir.path() / "istvzn_b.txt");
    start();
    EXPECT_EQ(message_texts(), std::vector<std::string>{tarilon::test::box(
                                   read_failed((dir.path() / "istvzn_b.txt").string(), Msg::ReasonNotFound))});
    EXPECT_EQ(text("vb_date"), q("13 августа 2003г."));
    EXPECT_EQ(text("vn_date"), q("13 августа 2003г."));
    // Only the missing file's boxes stay empty: the files before and after it are read.
    EXPECT_EQ(text("vn_vzn_1"), q("Пример: внебюджет А"));
    EXPECT_EQ(box("vb_vzn_1")->count(), 0);
    EXPECT_GT(box("vn_code_1")->count(), 0);
    EXPECT_GT(box("vb_code_1")->count(), 0);
    // The boxes can still be typed into.
    QTest::keyClicks(box("vb_vzn_1"), "X");
    QTest::keyClicks(edit("vb_summ_1"), "2");
    EXPECT_EQ(text("vb_summ_total"), q("2,00"));
    // Activated again, the window does not retry.
    window()->set_up_once();
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(MainWindowTest, ClosingADialogReloadsNothing) {
    start();
    edit("vb_date")->selectAll();
    type(edit("vb_date"), q("1 мая"));
    put_list("istvzn_b.txt", {"Новый"});
    QDialog options(window());
    window()->set_options_command([&] { options.exec(); });
    for (const char* item : {"N6", "N12"}) {
        QTimer::singleShot(0, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                static_cast<QDialog*>(modal)->reject();
            }
        });
        action(item)->trigger();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window())) << item;
    }
    EXPECT_EQ(text("vb_date"), q("1 мая"));
    EXPECT_EQ(text("vn_date"), q("13 августа 2003г."));
    EXPECT_EQ(items("vb_vzn_1").first(), q("Пример: бюджет А"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowTest, SavingInTheListEditorReloadsTheListsButNotTheTotal) {
    start();
    QTest::keyClicks(edit("vb_summ_1"), "5");
    ASSERT_EQ(text("vb_summ_total"), q("5,00"));
    put_list("codes_vb.txt", {"31", "32"});  // changed by hand: shows after the save
    QTimer::singleShot(0, [] {
        auto* editor = qobject_cast<ui::SourceListEditor*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->kind, AccountKind::Budget);
        editor->grid()->item(0, 0)->setText(QString());  // row 1 now has no name
        editor->grid()->item(0, 1)->setText("77");
        editor->findChild<QPushButton*>("save_button")->click();
    });
    action("N6")->trigger();
    EXPECT_EQ(text("vb_vzn_1"), QString());
    EXPECT_EQ(text("vb_code_1"), "77");
    EXPECT_EQ(items("vn_code_2"), (QStringList{"31", "32"}));
    EXPECT_EQ(text("vb_summ_total"), q("5,00"));  // until the next change
    QTest::keyClick(edit("vb_summ_2"), '1');
    EXPECT_EQ(text("vb_summ_total"), QString());
}

TEST_F(MainWindowTest, StartsWithTheIconInOneSizeAndHasEverySizeOnceShown) {
    QApplication::setWindowIcon(ui::start_icon());
    EXPECT_EQ(QApplication::windowIcon().availableSizes(), QList<QSize>{QSize(64, 64)});
    start();
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::windowIcon().availableSizes().size() == 8; }));
    EXPECT_EQ(QApplication::windowIcon().pixmap(QSize(256, 256)).size(), QSize(256, 256));
}

TEST_F(MainWindowTest, ExitEndsTheEventLoop) {
    start();
    QTimer::singleShot(0, [this] { action("N2")->trigger(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(window()->isVisible());
}

TEST_F(MainWindowTest, ClosingTheMainWindowEndsTheEventLoop) {
    start();
    QTimer::singleShot(0, [this] { window()->close(); });
    EXPECT_EQ(QApplication::exec(), 0);
}

// The first start: the files hold no requisite yet. The offer comes once the
// main window is set up, once; the next start asks nothing.
class FirstStartTest : public MainWindowTest {
protected:
    // Starts the program as the window program does and waits for the offer
    // (what the dialogs it opens see is `acts`); the titles of the dialogs.
    // Where no offer is to come, the program decided so before the call
    // returned: a short wait shows that nothing comes after all.
    std::vector<std::string> start_with_offer(const std::vector<std::function<void(QDialog&)>>& acts = {},
                                              int wait_ms = 5000) {
        program.reset();
        return answer_dialogs(acts, [&] {
            start();
            program->offer_requisites_on_first_start();
            (void)QTest::qWaitFor([&] { return !questions.empty(); }, wait_ms);
        });
    }
    std::string ini() const {
        return fs::exists(dir.path() / "settings.ini") ? file_bytes(dir.path() / "settings.ini") : "(none)";
    }
    static std::string empty_keys() {
        std::string bytes;
        for (const char* prefix : {"bd_", "vb_"}) {
            for (const char* suffix : {"inn", "rs", "from", "bank", "to", "deb", "ist", "bic"}) {
                bytes += std::string(prefix) + suffix + "=\r\n";
            }
        }
        return bytes;
    }
    void SetUp() override {
        MainWindowTest::SetUp();
        choice = "Действующая форма";
    }
    const std::string offer =
        "Реквизиты организации (ИНН, счет, банк, получатель) еще не заполнены. Заполнить их сейчас?\n\n"
        "Их можно заполнить и позже: меню «Настройки», пункты «Реквизиты — Бюджет…» и «Реквизиты — Внебюджет…».";
};

// Before the requisites, the first start asks for the form's layout: the
// current edition is the first button, the one Enter presses; the answer is
// the folder's choice from then on.
TEST_F(FirstStartTest, AsksTheFormsLayoutFirstAndStoresTheAnswer) {
    struct Case {
        const char* button;
        const char* stored;
    };
    answer = false;
    for (const Case& c :
         {Case{"Действующая форма", "cb_form_type=1\r\n"}, Case{"Прежняя форма", "cb_form_type=0\r\n"}}) {
        SCOPED_TRACE(c.button);
        fs::remove(dir.path() / "settings.ini");
        choices.clear();
        questions.clear();
        choice = c.button;
        start_with_offer();
        ASSERT_EQ(choices.size(), 1u);
        EXPECT_EQ(choices[0].buttons, (QStringList{q("Действующая форма"), q("Прежняя форма")}));
        EXPECT_NE(choices[0].text.find("Указанию Банка России № 3352-У"), std::string::npos) << choices[0].text;
        EXPECT_EQ(questions, std::vector<std::string>{offer}) << "the requisites are offered after";
        EXPECT_EQ(ini(), c.stored + empty_keys());
    }
}

TEST_F(FirstStartTest, NoIsAskedOnceAndTheNextStartAsksNothing) {
    answer = false;
    EXPECT_TRUE(start_with_offer().empty());
    EXPECT_EQ(questions, std::vector<std::string>{offer});
    EXPECT_EQ(ini(), "cb_form_type=1\r\n" + empty_keys())
        << "the keys are there, empty, as the dialog would have added them";
    EXPECT_TRUE(messages.empty());

    questions.clear();
    choices.clear();
    start_with_offer({}, 100);
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(choices.empty());
    EXPECT_EQ(ini(), "cb_form_type=1\r\n" + empty_keys());
}

// "Да": the Бюджет requisites, and once they are saved the Внебюджет ones;
// a cancelled dialog asks for nothing more.
TEST_F(FirstStartTest, YesOpensTheBudgetRequisitesThenTheOffBudgetOnes) {
    const std::vector<std::string> titles = start_with_offer({
        [](QDialog& dialog) {
            dialog.findChild<QLineEdit*>("txt_to")->setText(q("УФК"));
            QTest::mouseClick(dialog.findChild<QPushButton*>("save_button"), Qt::LeftButton);
        },
        [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
    });
    EXPECT_EQ(titles, (std::vector<std::string>{"Реквизиты — Бюджет", "Реквизиты — Внебюджет"}));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_NE(ini().find(w("bd_to=УФК\r\n")), std::string::npos);

    questions.clear();
    EXPECT_TRUE(start_with_offer({}, 100).empty());
    EXPECT_TRUE(questions.empty());
}

// Which files are a first start: what the program reads before the offer decides.
TEST_F(FirstStartTest, OnlyFilesWithoutAnyRequisiteKeyAreAFirstStart) {
    struct Case {
        const char* settings;  // nullptr: no settings.ini
        bool offered;
    };
    answer = false;
    for (const Case& c : {Case{nullptr, true}, Case{"cb_font_size=8\r\norg_current=\r\n", true},
                          Case{"vb_bic=\r\n", false}, Case{"bd_from=Школа\r\n", false}}) {
        SCOPED_TRACE(c.settings != nullptr ? c.settings : "no settings.ini");
        fs::remove(dir.path() / "settings.ini");
        if (c.settings != nullptr) {
            put_file(dir.path() / "settings.ini", w(c.settings));
        }
        questions.clear();
        start_with_offer({}, c.offered ? 5000 : 100);
        EXPECT_EQ(questions.size(), c.offered ? 1u : 0u);
    }
    // A settings.ini that cannot be read is no first start: its error shows where it is read.
    fs::remove(dir.path() / "settings.ini");
    fs::create_directory(dir.path() / "settings.ini");
    questions.clear();
    start_with_offer({}, 100);
    EXPECT_TRUE(questions.empty());
}

}  // namespace
}  // namespace tarilon::test

#include "test_main_window.moc"
