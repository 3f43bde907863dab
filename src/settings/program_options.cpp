#include "settings/program_options.h"

#include "core/error.h"
#include "settings/settings_keys.h"
#include "text/number_format.h"

namespace tarilon {
namespace {

constexpr std::int32_t kDefaultFontSize = 5;

}  // namespace

std::int32_t ProgramOptions::inn_type() { return store_.int_value(keys::kInnType); }
std::int32_t ProgramOptions::summ_type() { return store_.int_value(keys::kSummType); }
std::int32_t ProgramOptions::bic_type() { return store_.int_value(keys::kBicType); }

bool ProgramOptions::inn_hidden() { return inn_type() == 1; }
bool ProgramOptions::sums_end_in_eq() { return summ_type() == 1; }

BicPlace ProgramOptions::bic_place() {
    // Any other stored text, a number outside the four places or no number at
    // all, is no place the user chose: the default, not the template's sample BIC.
    const std::string text = store_.value(keys::kBicType);
    std::int32_t index = 0;
    try {
        index = text.empty() ? 0 : parse_int32(text);
    } catch (const Error&) {
        return BicPlace::None;
    }
    if (index < 0 || index > static_cast<std::int32_t>(BicPlace::BankField)) {
        return BicPlace::None;
    }
    return static_cast<BicPlace>(index);
}

bool ProgramOptions::ticked(std::string_view key) { return store_.int_value(key) == 0; }
void ProgramOptions::set_ticked(std::string_view key, bool ticked) { store_.set_int(key, ticked ? 0 : 1); }

bool ProgramOptions::private_sums_shown() { return ticked(keys::kShowPrivate); }
bool ProgramOptions::source_amounts_shown() { return ticked(keys::kIstSumm); }
bool ProgramOptions::bic_word_shown() { return ticked(keys::kShowBic); }
bool ProgramOptions::words_background_shown() { return ticked(keys::kShowFon); }
bool ProgramOptions::plain_words_area() { return store_.int_value(keys::kShowFon) == 1; }

std::string ProgramOptions::font_size_text() {
    const std::string text = store_.value(keys::kFontSize);
    return text.empty() ? std::to_string(kDefaultFontSize) : text;
}

std::int32_t ProgramOptions::font_size() {
    const std::int32_t size = store_.int_value(keys::kFontSize);
    // A size below 1 is no size: a negative one would print the texts
    // mirrored, so it prints as the default, as 0 always has.
    return size < 1 ? kDefaultFontSize : size;
}

std::string ProgramOptions::ist_separator() { return store_.value(keys::kIstSeparator); }

void ProgramOptions::set_inn_type(std::int32_t index) { store_.set_int(keys::kInnType, index); }
void ProgramOptions::set_summ_type(std::int32_t index) { store_.set_int(keys::kSummType, index); }
void ProgramOptions::set_bic_type(std::int32_t index) { store_.set_int(keys::kBicType, index); }
void ProgramOptions::set_font_size_text(const std::string& text) { store_.set(keys::kFontSize, text); }
void ProgramOptions::set_private_sums_shown(bool ticked) { set_ticked(keys::kShowPrivate, ticked); }
void ProgramOptions::set_source_amounts_shown(bool ticked) { set_ticked(keys::kIstSumm, ticked); }
void ProgramOptions::set_bic_word_shown(bool ticked) { set_ticked(keys::kShowBic, ticked); }
void ProgramOptions::set_words_background_shown(bool ticked) { set_ticked(keys::kShowFon, ticked); }

}  // namespace tarilon
