#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support.h"
#include "ui/help_window.h"
#include "ui/message_box.h"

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
            if (while_open) while_open();
            if (window.isVisible()) window.reject();
        });
        window.show_help();
        EXPECT_TRUE(ran) << "the window did not open";
        EXPECT_FALSE(window.isVisible());
    }

    static QTextEdit* view(HelpWindow& window) { return window.findChild<QTextEdit*>("RichEdit"); }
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
        EXPECT_EQ(window.size(), QSize(642, 443));
        EXPECT_EQ(window.minimumSize(), window.maximumSize());
        const auto* frame = window.findChild<QGroupBox*>("GroupBox1");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->geometry(), QRect(0, 8, 641, 401));
        EXPECT_TRUE(frame->title().isEmpty());
        QTextEdit* edit = view(window);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->parentWidget(), frame);
        EXPECT_EQ(edit->geometry(), QRect(4, 8, 629, 385));
        EXPECT_FALSE(edit->isReadOnly());
        EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        const auto* close = window.findChild<QPushButton*>("Button1");
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), QString::fromUtf8("Закрыть"));
        EXPECT_EQ(close->geometry(), QRect(520, 416, 115, 25));
        EXPECT_TRUE(close->isDefault());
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

TEST_F(HelpWindowTest, EditsAreNeverSavedAndTheNextShowingShowsTheFileAgain) {
    write_help(kHelpRtf);
    HelpWindow window(program_dir());
    show(window, [&] {
        QTextEdit* edit = view(window);
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, "typed");
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(text(window).endsWith("typed\n"));
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_EQ(help_bytes(), kHelpRtf);
    show(window, [&] {
        EXPECT_EQ(text(window), QString::fromUtf8("Помощь\nВкладки Бюджет\nКонец"));
        // Undo cannot bring the edits, nor an earlier content, back.
        EXPECT_FALSE(view(window)->document()->isUndoAvailable());
    });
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

}  // namespace
}  // namespace tarilon::ui
