// The keys of settings.ini: the requisites of both account kinds and the shared program options.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tarilon::keys {

// Requisite keys are a kind's prefix and one of the eight suffixes: "bd_inn", "vb_bic".
inline constexpr std::array<std::string_view, 8> kRequisiteSuffixes = {"inn", "rs",  "from", "bank",
                                                                       "to",  "deb", "ist",  "bic"};

// The bank that takes the cash (банк-вноситель) and its BIC, printed by the
// layout of 2014 only: read without being added, so a folder that never
// stored them keeps its settings.ini as it was ("bd_dbank", "vb_dbic").
inline constexpr std::array<std::string_view, 2> kDepositorBankSuffixes = {"dbank", "dbic"};

inline std::string requisite(std::string_view prefix, std::string_view suffix) {
    return std::string(prefix) + std::string(suffix);
}

// Shared by both kinds. List options hold the index of the chosen entry; the
// check-box options 0 when ticked and 1 when not, so that an absent key means ticked.
inline constexpr std::string_view kInnType = "cb_inn_type";
inline constexpr std::string_view kSummType = "cb_summ_type";
inline constexpr std::string_view kBicType = "cb_bic_type";
inline constexpr std::string_view kFontSize = "cb_font_size";
inline constexpr std::string_view kShowPrivate = "cb_show_private";
inline constexpr std::string_view kIstSumm = "cb_ist_summ";
inline constexpr std::string_view kShowBic = "cb_show_bic";
inline constexpr std::string_view kShowFon = "cb_show_fon";
// "Нумеровать объявления": the main window proposes each slip's number.
inline constexpr std::string_view kNumbering = "cb_numbering";
// "Форма бланка": the layout the slips are printed on, the index of its entry
// (0 or absent: the older layout, 1: the edition of 2014). Read without being
// added, so a folder that never chose keeps its settings.ini as it was.
inline constexpr std::string_view kFormType = "cb_form_type";
// The text put between two deposit sources in the document, set in the options dialog.
inline constexpr std::string_view kIstSeparator = "ist_separator";
// What ist_separator reads as, and is added with, when the file lacks it: an
// empty one would run the sources together. A stored value, even the empty
// one, is the user's and stays.
inline constexpr std::string_view kDefaultIstSeparator = ", ";

// The value a key the settings file lacks reads as and is added with:
// kDefaultIstSeparator for ist_separator, the empty text for every other key.
inline std::string_view absent_value(std::string_view key) {
    return key == kIstSeparator ? kDefaultIstSeparator : std::string_view();
}

}  // namespace tarilon::keys
