#include "entry/entry_refill.h"

#include <algorithm>

#include "core/error.h"
#include "text/number_format.h"

namespace tarilon {

namespace {

void choose_or_type(ListControl& box, const std::string& text) {
    const auto& items = box.items();
    const auto it = std::find(items.begin(), items.end(), text);
    if (it != items.end()) {
        box.choose(static_cast<int>(it - items.begin()));
    } else {
        box.set_text(text);
    }
}

// An amount recorded where the other of "," and "." was the decimal separator,
// written with this tab's separator: a slip typed as "1234,56" reopens as
// "1234.56" where the system's separator is ".". A text that is no amount now
// stays as recorded, to be its box's problem.
std::string in_tab_separator(const std::string& text, char sep) {
    std::string out = text;
    const char other = sep == ',' ? '.' : ',';
    const std::size_t at = out.find(other);
    if ((sep == ',' || sep == '.') && at != std::string::npos && read_amount(out, sep)) {
        out[at] = sep;
    }
    return out;
}

}  // namespace

void refill_entry(EntryModel& model, const DepositEntry& entry) {
    refill_rows(model, entry.sources);
    model.date().set_text(entry.date_text);
    const std::string total =
        in_tab_separator(rounded_to_kopecks(entry.total_text, model.decimal_separator()), model.decimal_separator());
    if (model.total().text() != total) {
        model.total().set_text(total);
    }
    if (model.words().text() != entry.total_words) {
        model.words().set_text(entry.total_words);
    }
}

void refill_rows(EntryModel& model, const std::array<DepositSource, 4>& rows) {
    for (int row = 0; row < EntryModel::kRows; ++row) {
        model.amount(row).set_text({});
    }
    for (int row = 0; row < EntryModel::kRows; ++row) {
        const DepositSource& source = rows[static_cast<std::size_t>(row)];
        choose_or_type(model.name(row), source.source_name);
        if (model.code(row).text() != source.source_code) {
            choose_or_type(model.code(row), source.source_code);
        }
        model.amount(row).set_text(in_tab_separator(rounded_to_kopecks(source.amount_text, model.decimal_separator()),
                                                    model.decimal_separator()));
    }
}

}  // namespace tarilon
