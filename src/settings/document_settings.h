// The settings one document uses, read from settings.ini in one pass: the kind's requisites and the options, typed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/account_kind.h"
#include "core/deposit_entry.h"
#include "settings/program_options.h"
#include "settings/settings_store.h"

namespace tarilon {

// A settings text: its key and the value the file held.
using SettingText = std::pair<std::string, std::string>;

// The eight requisites of one account kind (keys: the kind's prefix and the
// suffix in brackets), Windows-1251 as stored.
struct Requisites {
    std::string inn;                 // [inn] the payer's INN, with "/KPP" where given
    std::string settlement_account;  // [rs]
    std::string payer;               // [from] "От кого"
    std::string bank;                // [bank] the recipient's bank
    std::string recipient;           // [to]
    std::string debit_account;       // [deb]
    std::string source_start;        // [ist] the start of the sources line
    std::string bic;                 // [bic]
    // Printed by the layout of 2014 only, read without being added.
    std::string depositor_bank;  // [dbank] the bank that takes the cash
    std::string depositor_bic;   // [dbic]
};

// The program options as a document prints them.
struct DocumentOptions {
    bool inn_hidden = false;                 // cb_inn_type is 1
    std::int32_t font_size = 5;              // cb_font_size, 5 below 1
    bool plain_words_area = false;           // cb_show_fon is 1
    BicPlace bic_place = BicPlace::None;     // cb_bic_type; None for a text that is none of the four places
    bool bic_word_shown = true;              // cb_show_bic ticked
    bool sums_end_in_eq = false;             // cb_summ_type is 1
    bool source_amounts_shown = true;        // cb_ist_summ ticked
    bool private_sums_shown = true;          // cb_show_private ticked
    FormEdition edition = FormEdition::Old;  // cb_form_type, never added to the file
};

// How much of them a document reads: one refused for want of a total reads
// only the separator.
enum class SettingsReach { SeparatorOnly, Whole };

struct DocumentSettings {
    AccountKind kind = AccountKind::Budget;
    SettingsReach reach = SettingsReach::Whole;
    std::string source_separator;  // ist_separator: put between two sources in the sources line
    Requisites requisites;         // the INN stays empty when the options hide it
    DocumentOptions options;
    // Every key of document_setting_keys(kind) with the text the file held,
    // from the same content: what the journal records of the document.
    std::vector<SettingText> texts;
};

// Prints the document on `edition` instead of the file's choice, and records
// that choice among its texts.
void choose_edition(DocumentSettings& settings, FormEdition edition);

// The keys a document of the kind uses: the source separator, the kind's
// eight requisites, the eight shared options, the form's layout and the
// kind's depositor's bank and its BIC.
std::vector<std::string> document_setting_keys(AccountKind kind);

// Each key's text in a settings file's content, as the store reads it (the
// value keys::absent_value gives a key the content lacks).
std::vector<SettingText> settings_from_content(std::string_view content, const std::vector<std::string>& keys);

// Reads the document's settings from one content of the file
// (SettingsStore::read_together), in the order the document has always read
// them, so that a fresh file gains its keys in that order. A stored option
// that is no integer throws invalid_integer after the keys before it were
// added. With `requisites` (a further organisation's file) the requisites come
// from that file, the separator and the options from `store`.
DocumentSettings read_document_settings(SettingsStore& store, AccountKind kind, SettingsReach reach,
                                        SettingsStore* requisites = nullptr);

// The settings the document of this entry reads (read_document_settings):
// only the separator for an entry without a total (empty, or zero), which
// the document refuses. With `requisites`, a further organisation's file, the
// requisites are that file's.
DocumentSettings read_settings_for(SettingsStore& store, const DepositEntry& entry,
                                   SettingsStore* requisites = nullptr);

// The settings a document of the kind was filled from, out of the texts the
// journal recorded of it (DocumentSettings::texts), read as
// read_document_settings reads a file holding them; a key the texts lack
// reads as absent. A recorded option that is no integer throws
// invalid_integer("<text>").
DocumentSettings recorded_document_settings(AccountKind kind, const std::vector<SettingText>& texts);

}  // namespace tarilon
