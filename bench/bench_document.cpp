// F8 to the preview's page: filling the template from a tab (settings file
// read at every step), laying it out and painting it at screen resolution.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QGuiApplication>
#include <filesystem>
#include <fstream>

#include "document/document_filling.h"
#include "qt_benchmark_main.h"
#include "render/page_render.h"
#include "render/qt_font_metrics.h"
#include "settings/settings_store.h"
#include "text/cp1251.h"

namespace {

using tarilon::utf8_to_cp1251;

struct Fixture {
    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarilon-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        std::ofstream out(dir / "settings.ini", std::ios::binary);
        for (const char* line :
             {"ist_separator=, ", "cb_inn_type=0", "bd_inn=7701234567", "cb_font_size=7", "cb_show_fon=0",
              "cb_bic_type=1", "cb_show_bic=0", "bd_bic=044525000", "cb_summ_type=0", "bd_rs=40501810400000000207",
              "bd_from=МБОУ Школа № 5", "bd_bank=ГРКЦ ГУ Банка России по г. Москве", "bd_to=УФК по г. Москве",
              "bd_deb=20202", "cb_ist_summ=0", "bd_ist=Источник взноса -", "cb_show_private=0"}) {
            out << utf8_to_cp1251(line) << "\r\n";
        }
        entry.account_kind = tarilon::AccountKind::Budget;
        entry.date_text = utf8_to_cp1251("19 декабря 2026г.");
        entry.sources[0] = {utf8_to_cp1251("Родительская плата"), "130", "1234,56"};
        entry.sources[1] = {utf8_to_cp1251("Аренда помещений"), "120", "500"};
        entry.total_text = "1734,56";
        entry.total_words = utf8_to_cp1251("Одна тысяча семьсот тридцать четыре ");
    }
    ~Fixture() { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    tarilon::DepositEntry entry;
};

// The page laid out and painted with the metrics the filling used, as the
// preview keeps its metrics for every page it makes; kept:0 measures every
// page's characters again with fresh metrics.
void BM_DocumentToScreenPage(benchmark::State& state) {
    const bool kept = state.range(0) != 0;
    Fixture f;
    tarilon::DocTemplate doc;
    const tarilon::QtFontMetrics metrics;
    for (auto _ : state) {
        tarilon::SettingsStore store(f.dir);
        tarilon::fill_document(doc, f.entry, tarilon::read_settings_for(store, f.entry), ',', metrics);
        QImage page = kept ? tarilon::page_image(doc, 96, QImage::Format_RGB32, metrics) : tarilon::page_image(doc, 96);
        benchmark::DoNotOptimize(page.constBits());
    }
}
BENCHMARK(BM_DocumentToScreenPage)->ArgName("kept")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_FillingAlone(benchmark::State& state) {
    Fixture f;
    tarilon::DocTemplate doc;
    const tarilon::QtFontMetrics metrics;
    for (auto _ : state) {
        tarilon::SettingsStore store(f.dir);
        tarilon::fill_document(doc, f.entry, tarilon::read_settings_for(store, f.entry), ',', metrics);
    }
}
BENCHMARK(BM_FillingAlone)->Unit(benchmark::kMillisecond);

}  // namespace

TARILON_QT_BENCHMARK_MAIN()
