/*
 * Runs the command-line program's settings command and checks what its get and set actions print,
 * what status they exit with and what they leave on disk. The tests work in scratch directories
 * and compare settings.ini byte for byte, so encoding, line ends and line order are part of what
 * is pinned. A fixture covers the calls that succeed, a table covers wrong arguments that must be
 * refused before a file is made, and the remaining tests cover file-system faults and the default
 * directory. Status 1 stands for a file that could not be read or saved, status 2 for wrong
 * arguments.
 */
#include <gtest/gtest.h>

#include <QProcess>

#include "cli_process.h"
#include "scratch_fs.h"
#include "support.h"

namespace tarilon {
namespace {

using test::dir_listing;
using test::file_bytes;
using test::put_file;
using test::run_tarilon_cli;
using test::ScratchDir;
using test::w;

// The path's narrow string is read as UTF-8, so a name beyond ASCII comes through only where the
// platform's narrow encoding is UTF-8 too.
QString q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

class CliSettings : public ::testing::Test {
protected:
    // The folder goes in before the action, so the caller's arguments stay last. A call such as
    // set cb_summ_type -- -1 depends on this: after the "--" a --dir would count as one more
    // value.
    test::CliResult cli(QStringList args) {
        args = QStringList{"settings", "--dir", q(dir.path())} + args;
        return run_tarilon_cli(args);
    }
    // Reads the file afresh on each call, as raw bytes, so a test can look at it between two
    // commands and see the "\r\n" and the one-byte letters.
    std::string ini() const { return file_bytes(dir.path() / "settings.ini"); }
    ScratchDir dir;
};

TEST_F(CliSettings, GetOfAnAbsentKeyPrintsAnEmptyLineAndAddsTheKey) {
    const auto result = cli({"get", "bd_inn"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ini(), "bd_inn=\r\n");
}

TEST_F(CliSettings, SetThenGetInWindows1251OnDisk) {
    EXPECT_EQ(cli({"set", "bd_from", "ООО «Ромашка» = 1"}).status, 0);
    // "--" ends the options; without it "-1" would look like an option and not like the value to
    // store.
    EXPECT_EQ(cli({"set", "cb_summ_type", "--", "-1"}).status, 0);
    // New keys are added at the end in the order they were set. The value has a "=" of its own and
    // comes back whole below, so a line is split at its first "=" only.
    EXPECT_EQ(ini(), "bd_from=" + w("ООО «Ромашка» = 1") + "\r\ncb_summ_type=-1\r\n");
    const auto result = cli({"get", "bd_from"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "ООО «Ромашка» = 1\n");
    EXPECT_EQ(cli({"get", "cb_summ_type"}).out, "-1\n");
}

// A key that stands twice is changed in both places, so it doesn't matter which of the two a
// reader takes. The section line stays where it was, and the bare "\n" ends become "\r\n" when the
// file is saved.
TEST_F(CliSettings, KeepsTheOtherLinesOfTheFile) {
    put_file(dir.path() / "settings.ini", "[main]\nbd_inn=1\nbd_inn=2\n");
    EXPECT_EQ(cli({"set", "bd_inn", "3"}).status, 0);
    EXPECT_EQ(ini(), "[main]\r\nbd_inn=3\r\nbd_inn=3\r\n");
}

// Byte 0x98 has no letter in Windows-1251. It is printed as U+0098 and goes back to 0x98 when set,
// so such a value survives a round trip; 0xFF is "я" and 0x81 is "Ѓ".
TEST_F(CliSettings, BytesWithoutALetterPassThrough) {
    put_file(dir.path() / "settings.ini", "k=\x98\xff\r\n");
    const auto result = cli({"get", "k"});
    EXPECT_EQ(result.out, "\u0098я\n");
    EXPECT_EQ(cli({"set", "k", "\u0098Ѓ"}).status, 0);
    EXPECT_EQ(ini(), "k=\x98\x81\r\n");
    // A character the code page lacks is stored as "?".
    EXPECT_EQ(cli({"set", "k", "✓"}).status, 0);
    EXPECT_EQ(ini(), "k=?\r\n");
}

struct FaultCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    QStringList args;
    int status;
    const char* err;  // whole text, or the first line of a usage error
};

class CliSettingsRefuses : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CliSettingsRefuses, WritesNothing) {
    const FaultCase& c = GetParam();
    ScratchDir dir;
    QStringList args = c.args;
    args.prepend("settings");
    args << "--dir" << q(dir.path());
    const auto result = run_tarilon_cli(args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "");
    // A status 1 message is compared whole. Any other status is taken as a usage error, whose text
    // goes on after the message.
    if (c.status == 1) {
        EXPECT_EQ(result.err, c.err);
    } else {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test and the usage text behind the message is left out of it.
        EXPECT_EQ(result.err.rfind(c.err, 0), 0u) << result.err;
    }
    // An accepted get would have created settings.ini, so an empty directory shows that the
    // arguments were refused before the file was touched.
    EXPECT_TRUE(dir_listing(dir.path()).empty());
}

// The refused characters are those that would change the file's structure. A key "a=b" would read
// back as key "a", and the value "1\nbd_rs=2" would put a second line into the file that sets
// bd_rs.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliSettingsRefuses,
    ::testing::Values(
        FaultCase{"NoAction", {}, 2, "tarilon-cli settings: Не указано действие: укажите одно из: get, set.\n"},
        FaultCase{"UnknownAction",
                  {"put", "a"},
                  2,
                  "tarilon-cli settings: Неизвестное действие «put»: укажите одно из: get, set.\n"},
        FaultCase{"GetWithoutKey", {"get"}, 2, "tarilon-cli settings: Не хватает аргументов: нужно 1, указано 0.\n"},
        FaultCase{"GetTwoKeys", {"get", "a", "b"}, 2, "tarilon-cli settings: Лишний аргумент «b».\n"},
        FaultCase{
            "SetWithoutValue", {"set", "a"}, 2, "tarilon-cli settings: Не хватает аргументов: нужно 2, указано 1.\n"},
        FaultCase{"EmptyKey", {"get", ""}, 2, "tarilon-cli settings: Не указан ключ.\n"},
        FaultCase{
            "KeyWithEquals", {"get", "a=b"}, 2, "tarilon-cli settings: Ключ «a=b» не может содержать знак «=».\n"},
        FaultCase{"KeyWithLineBreak",
                  {"set", "a\nb", "1"},
                  2,
                  "tarilon-cli settings: Ключ не может содержать перевод строки.\n"},
        FaultCase{"ValueWithLineBreak",
                  {"set", "bd_inn", "1\nbd_rs=2"},
                  2,
                  "tarilon-cli settings: Значение не может содержать перевод строки.\n"},
        FaultCase{"ValueWithCarriageReturn",
                  {"set", "bd_inn", "1\r"},
                  2,
                  "tarilon-cli settings: Значение не может содержать перевод строки.\n"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// The message is about saving although the command is a get: a missing file counts as one without
// keys, and it is adding bd_inn that fails.
TEST(CliSettingsFault, MissingDirectory) {
    ScratchDir scratch;
    const auto result = run_tarilon_cli({"settings", "get", "bd_inn", "--dir", q(scratch.path() / "nowhere")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, test::box(test::save_failed((scratch.path() / "nowhere" / "settings.ini").string(),
                                                      Msg::ReasonNotFound)) +
                              "\n");
}

// Here the reading fails first, since set needs the present lines to keep them. The directory must
// still be there afterwards, not replaced by a file.
TEST(CliSettingsFault, SettingsFileThatIsADirectory) {
    ScratchDir scratch;
    std::filesystem::create_directory(scratch.path() / "settings.ini");
    const auto result = run_tarilon_cli({"settings", "set", "bd_inn", "1", "--dir", q(scratch.path())});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              test::box(test::read_failed((scratch.path() / "settings.ini").string(), Msg::ReasonIsDirectory)) + "\n");
    EXPECT_TRUE(std::filesystem::is_directory(scratch.path() / "settings.ini"));
}

TEST(CliSettingsFault, ReadOnlyDirectory) {
    ScratchDir scratch;
    const auto dir = test::make_read_only_dir(scratch, {{"settings.ini", "bd_inn=7\r\n"}});
    if (dir.empty()) {
        GTEST_SKIP() << "this process can neither mount a read-only file system nor take write permission away";
    }
    // The key is present, so nothing has to be added and the get succeeds without write access.
    const auto get = run_tarilon_cli({"settings", "get", "bd_inn", "--dir", q(dir)});
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.out, "7\n");
    const auto set = run_tarilon_cli({"settings", "set", "bd_inn", "8", "--dir", q(dir)});
    EXPECT_EQ(set.status, 1);
    // The message as the user reads it, in Russian, naming the file and what to do.
    const std::string denied = "Не удалось сохранить файл «" + (dir / "settings.ini").string() +
                               "»: нет прав на запись. Проверьте права на папку программы.\n";
    EXPECT_EQ(set.err, denied);
    // An absent key reads as empty where it cannot be added.
    const auto absent = run_tarilon_cli({"settings", "get", "bd_rs", "--dir", q(dir)});
    EXPECT_EQ(absent.status, 0) << absent.err;
    EXPECT_EQ(absent.out, "\n");
    EXPECT_EQ(file_bytes(dir / "settings.ini"), "bd_inn=7\r\n");
    // No second name in the listing: the failed save leaves no temporary file behind.
    EXPECT_EQ(dir_listing(dir), std::set<std::string>{"settings.ini"});
}

TEST(CliSettingsDefault, ProgramDirectoryIsTheDirectoryOfTheProgramWhateverTheCurrentOne) {
    ScratchDir scratch;
    const auto program_dir = scratch.path() / "program";
    const auto elsewhere = scratch.path() / "elsewhere";
    std::filesystem::create_directory(program_dir);
    std::filesystem::create_directory(elsewhere);
    // The default folder is the program's own, so a copy is started from the scratch directory;
    // the built program would put settings.ini beside itself.
    std::filesystem::copy_file(TARILON_CLI_PATH, program_dir / "tarilon-cli");
    QProcess process;
    // The current directory differs from the program's, so a settings.ini in the wrong one of the
    // two shows up in the checks below.
    process.setWorkingDirectory(q(elsewhere));
    process.start(q(program_dir / "tarilon-cli"), {"settings", "set", "bd_bic", "044525225"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(file_bytes(program_dir / "settings.ini"), "bd_bic=044525225\r\n");
    EXPECT_TRUE(dir_listing(elsewhere).empty());
}

}  // namespace
}  // namespace tarilon
