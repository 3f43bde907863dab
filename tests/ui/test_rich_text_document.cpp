#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <string>
#include <vector>

#include "ui/help/rich_text_document.h"
#include "widget_app_test.h"

namespace tarilon::ui {
namespace {

Qt::Alignment horizontal(const QTextBlock& b) {
    return b.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
}

class RichTextDocument : public test::WidgetAppTest {};

TEST_F(RichTextDocument, EveryParagraphBecomesABlockWithItsFormatAndRuns) {
    RichText text(5);
    text[0].alignment = ParagraphAlignment::Center;
    text[0].runs = {TextRun{"Заголовок", true, false, false, 32}};
    text[1].alignment = ParagraphAlignment::Justify;
    text[1].left_indent = 360;
    text[1].first_indent = -240;
    text[1].space_before = 120;
    text[1].space_after = 60;
    text[1].runs = {TextRun{"обычный ", false, false, false, 20}, TextRun{"курсив", false, true, true, 20},
                    TextRun{"\tстрока\u2028вторая", false, false, false, 0}};
    text[2].alignment = ParagraphAlignment::Right;
    text[3].runs = {TextRun{"α😀", false, false, false, 24}};
    text[4].alignment = ParagraphAlignment::Left;
    text[4].runs = {TextRun{"конец", false, false, false, 24}};

    QTextDocument doc;
    QFont base = doc.defaultFont();
    base.setPointSizeF(9.0);
    doc.setDefaultFont(base);
    doc.setPlainText("before");
    set_rich_text(doc, text);

    ASSERT_EQ(doc.blockCount(), 5);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Заголовок\nобычный курсив\tстрока\nвторая\n\nα😀\nконец"));
    // The line break stays inside its paragraph.
    EXPECT_EQ(doc.findBlockByNumber(1).text(), QString::fromUtf8("обычный курсив\tстрока\u2028вторая"));
    EXPECT_FALSE(doc.isUndoAvailable());

    const QTextBlock b0 = doc.findBlockByNumber(0);
    EXPECT_EQ(horizontal(b0), Qt::AlignHCenter);
    const QTextCharFormat heading = b0.begin().fragment().charFormat();
    EXPECT_EQ(heading.fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(heading.fontPointSize(), 16.0);

    const QTextBlock b1 = doc.findBlockByNumber(1);
    EXPECT_EQ(horizontal(b1), Qt::AlignJustify);
    EXPECT_DOUBLE_EQ(b1.blockFormat().leftMargin(), 24.0);
    EXPECT_DOUBLE_EQ(b1.blockFormat().textIndent(), -16.0);
    EXPECT_DOUBLE_EQ(b1.blockFormat().topMargin(), 8.0);
    EXPECT_DOUBLE_EQ(b1.blockFormat().bottomMargin(), 4.0);
    auto it = b1.begin();
    EXPECT_EQ(it.fragment().text(), QString::fromUtf8("обычный "));
    EXPECT_FALSE(it.fragment().charFormat().fontItalic());
    EXPECT_DOUBLE_EQ(it.fragment().charFormat().fontPointSize(), 10.0);
    ++it;
    EXPECT_EQ(it.fragment().text(), QString::fromUtf8("курсив"));
    EXPECT_TRUE(it.fragment().charFormat().fontItalic());
    EXPECT_TRUE(it.fragment().charFormat().fontUnderline());
    ++it;
    // A run without a size takes the document's own font.
    EXPECT_FALSE(it.fragment().charFormat().hasProperty(QTextFormat::FontPointSize));
    EXPECT_DOUBLE_EQ(QFont(it.fragment().charFormat().font()).pointSizeF(), 9.0);

    EXPECT_EQ(horizontal(doc.findBlockByNumber(2)), Qt::AlignRight);
    EXPECT_EQ(horizontal(doc.findBlockByNumber(4)), Qt::AlignLeft);
}

// The zero-width space that opens a long word to the view's line breaking.
const QChar kBreak(0x200B);

QString without_breaks(QString s) { return s.remove(kBreak); }

TEST_F(RichTextDocument, OnlyAWordTooLongForAnyLineGetsBreakOpportunities) {
    const std::string longest(static_cast<std::size_t>(kLongWordLength), 'x');
    struct Case {
        const char* what;
        std::vector<TextRun> runs;
        bool broken;
    };
    const std::vector<Case> cases = {
        {"a word of the longest length", {TextRun{longest + " short", false, false, false, 0}}, false},
        {"many words, none too long",
         {TextRun{longest + " " + longest + "\t" + longest, false, false, false, 0}},
         false},
        {"one character more", {TextRun{longest + "y", false, false, false, 0}}, true},
        {"a long word across runs of several styles",
         {TextRun{"lead " + std::string(600, 'a'), false, false, false, 0},
          TextRun{std::string(600, 'b'), true, false, false, 0}, TextRun{" tail", false, true, false, 0}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RichText text(1);
        text[0].runs = c.runs;
        QTextDocument doc;
        set_rich_text(doc, text);
        QString expected;
        for (const TextRun& run : c.runs) {
            expected += QString::fromStdString(run.text);
        }
        const QString shown = doc.toPlainText();
        EXPECT_EQ(without_breaks(shown), expected);
        EXPECT_EQ(shown.contains(kBreak), c.broken);
    }
}

TEST_F(RichTextDocument, ALongWordBreaksEveryFewCharactersAndNeverInsideOne) {
    // Lead-in words stay whole; the long word holds a surrogate pair and a
    // letter with a combining accent, each straddling a place where the word
    // would break, which must not part them.
    static_assert(kLongWordBreakStride == 8, "the word below puts its pair and accent on multiples of 8");
    const QString pair = QString::fromUtf8("😀");
    const QString accented = QString::fromUtf8("e\u0301");
    // Paragraph positions: "lead in " 0-7, the word from 8; the pair's low half
    // at 8 + 704 and the accent at 8 + 712, both multiples of 8.
    QString word = QString(703, QChar('a')) + pair + QString(6, QChar('c')) + accented + QString(700, QChar('b'));
    RichText text(1);
    text[0].runs = {TextRun{"lead in ", false, false, false, 0},
                    TextRun{word.left(300).toStdString(), false, false, true, 0},
                    TextRun{word.mid(300).toStdString() + " end", true, false, false, 20}};
    QTextDocument doc;
    set_rich_text(doc, text);

    const QTextBlock block = doc.firstBlock();
    const QString shown = block.text();
    ASSERT_TRUE(shown.startsWith("lead in a") && shown.endsWith("b end")) << shown.left(20).toStdString();
    const QString broken = shown.mid(8, shown.size() - 12);
    // A break before every paragraph position that is a multiple of the
    // stride, but for the pair's low half and the accent.
    QString expected;
    for (qsizetype i = 0; i < word.size(); ++i) {
        expected += word[i];
        const bool at_stride = (8 + i + 1) % kLongWordBreakStride == 0;
        const bool keep_together = i + 1 == word.size() || word[i].isHighSurrogate() || word[i + 1].isMark();
        if (at_stride && !keep_together) {
            expected += kBreak;
        }
    }
    EXPECT_TRUE(word[704].isLowSurrogate() && word[712].isMark());
    EXPECT_EQ(broken, expected);

    // The runs keep their styles and their boundaries: the underlined run
    // ends where the word's 300th character does.
    auto it = block.begin();
    ++it;
    const QTextFragment underlined = it.fragment();
    EXPECT_TRUE(underlined.charFormat().fontUnderline());
    EXPECT_EQ(without_breaks(underlined.text()), word.left(300));
    ++it;
    EXPECT_EQ(it.fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(it.fragment().charFormat().fontPointSize(), 10.0);

    // Laid out at a view's width, the word fills its lines: every line but
    // the word's last is broken inside the word, none is empty.
    doc.setTextWidth(300);
    doc.documentLayout()->documentSize();
    const QTextLayout* layout = block.layout();
    ASSERT_GT(layout->lineCount(), 3);
    for (int i = 0; i < layout->lineCount(); ++i) {
        EXPECT_GT(layout->lineAt(i).textLength(), 0);
    }
}

}  // namespace
}  // namespace tarilon::ui
