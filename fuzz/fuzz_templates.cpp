// Any bytes as a templates file: no crash; either refused with the file's
// Error or read into at most kMaxTemplates templates of valid, distinct names,
// whose content written back reads as the same templates and writes the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "core/error.h"
#include "fuzz_support.h"
#include "settings/deposit_templates.h"
#include "text/cp1251.h"

namespace {

using tarilon::fuzz::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<tarilon::DepositTemplate> read;
    try {
        read = tarilon::parse_templates(input, "templates.txt");
    } catch (const tarilon::Error&) {
        return 0;
    }
    check(read.size() <= tarilon::kMaxTemplates);
    for (std::size_t i = 0; i < read.size(); ++i) {
        check(!read[i].name.empty() && read[i].name.size() <= tarilon::kMaxTemplateName);
        for (std::size_t j = 0; j < i; ++j) {
            check(tarilon::lower_cp1251(read[i].name) != tarilon::lower_cp1251(read[j].name));
        }
    }
    const std::string content = tarilon::templates_content(read);
    const std::vector<tarilon::DepositTemplate> again = tarilon::parse_templates(content, "templates.txt");
    check(again.size() == read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        check(again[i].name == read[i].name && again[i].kind == read[i].kind);
        for (std::size_t r = 0; r < 4; ++r) {
            check(again[i].rows[r].source_name == read[i].rows[r].source_name);
            check(again[i].rows[r].source_code == read[i].rows[r].source_code);
            check(again[i].rows[r].amount_text == read[i].rows[r].amount_text);
        }
    }
    check(tarilon::templates_content(again) == content);
    return 0;
}
