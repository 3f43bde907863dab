// What makes the PDF Qt writes an archive copy of the slip: PDF/A-1b metadata
// that agrees between the document information and the XMP packet, and the
// font's space glyph mapped back to the space character.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tarilon {

// What the PDF says of itself: shown by a reader's document properties and by pdfinfo.
struct PdfDescription {
    QString title;      // "Объявление № 17 от 19.12.2026"
    QString author;     // the organisation
    QString subject;    // the kind, "Бюджет" or "Внебюджет"
    QDateTime created;  // kept to the second, in UTC
    QString creator;    // the program
    QString producer;   // the library that wrote the file
};

// The XMP packet of a PDF/A-1b file with the description: dc:title,
// dc:creator, dc:description, xmp:CreatorTool, the dates, pdf:Producer and
// pdfaid part 1, conformance B. Empty texts are left out.
QByteArray archive_xmp(const PdfDescription& description);

// `pdf` as Qt's PDF writer made it, with its document information replaced by
// the description (as UTF-16 strings, the same values as the XMP packet) and
// the cross-reference table moved to match; and with every ToUnicode map that
// gives a glyph as U+0009 giving it as U+0020. Qt takes the first character
// that shows a glyph, and the tab shows the space glyph, so a text copied or
// searched in the PDF would have tabs for its spaces. A file not laid out as
// Qt writes it keeps its information as it is.
QByteArray finish_archive_pdf(QByteArray pdf, const PdfDescription& description);

}  // namespace tarilon
