#include "ui/rich_text_document.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace tarilon::ui {
namespace {

Qt::Alignment to_qt(ParagraphAlignment a) {
    switch (a) {
        case ParagraphAlignment::Right:
            return Qt::AlignRight | Qt::AlignAbsolute;
        case ParagraphAlignment::Center:
            return Qt::AlignHCenter;
        case ParagraphAlignment::Justify:
            return Qt::AlignJustify;
        case ParagraphAlignment::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

// Twips to the document's units, pixels at 96 per inch.
qreal pixels(int twips) { return twips / 15.0; }

}  // namespace

void set_rich_text(QTextDocument& document, const RichText& text) {
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool first = true;
    for (const Paragraph& p : text) {
        QTextBlockFormat block;
        block.setAlignment(to_qt(p.alignment));
        block.setLeftMargin(pixels(p.left_indent));
        block.setTextIndent(pixels(p.first_indent));
        block.setTopMargin(pixels(p.space_before));
        block.setBottomMargin(pixels(p.space_after));
        if (first) {
            cursor.setBlockFormat(block);
            first = false;
        } else {
            cursor.insertBlock(block, QTextCharFormat());
        }
        for (const TextRun& run : p.runs) {
            QTextCharFormat format;
            format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            format.setFontItalic(run.italic);
            format.setFontUnderline(run.underline);
            if (run.half_points > 0) {
                format.setFontPointSize(run.half_points / 2.0);
            }
            cursor.insertText(QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size())), format);
        }
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(true);
}

}  // namespace tarilon::ui
