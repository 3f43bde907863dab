// Laying out and painting the whole page: into a screen-resolution and a 600 dpi picture, a file's grey picture, and
// into a PDF.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

#include "document/doc_template.h"
#include "document/page_layout.h"
#include "qt_benchmark_main.h"
#include "render/page_painter.h"
#include "render/page_render.h"
#include "render/qt_font_metrics.h"

namespace {

// One picture per resolution, cleared for every run: the time is the page's, not the allocation's.
void BM_PageIntoImage(benchmark::State& state) {
    const int dpi = static_cast<int>(state.range(0));
    const tarilon::DocTemplate doc;
    QImage image(static_cast<int>(std::lround(297 / 25.4 * dpi)), static_cast<int>(std::lround(210 / 25.4 * dpi)),
                 QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        const tarilon::QtFontMetrics metrics;
        const tarilon::DisplayList page = tarilon::layout_page(doc, metrics);
        QPainter painter(&image);
        tarilon::paint_display_list(painter, page, dpi, dpi, metrics);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PageIntoImage)->Arg(96)->Arg(600)->Unit(benchmark::kMillisecond);

// The picture of a PNG file at 600 dpi: painted in colour and converted to
// grey (direct:0), or painted grey from the start (direct:1).
void BM_GreyPicture(benchmark::State& state) {
    const bool direct = state.range(0) != 0;
    const tarilon::DocTemplate doc;
    for (auto _ : state) {
        const QImage grey = direct ? tarilon::page_image(doc, 600, QImage::Format_Grayscale8)
                                   : tarilon::page_image(doc, 600).convertToFormat(QImage::Format_Grayscale8);
        benchmark::DoNotOptimize(grey.constBits());
    }
}
BENCHMARK(BM_GreyPicture)->ArgName("direct")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PageIntoPdf(benchmark::State& state) {
    const tarilon::DocTemplate doc;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarilon::page_pdf(doc));
    }
}
BENCHMARK(BM_PageIntoPdf)->Unit(benchmark::kMillisecond);

// The layout alone, with the real font: fresh metrics for every page, as
// every drawing of a page has, so each character is measured again.
void BM_LayoutPage(benchmark::State& state) {
    const tarilon::DocTemplate doc;
    for (auto _ : state) {
        const tarilon::QtFontMetrics metrics;
        benchmark::DoNotOptimize(tarilon::layout_page(doc, metrics));
    }
}
BENCHMARK(BM_LayoutPage)->Unit(benchmark::kMillisecond);

}  // namespace

TARILON_QT_BENCHMARK_MAIN()
