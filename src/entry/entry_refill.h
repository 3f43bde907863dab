// Putting a recorded entry back into a tab as the user would choose and type it.
#pragma once

#include "core/deposit_entry.h"
#include "entry/entry_model.h"

namespace tarilon {

// Row by row: the source name chosen from the list when it is an entry of it
// (typed otherwise), then the code the same way where it differs from the one
// the name brought, then the amount typed; then the date, the total where it
// differs from the computed one (which the budget tab puts back at once) and
// the words where they differ from those the total wrote. An amount or total
// stored with a third decimal by an earlier version is typed rounded half away
// from zero at the second ("1,005" as "1,01"), as its text reads. Every change runs
// its handlers, so the codes, the total and the words follow the usual rules.
//
// The amounts the tab holds are emptied first. A recorded text that is no
// amount now (an exponent an earlier version read) is typed all the same and
// becomes its box's problem, as a typed one would.
void refill_entry(EntryModel& model, const DepositEntry& entry);

}  // namespace tarilon
