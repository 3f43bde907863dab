// One slip made from the files' folder, an organisation and an entry: its
// settings read once, its template filled, its requisites checked and its page
// laid out once. The window program and tarilon-cli show, print, write and
// record this one slip.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/deposit_entry.h"
#include "document/display_list.h"
#include "document/doc_template.h"
#include "document/font_metrics.h"
#include "entry/requisites_check.h"
#include "settings/document_settings.h"
#include "settings/organisations.h"
#include "text/date_words.h"

namespace tarilon {

// What a slip is made of. Texts are Windows-1251.
struct SlipOrder {
    std::filesystem::path dir;  // the files' folder: settings.ini and the further organisations' files
    Organisation organisation;  // whose requisites; the first's are those of settings.ini
    DepositEntry entry;
    char decimal_separator = ',';  // the amounts are typed with it
    // The settings texts an earlier print of the slip was made from: the slip
    // is made from them instead of the files, and its requisites are not
    // checked again.
    std::optional<std::vector<SettingText>> recorded_settings;
    // The form's layout instead of the settings' choice (tarilon-cli render --form).
    std::optional<FormEdition> edition;
};

struct Slip {
    DepositEntry entry;
    Organisation organisation;
    char decimal_separator = ',';
    std::optional<int> number;         // slip_number of the entry's number; nullopt: unnumbered
    int year = 0;                      // the year it is numbered in (slip_year, this year without one in the date)
    std::optional<CalendarDate> date;  // the date text read as a date (date_from_words)
    DocumentSettings settings;         // read once, as read_settings_for reads them
    // The requisites' warnings (slip_requisites_warnings); none for recorded
    // settings and for an entry without a total.
    std::vector<RequisiteWarning> warnings;
    // False for an entry without a total (empty, or zero): nothing is filled or laid out, and
    // the slip is refused with no_total_message.
    bool filled = false;
    DocTemplate doc;       // the run's template filled from the entry and the settings
    DisplayList page;      // `doc` laid out once; page.unfitted names the texts not drawn whole
    std::string unfitted;  // unfitted_message of page.unfitted: the line said above the page, or ""
    // What the filled slip states against itself or what was meant
    // (slip_disagreements): asked about before it leaves, warned of by render.
    std::vector<std::string> disagreements;
};

// The slip's name (Windows-1251) as its preview, print job and PDF give it:
// "Объявление № 17 от 19.12.2026", unnumbered "Объявление от 19.12.2026". The
// day is the one its date text names; a text that names no day stands as it
// is ("Объявление от 31 февраля 2027г."), so the name never gives another day
// than the page; `today` only for an empty date.
std::string slip_title(const Slip& slip, const CalendarDate& today);

// Makes the slip: the number parsed, the settings read (or taken from the
// recorded texts), the warnings listed, the template filled and laid out with
// `metrics`. Throws the Error of a number that is none, of the settings'
// reading, and of a bad amount met by the filling.
Slip make_slip(const SlipOrder& order, const FontMetrics& metrics);

}  // namespace tarilon
