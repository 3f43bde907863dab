// Any bytes as journal.db: listing it (for reading only) and adding a slip to
// it (with its migration) never crash; a listing leaves the file as it was and
// nothing beside it; a slip that was added reads back, or the listing refuses
// the file. The number proposed is one the box holds and free: a slip with it
// is recorded, one more with it is refused, and the next proposal is higher.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/error.h"
#include "fuzz_support.h"
#include "journal/journal_store.h"

namespace {

namespace fs = std::filesystem;
using tarilon::fuzz::bytes_of;
using tarilon::fuzz::check;
using tarilon::fuzz::WorkDir;

std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

tarilon::JournalEntry slip() {
    tarilon::JournalEntry e;
    e.made_at = "2026-03-05 10:15:00";
    e.document.date_text = "5 march";
    e.document.sources[0] = {"name", "130", "12,50"};
    e.document.total_text = "12,50";
    e.document.total_words = "words";
    e.settings = {{"bd_inn", "1"}};
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const WorkDir dir("fuzz_journal");
    const fs::path file = tarilon::JournalStore::file_path(dir.path());
    const std::string input(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    try {
        const auto store = tarilon::JournalStore::open_for_reading(dir.path());
        check(store.has_value());
        for (const tarilon::JournalEntry& e : store->list()) {
            (void)store->settings_of(e.id);
        }
    } catch (const tarilon::Error&) {
    }
    check(bytes_of(file) == input);
    check(names_in(dir.path()) == std::set<std::string>{"journal.db"});
    try {
        tarilon::JournalStore store(dir.path());
        const std::int64_t id = store.add(slip());
        bool found = false;
        for (const tarilon::JournalEntry& e : store.list()) {
            found = found || (e.id == id && e.document.total_text == "12,50");
        }
        check(found);
        check(store.settings_of(id) == slip().settings);
        const int next = store.next_number("", 2026);
        check(next >= 1 && next <= tarilon::kMaxSlipNumber);
        check(!store.number_used("", 2026, next));
        tarilon::JournalEntry numbered = slip();
        numbered.document.date_text = "5 march 2026";
        numbered.document.number = std::to_string(next);
        const std::int64_t numbered_id = store.add(numbered);
        check(numbered_id > id);
        check(store.number_used("", 2026, next));
        bool refused = false;
        try {
            store.add(numbered);
        } catch (const tarilon::NumberTakenError& e) {
            refused = e.number() == next;
        }
        check(refused);
        if (next < tarilon::kMaxSlipNumber) {
            check(store.next_number("", 2026) > next);
        }
    } catch (const tarilon::Error&) {
    }
    return 0;
}
