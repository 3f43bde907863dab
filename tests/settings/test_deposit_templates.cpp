// The saved deposits of an organisation: written and read back, damaged files refused, changes kept whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/error.h"
#include "files/file_error.h"
#include "scratch_fs.h"
#include "settings/deposit_templates.h"
#include "support.h"
#include "text/cp1251.h"

namespace tarilon {
namespace {

using test::w;

DepositTemplate sample(const char* name, AccountKind kind = AccountKind::Budget) {
    DepositTemplate t;
    t.name = w(name);
    t.kind = kind;
    t.rows[0] = {w("Родительская плата"), "130", "15 300"};
    t.rows[2] = {w("Аренда"), "", "1,5"};
    return t;
}

void expect_same(const DepositTemplate& a, const DepositTemplate& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.kind, b.kind);
    for (std::size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(a.rows[r].source_name, b.rows[r].source_name) << r;
        EXPECT_EQ(a.rows[r].source_code, b.rows[r].source_code) << r;
        EXPECT_EQ(a.rows[r].amount_text, b.rows[r].amount_text) << r;
    }
}

TEST(DepositTemplates, TheContentReadsBackAsWritten) {
    const std::vector<DepositTemplate> saved = {sample("Плата за декабрь"), sample("Услуги", AccountKind::OffBudget)};
    const std::string content = templates_content(saved);
    EXPECT_EQ(content, w("[Плата за декабрь]\r\nkind=budget\r\nname1=Родительская плата\r\ncode1=130\r\n"
                         "amount1=15 300\r\nname3=Аренда\r\namount3=1,5\r\n"
                         "[Услуги]\r\nkind=offbudget\r\nname1=Родительская плата\r\ncode1=130\r\n"
                         "amount1=15 300\r\nname3=Аренда\r\namount3=1,5\r\n"));
    const std::vector<DepositTemplate> read = parse_templates(content, "t.txt");
    ASSERT_EQ(read.size(), 2U);
    expect_same(read[0], saved[0]);
    expect_same(read[1], saved[1]);
    // LF alone and blank lines read the same.
    std::string lf = content;
    std::erase(lf, '\r');
    EXPECT_EQ(parse_templates("\n" + lf + "\n\n", "t.txt").size(), 2U);
    EXPECT_TRUE(parse_templates("", "t.txt").empty());
}

// Every file the program did not write so is refused whole, naming the file and the line.
TEST(DepositTemplates, ADamagedFileIsRefusedWithItsLine) {
    const struct {
        const char* content;
        int line;
    } cases[] = {
        {"kind=budget\r\n", 1},                           // a key before any name
        {"[a]\r\n", 1},                                   // no kind
        {"[a]\r\nname1=x\r\n[b]\r\nkind=budget\r\n", 3},  // the first without its kind
        {"[a]\r\nkind=cash\r\n", 2},
        {"[a]\r\nkind=budget\r\nkind=budget\r\n", 3},
        {"[a]\r\nkind=budget\r\nname5=x\r\n", 3},
        {"[a]\r\nkind=budget\r\nname0=x\r\n", 3},
        {"[a]\r\nkind=budget\r\nnote=x\r\n", 3},
        {"[a]\r\nkind=budget\r\nname1\r\n", 3},
        {"[]\r\n", 1},
        {"[ a]\r\nkind=budget\r\n", 1},
        {"[a\tb]\r\nkind=budget\r\n", 1},
        {"[a]\r\nkind=budget\r\n[A]\r\nkind=budget\r\n", 3},  // twice, ignoring case
        {"[a\r\nkind=budget\r\n", 1},
    };
    for (const auto& c : cases) {
        try {
            parse_templates(c.content, "/x/templates.txt");
            ADD_FAILURE() << c.content << " was read";
        } catch (const Error& e) {
            // The path as the messages show it on this system ("Z:\\x\\templates.txt" under Wine).
            EXPECT_EQ(cp1251_to_utf8(e.what()), "Файл шаблонов «" + cp1251_to_utf8(path_text("/x/templates.txt")) +
                                                    "» повреждён (строка " + std::to_string(c.line) +
                                                    "): шаблоны не прочитаны. Исправьте файл или удалите его")
                << c.content;
        }
    }
    std::string many;
    for (std::size_t i = 0; i <= kMaxTemplates; ++i) {
        many += "[t" + std::to_string(i) + "]\r\nkind=budget\r\n";
    }
    EXPECT_THROW(parse_templates(many, "t.txt"), Error);
    EXPECT_THROW(parse_templates("[a]\r\nkind=budget\r\nname1=" + std::string(10001, 'x') + "\r\n", "t.txt"), Error);
    EXPECT_THROW(parse_templates("[" + std::string(kMaxTemplateName + 1, 'x') + "]\r\nkind=budget\r\n", "t.txt"),
                 Error);
}

TEST(TemplateStore, SaveFillRenameRemoveEachOrganisationInItsOwnFile) {
    test::ScratchDir dir;
    OrganisationStore orgs(dir.path());
    const Organisation first = orgs.list().front();
    const Organisation school = orgs.add(w("Школа № 7"));
    TemplateStore mine(dir.path(), first);
    TemplateStore theirs(dir.path(), school);
    EXPECT_TRUE(mine.list().empty()) << "no file is no template";
    mine.save(sample("  Плата  "));
    theirs.save(sample("Услуги", AccountKind::OffBudget));
    EXPECT_EQ(mine.file(), dir.path() / "templates.txt");
    EXPECT_EQ(theirs.file().parent_path(), dir.path() / "org");
    ASSERT_EQ(mine.list().size(), 1U);
    EXPECT_EQ(mine.list()[0].name, w("Плата")) << "the blanks around the name dropped";
    EXPECT_EQ(theirs.list().size(), 1U);
    EXPECT_EQ(orgs.list().size(), 2U) << "the templates' file is no organisation";

    // The same name, ignoring case, replaces it.
    DepositTemplate again = sample("ПЛАТА");
    again.rows[0].amount_text = "16000";
    mine.save(again);
    ASSERT_EQ(mine.list().size(), 1U);
    EXPECT_EQ(mine.list()[0].rows[0].amount_text, "16000");
    EXPECT_TRUE(mine.has(w("плата")));

    mine.save(sample("Аренда"));
    EXPECT_THROW(mine.rename(w("Аренда"), w("плата")), Error);
    mine.rename(w("Аренда"), w("Аренда зала"));
    EXPECT_EQ(mine.list()[1].name, w("Аренда зала"));
    mine.remove(w("плата"));
    ASSERT_EQ(mine.list().size(), 1U);
    EXPECT_EQ(mine.list()[0].name, w("Аренда зала"));
    EXPECT_EQ(theirs.list().size(), 1U);

    for (const char* bad : {"", "   "}) {
        EXPECT_THROW(mine.save(sample(bad)), Error) << bad;
    }
    EXPECT_THROW(mine.save(sample(std::string(kMaxTemplateName + 1, 'x').c_str())), Error);
}

// A damaged file is neither read nor overwritten by a change.
TEST(TemplateStore, ADamagedFileIsLeftAsItWas) {
    test::ScratchDir dir;
    const Organisation first = OrganisationStore(dir.path()).list().front();
    TemplateStore store(dir.path(), first);
    test::put_file(store.file(), "garbage\r\n");
    EXPECT_THROW(store.list(), Error);
    EXPECT_THROW(store.save(sample("a")), Error);
    EXPECT_EQ(test::file_bytes(store.file()), "garbage\r\n");
}

}  // namespace
}  // namespace tarilon
