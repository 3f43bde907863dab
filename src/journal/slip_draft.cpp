#include "journal/slip_draft.h"

#include <optional>

#include "core/error.h"
#include "journal/journal_store.h"

namespace tarilon {

JournalEntry journal_draft(const Slip& slip) {
    JournalEntry draft;
    draft.document = slip.entry;
    draft.decimal_separator = slip.decimal_separator;
    draft.settings = slip.settings.texts;
    draft.org_id = slip.organisation.id;
    draft.org_name = slip.organisation.name;
    return draft;
}

bool number_taken(const std::filesystem::path& dir, const Slip& slip) {
    if (!slip.number || !slip.filled) {
        return false;
    }
    try {
        const std::optional<JournalStore> journal = JournalStore::open_for_reading(dir);
        return journal && journal->number_used(slip.organisation.id, slip.year, *slip.number);
    } catch (const Error&) {
        return false;
    }
}

int next_free_number(const std::filesystem::path& dir, const Slip& slip) {
    const std::optional<JournalStore> journal = JournalStore::open_for_reading(dir);
    return journal ? journal->next_number(slip.organisation.id, slip.year) : 1;
}

}  // namespace tarilon
