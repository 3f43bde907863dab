#include "ui/help/rich_text_document.h"

#include <QChar>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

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

QTextBlockFormat block_format(const Paragraph& p) {
    QTextBlockFormat block;
    block.setAlignment(to_qt(p.alignment));
    block.setLeftMargin(pixels(p.left_indent));
    block.setTextIndent(pixels(p.first_indent));
    block.setTopMargin(pixels(p.space_before));
    block.setBottomMargin(pixels(p.space_after));
    return block;
}

// One character format per style: a help file has a handful of styles and
// tens of thousands of runs.
class CharFormats {
public:
    const QTextCharFormat& of(const TextRun& run) {
        const auto key = std::make_tuple(run.bold, run.italic, run.underline, run.half_points);
        auto it = formats_.find(key);
        if (it == formats_.end()) {
            QTextCharFormat format;
            format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            format.setFontItalic(run.italic);
            format.setFontUnderline(run.underline);
            if (run.half_points > 0) {
                format.setFontPointSize(run.half_points / 2.0);
            }
            it = formats_.emplace(key, format).first;
        }
        return it->second;
    }

private:
    std::map<std::tuple<bool, bool, bool, int>, QTextCharFormat> formats_;
};

// Where a line may break in the view's eyes: after white space (tabs and the
// line separator included).
bool ends_word(QChar c) { return c.isSpace(); }

// Whether a zero-width space may go between the two characters without
// splitting one character (a surrogate pair) or parting a mark from its base.
bool may_split(QChar before, QChar after) {
    return !before.isHighSurrogate() && !after.isLowSurrogate() && !after.isMark();
}

// The texts of one paragraph's runs, with a zero-width space before every
// kLongWordBreakStride-th position inside a word longer than kLongWordLength.
std::vector<QString> run_texts(const Paragraph& p) {
    std::vector<QString> texts;
    texts.reserve(p.runs.size());
    qsizetype total = 0;
    for (const TextRun& run : p.runs) {
        texts.push_back(QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size())));
        total += texts.back().size();
    }
    if (total <= kLongWordLength) {
        return texts;
    }
    // The paragraph's characters, run after run, and which of them belong to a long word.
    QString all;
    all.reserve(total);
    for (const QString& t : texts) {
        all += t;
    }
    std::vector<bool> in_long_word(static_cast<std::size_t>(total), false);
    bool any = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= total; ++i) {
        if (i == total || ends_word(all[i])) {
            if (i - start > kLongWordLength) {
                std::fill(in_long_word.begin() + start, in_long_word.begin() + i, true);
                any = true;
            }
            start = i + 1;
        }
    }
    if (!any) {
        return texts;
    }
    qsizetype pos = 0;
    for (QString& t : texts) {
        QString broken;
        broken.reserve(t.size() * 2);
        for (const QChar c : t) {
            broken += c;
            const qsizetype next = pos + 1;
            if (next < total && next % kLongWordBreakStride == 0 && in_long_word[static_cast<std::size_t>(pos)] &&
                in_long_word[static_cast<std::size_t>(next)] && may_split(c, all[next])) {
                broken += QChar(0x200B);
            }
            pos = next;
        }
        t = std::move(broken);
    }
    return texts;
}

}  // namespace

void set_rich_text(QTextDocument& document, const RichText& text) {
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    CharFormats formats;
    bool first = true;
    for (const Paragraph& p : text) {
        if (first) {
            cursor.setBlockFormat(block_format(p));
            first = false;
        } else {
            cursor.insertBlock(block_format(p), QTextCharFormat());
        }
        const std::vector<QString> texts = run_texts(p);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            cursor.insertText(texts[i], formats.of(p.runs[i]));
        }
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(true);
}

}  // namespace tarilon::ui
