// Filled pages for the page tests: settings files and entries of both kinds, with few and many rows, small and large
// fonts, texts longer than their boxes.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "document/doc_template.h"
#include "document/document_filling.h"
#include "render/qt_font_metrics.h"
#include "scratch_fs.h"
#include "settings/settings_store.h"
#include "support.h"
#include "text/amount_words.h"

namespace tarilon::test {

// A page's settings and entry.
struct Fill {
    const char* name;
    std::vector<std::string> settings;  // UTF-8 lines
    AccountKind kind;
    const char* total;
    std::vector<std::array<std::string, 3>> rows;  // UTF-8: name, code, amount
};

inline std::string long_text(const char* word, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += word;
    }
    return text;
}

inline const std::vector<std::string> kRequisites = {
    "ist_separator=, ",
    "bd_inn=7701234567",
    "bd_rs=40501810400000000207",
    "bd_from=МБОУ Средняя общеобразовательная школа № 5 имени А. С. Пушкина",
    "bd_bank=ГРКЦ ГУ Банка России по г. Москве",
    "bd_to=УФК по г. Москве (МБОУ Школа № 5, лицевой счет 20736Ц41280)",
    "bd_deb=20202",
    "bd_ist=Источник взноса -",
    "bd_bic=044525000",
    "vb_inn=7709999999",
    "vb_rs=40703810000000000001",
    "vb_from=Школа № 5 (внебюджет)",
    "vb_bank=Сбербанк",
    "vb_to=Школа № 5",
    "vb_deb=20203",
    "vb_ist=Внебюджетные средства:",
    "vb_bic=044525225",
};

inline std::vector<std::string> with_requisites(std::vector<std::string> options) {
    std::vector<std::string> lines = kRequisites;
    lines.insert(lines.end(), options.begin(), options.end());
    return lines;
}

inline std::vector<Fill> fills() {
    return {
        {"budget, one row",
         with_requisites({"cb_font_size=7", "cb_summ_type=0"}),
         AccountKind::Budget,
         "1234,56",
         {{"Родительская плата", "130", "1234,56"}}},
        {"budget, four rows, options on",
         with_requisites({"cb_font_size=9", "cb_show_fon=1", "cb_show_bic=1", "cb_bic_type=2", "cb_summ_type=1",
                          "cb_ist_summ=1", "cb_inn_type=1", "cb_show_private=1"}),
         AccountKind::Budget,
         "399999996",
         {{"Родительская плата за содержание детей", "130", "99999999"},
          {"Аренда помещений", "120", "99999999"},
          {"Платные образовательные услуги", "130", "99999999"},
          {"Пожертвования", "150", "99999999"}}},
        {"offbudget, small font",
         with_requisites({"cb_font_size=5", "cb_bic_type=3"}),
         AccountKind::OffBudget,
         "500",
         {{"Аренда", "120", "500"}}},
        {"offbudget, long names",
         with_requisites({"cb_font_size=8", "vb_from=" + long_text("Очень-длинное-название ", 12)}),
         AccountKind::OffBudget,
         "377777777,77",
         {{long_text("слово-слово слово ", 20), "130", "377777777,77"}}},
    };
}

// The template filled as the document command fills it, from the case's settings file and entry.
inline void fill_page(DocTemplate& doc, const Fill& fill) {
    ScratchDir dir;
    {
        std::ofstream out(dir.path() / "settings.ini", std::ios::binary);
        for (const std::string& line : fill.settings) {
            out << w(line) << "\r\n";
        }
    }
    DepositEntry entry;
    entry.account_kind = fill.kind;
    entry.date_text = w("19 декабря 2026г.");
    entry.total_text = fill.total;
    entry.total_words = amount_to_words(fill.total);
    for (std::size_t i = 0; i < fill.rows.size(); ++i) {
        entry.sources[i] = DepositSource{w(fill.rows[i][0]), fill.rows[i][1], fill.rows[i][2]};
    }
    SettingsStore store(dir.path());
    ASSERT_EQ(fill_document(doc, entry, read_settings_for(store, entry), ',', QtFontMetrics()), FillResult::Filled)
        << fill.name;
}

// The empty template and the template filled from each of fills(), by name.
inline std::vector<std::pair<std::string, DocTemplate>> template_and_filled_pages() {
    std::vector<std::pair<std::string, DocTemplate>> pages;
    pages.emplace_back("template", DocTemplate());
    for (const Fill& fill : fills()) {
        pages.emplace_back(fill.name, DocTemplate());
        fill_page(pages.back().second, fill);
    }
    return pages;
}

}  // namespace tarilon::test
