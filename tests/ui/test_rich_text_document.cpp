#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>

#include "ui/rich_text_document.h"

namespace tarilon::ui {
namespace {

Qt::Alignment horizontal(const QTextBlock& b) {
    return b.blockFormat().alignment() & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
}

TEST(RichTextDocument, EveryParagraphBecomesABlockWithItsFormatAndRuns) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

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

}  // namespace
}  // namespace tarilon::ui
