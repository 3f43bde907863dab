// Any bytes as settings.ini, then reads and saves of a few keys: no crash, and
// the file keeps what a save promises (a saved key reads back its value, the
// lines without "=" and the other entries survive, every line ends with CR LF).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/error.h"
#include "fuzz_support.h"
#include "settings/settings_store.h"

namespace {

namespace fs = std::filesystem;
using tarilon::fuzz::bytes_of;
using tarilon::fuzz::check;
using tarilon::fuzz::WorkDir;

// The lines as the store reads them, told apart independently of it.
std::vector<std::string> lines_of(const std::string& content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t lf = content.find('\n', start);
        std::string line = content.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        if (lf != std::string::npos && !line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        if (lf == std::string::npos) {
            break;
        }
        start = lf + 1;
    }
    return lines;
}

bool is_entry_of(const std::string& line, const std::string& key) {
    const std::size_t eq = line.find('=');
    return eq != std::string::npos && line.compare(0, eq, key) == 0 && eq == key.size();
}

void check_save(tarilon::SettingsStore& store, const fs::path& ini, const std::string& key, const std::string& value) {
    if (value.size() > tarilon::kMaxSettingsValueLength) {
        // A value that would not read back whole is refused, the file untouched.
        const std::string unchanged = bytes_of(ini);
        bool refused = false;
        try {
            store.set(key, value);
        } catch (const tarilon::Error&) {
            refused = true;
        }
        check(refused && bytes_of(ini) == unchanged);
        return;
    }
    const std::vector<std::string> before = lines_of(bytes_of(ini));
    store.set(key, value);
    const std::string content = bytes_of(ini);
    const std::vector<std::string> after = lines_of(content);
    // Every line ends with CR LF.
    check(content.empty() || (content.size() >= 2 && content.compare(content.size() - 2, 2, "\r\n") == 0));
    for (std::size_t i = 0; i < content.size(); ++i) {
        check(content[i] != '\n' || (i > 0 && content[i - 1] == '\r'));
    }
    // The same lines in the same order, the key's entries replaced, or one line added.
    bool found = false;
    for (const std::string& line : before) {
        found = found || is_entry_of(line, key);
    }
    check(after.size() == before.size() + (found ? 0 : 1));
    for (std::size_t i = 0; i < before.size(); ++i) {
        check(is_entry_of(before[i], key) ? after[i] == key + "=" + value : after[i] == before[i]);
    }
    if (!found) {
        check(after.back() == key + "=" + value);
    }
    check(store.value(key) == value);
    check(bytes_of(ini) == content);  // reading a present key changes nothing
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const WorkDir dir("fuzz_settings");
    const fs::path ini = dir.path() / "settings.ini";
    const std::string input(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(ini, std::ios::binary | std::ios::trunc);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    tarilon::SettingsStore store(dir.path());

    // Keys: fixed ones, and the key of the input's first entry, so that saves hit.
    std::vector<std::string> keys = {"bd_inn", "a", ""};
    for (const std::string& line : lines_of(input)) {
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) {
            keys.push_back(line.substr(0, eq));
            break;
        }
    }
    // A value from the input's tail, without the LF that would end its line.
    std::string value = input.substr(input.size() / 2);
    for (char& c : value) {
        if (c == '\n') {
            c = '\x98';
        }
    }

    for (const std::string& key : keys) {
        // A read gives the same twice; the first may add the key, the second changes nothing.
        const std::string first = store.value(key);
        const std::string after_first = bytes_of(ini);
        check(first.size() <= tarilon::kMaxSettingsValueLength);
        check(store.value(key) == first);
        check(bytes_of(ini) == after_first);
        try {
            (void)store.int_value(key);
        } catch (const tarilon::Error&) {
        }
    }
    check_save(store, ini, keys.back(), value);
    check_save(store, ini, "bd_inn", "\xc8\xcd\xcd=1");
    check_save(store, ini, keys.back(), "");
    return 0;
}
