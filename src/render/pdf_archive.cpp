#include "render/pdf_archive.h"

#include <QByteArrayList>
#include <QList>
#include <optional>

namespace tarilon {
namespace {

QByteArray xml_escaped(const QString& text) { return text.toHtmlEscaped().replace('\'', "&apos;").toUtf8(); }

QByteArray xmp_date(const QDateTime& when) { return when.toUTC().toString(Qt::ISODate).toLatin1(); }

QByteArray pdf_date(const QDateTime& when) {
    return "D:" + when.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z";
}

// A text string of the document information: UTF-16 with its byte-order mark, in hex.
QByteArray pdf_text(const QString& text) {
    QByteArray out = "<FEFF";
    for (const QChar c : text) {
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    }
    return out + ">";
}

// The information dictionary as object 1, with the same values as the XMP packet.
QByteArray info_object(const PdfDescription& d) {
    QByteArray out = "1 0 obj\n<<\n";
    const auto add = [&out](const char* key, const QString& value) {
        if (!value.isEmpty()) {
            out += QByteArray("/") + key + " " + pdf_text(value) + "\n";
        }
    };
    add("Title", d.title);
    add("Author", d.author);
    add("Subject", d.subject);
    add("Creator", d.creator);
    add("Producer", d.producer);
    if (d.created.isValid()) {
        out += "/CreationDate (" + pdf_date(d.created) + ")\n";
        out += "/ModDate (" + pdf_date(d.created) + ")\n";
    }
    return out + ">>\nendobj\n";
}

// Where the cross-reference table's entries begin and how many there are.
struct XrefTable {
    qsizetype entries = 0;  // offset of the first entry line
    int count = 0;
    qsizetype startxref_value = 0;  // offset of the number after "startxref"
    qsizetype startxref_end = 0;
};

std::optional<XrefTable> find_xref(const QByteArray& pdf) {
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    const qsizetype xref = pdf.lastIndexOf("\nxref\n");
    if (startxref < 0 || xref < 0 || xref > startxref) {
        return std::nullopt;
    }
    XrefTable t;
    const qsizetype header = xref + 6;  // "0 N\n"
    const qsizetype header_end = pdf.indexOf('\n', header);
    const QByteArrayList first_and_count = pdf.mid(header, header_end - header).trimmed().split(' ');
    bool ok = false;
    if (header_end < 0 || first_and_count.size() != 2 || first_and_count[0] != "0") {
        return std::nullopt;
    }
    t.count = first_and_count[1].toInt(&ok);
    t.entries = header_end + 1;
    t.startxref_value = startxref + 9;
    while (t.startxref_value < pdf.size() && (pdf[t.startxref_value] == '\n' || pdf[t.startxref_value] == '\r')) {
        ++t.startxref_value;
    }
    t.startxref_end = t.startxref_value;
    while (t.startxref_end < pdf.size() && pdf[t.startxref_end] >= '0' && pdf[t.startxref_end] <= '9') {
        ++t.startxref_end;
    }
    if (!ok || t.count < 2 || t.entries + static_cast<qsizetype>(t.count) * 20 > startxref ||
        t.startxref_end == t.startxref_value) {
        return std::nullopt;
    }
    return t;
}

// Replaces object 1, the information dictionary Qt writes first, and moves
// every later offset of the table by the change of length. Nothing where the
// file is not laid out so.
void replace_info(QByteArray& pdf, const QByteArray& info) {
    const qsizetype start = pdf.indexOf("\n1 0 obj\n");
    const std::optional<XrefTable> table = find_xref(pdf);
    if (start < 0 || !table) {
        return;
    }
    const qsizetype begin = start + 1;
    const qsizetype end_tag = pdf.indexOf("endobj\n", begin);
    if (end_tag < 0 || !pdf.mid(begin, end_tag - begin).contains("/Producer")) {
        return;
    }
    const qsizetype end = end_tag + 7;
    const qsizetype delta = info.size() - (end - begin);
    // Check the table first: every entry is "oooooooooo ggggg n \n" or "... f \n".
    QList<qsizetype> offsets;
    for (int i = 0; i < table->count; ++i) {
        const QByteArray line = pdf.mid(table->entries + static_cast<qsizetype>(i) * 20, 20);
        bool ok = false;
        const qsizetype offset = line.left(10).toLongLong(&ok);
        if (!ok || line.size() != 20 || (line[17] != 'n' && line[17] != 'f')) {
            return;
        }
        offsets.push_back(offset);
    }
    bool ok = false;
    const qsizetype xref_at =
        pdf.mid(table->startxref_value, table->startxref_end - table->startxref_value).toLongLong(&ok);
    if (!ok || xref_at <= begin) {
        return;
    }
    QByteArray out = pdf.left(begin) + info + pdf.mid(end, table->entries - end);
    for (int i = 0; i < table->count; ++i) {
        const QByteArray line = pdf.mid(table->entries + static_cast<qsizetype>(i) * 20, 20);
        const qsizetype offset = offsets[i];
        if (line[17] == 'n' && offset > begin) {
            out += QByteArray::number(offset + delta).rightJustified(10, '0') + line.mid(10);
        } else {
            out += line;
        }
    }
    const qsizetype after_table = table->entries + static_cast<qsizetype>(table->count) * 20;
    out += pdf.mid(after_table, table->startxref_value - after_table);
    out += QByteArray::number(xref_at + delta);
    out += pdf.mid(table->startxref_end);
    pdf = out;
}

// In the ToUnicode maps: a destination "<0009>" becomes "<0020>". The maps are
// plain streams of "bfrange" lines ("<lo> <hi> [<dst> ...]" or "<lo> <hi> <dst>")
// and "bfchar" lines ("<src> <dst>"); a destination is every code after the
// first two of a range line and the second of a char line, never a source.
void map_spaces(QByteArray& pdf) {
    for (qsizetype at = pdf.indexOf("begincmap"); at >= 0; at = pdf.indexOf("begincmap", at + 1)) {
        const qsizetype end = pdf.indexOf("endcmap", at);
        if (end < 0) {
            return;
        }
        bool in_range = false;
        bool in_char = false;
        qsizetype line_start = at;
        while (line_start < end) {
            qsizetype line_end = pdf.indexOf('\n', line_start);
            if (line_end < 0 || line_end > end) {
                line_end = end;
            }
            const QByteArray line = pdf.mid(line_start, line_end - line_start);
            if (line.endsWith("beginbfrange")) {
                in_range = true;
            } else if (line.startsWith("endbfrange")) {
                in_range = false;
            } else if (line.endsWith("beginbfchar")) {
                in_char = true;
            } else if (line.startsWith("endbfchar")) {
                in_char = false;
            } else if (in_range || in_char) {
                // The sources are the first one (char) or two (range) codes of the line.
                const int sources = in_range ? 2 : 1;
                int seen = 0;
                for (qsizetype i = line_start; i < line_end; ++i) {
                    if (pdf[i] != '<') {
                        continue;
                    }
                    if (seen++ >= sources && pdf.mid(i, 6) == "<0009>") {
                        pdf.replace(i, 6, "<0020>");
                    }
                }
            }
            line_start = line_end + 1;
        }
        at = end;
    }
}

}  // namespace

QByteArray archive_xmp(const PdfDescription& d) {
    QByteArray x =
        "<?xpacket begin='\xEF\xBB\xBF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "  <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "    <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n";
    const auto alt = [&x](const char* name, const QString& value) {
        if (!value.isEmpty()) {
            x += QByteArray("      <dc:") + name + "><rdf:Alt><rdf:li xml:lang=\"x-default\">" + xml_escaped(value) +
                 "</rdf:li></rdf:Alt></dc:" + name + ">\n";
        }
    };
    alt("title", d.title);
    if (!d.author.isEmpty()) {
        x += "      <dc:creator><rdf:Seq><rdf:li>" + xml_escaped(d.author) + "</rdf:li></rdf:Seq></dc:creator>\n";
    }
    alt("description", d.subject);
    x += "    </rdf:Description>\n"
         "    <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n";
    if (!d.creator.isEmpty()) {
        x += "      <xmp:CreatorTool>" + xml_escaped(d.creator) + "</xmp:CreatorTool>\n";
    }
    if (d.created.isValid()) {
        const QByteArray date = xmp_date(d.created);
        x += "      <xmp:CreateDate>" + date + "</xmp:CreateDate>\n";
        x += "      <xmp:ModifyDate>" + date + "</xmp:ModifyDate>\n";
        x += "      <xmp:MetadataDate>" + date + "</xmp:MetadataDate>\n";
    }
    x += "    </rdf:Description>\n"
         "    <rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n";
    if (!d.producer.isEmpty()) {
        x += "      <pdf:Producer>" + xml_escaped(d.producer) + "</pdf:Producer>\n";
    }
    x += "    </rdf:Description>\n"
         "    <rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
         "      <pdfaid:part>1</pdfaid:part>\n"
         "      <pdfaid:conformance>B</pdfaid:conformance>\n"
         "    </rdf:Description>\n"
         "  </rdf:RDF>\n"
         "</x:xmpmeta>\n"
         "<?xpacket end='w'?>";
    return x;
}

QByteArray finish_archive_pdf(QByteArray pdf, const PdfDescription& description) {
    map_spaces(pdf);
    replace_info(pdf, info_object(description));
    return pdf;
}

}  // namespace tarilon
