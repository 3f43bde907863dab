#include "render/page_render.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTime>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "core/application_title.h"
#include "core/error.h"
#include "document/doc_template.h"
#include "document/page_layout.h"
#include "files/atomic_file.h"
#include "files/file_error.h"
#include "qtbridge/qt_text.h"
#include "render/page_painter.h"
#include "render/pdf_archive.h"
#include "render/qt_font_metrics.h"
#include "text/messages.h"

namespace tarilon {

bool render_page(const DocTemplate& doc, QPaintDevice& device) {
    const QtFontMetrics metrics;
    return paint_display_list(device, layout_page(doc, metrics), metrics);
}

QByteArray page_pdf(const DocTemplate& doc, QPageLayout::Orientation orientation, const PdfDescription& description) {
    const QtFontMetrics metrics;
    return page_pdf(layout_page(doc, metrics), orientation, description);
}

QByteArray page_pdf(const DisplayList& page, QPageLayout::Orientation orientation, const PdfDescription& description) {
    return pages_pdf({&page}, orientation, description);
}

QByteArray pages_pdf(const std::vector<const DisplayList*>& pages, QPageLayout::Orientation orientation,
                     const PdfDescription& description) {
    const QtFontMetrics metrics;
    PdfDescription d = description;
    const QString program = to_qstring(application_title());
    if (d.title.isEmpty()) {
        d.title = program;
    }
    d.creator = program;
    d.producer = QStringLiteral("Qt " QT_VERSION_STR);
    if (!d.created.isValid()) {
        d.created = QDateTime::currentDateTimeUtc();
    }
    d.created = d.created.toUTC();
    d.created.setTime(QTime(d.created.time().hour(), d.created.time().minute(), d.created.time().second()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // An archive copy: PDF/A-1b, fonts embedded, an sRGB output intent,
        // and metadata that the document information repeats.
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setTitle(d.title);
        writer.setCreator(d.creator);
        writer.setDocumentXmpMetadata(archive_xmp(d));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0)));
        // One painter for every page: the font is embedded once for the file.
        QPainter painter;
        if (!painter.begin(&writer)) {
            throw Error(message(Msg::PageNotDrawn));
        }
        painter.translate(paper_origin(writer));
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (i > 0 && !writer.newPage()) {
                throw Error(message(Msg::PageNotDrawn));
            }
            paint_display_list(painter, *pages[i], writer.logicalDpiX(), writer.logicalDpiY(), metrics);
        }
        if (!painter.end()) {
            throw Error(message(Msg::PageNotDrawn));
        }
    }
    return finish_archive_pdf(bytes, d);
}

QImage page_image(const DocTemplate& doc, int dpi, QImage::Format format) {
    const QtFontMetrics metrics;
    return page_image(doc, dpi, format, metrics);
}

QImage page_image(const DocTemplate& doc, int dpi, QImage::Format format, const QtFontMetrics& metrics) {
    if (dpi < kMinPictureDpi || dpi > kMaxPictureDpi) {
        throw std::invalid_argument("page_image: resolution out of range");
    }
    return page_image(layout_page(doc, metrics), dpi, format, metrics);
}

QImage page_image(const DisplayList& page, int dpi, QImage::Format format, const QtFontMetrics& metrics) {
    if (dpi < kMinPictureDpi || dpi > kMaxPictureDpi) {
        throw std::invalid_argument("page_image: resolution out of range");
    }
    const auto pixels = [dpi](double mm) { return static_cast<int>(std::lround(mm / 25.4 * dpi)); };
    QImage image(pixels(DocTemplate::kPageWidthMm), pixels(DocTemplate::kPageHeightMm), format);
    if (image.isNull()) {
        throw Error(message(Msg::PageOutOfMemory));  // Qt gives a null picture when it cannot hold the pixels
    }
    image.fill(Qt::white);
    const int dots_per_metre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dots_per_metre);
    image.setDotsPerMeterY(dots_per_metre);
    QPainter painter(&image);
    // The exact resolution, not the device's whole-dpi rounding of its dots per metre.
    paint_display_list(painter, page, dpi, dpi, metrics);
    painter.end();
    return image;
}

namespace {

void write_bytes(const std::filesystem::path& path, const QByteArray& bytes) {
    try {
        write_file_atomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const std::system_error& e) {
        throw file_failed(path, e.code(), FileAccess::Write, FileFolder::Own);  // a file of the user's choice
    }
}

}  // namespace

void write_page_pdf(const DocTemplate& doc, const std::filesystem::path& path, QPageLayout::Orientation orientation,
                    const PdfDescription& description) {
    write_bytes(path, page_pdf(doc, orientation, description));
}

void write_page_png(const DocTemplate& doc, const std::filesystem::path& path, int dpi) {
    const QtFontMetrics metrics;
    write_page_png(layout_page(doc, metrics), path, dpi);
}

void write_page_pdf(const DisplayList& page, const std::filesystem::path& path, QPageLayout::Orientation orientation,
                    const PdfDescription& description) {
    write_bytes(path, page_pdf(page, orientation, description));
}

void write_pages_pdf(const std::vector<const DisplayList*>& pages, const std::filesystem::path& path,
                     QPageLayout::Orientation orientation, const PdfDescription& description) {
    write_bytes(path, pages_pdf(pages, orientation, description));
}

void write_page_png(const DisplayList& page, const std::filesystem::path& path, int dpi) {
    // The page is black on white: painted grey from the start, the picture
    // takes a quarter of the memory of a coloured one and needs no conversion.
    const QtFontMetrics metrics;
    const QImage image = page_image(page, dpi, QImage::Format_Grayscale8, metrics);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        throw cannot_create_file(path);
    }
    write_bytes(path, bytes);
}

}  // namespace tarilon
