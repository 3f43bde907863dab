#include "document/slip.h"

#include <string>

#include "document/document_filling.h"
#include "document/page_layout.h"
#include "document/slip_checks.h"
#include "document/slip_number.h"
#include "settings/settings_store.h"
#include "text/messages.h"
#include "text/spaces.h"

namespace tarilon {

namespace {

DocumentSettings settings_of(const SlipOrder& order) {
    if (order.recorded_settings) {
        return recorded_document_settings(order.entry.account_kind, *order.recorded_settings);
    }
    SettingsStore store(order.dir);
    std::optional<SettingsStore> own;
    if (!order.organisation.is_first()) {
        own.emplace(OrganisationStore(order.dir).requisites(order.organisation));
    }
    return read_settings_for(store, order.entry, own ? &*own : nullptr);
}

}  // namespace

Slip make_slip(const SlipOrder& order, const FontMetrics& metrics) {
    Slip slip;
    slip.entry = order.entry;
    slip.organisation = order.organisation;
    slip.decimal_separator = order.decimal_separator;
    slip.number = slip_number(order.entry.number);
    slip.year = slip_year(order.entry.date_text, std::to_string(today_local().year));
    slip.date = date_from_words(order.entry.date_text);
    slip.settings = settings_of(order);
    if (order.edition) {
        choose_edition(slip.settings, *order.edition);
    }
    if (!order.recorded_settings && slip.settings.reach == SettingsReach::Whole) {
        slip.warnings = slip_requisites_warnings(slip.settings.requisites, slip.settings.options);
    }
    slip.filled =
        fill_document(slip.doc, slip.entry, slip.settings, slip.decimal_separator, metrics) == FillResult::Filled;
    if (slip.filled) {
        slip.page = layout_page(slip.doc, metrics);
        slip.unfitted = unfitted_message(slip.page.unfitted);
        slip.disagreements = slip_disagreements(slip.entry, slip.decimal_separator);
    }
    return slip;
}

std::string slip_title(const Slip& slip, const CalendarDate& today) {
    std::string day;
    const std::string_view typed = trim_spaces(slip.entry.date_text);
    if (slip.date || typed.empty()) {
        const CalendarDate d = slip.date ? *slip.date : today;
        const auto two = [](int n) {
            return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
        };
        day = two(d.day) + "." + two(d.month) + "." + std::to_string(d.year);
    } else {
        day = typed;
    }
    const std::string& number = slip.entry.number;
    if (!number.empty()) {
        return message(Msg::SlipTitleNumbered, {number, day});
    }
    return message(slip.date || typed.empty() ? Msg::SlipTitle : Msg::SlipTitleOfText, {day});
}

}  // namespace tarilon
