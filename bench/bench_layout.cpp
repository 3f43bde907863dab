// Laying out the whole page into its display list, with a fixed font metric.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "document/doc_template.h"
#include "document/page_layout.h"

namespace {

using namespace tarilon;

// Every character 0.05 mm per point wide, the cell 0.4 mm per point high.
class FixedMetrics : public FontMetrics {
public:
    double text_width_mm(std::string_view text, const FontSpec& font) const override {
        return 0.05 * font.size_pt * static_cast<double>(text.size());
    }
    double line_height_mm(const FontSpec& font) const override { return 0.4 * font.size_pt; }
};

void BM_LayoutTemplate(benchmark::State& state) {
    const DocTemplate doc;
    const FixedMetrics metrics;
    for (auto _ : state) {
        benchmark::DoNotOptimize(layout_page(doc, metrics));
    }
}
BENCHMARK(BM_LayoutTemplate);

// The depositor, bank and source texts far longer than their boxes: the wrap does the most work.
void BM_LayoutLongTexts(benchmark::State& state) {
    DocTemplate doc;
    std::string text;
    for (int i = 0; i < 40; ++i) {
        text += "word-word word ";
    }
    for (const char* name :
         {"QRMemo5", "QRMemo6", "QRMemo7", "QRMemo8", "QRMemo9", "QRMemo11", "QRMemo13", "QRMemo14"}) {
        doc.item(name).clear_lines();
        doc.item(name).add_line(text);
    }
    const FixedMetrics metrics;
    for (auto _ : state) {
        benchmark::DoNotOptimize(layout_page(doc, metrics));
    }
}
BENCHMARK(BM_LayoutLongTexts);

// A metric that, as a real font's does, looks at every character it measures.
class PerCharacterMetrics : public FontMetrics {
public:
    double text_width_mm(std::string_view text, const FontSpec& font) const override {
        double width = 0;
        for (const char c : text) {
            width += (c == ' ' ? 0.025 : 0.05) * font.size_pt;
        }
        return width;
    }
    double line_height_mm(const FontSpec& font) const override { return 0.4 * font.size_pt; }
};

// One word of N letters in a memo (the recipient bank): the memo keeps the beginning that
// fits its box. Time per letter stays nearly flat from 1,000 to 100,000 letters.
void BM_LayoutLongWord(benchmark::State& state) {
    DocTemplate doc;
    DocItem& depositor = doc.item("QRMemo5");
    depositor.clear_lines();
    depositor.add_line(std::string(static_cast<std::size_t>(state.range(0)), '\xC6'));
    const PerCharacterMetrics metrics;
    for (auto _ : state) {
        std::vector<DisplayCommand> out;
        layout_item(depositor, metrics, out);
        benchmark::DoNotOptimize(out);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LayoutLongWord)->Arg(1000)->Arg(10'000)->Arg(100'000)->Complexity();

}  // namespace
