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

QString q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The budget set is real and right (Sberbank's INN, account at BIC
// 044525225, the correspondent account as the debit account); the off-budget
// set has a changed INN digit, a changed account digit and a short debit
// account. The texts around the values stay as they are.
const std::string kSettings =
    "bd_inn=7707083893/773601001\r\n"
    "bd_rs=40102810545370000003\r\n"
    "bd_from=" +
    w("ООО «Ромашка»") +
    "\r\n"
    "bd_deb=30101810400000000225\r\n"
    "bd_bic=004525988\r\n"
    "vb_inn=7707083894\r\n"
    "vb_rs=30101810400000000226\r\n"
    "vb_deb=3010181040000000022\r\n"
    "vb_bic=044525225\r\n"
    "cb_inn_type=0\r\n";

class CliCheck : public ::testing::Test {
protected:
    void SetUp() override { put_file(ini_path(), kSettings); }
    std::filesystem::path ini_path() const { return dir.path() / "settings.ini"; }
    test::CliResult check(const char* kind) {
        return run_tarilon_cli({"check", "--kind", kind, "--dir", q(dir.path())});
    }
    ScratchDir dir;
};

TEST_F(CliCheck, AGoodSetPrintsNothingAndExitsZero) {
    const auto result = check("budget");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
}

TEST_F(CliCheck, ABadSetPrintsEachWarningAsKeyAndMessageAndExitsOne) {
    const auto result = check("offbudget");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out,
              "vb_inn: Контрольная цифра ИНН не сходится\n"
              "vb_rs: Контрольный ключ счета не сходится с БИК\n"
              "vb_deb: Номер счета должен состоять из 20 цифр\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(file_bytes(ini_path()), kSettings);  // every checked key was there: nothing written
}

TEST_F(CliCheck, ReadingAbsentKeysAddsThemAsTheProgramDoes) {
    put_file(ini_path(), "bd_inn=7707083893\r\n");
    const auto result = check("budget");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(file_bytes(ini_path()), "bd_inn=7707083893\r\nbd_rs=\r\nbd_deb=\r\nbd_bic=\r\n");
}

TEST_F(CliCheck, AWrongOrMissingKindIsAUsageError) {
    for (const QStringList& args : {QStringList{"check", "--kind", "both"}, QStringList{"check"},
                                    QStringList{"check", "--kind", "budget", "extra"}}) {
        const auto result = run_tarilon_cli(args + QStringList{"--dir", q(dir.path())});
        EXPECT_EQ(result.status, 2) << args.join(' ').toStdString();
        EXPECT_EQ(result.err.rfind("tarilon-cli check: ", 0), 0U) << result.err;
        EXPECT_NE(result.err.find("\nИспользование: tarilon-cli check --kind budget|offbudget"), std::string::npos);
    }
    EXPECT_EQ(file_bytes(ini_path()), kSettings);
}

TEST_F(CliCheck, AnUnreadableSettingsFileIsAnErrorOfTheSystem) {
    std::filesystem::remove(ini_path());
    std::filesystem::create_directory(ini_path());  // a directory where the file should be
    const auto result = check("budget");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, test::box(test::read_failed(ini_path().string(), Msg::ReasonIsDirectory)) + "\n");
}

}  // namespace
}  // namespace tarilon
