// Printing the page through a real CUPS queue of the PDF printer: the sheets that arrive, their paper, their picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "document/doc_template.h"
#include "document/page_layout.h"
#include "render/page_render.h"
#include "render/qt_font_metrics.h"
#include "ui/print/preview_window.h"
#include "ui/print/print_settings.h"

namespace tarilon::ui {
namespace {

// Pictures at 254 dpi, a pixel being 0.1 mm: from there on the painter gives
// every stroke its width on paper (coarser pictures show the form's pens as
// whole pixels, thicker than a printer draws them).
constexpr int kDpi = 254;
constexpr int kA4ShortPx = 2100;
constexpr int kA4LongPx = 2970;
// An inked pixel matches when the other picture is inked within this many
// pixels: the PDF printer re-draws the text as shapes, and the two rasterisers
// smooth edges their own way.
constexpr int kNearPx = 1;
// How many inked pixels may lack a match, of all inked pixels.
constexpr double kMaxDifference = 0.02;

QString env(const char* name) { return qEnvironmentVariable(name); }

// A command's standard output; nullopt when it cannot run or fails.
std::optional<QString> run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// A picture's inked pixels (darker than mid-grey), and the pixels within
// kNearPx of one.
struct Ink {
    int w = 0, h = 0;
    std::vector<std::uint8_t> on, near;
};

// The picture's top-left w × h pixels.
Ink ink_of(const QImage& picture, int w, int h) {
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    Ink ink{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h), {}};
    for (int y = 0; y < std::min(h, grey.height()); ++y) {
        const uchar* from = grey.constScanLine(y);
        std::uint8_t* to = ink.on.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < std::min(w, grey.width()); ++x) {
            to[x] = from[x] < 128 ? 1 : 0;
        }
    }
    // Grown along the rows, then along the columns: a square of 2 kNearPx + 1.
    std::vector<std::uint8_t> rows(ink.on.size());
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* from = ink.on.data() + static_cast<std::size_t>(y) * w;
        std::uint8_t* to = rows.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            for (int xx = std::max(0, x - kNearPx); xx <= std::min(w - 1, x + kNearPx); ++xx) {
                to[x] |= from[xx];
            }
        }
    }
    ink.near.assign(ink.on.size(), 0);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* to = ink.near.data() + static_cast<std::size_t>(y) * w;
        for (int yy = std::max(0, y - kNearPx); yy <= std::min(h - 1, y + kNearPx); ++yy) {
            const std::uint8_t* from = rows.data() + static_cast<std::size_t>(yy) * w;
            for (int x = 0; x < w; ++x) {
                to[x] |= from[x];
            }
        }
    }
    return ink;
}

struct Comparison {
    double difference = 1;  // inked pixels without a match on the other picture, of all inked pixels
    long inked = 0;         // inked pixels of both pictures together
};

Comparison compare(const Ink& a, const Ink& b) {
    long inked = 0;
    long alone = 0;
    const std::size_t n = std::min(a.on.size(), b.on.size());
    for (std::size_t i = 0; i < n; ++i) {
        inked += a.on[i] + b.on[i];
        alone += (a.on[i] & (1 - b.near[i])) + (b.on[i] & (1 - a.near[i]));
    }
    return {inked == 0 ? 1.0 : static_cast<double>(alone) / static_cast<double>(inked), inked};
}

// Within a pixel of the size: the rasteriser rounds the paper up.
bool near(int px, int expected) { return std::abs(px - expected) <= 1; }

struct PrintCase {
    int copies;
    QPageLayout::Orientation orientation;
};

std::ostream& operator<<(std::ostream& out, const PrintCase& c) {
    return out << c.copies << (c.orientation == QPageLayout::Landscape ? " landscape" : " portrait");
}

class CupsPrint : public ::testing::TestWithParam<PrintCase> {
protected:
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            app_ = std::make_unique<QApplication>(argc_, argv_);
        }
    }
    static void TearDownTestSuite() { app_.reset(); }

    void SetUp() override {
        queue_ = env("TARILON_PRINT_QUEUE");
        const QString out = env("TARILON_PRINT_OUT");
        ASSERT_FALSE(queue_.isEmpty() || out.isEmpty())
            << "no print queue: run this through tests/print/cups_session.sh (ctest does)";
        out_ = QDir(out);
        ASSERT_TRUE(scratch_.isValid());
        for (const QString& name : out_.entryList(QDir::Files)) {
            out_.remove(name);
        }
    }

    // What printer setup leaves when the user picks the queue, the copies
    // and the orientation in the print dialog.
    PrintSettings settings_from_setup(const PrintCase& c) const {
        QPrinter printer(QPrinter::HighResolution);
        apply_print_settings(PrintSettings{}, printer);
        printer.setPrinterName(queue_);
        printer.setCopyCount(c.copies);
        printer.setPageOrientation(c.orientation);
        return read_print_settings(printer);
    }

    // Waits (30 s at most) until the queue holds no unfinished job, and
    // returns the PDF files that arrived.
    QStringList arrived_files() const {
        const QDeadlineTimer deadline(30000);
        for (;;) {
            const auto pending = run("lpstat", {"-W", "not-completed", "-o", queue_});
            if (pending && pending->trimmed().isEmpty()) {
                break;
            }
            if (deadline.hasExpired()) {
                ADD_FAILURE() << "the job is not done after 30 s: "
                              << (pending ? pending->toStdString() : std::string("lpstat failed"));
                break;
            }
            QThread::msleep(100);
        }
        QStringList files;
        for (const QString& name : out_.entryList({"*.pdf"}, QDir::Files, QDir::Name)) {
            files << out_.filePath(name);
        }
        return files;
    }

    // The pages of a PDF as pictures at kDpi.
    std::vector<QImage> pages_of(const QString& pdf) const {
        const QString prefix = scratch_.filePath("page");
        if (!run("pdftoppm", {"-q", "-r", QString::number(kDpi), "-gray", "-png", pdf, prefix})) {
            ADD_FAILURE() << "pdftoppm cannot read " << pdf.toStdString();
            return {};
        }
        std::vector<QImage> pages;
        const QDir dir(scratch_.path());
        for (const QString& name : dir.entryList({"page-*.png"}, QDir::Files, QDir::Name)) {
            pages.emplace_back(dir.filePath(name));
        }
        return pages;
    }

    QString queue_;
    QDir out_;
    QTemporaryDir scratch_;
    DocTemplate doc;

private:
    static inline int argc_ = 1;
    static inline char name_[] = "tarilon_print_tests";
    static inline char* argv_[] = {name_, nullptr};
    static inline std::unique_ptr<QApplication> app_;
};

TEST_P(CupsPrint, ThePreviewsPrintCommandSendsOneA4SheetPerCopyCarryingThePageAsPainted) {
    const PrintCase c = GetParam();
    PrintSettings settings = settings_from_setup(c);
    ASSERT_EQ(settings.printer_name, queue_);
    ASSERT_EQ(settings.copies, c.copies);

    {
        PreviewWindow window(layout_page(doc, QtFontMetrics()), settings);
        window.print();
    }

    const QStringList files = arrived_files();
    ASSERT_EQ(files.size(), 1) << "one job, one file, in " << out_.path().toStdString();
    const std::vector<QImage> sheets = pages_of(files.front());
    ASSERT_EQ(static_cast<int>(sheets.size()), c.copies) << "sheets in " << files.front().toStdString();

    // The sheet as the page was painted: landscape as it is, portrait with the
    // items at the same places on the upright sheet, what lies beyond it cut.
    const QImage page = page_image(doc, kDpi);
    QImage expected = page;
    if (c.orientation == QPageLayout::Portrait) {
        expected = QImage(page.height(), page.width(), page.format());
        expected.fill(Qt::white);
        QPainter painter(&expected);
        painter.drawImage(0, 0, page);
    }
    const Ink expected_ink = ink_of(expected, expected.width(), expected.height());

    for (std::size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE("sheet " + std::to_string(i + 1));
        const QImage& sheet = sheets[i];
        ASSERT_FALSE(sheet.isNull());
        const bool upright = sheet.height() > sheet.width();
        const int long_side = std::max(sheet.width(), sheet.height());
        const int short_side = std::min(sheet.width(), sheet.height());
        ASSERT_TRUE(near(long_side, kA4LongPx) && near(short_side, kA4ShortPx))
            << "not A4: " << sheet.width() << " x " << sheet.height() << " px at " << kDpi << " dpi";

        // The paper without the rasteriser's extra pixel at its far edges,
        // turned back when the printer put the landscape page upright; either
        // way round, whichever matches.
        const QImage paper = sheet.copy(0, 0, upright ? kA4ShortPx : kA4LongPx, upright ? kA4LongPx : kA4ShortPx);
        std::vector<QImage> candidates{paper};
        if (c.orientation == QPageLayout::Landscape && upright) {
            candidates = {paper.transformed(QTransform().rotate(90)), paper.transformed(QTransform().rotate(-90))};
        }
        Comparison best;
        for (const QImage& candidate : candidates) {
            const Comparison comparison = compare(expected_ink, ink_of(candidate, expected.width(), expected.height()));
            if (comparison.difference < best.difference) {
                best = comparison;
            }
            if (best.difference < kMaxDifference) {
                break;
            }
        }
        EXPECT_LT(best.difference, kMaxDifference) << "of " << best.inked << " inked pixels";
        std::cout << "[ sheet " << i + 1 << " of " << sheets.size() << " ] " << sheet.width() << " x " << sheet.height()
                  << " px at " << kDpi << " dpi (" << (upright ? "upright" : "landscape") << " paper), difference "
                  << best.difference << " of " << best.inked << " inked pixels\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Copies, CupsPrint,
                         ::testing::Values(PrintCase{1, QPageLayout::Landscape}, PrintCase{3, QPageLayout::Landscape},
                                           PrintCase{1, QPageLayout::Portrait}));

}  // namespace
}  // namespace tarilon::ui
