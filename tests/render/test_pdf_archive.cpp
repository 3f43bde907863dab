// The PDF of a slip as an archive copy: PDF/A-1b metadata that pdfinfo shows, and spaces copied as spaces.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <set>

#include "document/doc_template.h"
#include "gui_app_test.h"
#include "render/page_render.h"
#include "render/pdf_archive.h"

namespace tarilon {
namespace {

struct ToolRun {
    int status = -1;
    QString out;
    QString err;
};

// A poppler tool run over the PDF, in UTC so that its dates read the same everywhere.
ToolRun poppler(const QString& tool, QStringList args, const QByteArray& pdf) {
    QTemporaryDir dir;
    const QString path = dir.filePath("slip.pdf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        return {};
    }
    file.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TZ", "UTC");
    p.setProcessEnvironment(env);
    args << path;
    if (tool == "pdftotext") {
        args << "-";
    }
    p.start(tool, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The destinations of every ToUnicode map of the PDF, as hex code texts ("0020").
std::vector<QString> unicode_destinations(const QByteArray& pdf) {
    std::vector<QString> out;
    const QString text = QString::fromLatin1(pdf);
    static const QRegularExpression map(R"(begincmap(.*?)endcmap)", QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression range(R"(beginbfrange\n(.*?)endbfrange)",
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression chars(R"(beginbfchar\n(.*?)endbfchar)",
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression code("<([0-9A-Fa-f]+)>");
    for (auto m = map.globalMatch(text); m.hasNext();) {
        const QString cmap = m.next().captured(1);
        const auto lines_of = [&](const QRegularExpression& section, int sources) {
            for (auto s = section.globalMatch(cmap); s.hasNext();) {
                for (const QString& line : s.next().captured(1).split('\n', Qt::SkipEmptyParts)) {
                    int seen = 0;
                    for (auto c = code.globalMatch(line); c.hasNext();) {
                        const QString value = c.next().captured(1);
                        if (seen++ >= sources) {
                            out.push_back(value.toUpper());
                        }
                    }
                }
            }
        };
        lines_of(range, 2);
        lines_of(chars, 1);
    }
    return out;
}

class PdfArchive : public test::GuiAppTest {
protected:
    static PdfDescription slip_description() {
        PdfDescription d;
        d.title = QString::fromUtf8("Объявление № 17 от 19.12.2026");
        d.author = QString::fromUtf8("Школа № 5 «Ромашка» & <Ко>");
        d.subject = QString::fromUtf8("Бюджет");
        d.created = QDateTime(QDate(2026, 12, 19), QTime(9, 30, 15), Qt::UTC);
        return d;
    }
    DocTemplate doc;
};

TEST_F(PdfArchive, PdfinfoShowsTheSlipsTitleAuthorSubjectAndDate) {
    const QByteArray pdf = page_pdf(doc, QPageLayout::Landscape, slip_description());
    const ToolRun info = poppler("pdfinfo", {}, pdf);
    ASSERT_EQ(info.status, 0) << info.err.toStdString();
    // A cross-reference table that no longer matched the moved objects would be complained of here.
    EXPECT_EQ(info.err, QString()) << info.err.toStdString();
    const QStringList lines = info.out.split('\n');
    const auto field = [&lines](const char* name) {
        for (const QString& line : lines) {
            if (line.startsWith(QString::fromLatin1(name) + ':')) {
                return line.mid(line.indexOf(':') + 1).trimmed().toStdString();
            }
        }
        return std::string("(none)");
    };
    EXPECT_EQ(field("Title"), "Объявление № 17 от 19.12.2026");
    EXPECT_EQ(field("Author"), "Школа № 5 «Ромашка» & <Ко>");
    EXPECT_EQ(field("Subject"), "Бюджет");
    EXPECT_EQ(field("Creator"), "Тарилон v2.2");
    EXPECT_EQ(field("CreationDate"), "Sat Dec 19 09:30:15 2026 UTC");
    EXPECT_EQ(field("Metadata Stream"), "yes");
    EXPECT_EQ(field("Pages"), "1");
    EXPECT_EQ(field("Page size"), "842 x 595 pts (A4)");
}

// The XMP packet says PDF/A-1b and repeats the document information, as
// PDF/A wants; the catalog carries the output intent; the fonts are embedded.
TEST_F(PdfArchive, IsPdfA1bWithMatchingXmpAndAnOutputIntent) {
    const QByteArray pdf = page_pdf(doc, QPageLayout::Landscape, slip_description());
    const ToolRun meta = poppler("pdfinfo", {"-meta"}, pdf);
    ASSERT_EQ(meta.status, 0) << meta.err.toStdString();
    const std::string xmp = meta.out.toStdString();
    for (const char* expected : {
             "<pdfaid:part>1</pdfaid:part>",
             "<pdfaid:conformance>B</pdfaid:conformance>",
             "<rdf:li xml:lang=\"x-default\">Объявление № 17 от 19.12.2026</rdf:li>",
             "<dc:creator><rdf:Seq><rdf:li>Школа № 5 «Ромашка» &amp; &lt;Ко&gt;</rdf:li></rdf:Seq></dc:creator>",
             "<rdf:li xml:lang=\"x-default\">Бюджет</rdf:li>",
             "<xmp:CreatorTool>Тарилон v2.2</xmp:CreatorTool>",
             "<xmp:CreateDate>2026-12-19T09:30:15Z</xmp:CreateDate>",
             "<pdf:Producer>Qt ",
         }) {
        EXPECT_NE(xmp.find(expected), std::string::npos) << expected << "\n" << xmp;
    }
    EXPECT_TRUE(pdf.contains("/OutputIntents ["));
    EXPECT_TRUE(pdf.contains("/S/GTS_PDFA1"));
    EXPECT_TRUE(pdf.contains("/DestOutputProfile"));
    const ToolRun fonts = poppler("pdffonts", {}, pdf);
    ASSERT_EQ(fonts.status, 0);
    const QStringList rows = fonts.out.split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(rows.isEmpty());
    for (const QString& row : rows) {
        EXPECT_TRUE(row.contains(QRegularExpression(R"(\byes\s+(yes|no)\s+yes\b)")))
            << row.toStdString();  // embedded, mapped
    }
}

// The space glyph is given as U+0020 in every map, never U+0009 (the tab
// shares its glyph): a copied or searched text has spaces where it shows them.
TEST_F(PdfArchive, SpacesAreCopiedAsSpaces) {
    const QByteArray pdf = page_pdf(doc);
    const std::vector<QString> destinations = unicode_destinations(pdf);
    ASSERT_FALSE(destinations.empty());
    EXPECT_EQ(std::count(destinations.begin(), destinations.end(), "0009"), 0);
    EXPECT_GT(std::count(destinations.begin(), destinations.end(), "0020"), 0);
    const ToolRun text = poppler("pdftotext", {"-raw"}, pdf);
    ASSERT_EQ(text.status, 0);
    EXPECT_FALSE(text.out.contains('\t'));
    EXPECT_TRUE(text.out.contains(QString::fromUtf8("Сумма прописью"))) << text.out.toStdString();
}

TEST_F(PdfArchive, WithoutADescriptionTheTitleIsTheProgramsAndTheDateNow) {
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    const QByteArray pdf = page_pdf(doc);
    const ToolRun meta = poppler("pdfinfo", {"-meta"}, pdf);
    ASSERT_EQ(meta.status, 0);
    EXPECT_TRUE(meta.out.contains(QString::fromUtf8(">Тарилон v2.2</rdf:li>")));
    EXPECT_FALSE(meta.out.contains("dc:creator"));
    static const QRegularExpression created("<xmp:CreateDate>([^<]+)</xmp:CreateDate>");
    const QDateTime at = QDateTime::fromString(created.match(meta.out).captured(1), Qt::ISODate);
    ASSERT_TRUE(at.isValid()) << meta.out.toStdString();
    EXPECT_GE(at, before);
    EXPECT_LE(at, QDateTime::currentDateTimeUtc().addSecs(1));
}

// On a small file: a destination U+0009 becomes U+0020, a source code 0009 stays;
// a file without Qt's table keeps its information as it was.
TEST(FinishArchivePdf, MapsOnlyDestinationsAndLeavesAStrangeFileAsItIs) {
    const QByteArray maps =
        "stream\n/CIDInit /ProcSet findresource begin\nbegincmap\n"
        "2 beginbfrange\n<0000> <0000> <0000>\n<0009> <000B> [<0009> <0041> <0009>]\nendbfrange\n"
        "1 beginbfchar\n<0009> <0009>\nendbfchar\nendcmap\nendstream\n";
    const QByteArray pdf = "%PDF-1.4\n1 0 obj\n<<\n/Producer (x)\n>>\nendobj\n" + maps + "%%EOF\n";
    const QByteArray done = finish_archive_pdf(pdf, PdfDescription{QStringLiteral("T"), {}, {}, {}, {}, {}});
    EXPECT_TRUE(done.contains("<0009> <000B> [<0020> <0041> <0020>]")) << done.toStdString();
    EXPECT_TRUE(done.contains("<0009> <0020>\n"));
    EXPECT_TRUE(done.contains("/Producer (x)"));  // no cross-reference table: the information stays
    EXPECT_EQ(done.size(), pdf.size());
}

}  // namespace
}  // namespace tarilon
