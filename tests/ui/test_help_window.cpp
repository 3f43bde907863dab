#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "qtbridge/qt_text.h"
#include "support.h"
#include "text/messages.h"
#include "ui/help/help_window.h"
#include "ui/look/message_box.h"

namespace tarilon::ui {
namespace {

namespace fs = std::filesystem;

// A heading and two paragraphs, the Cyrillic once as \'hh and once as \uN.
const std::string kHelpRtf =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}}\\uc1"
    "\\pard\\qc\\b\\fs32 \\'cf\\'ee\\'ec\\'ee\\'f9\\'fc\\b0\\fs20\\par"
    "\\pard \\'c2\\'ea\\'eb\\'e0\\'e4\\'ea\\'e8 {\\i \\u1041?\\u1102?\\u1076?\\u1078?\\u1077?\\u1090?}\\par"
    "\\'ca\\'ee\\'ed\\'e5\\'f6\\par}";

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        set_message_handler([this](const MessageRecord& r) { shown.push_back(r); });
    }
    void TearDown() override { set_message_handler({}); }

    fs::path program_dir() const { return fs::path(dir.path().toStdString()); }
    fs::path help_path() const { return program_dir() / "help.rtf"; }

    void write_help(const std::string& bytes) const {
        std::ofstream out(help_path(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::string help_bytes() const {
        std::ifstream in(help_path(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Shows the window the way the menu does and runs `while_open` while it is
    // open and modal; the window is closed afterwards if `while_open` left it open.
    void show(HelpWindow& window, const std::function<void()>& while_open = {}) {
        bool ran = false;
        QTimer::singleShot(0, &window, [&] {
            ran = true;
            EXPECT_TRUE(window.isVisible());
            EXPECT_TRUE(window.isModal());
            window.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            if (while_open) while_open();
            if (window.isVisible()) window.reject();
        });
        window.show_help();
        EXPECT_TRUE(ran) << "the window did not open";
        EXPECT_FALSE(window.isVisible());
    }

    static QTextEdit* view(HelpWindow& window) { return window.findChild<QTextEdit*>("RichEdit"); }
    static QTreeWidget* contents(HelpWindow& window) { return window.findChild<QTreeWidget*>("contentsTree"); }
    static QLineEdit* search_field(HelpWindow& window) { return window.findChild<QLineEdit*>("searchEdit"); }
    // Types a text key by key, Cyrillic included.
    static void type(QWidget* widget, const QString& typed) {
        for (const QChar c : typed) {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    static QString status(HelpWindow& window) { return window.findChild<QLabel*>("searchStatus")->text(); }
    static QString text(HelpWindow& window) { return view(window)->toPlainText(); }
    static Qt::Alignment alignment(const QTextBlock& block) {
        return block.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    }

    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
    QTemporaryDir dir;
    std::vector<MessageRecord> shown;
};

TEST_F(HelpWindowTest, HasTheLayoutOfTheHelpWindow) {
    write_help(kHelpRtf);
    HelpWindow window(program_dir());
    show(window, [&] {
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Помощь"));
        // Larger than it once was, for the contents beside the text, and resizable down to that size.
        EXPECT_GE(window.width(), 642 + 160);
        EXPECT_EQ(window.minimumSize(), QSize(642, 443));
        EXPECT_NE(window.minimumSize(), window.maximumSize());
        QTextEdit* edit = view(window);
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QTreeWidget* tree = contents(window);
        ASSERT_NE(tree, nullptr);
        EXPECT_TRUE(tree->isVisible());
        EXPECT_LT(tree->geometry().right(), edit->geometry().left()) << "the contents beside the text, at its left";
        EXPECT_EQ(QApplication::focusWidget(), edit);
        const auto* close = window.findChild<QPushButton*>("Button1");
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), QString::fromUtf8("&Закрыть"));
        EXPECT_TRUE(close->isDefault());
        EXPECT_FALSE(window.findChild<QWidget*>("searchBar")->isVisible()) << "until Ctrl+F";
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_LE((window.frameGeometry().center() - screen.center()).manhattanLength(), 8);
    });
    EXPECT_TRUE(shown.empty());
}

TEST_F(HelpWindowTest, ShowsTheFilesParagraphsWithTheirStyles) {
    write_help(kHelpRtf);
    HelpWindow window(program_dir());
    show(window, [&] {
        EXPECT_EQ(text(window), QString::fromUtf8("Помощь\nВкладки Бюджет\nКонец"));
        const QTextBlock heading = view(window)->document()->begin();
        EXPECT_EQ(alignment(heading), Qt::AlignHCenter);
        const QTextCharFormat heading_format = heading.begin().fragment().charFormat();
        EXPECT_EQ(heading_format.fontWeight(), QFont::Bold);
        EXPECT_DOUBLE_EQ(heading_format.fontPointSize(), 16.0);
        const QTextBlock second = heading.next();
        EXPECT_EQ(alignment(second), Qt::AlignLeft);
        auto fragment = second.begin();
        EXPECT_EQ(fragment.fragment().text(), QString::fromUtf8("Вкладки "));
        EXPECT_FALSE(fragment.fragment().charFormat().fontItalic());
        EXPECT_EQ(fragment.fragment().charFormat().fontWeight(), QFont::Normal);
        ++fragment;
        EXPECT_EQ(fragment.fragment().text(), QString::fromUtf8("Бюджет"));
        EXPECT_TRUE(fragment.fragment().charFormat().fontItalic());
        EXPECT_DOUBLE_EQ(fragment.fragment().charFormat().fontPointSize(), 10.0);
    });
    EXPECT_TRUE(shown.empty());
}

TEST_F(HelpWindowTest, TheViewIsReadOnly) {
    write_help(kHelpRtf);
    HelpWindow window(program_dir());
    show(window, [&] {
        QTextEdit* edit = view(window);
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, "typed");
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(text(window), QString::fromUtf8("Помощь\nВкладки Бюджет\nКонец"));
    });
    EXPECT_EQ(help_bytes(), kHelpRtf);
    EXPECT_TRUE(shown.empty());
}

TEST_F(HelpWindowTest, AReplacedFileShowsAtTheNextShowing) {
    write_help(kHelpRtf);
    HelpWindow window(program_dir());
    show(window);
    write_help("{\\rtf1 \\'cd\\'ee\\'e2\\'fb\\'e9 \\'f2\\'e5\\'ea\\'f1\\'f2}");
    show(window, [&] { EXPECT_EQ(text(window), QString::fromUtf8("Новый текст")); });
    EXPECT_TRUE(shown.empty());
}

TEST_F(HelpWindowTest, APlainTextFileIsShownAsPlainText) {
    write_help(test::w("Помощь\r\n{\\b не жирный}\r\n\r\nКонец\r\n"));
    HelpWindow window(program_dir());
    show(window, [&] {
        EXPECT_EQ(text(window), QString::fromUtf8("Помощь\n{\\b не жирный}\n\nКонец"));
        const QTextBlock first = view(window)->document()->begin();
        EXPECT_NE(first.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    });
    EXPECT_TRUE(shown.empty());
}

TEST_F(HelpWindowTest, AMissingFileIsReportedAndTheWindowShowsWhatItShowedBefore) {
    HelpWindow window(program_dir());
    show(window, [&] { EXPECT_TRUE(text(window).isEmpty()); });
    const QString expected =
        QString::fromStdString(test::box(test::read_failed(help_path().string(), Msg::ReasonNotFound)));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, expected);
    EXPECT_TRUE(shown[0].error);

    write_help(kHelpRtf);
    show(window);
    fs::remove(help_path());
    show(window, [&] { EXPECT_EQ(text(window), QString::fromUtf8("Помощь\nВкладки Бюджет\nКонец")); });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, expected);
}

// A file that cannot be read leaves the view as it was; which message it gets
// depends on where reading fails.
TEST_F(HelpWindowTest, AnUnreadableFileIsReportedAndTheWindowStillOpens) {
    write_help(kHelpRtf);
    HelpWindow window(program_dir());
    show(window);
    const QString shown_before = text(window);
    const QString unreadable = QString::fromStdString(test::box(message(Msg::HelpUnreadable, {help_path().string()})));
    const struct {
        const char* what;
        std::function<void()> make;
        QString message;
    } cases[] = {
        {"rich text whose groups never close around any text",
         [&] { write_help("{\\rtf1\\ansi{\\fonttbl{\\f0 Times"); }, unreadable},
        {"a binary file", [&] { write_help(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)); }, unreadable},
        {"a read error in the middle",
         [&] {
             fs::remove(help_path());
             fs::create_symlink("/proc/self/mem", help_path());
         },
         QString::fromStdString(test::box(test::io_failed(Msg::FileReadFailed, help_path().string(), EIO)))},
        {"a directory of that name",
         [&] {
             fs::remove(help_path());
             fs::create_directory(help_path());
         },
         QString::fromStdString(test::box(test::read_failed(help_path().string(), Msg::ReasonIsDirectory)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        c.make();
        show(window, [&] { EXPECT_EQ(text(window), shown_before); });
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.message);
    }
}

TEST_F(HelpWindowTest, ClosesByTheButtonByEnterOnItAndByEsc) {
    write_help(kHelpRtf);
    HelpWindow window(program_dir());
    const struct {
        const char* what;
        std::function<void(QPushButton*)> close;
    } ways[] = {
        {"click", [](QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }},
        {"Enter",
         [](QPushButton* b) {
             b->setFocus();
             QTest::keyClick(b, Qt::Key_Return);
         }},
        {"Esc in the view", [&](QPushButton*) { QTest::keyClick(view(window), Qt::Key_Escape); }},
        {"Enter in the view", [&](QPushButton*) { QTest::keyClick(view(window), Qt::Key_Return); }},
        {"Enter in the contents", [&](QPushButton*) { QTest::keyClick(contents(window), Qt::Key_Enter); }},
        {"Esc in the search field",
         [&](QPushButton*) {
             QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
             QTest::keyClick(search_field(window), Qt::Key_Escape);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        bool closed_by_it = false;
        show(window, [&] {
            way.close(window.findChild<QPushButton*>("Button1"));
            closed_by_it = !window.isVisible();
        });
        EXPECT_TRUE(closed_by_it);
    }
}

// A guide of a title, two chapters with a section and enough text between
// them to scroll: the headings bold and larger than the body.
std::string long_guide() {
    std::string body;
    for (int i = 0; i < 40; ++i) {
        body += "\\pard\\fs20 \\'f2\\'e5\\'ea\\'f1\\'f2 " + std::to_string(i) + "\\par";  // "текст N"
    }
    return "{\\rtf1\\ansi\\ansicpg1251 \\pard\\fs36\\b Guide\\par" + body + "\\pard\\fs28\\b 1. Chapter\\par" + body +
           "\\pard\\fs24\\b 1.1 Section\\par" + body +
           "\\pard\\fs20 Budget budget\\par\\pard\\fs28\\b 2. Chapter\\par" + body +
           "\\pard\\fs24\\b 2.1 A section whose name is long enough to be cut\\par" + body + "}";
}

QStringList tree_lines(const QTreeWidget& tree) {
    QStringList lines;
    std::function<void(const QTreeWidgetItem*, const QString&)> add = [&](const QTreeWidgetItem* item,
                                                                          const QString& indent) {
        lines << indent + item->toolTip(0);
        for (int i = 0; i < item->childCount(); ++i) add(item->child(i), indent + "  ");
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i) add(tree.topLevelItem(i), "");
    return lines;
}

TEST_F(HelpWindowTest, ListsTheHeadingsAsContentsAndAClickShowsTheHeadingAtTheTop) {
    write_help(long_guide());
    HelpWindow window(program_dir());
    show(window, [&] {
        QTreeWidget* tree = contents(window);
        EXPECT_EQ(tree_lines(*tree), (QStringList{"Guide", "  1. Chapter", "    1.1 Section", "  2. Chapter",
                                                  "    2.1 A section whose name is long enough to be cut"}));
        // Every entry whole in the list, a long one on more lines, beside the wider text.
        for (QTreeWidgetItem* item : tree->findItems("*", Qt::MatchWildcard | Qt::MatchRecursive)) {
            SCOPED_TRACE(item->toolTip(0).toStdString());
            EXPECT_EQ(item->text(0).split('\n').join(' '), item->toolTip(0));
            const QRect at = tree->visualItemRect(item);
            for (const QString& line : item->text(0).split('\n')) {
                EXPECT_LE(at.left() + tree->fontMetrics().horizontalAdvance(line), tree->viewport()->width());
            }
            EXPECT_GE(at.height(), item->text(0).count('\n') * tree->fontMetrics().height());
        }
        EXPECT_GT(view(window)->width(), tree->width());
        QTextEdit* edit = view(window);
        const auto shown_at_top = [&] { return edit->cursorForPosition(QPoint(4, 4)).block().text(); };
        EXPECT_EQ(shown_at_top(), "Guide");
        const struct {
            QString entry;
            int paragraph;
        } jumps[] = {{"1.1 Section", 82}, {"1. Chapter", 41}, {"Guide", 0}};
        for (const auto& jump : jumps) {
            SCOPED_TRACE(jump.entry.toStdString());
            const QList<QTreeWidgetItem*> items = tree->findItems(jump.entry, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(items.size(), 1);
            const QRect at = tree->visualItemRect(items[0]);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at.center());
            EXPECT_EQ(edit->textCursor().blockNumber(), jump.paragraph);
            EXPECT_EQ(shown_at_top(), jump.entry);
        }
        // The arrow keys go through the contents the same way.
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Down);
        EXPECT_EQ(shown_at_top(), "1. Chapter");
        EXPECT_TRUE(window.isVisible());
    });
    // The next showing lists the file's headings anew.
    write_help(kHelpRtf);
    show(window, [&] { EXPECT_EQ(tree_lines(*contents(window)), QStringList{QString::fromUtf8("Помощь")}); });
    EXPECT_TRUE(shown.empty());
}

TEST_F(HelpWindowTest, CtrlFSearchesWithFindNextWrappingAtTheEndAndSaysWhatIsNotThere) {
    write_help(long_guide());
    HelpWindow window(program_dir());
    show(window, [&] {
        QTextEdit* edit = view(window);
        const auto selected = [&] {
            const QTextCursor c = edit->textCursor();
            return std::make_pair(c.blockNumber(), c.selectedText());
        };
        QTest::keyClick(view(window), Qt::Key_F, Qt::ControlModifier);
        QWidget* bar = window.findChild<QWidget*>("searchBar");
        EXPECT_TRUE(bar->isVisible());
        QLineEdit* field = search_field(window);
        EXPECT_EQ(QApplication::focusWidget(), field);
        auto* next = window.findChild<QPushButton*>("findNextButton");
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->text().remove('&'), QString::fromUtf8("Найти далее"));

        // Case aside: Enter in the field finds the first place, the button the next.
        type(field, "BUDGET");
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(window.isVisible()) << "Enter in the search field searches, it does not close";
        EXPECT_EQ(selected(), std::make_pair(123, QString("Budget")));
        EXPECT_EQ(status(window), QString());
        QTest::mouseClick(next, Qt::LeftButton);
        EXPECT_EQ(selected(), std::make_pair(123, QString("budget")));
        // Past the last place: from the beginning again, and said so.
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(selected(), std::make_pair(123, QString("Budget")));
        EXPECT_EQ(status(window), to_qstring(message(Msg::HelpSearchWrapped)));
        QTest::keyClick(&window, Qt::Key_F3);
        EXPECT_EQ(selected(), std::make_pair(123, QString("budget")));
        EXPECT_EQ(status(window), QString());

        // Cyrillic, case aside too.
        field->clear();
        type(field, QString::fromUtf8("ТЕКСТ 7"));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(selected().second, QString::fromUtf8("текст 7"));

        // A text that is nowhere: said, and the cursor stays.
        const auto before = selected();
        field->clear();
        type(field, QString::fromUtf8("нет такого"));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(selected(), before);
        EXPECT_EQ(status(window), to_qstring(message(Msg::HelpSearchNotFound, {test::w("нет такого")})));
        EXPECT_TRUE(window.isVisible());
    });
    // Reopened, the bar is closed until Ctrl+F again.
    show(window, [&] { EXPECT_FALSE(window.findChild<QWidget*>("searchBar")->isVisible()); });
    EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace tarilon::ui
