// Opening the help window on a file of many styled runs: reading the rich
// text, building the view's text document and laying it out at the view's
// width. The runs are "\b a\b0 b", so one paragraph holds a single word of
// two characters per run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>

#include "qt_benchmark_main.h"
#include "richtext/rtf_reader.h"
#include "ui/help/help_window.h"
#include "ui/help/rich_text_document.h"

namespace {

std::string styled_runs(std::int64_t runs) {
    std::string rtf = "{\\rtf1 ";
    rtf.reserve(static_cast<std::size_t>(runs) * 9 + 8);
    for (std::int64_t i = 0; i < runs; ++i) {
        rtf += "\\b a\\b0 b";
    }
    rtf += "}";
    return rtf;
}

// The text width and the wrapping of the help window's view.
void lay_out_as_the_view_does(QTextDocument& document) {
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setTextWidth(600);
    benchmark::DoNotOptimize(document.documentLayout()->documentSize());
}

void BM_HelpDocument(benchmark::State& state) {
    const std::string rtf = styled_runs(state.range(0));
    for (auto _ : state) {
        const tarilon::RichText text = *tarilon::read_rich_text(rtf);
        QTextDocument document;
        tarilon::ui::set_rich_text(document, text);
        lay_out_as_the_view_does(document);
    }
    state.SetLabel(std::to_string(rtf.size()) + " bytes");
}
BENCHMARK(BM_HelpDocument)->Arg(25'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The same document built one run at a time without break opportunities in
// the long word, for comparison: the view's line breaking then searches the
// rest of the word on every line, quadratic in the word's length. Small sizes
// only; 25,000 runs take seconds.
void BM_HelpDocumentWithoutBreaks(benchmark::State& state) {
    const std::string rtf = styled_runs(state.range(0));
    for (auto _ : state) {
        const tarilon::RichText text = *tarilon::read_rich_text(rtf);
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        for (const tarilon::TextRun& run : text.front().runs) {
            QTextCharFormat format;
            format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
            cursor.insertText(QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size())), format);
        }
        cursor.endEditBlock();
        lay_out_as_the_view_does(document);
    }
}
BENCHMARK(BM_HelpDocumentWithoutBreaks)->Arg(2'500)->Arg(5'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The help window itself, from F1 to the text shown: the file read from the
// disk, the view filled and laid out, the window painted.
void BM_HelpWindow(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarilon-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    std::ofstream(dir / "help.rtf", std::ios::binary) << styled_runs(state.range(0));
    tarilon::ui::HelpWindow window(dir);
    for (auto _ : state) {
        QTimer::singleShot(0, &window, [&] {
            window.repaint();
            window.reject();
        });
        window.show_help();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HelpWindow)->Arg(25'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

// The window needs a QApplication.
int main(int argc, char** argv) { return tarilon::bench::run_qt_benchmarks<QApplication>(argc, argv); }
