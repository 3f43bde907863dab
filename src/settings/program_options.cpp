#include "settings/program_options.h"

#include "core/error.h"
#include "settings/settings_keys.h"
#include "text/number_format.h"

namespace tarilon {
namespace {

constexpr std::int32_t kDefaultFontSize = 5;

}  // namespace

namespace option_meaning {

bool ticked(std::int32_t stored) { return stored == 0; }

bool is_one(std::int32_t stored) { return stored == 1; }

std::int32_t printed_font_size(std::int32_t stored) {
    // A size below 1 is no size: a negative one would print the texts
    // mirrored, so it prints as the default, as 0 always has.
    return stored < 1 ? kDefaultFontSize : stored;
}

BicPlace bic_place(std::string_view stored) {
    // Any other stored text is no place the user chose: the default, not the
    // template's sample BIC.
    std::int32_t index = 0;
    try {
        index = stored.empty() ? 0 : parse_int32(stored);
    } catch (const Error&) {
        return BicPlace::None;
    }
    if (index < 0 || index > static_cast<std::int32_t>(BicPlace::BankField)) {
        return BicPlace::None;
    }
    return static_cast<BicPlace>(index);
}

FormEdition form_edition(std::string_view stored) {
    return stored == "1" ? FormEdition::Current2014 : FormEdition::Old;
}

}  // namespace option_meaning

std::int32_t ProgramOptions::inn_type() { return store_.int_value(keys::kInnType); }
std::int32_t ProgramOptions::summ_type() { return store_.int_value(keys::kSummType); }
std::int32_t ProgramOptions::bic_type() { return store_.int_value(keys::kBicType); }

bool ProgramOptions::inn_hidden() { return option_meaning::is_one(inn_type()); }
bool ProgramOptions::sums_end_in_eq() { return option_meaning::is_one(summ_type()); }

BicPlace ProgramOptions::bic_place() { return option_meaning::bic_place(store_.value(keys::kBicType)); }

bool ProgramOptions::ticked(std::string_view key) { return option_meaning::ticked(store_.int_value(key)); }
void ProgramOptions::set_ticked(std::string_view key, bool ticked) { store_.set_int(key, ticked ? 0 : 1); }

bool ProgramOptions::private_sums_shown() { return ticked(keys::kShowPrivate); }
bool ProgramOptions::source_amounts_shown() { return ticked(keys::kIstSumm); }
bool ProgramOptions::bic_word_shown() { return ticked(keys::kShowBic); }
bool ProgramOptions::words_background_shown() { return ticked(keys::kShowFon); }
bool ProgramOptions::numbering() { return ticked(keys::kNumbering); }
bool ProgramOptions::numbering_peeked() {
    const std::optional<std::string> stored = store_.peek(keys::kNumbering);
    return !stored || stored->empty() || option_meaning::ticked(parse_int32(*stored));
}
bool ProgramOptions::plain_words_area() { return option_meaning::is_one(store_.int_value(keys::kShowFon)); }

std::string ProgramOptions::font_size_text() {
    const std::string text = store_.value(keys::kFontSize);
    return text.empty() ? std::to_string(kDefaultFontSize) : text;
}

std::int32_t ProgramOptions::font_size() {
    return option_meaning::printed_font_size(store_.int_value(keys::kFontSize));
}

std::string ProgramOptions::ist_separator() { return store_.value(keys::kIstSeparator); }

void ProgramOptions::set_inn_type(std::int32_t index) { store_.set_int(keys::kInnType, index); }
void ProgramOptions::set_summ_type(std::int32_t index) { store_.set_int(keys::kSummType, index); }
void ProgramOptions::set_bic_type(std::int32_t index) { store_.set_int(keys::kBicType, index); }
void ProgramOptions::set_font_size_text(const std::string& text) { store_.set(keys::kFontSize, text); }
void ProgramOptions::set_private_sums_shown(bool ticked) { set_ticked(keys::kShowPrivate, ticked); }
void ProgramOptions::set_source_amounts_shown(bool ticked) { set_ticked(keys::kIstSumm, ticked); }
void ProgramOptions::set_bic_word_shown(bool ticked) { set_ticked(keys::kShowBic, ticked); }
void ProgramOptions::set_numbering(bool ticked) { set_ticked(keys::kNumbering, ticked); }
void ProgramOptions::set_words_background_shown(bool ticked) { set_ticked(keys::kShowFon, ticked); }
void ProgramOptions::set_ist_separator(const std::string& text) { store_.set(keys::kIstSeparator, text); }

FormEdition ProgramOptions::form_edition() {
    return option_meaning::form_edition(store_.peek(keys::kFormType).value_or(std::string()));
}
void ProgramOptions::set_form_edition(FormEdition edition) {
    store_.set(keys::kFormType, edition == FormEdition::Current2014 ? "1" : "0");
}

}  // namespace tarilon
