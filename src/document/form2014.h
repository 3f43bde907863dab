// The edition of form 0402001 in use since November 2014: its items' names and its filling.
#pragma once

#include <string>
#include <string_view>

#include "core/deposit_entry.h"
#include "document/doc_template.h"
#include "document/font_metrics.h"
#include "settings/document_settings.h"

namespace tarilon::form2014 {

// The three parts, one below the other: 1 the announcement, 2 the receipt, 3 the order.
inline constexpr int kParts = 3;
// The rows of the table of sources in each part.
inline constexpr int kSourceRows = 4;

// The item of a field in one part: "payer_1" is the announcement's depositor.
// A row of the table of sources: "source_name_2_4" is the receipt's fourth row.
std::string item(std::string_view field, int part);
std::string item(std::string_view field, int part, int row);

// The stub torn off the announcement, with the slip's number.
inline constexpr std::string_view kStubNumber = "stub_number";

// The field's name as the warning above the page says it (UTF-8), for an item
// of this layout holding data; nullptr for any other item.
const char* field_name(std::string_view item);

// Sets the edition's items from the entry and the settings, as fill_document
// does for the older layout: the same data in every part, the words on whole
// words, the sources grouped by code in the table of every part. The settings
// must have been read whole for the entry's kind.
void fill(DocTemplate& doc, const DepositEntry& entry, const DocumentSettings& settings, char sep,
          const FontMetrics& metrics);

}  // namespace tarilon::form2014
