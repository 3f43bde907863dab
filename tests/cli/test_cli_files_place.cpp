// tarilon-cli finds its files as the window program does: beside it where its
// folder is writable, else in the user's data folder, filled on the first
// start; --dir overrides. Run as an ordinary user with an empty home.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <utility>
#include <vector>

#include "cli_process.h"
#include "other_user.h"
#include "scratch_fs.h"
#include "support.h"

namespace tarilon {
namespace {

namespace fs = std::filesystem;
using test::file_bytes;
using test::put_file;

const char* const kExamples[] = {"istvzn_b.txt", "codes_b.txt", "istvzn_vb.txt", "codes_vb.txt", "help.rtf"};

class CliFilesPlace : public ::testing::Test {
protected:
    void SetUp() override {
        const std::optional<test::OrdinaryUser> user = test::ordinary_user();
        if (!user) {
            GTEST_SKIP() << "no ordinary user to run as";
        }
        uid_ = user->uid;
        gid_ = user->gid;
        // The user must reach into the scratch folder, not write in it.
        fs::permissions(scratch.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
        home_ = scratch.path() / "home";
        fs::create_directory(home_);
        ASSERT_EQ(::chown(home_.c_str(), uid_, gid_), 0);
    }

    // A folder the user may not write in (root's, or without write permission).
    fs::path read_only_folder(const fs::path& dir) const {
        fs::create_directories(dir);
        if (::geteuid() != 0) {
            fs::permissions(dir, fs::perms::owner_write, fs::perm_options::remove);
        }
        return dir;
    }

    // tarilon-cli copied into `dir`.
    fs::path install_cli(const fs::path& dir) const {
        const fs::path exe = dir / "tarilon-cli";
        fs::copy_file(TARILON_CLI_PATH, exe);
        fs::permissions(exe, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        return exe;
    }

    // An installation in scratch/usr: the examples in share/tarilon, the copy of
    // tarilon-cli in a bin folder the user may not write.
    fs::path install_system_wide() const {
        const fs::path prefix = scratch.path() / "usr";
        const fs::path share = prefix / "share" / "tarilon";
        fs::create_directories(share);
        for (const char* name : kExamples) {
            put_file(share / name, std::string("example ") + name + "\r\n");
        }
        return install_cli(read_only_folder(prefix / "bin"));
    }

    // Runs the copy as the user, with HOME the empty home and no XDG folders.
    // `environment` then sets (or, with an empty value, removes) variables of its own.
    test::CliResult run_as_user(const fs::path& exe, const QStringList& args,
                                const std::vector<std::pair<QString, QString>>& environment = {}) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            env.remove(name);
        }
        env.insert("HOME", QString::fromStdString(home_.string()));
        for (const auto& [name, value] : environment) {
            if (value.isEmpty()) {
                env.remove(name);
            } else {
                env.insert(name, value);
            }
        }
        env.insert("LC_ALL", "C.UTF-8");
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QString::fromStdString(home_.string()));
        QStringList command;
        if (::geteuid() == 0) {
            command << QString("--reuid=%1").arg(uid_) << QString("--regid=%1").arg(gid_) << "--clear-groups"
                    << "--" << QString::fromStdString(exe.string());
            process.start("setpriv", command + args);
        } else {
            process.start(QString::fromStdString(exe.string()), args);
        }
        return test::finish(process);
    }

    fs::path user_data() const { return home_ / ".local" / "share" / "tarilon"; }

    test::ScratchDir scratch;
    fs::path home_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

TEST_F(CliFilesPlace, InstalledSystemWideTheFilesAreTheUsersAndTheFirstStartCopiesTheExamples) {
    const fs::path exe = install_system_wide();
    const fs::path prefix = scratch.path() / "usr";
    const fs::path share = prefix / "share" / "tarilon";
    read_only_folder(share);

    const auto set = run_as_user(exe, {"settings", "set", "bd_inn", "1"});
    ASSERT_EQ(set.status, 0) << set.err;
    const auto get = run_as_user(exe, {"settings", "get", "bd_inn"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "1\n");
    EXPECT_EQ(file_bytes(user_data() / "settings.ini"), "bd_inn=1\r\n");
    for (const char* name : kExamples) {
        if (std::string_view(name) == "help.rtf") {
            EXPECT_FALSE(fs::exists(user_data() / name));  // read where it is installed
        } else {
            EXPECT_EQ(file_bytes(user_data() / name), std::string("example ") + name + "\r\n") << name;
        }
    }
    EXPECT_FALSE(fs::exists(prefix / "bin" / "settings.ini"));

    // --dir still names the folder.
    const fs::path own = home_ / "own";
    fs::create_directory(own);
    ASSERT_EQ(::chown(own.c_str(), uid_, gid_), 0);
    const auto other =
        run_as_user(exe, {"settings", "set", "bd_inn", "2", "--dir", QString::fromStdString(own.string())});
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(file_bytes(own / "settings.ini"), "bd_inn=2\r\n");
    EXPECT_EQ(file_bytes(user_data() / "settings.ini"), "bd_inn=1\r\n");
}

TEST_F(CliFilesPlace, InAFolderOfTheUsersOwnTheFilesStayBesideTheProgram) {
    const fs::path stick = scratch.path() / "stick";
    fs::create_directory(stick);
    ASSERT_EQ(::chown(stick.c_str(), uid_, gid_), 0);
    const fs::path exe = install_cli(stick);
    const auto set = run_as_user(exe, {"settings", "set", "bd_inn", "7"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(file_bytes(stick / "settings.ini"), "bd_inn=7\r\n");
    EXPECT_FALSE(fs::exists(user_data()));
}

// Without a full path for the user's folder the files have no place: an
// error naming the variable, and nothing made (a missing HOME once put the
// folder at the root of the file system, a relative one under the current directory).
TEST_F(CliFilesPlace, AMissingOrRelativeHomeIsAnErrorAndNothingIsMade) {
    const fs::path exe = install_system_wide();
    struct Case {
        std::vector<std::pair<QString, QString>> environment;
        std::string message;
    };
    const Case cases[] = {
        {{{"HOME", ""}}, "Переменная окружения HOME не задана: папку файлов программы не найти.\n"},
        {{{"HOME", "relative"}},
         "Переменная окружения HOME («relative») — не полный путь: папку файлов программы не найти.\n"},
        {{{"XDG_DATA_HOME", "data"}},
         "Переменная окружения XDG_DATA_HOME («data») — не полный путь: папку файлов программы не найти.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        for (const QStringList& args : {QStringList{"settings", "get", "bd_inn"}, QStringList{"journal", "list"}}) {
            const auto result = run_as_user(exe, args, c.environment);
            EXPECT_EQ(result.status, 1) << result.err;
            EXPECT_EQ(result.err, c.message);
        }
        EXPECT_TRUE(fs::is_empty(home_)) << "made in the current directory";
    }
    EXPECT_FALSE(fs::exists("/.local/share/tarilon"));
}

// A home where the data folder cannot be made (the user "nobody"'s is none):
// the commands on the files say so, naming the folder; the amounts and the
// template need no file and work.
TEST_F(CliFilesPlace, ADataFolderThatCannotBeMadeStopsOnlyTheCommandsOnTheFiles) {
    const fs::path exe = install_system_wide();
    const std::vector<std::pair<QString, QString>> home{{"HOME", QString::fromStdString((home_ / "none").string())}};
    read_only_folder(home_);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(home_.c_str(), 0, 0), 0);
    }
    const std::string folder = (home_ / "none" / ".local" / "share" / "tarilon").string();
    for (const QStringList& args : {QStringList{"settings", "get", "bd_inn"}, QStringList{"org", "list"}}) {
        const auto result = run_as_user(exe, args, home);
        EXPECT_EQ(result.status, 1) << args.join(' ').toStdString();
        EXPECT_EQ(result.err, test::box(message(Msg::FilesFolderNotMade, {folder})) + "\n");
    }
    const auto money = run_as_user(exe, {"money", "1,5"}, home);
    EXPECT_EQ(money.status, 0) << money.err;
    EXPECT_EQ(money.out, "1-50\n");
    const auto words = run_as_user(exe, {"words", "2"}, home);
    EXPECT_EQ(words.status, 0) << words.err;
    EXPECT_EQ(words.out, "Два \n");
    EXPECT_EQ(run_as_user(exe, {"template"}, home).status, 0);
    EXPECT_TRUE(fs::is_empty(home_));
}

// A data folder the user may not write, that lacks an example and whose
// settings.ini lacks keys: the commands that only read work, adding nothing.
TEST_F(CliFilesPlace, AReadOnlyDataFolderServesTheCommandsThatRead) {
    const fs::path exe = install_system_wide();
    const fs::path data = user_data();
    fs::create_directories(data);
    for (const char* name : {"istvzn_b.txt", "codes_b.txt", "istvzn_vb.txt", "help.rtf"}) {  // no codes_vb.txt
        put_file(data / name, "mine\r\n");
    }
    put_file(data / "settings.ini", "bd_inn=7707083893\r\n");
    fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);  // root's: the user may not write
    if (::geteuid() != 0) {
        read_only_folder(data);
    }
    const auto before = test::dir_listing(data);
    const auto get = run_as_user(exe, {"settings", "get", "bd_inn"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "7707083893\n");
    const auto absent = run_as_user(exe, {"settings", "get", "bd_rs"});
    EXPECT_EQ(absent.status, 0) << absent.err;
    EXPECT_EQ(absent.out, "\n");
    const auto check = run_as_user(exe, {"check", "--kind", "budget"});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "");
    const auto render = run_as_user(exe, {"render", "--kind", "budget", "--total", "1", "--out",
                                          QString::fromStdString((home_ / "p.png").string())});
    EXPECT_EQ(render.status, 0) << render.err;
    EXPECT_TRUE(fs::exists(home_ / "p.png"));
    const auto set = run_as_user(exe, {"settings", "set", "bd_inn", "1"});
    EXPECT_EQ(set.status, 1);
    EXPECT_EQ(test::dir_listing(data), before);
    EXPECT_EQ(file_bytes(data / "settings.ini"), "bd_inn=7707083893\r\n");
}

TEST_F(CliFilesPlace, VersionAndHelpAreOptionsBeforeTheCommand) {
    const auto version = test::run_tarilon_cli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tarilon-cli " TARILON_VERSION "\n");
    const auto help = test::run_tarilon_cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("-v, --version"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("-h, --help"), std::string::npos) << help.out;
    const auto wrong = test::run_tarilon_cli({"--frobnicate"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.err.substr(0, wrong.err.find('\n')), "Неизвестный параметр --frobnicate.");
}

}  // namespace
}  // namespace tarilon
