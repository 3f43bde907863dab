// The register of the slips a journal listing shows: oldest first, with each day's totals per kind.
#pragma once

#include <string>
#include <vector>

#include "core/kopecks.h"
#include "journal/journal_entry.h"

namespace tarilon {

// One day of the register: the day the slips left ("ДД.ММ.ГГГГ" of made_at),
// its slips oldest first and the sum of their totals of each kind.
struct RegisterDay {
    std::string day;
    std::vector<JournalEntry> slips;
    Kopecks budget;
    Kopecks off_budget;
};

struct DayRegister {
    std::vector<RegisterDay> days;  // oldest first
    Kopecks budget;                 // over every day
    Kopecks off_budget;
    int counted = 0;  // the slips whose totals the sums hold
};

// The register of the entries (in any order). A reprint is listed but not
// summed again: its deposit is its first print's. A total that reads as no
// amount is listed and not summed either.
DayRegister day_register(const std::vector<JournalEntry>& entries);

}  // namespace tarilon
