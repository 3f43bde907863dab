// The words of a PDF with their boxes in millimetres, as poppler's pdftotext finds them.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace tarilon::test {

struct PdfWord {
    double left, top, right, bottom;  // mm from the page's top-left corner
    std::string text;                 // UTF-8
};

struct PdfPage {
    double width = 0, height = 0;  // mm
    std::vector<PdfWord> words;
};

inline std::string unescape_xml(QString text) {
    text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
    text.replace("&amp;", "&");
    return text.toStdString();
}

// The pages of the PDF; an empty list when pdftotext fails (its message in `error`).
inline std::vector<PdfPage> pdf_pages(const QByteArray& pdf, std::string& error) {
    QTemporaryDir dir;
    const QString path = dir.filePath("page.pdf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        error = "cannot write the PDF";
        return {};
    }
    file.close();
    QProcess process;
    process.start("pdftotext", {"-bbox", path, "-"});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = "pdftotext failed: " + process.readAllStandardError().toStdString();
        return {};
    }
    const QString xml = QString::fromUtf8(process.readAllStandardOutput());
    constexpr double kMmPerPt = 25.4 / 72.0;
    std::vector<PdfPage> pages;
    static const QRegularExpression tag(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = tag.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            pages.push_back({m.captured(1).toDouble() * kMmPerPt, m.captured(2).toDouble() * kMmPerPt, {}});
        } else if (!pages.empty()) {
            pages.back().words.push_back({m.captured(3).toDouble() * kMmPerPt, m.captured(4).toDouble() * kMmPerPt,
                                          m.captured(5).toDouble() * kMmPerPt, m.captured(6).toDouble() * kMmPerPt,
                                          unescape_xml(m.captured(7))});
        }
    }
    return pages;
}

}  // namespace tarilon::test
