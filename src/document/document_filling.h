// Filling the form's template from one tab's entry, the kind's requisites and the program options.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/account_kind.h"
#include "core/deposit_entry.h"
#include "core/kopecks.h"
#include "document/doc_template.h"
#include "document/font_metrics.h"
#include "document/words_fit.h"
#include "settings/document_settings.h"
#include "settings/settings_store.h"

namespace tarilon {

// The two lines of the total in words, as the words area prints them, and their size.
struct SplitWords {
    std::string first;
    std::string second;
    bool two_lines = false;
    double size_pt = kWordsSizesPt.front();
    bool fits = true;  // false: not even the smallest size, narrowed, holds them (plan_words)
};

// The words text on the words lines by plan_words: line 1 as full as its room
// allows, the rest after a blank on line 2, both padded as the form wants them
// (two blanks after a line 1 of more than 20 characters, one more past 52; a
// blank after a line 2 of more than 10, one more past 20) so that the strike
// bars start clear of the last letter.
SplitWords split_words(std::string_view words, const FontSpec& font, const FontMetrics& metrics, WordsRooms rooms);

// The words area plain, with the caption "Сумма прописью" and the first words
// line in its first row, or on the hatch, with the first words line at the
// row's left edge and the caption before the second.
void lay_out_words_area(DocTemplate& doc, bool plain);

// The words lines' rooms as the area is laid out, the smaller of the
// announcement's and the receipt's, so both parts print the same lines.
WordsRooms words_rooms(const DocTemplate& doc);

// One amount text of the entry, read once in kopecks and shared by every part
// of the document that prints it. A text that is no amount keeps its error
// until a part asks for the amount, so the document stops at the part that
// needs it first, as if that part had read the text itself.
class EntryAmount {
public:
    EntryAmount() = default;
    // `field` names the amount in the error (Windows-1251).
    EntryAmount(std::string_view text, char sep, std::string field);

    // Throws the field's Error for a text parse_amount refuses.
    Kopecks value() const;

private:
    std::string text_;
    char sep_ = ',';
    std::string field_;
    std::optional<Kopecks> value_;
};

// The amounts of one entry: its total and the amounts of its four source rows.
struct EntryAmounts {
    EntryAmounts(const DepositEntry& entry, char sep);

    EntryAmount total;
    std::array<EntryAmount, 4> rows;
};

// One group of source rows sharing a code, for the order's partial sums.
struct CodeGroup {
    std::string code;
    Kopecks sum;
    bool in_use = false;
};

// Groups the named rows by code, in order of first appearance, summing their
// amounts. Throws the field's Error for the amount of a named row that is no
// amount.
std::array<CodeGroup, 4> group_by_code(const std::array<DepositSource, 4>& rows,
                                       const std::array<EntryAmount, 4>& amounts);

enum class FillResult {
    Filled,   // the template holds the document; show it
    NoTotal,  // the total is empty: "Не указана сумма", nothing changed
};

// The document of one tab, set into the template item by item from the entry
// and the settings read for it (read_settings_for), so that the page, and a
// journal entry made of the same settings, agree. An entry without a total (empty, or zero) is
// refused with nothing changed. A bad amount ends the filling at the first
// part that needs it (see EntryAmount), and words the two words lines cannot
// hold even in the smallest type are refused (Msg::WordsDoNotFit) rather than
// cut; what was set before stays set. The words are measured with `metrics`,
// the page's own. The template is first rebuilt in the layout the settings
// choose where it holds the other.
FillResult fill_document(DocTemplate& doc, const DepositEntry& entry, const DocumentSettings& settings, char sep,
                         const FontMetrics& metrics);

// The line said above the page where texts of data are not printed whole:
// "Не помещается на бланке: Банк получателя, Получатель" (Windows-1251), the
// fields of the items named, each once, in the order met; the empty text
// where none is a field's.
std::string unfitted_message(const std::vector<std::string>& items);

// "Не указана сумма" (Windows-1251).
const std::string& no_total_message();

}  // namespace tarilon
