// tarilon-cli org and --org: the organisations of the files' folder and their requisites.
#include <gtest/gtest.h>

#include "cli_process.h"
#include "scratch_fs.h"
#include "support.h"

namespace tarilon {
namespace {

using test::file_bytes;
using test::put_file;
using test::run_tarilon_cli;
using test::ScratchDir;
using test::w;

class CliOrg : public ::testing::Test {
protected:
    test::CliResult cli(QStringList args) {
        args << "--dir" << QString::fromStdString(dir.path().string());
        return run_tarilon_cli(args);
    }
    ScratchDir dir;
};

TEST_F(CliOrg, AddRenameRemoveAndList) {
    EXPECT_EQ(cli({"org", "list"}).out, "Основная организация\n");
    ASSERT_EQ(cli({"org", "add", "Школа № 7"}).status, 0);
    ASSERT_EQ(cli({"org", "add", "Детский сад"}).status, 0);
    EXPECT_EQ(cli({"org", "list"}).out, "Основная организация\nДетский сад\nШкола № 7\n");
    ASSERT_EQ(cli({"org", "rename", "детский сад", "Лицей"}).status, 0);
    ASSERT_EQ(cli({"org", "rename", "Основная организация", "ЦБ"}).status, 0);
    EXPECT_EQ(cli({"org", "list"}).out, "ЦБ\nЛицей\nШкола № 7\n");
    ASSERT_EQ(cli({"org", "remove", "Лицей"}).status, 0);
    EXPECT_EQ(cli({"org", "list"}).out, "ЦБ\nШкола № 7\n");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "org" / u8"Школа № 7.ini"));
}

TEST_F(CliOrg, RefusalsAreExitStatus1WithARussianMessage) {
    ASSERT_EQ(cli({"org", "add", "Школа № 7"}).status, 0);
    const struct {
        QStringList args;
        int status;
        const char* err;
    } cases[] = {
        {{"org", "add", "ШКОЛА № 7"}, 1, "Организация «Школа № 7» уже есть.\n"},
        {{"org", "add", ""}, 1, "Укажите название организации.\n"},
        {{"org", "add", QString(101, 'x')}, 1, "Название организации длиннее 100 знаков.\n"},
        {{"org", "remove", "Основная организация"}, 1, "Первую организацию удалить нельзя.\n"},
        {{"org", "remove", "Лицей"}, 1, "Организации «Лицей» нет.\n"},
        {{"org", "rename", "Лицей", "x"}, 1, "Организации «Лицей» нет.\n"},
        {{"settings", "get", "bd_inn", "--org", "Лицей"}, 1, "Организации «Лицей» нет.\n"},
        {{"check", "--kind", "budget", "--org", "Лицей"}, 1, "Организации «Лицей» нет.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const auto result = cli(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
    }
    const auto usage = cli({"org", "add"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.err.substr(0, usage.err.find('\n')), "tarilon-cli org: Не хватает аргументов: нужно 1, указано 0.");
    EXPECT_EQ(cli({"org", "list"}).out, "Основная организация\nШкола № 7\n");
}

TEST_F(CliOrg, SettingsAndCheckWorkOnTheOrganisationsRequisites) {
    const std::string settings = w("bd_inn=7707083893\r\nbd_from=ЦБ\r\ncb_font_size=7\r\n");
    put_file(dir.path() / "settings.ini", settings);
    ASSERT_EQ(cli({"org", "add", "Школа № 7"}).status, 0);
    ASSERT_EQ(cli({"settings", "set", "bd_inn", "5406099999", "--org", "Школа № 7"}).status, 0);
    EXPECT_EQ(cli({"settings", "get", "bd_inn", "--org", "школа № 7"}).out, "5406099999\n");
    EXPECT_EQ(cli({"settings", "get", "bd_inn"}).out, "7707083893\n");
    // The Внебюджет requisites are the organisation's too; "vn_" names the tab's controls, no key.
    ASSERT_EQ(cli({"settings", "set", "vb_bic", "044525225", "--org", "Школа № 7"}).status, 0);
    EXPECT_EQ(cli({"settings", "get", "vb_bic", "--org", "Школа № 7"}).out, "044525225\n");
    EXPECT_EQ(cli({"settings", "set", "vn_bic", "044525225", "--org", "Школа № 7"}).status, 2);
    // So is the depositor's bank of the layout of 2014.
    ASSERT_EQ(cli({"settings", "set", "bd_dbank", "ПАО Сбербанк", "--org", "Школа № 7"}).status, 0);
    EXPECT_EQ(cli({"settings", "get", "bd_dbank", "--org", "Школа № 7"}).out, "ПАО Сбербанк\n");
    EXPECT_EQ(file_bytes(dir.path() / "settings.ini"), settings);
    // 5406099999 has a wrong control digit; the first organisation's INN is sound.
    const auto check = cli({"check", "--kind", "budget", "--org", "Школа № 7"});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("bd_inn: "), std::string::npos) << check.out;
    // The options are shared: --org takes only a requisite's key.
    const auto option = cli({"settings", "set", "cb_font_size", "9", "--org", "Школа № 7"});
    EXPECT_EQ(option.status, 2);
    const auto name = cli({"settings", "set", "org_name", "x", "--org", "Школа № 7"});
    EXPECT_EQ(name.status, 2);
    EXPECT_EQ(file_bytes(dir.path() / "settings.ini"), settings);
    EXPECT_EQ(cli({"check", "--kind", "budget"}).out.find("bd_inn"), std::string::npos);
}

}  // namespace
}  // namespace tarilon
