// The program options shared by both account kinds, typed, each read from the settings file when asked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/settings_store.h"

namespace tarilon {

// Where the order prints the bank's BIC: the entries of cb_bic_type in their order.
enum class BicPlace { None, CreditBox, CodeField, BankField };

// The layout of form 0402001 a slip is printed on: the older one the program
// has always printed, or the edition in use since November 2014. The entries
// of cb_form_type in their order.
enum class FormEdition { Old, Current2014 };

// What the stored integers of the options mean, for ProgramOptions and for a
// document that reads all its settings at once.
namespace option_meaning {
// A check box's stored value: 0 is ticked.
bool ticked(std::int32_t stored);
// A list whose entry 1 is the one that changes the document (cb_inn_type: no
// INN, cb_summ_type: sums end in "="; cb_show_fon: the plain words area).
bool is_one(std::int32_t stored);
// The font size the document prints: 5 for a stored size below 1.
std::int32_t printed_font_size(std::int32_t stored);
// The place of cb_bic_type's stored text: BicPlace::None (the default) for a
// text that is no index of the four places, a number outside them or no
// number at all.
BicPlace bic_place(std::string_view stored);
// The layout of cb_form_type's stored text: the current edition for "1" only,
// the older layout for anything else, an absent or empty key included.
FormEdition form_edition(std::string_view stored);
}  // namespace option_meaning

// Every getter reads its key when called, through the store, which adds a key
// the file lacks. A stored integer option that is no integer throws
// invalid_integer. Check boxes and lists are stored as settings_keys.h says
// (a list: -1 for none).
class ProgramOptions {
public:
    explicit ProgramOptions(SettingsStore& store) : store_(store) {}

    // The lists' stored indexes, as the options dialog selects them.
    std::int32_t inn_type();   // 0 the INN beside the payer, 1 no INN
    std::int32_t summ_type();  // 0 two lines after a sum, 1 a sum ends in "="
    std::int32_t bic_type();   // the index of a BicPlace
    // The same lists as the document tests them.
    bool inn_hidden();      // cb_inn_type is 1
    bool sums_end_in_eq();  // cb_summ_type is 1
    // The place of cb_bic_type; BicPlace::None (the default) for a stored text
    // that is no index of the four places.
    BicPlace bic_place();

    // The check boxes, true when ticked.
    bool private_sums_shown();      // cb_show_private: the order's partial sums and codes
    bool source_amounts_shown();    // cb_ist_summ: each source followed by its amount
    bool bic_word_shown();          // cb_show_bic: the word "БИК" before the BIC in the bank field
    bool words_background_shown();  // cb_show_fon, as the dialog's box shows it
    bool numbering();               // cb_numbering: the slips are numbered
    // cb_numbering as the main window reads it: without adding the key, so that
    // a user who never opens the options sees settings.ini unchanged.
    bool numbering_peeked();
    // cb_show_fon as the document tests it: only a stored 1 gives the plain
    // words area, so a value written by hand that is neither 0 nor 1 prints the
    // hatch under a box shown unticked.
    bool plain_words_area();

    // cb_form_type, read without adding the key; and what the dialog and the
    // first start save.
    FormEdition form_edition();
    void set_form_edition(FormEdition edition);

    // The font size of the payer, bank and recipient texts: as the dialog shows
    // it, the stored text or "5" when empty; as the document prints it, the
    // stored integer, or 5 when it is below 1 (0 and the empty text included).
    std::string font_size_text();
    std::int32_t font_size();

    // The text put between two deposit sources in the source line
    // (ist_separator): ", " when the file lacks the key, a stored one as it is.
    std::string ist_separator();

    // What the options dialog saves.
    void set_inn_type(std::int32_t index);
    void set_summ_type(std::int32_t index);
    void set_bic_type(std::int32_t index);
    void set_font_size_text(const std::string& text);  // as typed, not checked
    void set_private_sums_shown(bool ticked);
    void set_source_amounts_shown(bool ticked);
    void set_bic_word_shown(bool ticked);
    void set_words_background_shown(bool ticked);
    void set_ist_separator(const std::string& text);  // as typed, spaces kept
    void set_numbering(bool ticked);

private:
    bool ticked(std::string_view key);
    void set_ticked(std::string_view key, bool ticked);

    SettingsStore& store_;
};

}  // namespace tarilon
