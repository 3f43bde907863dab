// The template's page drawn with the real font: on any paint device, as a PDF or as a PNG picture.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPageLayout>
#include <filesystem>
#include <vector>

#include "document/display_list.h"
#include "render/pdf_archive.h"

class QPaintDevice;

namespace tarilon {

class DocTemplate;
class QtFontMetrics;

// Lays the template out with the unhinted Qt metrics and paints it on the
// device at the device's resolution, millimetres from the paper's corner.
// Needs a QGuiApplication. Returns false when the device cannot be painted on.
bool render_page(const DocTemplate& doc, QPaintDevice& device);

// The page as one A4 sheet of a PDF/A-1b file: vector shapes, the text as
// selectable text in the embedded font, spaces copied as spaces, and the
// description as its metadata (without a title the program's name; without a
// date, now; the creator and producer are the program's and Qt's). Portrait
// puts the items at the same places on an upright sheet. Throws Error when the
// PDF writer cannot be painted on.
QByteArray page_pdf(const DocTemplate& doc, QPageLayout::Orientation orientation = QPageLayout::Landscape,
                    const PdfDescription& description = {});
// The same of a page laid out already.
QByteArray page_pdf(const DisplayList& page, QPageLayout::Orientation orientation = QPageLayout::Landscape,
                    const PdfDescription& description = {});

// The pages as the sheets of one such file, in their order, the font
// embedded once; the description is the file's.
QByteArray pages_pdf(const std::vector<const DisplayList*>& pages,
                     QPageLayout::Orientation orientation = QPageLayout::Landscape,
                     const PdfDescription& description = {});

// The lowest and highest resolution of page pictures; 1200 dpi is a picture of
// 14031 × 9921 pixels.
inline constexpr int kMinPictureDpi = 10;
inline constexpr int kMaxPictureDpi = 1200;

// The landscape page as a white picture of `dpi` dots per inch
// (kMinPictureDpi..kMaxPictureDpi) in the given format. Grayscale8 holds the
// black-on-white page in a quarter of the bytes of RGB32, pixel for pixel the
// grey of the RGB32 picture. Throws Error(Msg::PageOutOfMemory) when the
// picture cannot be held.
QImage page_image(const DocTemplate& doc, int dpi, QImage::Format format = QImage::Format_RGB32);
QImage page_image(const DocTemplate& doc, int dpi, QImage::Format format, const QtFontMetrics& metrics);
// The same of a page laid out already; `metrics` place the texts' baselines.
QImage page_image(const DisplayList& page, int dpi, QImage::Format format, const QtFontMetrics& metrics);

// Write the page to a file, replacing it in one step. A file that cannot be
// written throws the save failure naming the full path, its hint naming the
// file's folder (the user chose it), and leaves the old file as it was.
void write_page_pdf(const DocTemplate& doc, const std::filesystem::path& path,
                    QPageLayout::Orientation orientation = QPageLayout::Landscape,
                    const PdfDescription& description = {});
void write_page_png(const DocTemplate& doc, const std::filesystem::path& path, int dpi);
void write_page_pdf(const DisplayList& page, const std::filesystem::path& path,
                    QPageLayout::Orientation orientation = QPageLayout::Landscape,
                    const PdfDescription& description = {});
void write_page_png(const DisplayList& page, const std::filesystem::path& path, int dpi);
void write_pages_pdf(const std::vector<const DisplayList*>& pages, const std::filesystem::path& path,
                     QPageLayout::Orientation orientation = QPageLayout::Landscape,
                     const PdfDescription& description = {});

}  // namespace tarilon
