// The slips of a table: a CSV file as the journal's export writes it, one
// slip a row, for tarilon-cli batch and "Напечатать из таблицы…".
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "document/font_metrics.h"
#include "document/slip.h"

namespace tarilon {

struct TableSlip {
    int line = 0;  // the row's line in the file, from 1
    Slip slip;
};

// A cell's amount (UTF-8) as a tab's amount box takes it (Windows-1251).
using AmountText = std::function<std::string(std::string_view utf8)>;
// Called after each slip made: how many, of how many.
using TableProgress = std::function<void(std::size_t done, std::size_t total)>;

// Every row's slip, made with make_slip as render makes one: the file UTF-8,
// a byte-order mark allowed, ";" between fields, fields in quotes holding
// ";", doubled quotes and line breaks; the first row names the columns kind,
// date, number, org, name1, code1, amount1 … amount4 in any order, a column
// left out is empty (no date: today; no org: the first organisation). Throws
// Error naming `file`, the line and where one column is at fault the column
// (Msg::BatchRowFailed, BatchLineFailed, BatchUnknownColumn, ...) for the
// first bad row, and Msg::BatchNoSlips for a file without rows. Warnings stay
// in each slip.
std::vector<TableSlip> table_slips(std::string_view csv, const std::string& file, const std::filesystem::path& dir,
                                   char sep, const FontMetrics& metrics, const AmountText& amount_text,
                                   const TableProgress& progress = {});

// "FILE, строка N: ", what a slip's warning is said after (Windows-1251).
std::string table_line_prefix(const std::string& file, int line);

}  // namespace tarilon
