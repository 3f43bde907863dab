#include "settings/document_settings.h"

#include "settings/settings_keys.h"
#include "text/number_format.h"

namespace tarilon {

namespace {

// The shared options among a document's keys, in the order the journal records them.
constexpr std::string_view kDocumentOptionKeys[] = {keys::kInnType,  keys::kSummType,    keys::kBicType,
                                                    keys::kFontSize, keys::kShowPrivate, keys::kIstSumm,
                                                    keys::kShowBic,  keys::kShowFon};

// The depositor's bank, peeked: its keys are never added.
void read_depositor_bank(SettingsLookup& lookup, const std::string& prefix, Requisites& r) {
    const auto peeked = [&](std::string_view suffix) {
        return settings_value(lookup.content(), keys::requisite(prefix, suffix)).value_or(std::string());
    };
    r.depositor_bank = peeked("dbank");
    r.depositor_bic = peeked("dbic");
}

// What a document reads, in its order. `requisite` is null where the
// requisites are another file's (a further organisation's): this pass then
// reads only the options, and read_requisites reads the requisites there.
void read_whole(SettingsLookup& lookup, SettingsLookup* requisites_lookup, const std::string& prefix,
                DocumentSettings& out) {
    using namespace option_meaning;
    const auto requisite = [&](std::string_view suffix) {
        return requisites_lookup != nullptr ? requisites_lookup->value(keys::requisite(prefix, suffix)) : std::string();
    };
    Requisites& r = out.requisites;
    DocumentOptions& o = out.options;
    o.inn_hidden = is_one(lookup.int_value(keys::kInnType));
    if (!o.inn_hidden) {
        r.inn = requisite("inn");
    }
    o.font_size = printed_font_size(lookup.int_value(keys::kFontSize));
    o.plain_words_area = is_one(lookup.int_value(keys::kShowFon));
    o.bic_place = bic_place(lookup.value(keys::kBicType));
    o.bic_word_shown = ticked(lookup.int_value(keys::kShowBic));
    r.bic = requisite("bic");
    o.sums_end_in_eq = is_one(lookup.int_value(keys::kSummType));
    r.settlement_account = requisite("rs");
    r.payer = requisite("from");
    r.bank = requisite("bank");
    r.recipient = requisite("to");
    r.debit_account = requisite("deb");
    o.source_amounts_shown = ticked(lookup.int_value(keys::kIstSumm));
    r.source_start = requisite("ist");
    o.private_sums_shown = ticked(lookup.int_value(keys::kShowPrivate));
    // Peeked, not read: a folder that never chose a layout keeps its file as it was.
    o.edition = form_edition(settings_value(lookup.content(), keys::kFormType).value_or(std::string()));
    if (requisites_lookup != nullptr) {
        read_depositor_bank(*requisites_lookup, prefix, r);
    }
}

// The requisites alone, in the order read_whole reads them.
void read_requisites(SettingsLookup& lookup, const std::string& prefix, DocumentSettings& out) {
    const auto requisite = [&](std::string_view suffix) { return lookup.value(keys::requisite(prefix, suffix)); };
    Requisites& r = out.requisites;
    r = Requisites{};
    if (!out.options.inn_hidden) {
        r.inn = requisite("inn");
    }
    r.bic = requisite("bic");
    r.settlement_account = requisite("rs");
    r.payer = requisite("from");
    r.bank = requisite("bank");
    r.recipient = requisite("to");
    r.debit_account = requisite("deb");
    r.source_start = requisite("ist");
    read_depositor_bank(lookup, prefix, r);
}

}  // namespace

std::vector<std::string> document_setting_keys(AccountKind kind) {
    std::vector<std::string> keys;
    keys.emplace_back(keys::kIstSeparator);
    const std::string& prefix = settings_key_prefix(kind);
    for (const std::string_view suffix : keys::kRequisiteSuffixes) {
        keys.push_back(keys::requisite(prefix, suffix));
    }
    for (const std::string_view option : kDocumentOptionKeys) {
        keys.emplace_back(option);
    }
    keys.emplace_back(keys::kFormType);
    for (const std::string_view suffix : keys::kDepositorBankSuffixes) {
        keys.push_back(keys::requisite(prefix, suffix));
    }
    return keys;
}

void choose_edition(DocumentSettings& settings, FormEdition edition) {
    settings.options.edition = edition;
    for (SettingText& text : settings.texts) {
        if (text.first == keys::kFormType) {
            text.second = edition == FormEdition::Current2014 ? "1" : "0";
        }
    }
}

std::vector<SettingText> settings_from_content(std::string_view content, const std::vector<std::string>& keys) {
    std::vector<SettingText> out;
    out.reserve(keys.size());
    for (const std::string& key : keys) {
        out.emplace_back(key, settings_value(content, key).value_or(std::string(keys::absent_value(key))));
    }
    return out;
}

DocumentSettings read_document_settings(SettingsStore& store, AccountKind kind, SettingsReach reach,
                                        SettingsStore* requisites) {
    DocumentSettings out;
    store.read_together([&](SettingsLookup& lookup) {
        // Run again on a content read under the lock, the pass starts afresh.
        out = DocumentSettings{};
        out.kind = kind;
        out.reach = reach;
        out.source_separator = lookup.value(keys::kIstSeparator);
        if (reach == SettingsReach::Whole) {
            read_whole(lookup, requisites == nullptr ? &lookup : nullptr, settings_key_prefix(kind), out);
        }
        out.texts = settings_from_content(lookup.content(), document_setting_keys(kind));
    });
    if (requisites == nullptr) {
        return out;
    }
    // The requisites and their recorded texts from the organisation's own file,
    // after the options (one pass a file: the lock does not nest).
    std::vector<SettingText> requisite_texts;
    requisites->read_together([&](SettingsLookup& lookup) {
        if (reach == SettingsReach::Whole) {
            read_requisites(lookup, settings_key_prefix(kind), out);
        }
        requisite_texts = settings_from_content(lookup.content(), document_setting_keys(kind));
    });
    const std::string& prefix = settings_key_prefix(kind);
    for (std::size_t i = 0; i < out.texts.size(); ++i) {
        if (out.texts[i].first.starts_with(prefix)) {
            out.texts[i] = requisite_texts[i];
        }
    }
    return out;
}

DocumentSettings read_settings_for(SettingsStore& store, const DepositEntry& entry, SettingsStore* requisites) {
    return read_document_settings(store, entry.account_kind,
                                  total_is_none(entry.total_text) ? SettingsReach::SeparatorOnly : SettingsReach::Whole,
                                  requisites);
}

DocumentSettings recorded_document_settings(AccountKind kind, const std::vector<SettingText>& texts) {
    std::string content;
    for (const auto& [key, value] : texts) {
        content.append(key).append("=").append(value).append("\r\n");
    }
    SettingsLookup lookup(std::move(content));
    DocumentSettings out;
    out.kind = kind;
    out.source_separator = lookup.value(keys::kIstSeparator);
    read_whole(lookup, &lookup, settings_key_prefix(kind), out);
    out.texts = texts;
    return out;
}

}  // namespace tarilon
