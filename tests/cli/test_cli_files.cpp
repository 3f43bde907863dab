// tarilon-cli on files as a desktop leaves them: two copies saving at once, a protected file, a link, a FIFO, an
// endless device.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <vector>

#include "cli_process.h"
#include "fifo_watchdog.h"
#include "lock_holder.h"
#include "other_user.h"
#include "scratch_fs.h"
#include "settings/settings_store.h"
#include "support.h"
#include "text/messages.h"

namespace tarilon {
namespace {

using test::file_bytes;
using test::finish;
using test::put_file;
using test::run_tarilon_cli;
using test::ScratchDir;

QString q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

std::string not_regular(const std::filesystem::path& path) {
    return test::box(message(Msg::NotARegularFile, {path.string()})) + "\n";
}

// tarilon-cli started, not waited for; as the ordinary user when one is given.
std::unique_ptr<QProcess> start_cli(const QStringList& args, const test::OrdinaryUser* user = nullptr) {
    auto process = std::make_unique<QProcess>();
    if (user != nullptr) {
        const test::OrdinaryUser who = *user;
        process->setChildProcessModifier([who] {
            if (!test::become(who)) {
                ::_exit(127);
            }
        });
    }
    process->start(user != nullptr ? test::tarilon_cli_for_anyone() : QString::fromUtf8(TARILON_CLI_PATH), args);
    return process;
}

test::CliResult run_as(const test::OrdinaryUser& user, const QStringList& args) {
    return finish(*start_cli(args, &user));
}

// How many pairs the test starts; TARILON_CLI_PAIRS asks for more (300 for the full run).
int pairs_to_run() {
    const char* asked = std::getenv("TARILON_CLI_PAIRS");
    return asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : 30;
}

// Pairs of "settings set a N" and "settings set b N" started together on one
// file: after each pair the file must hold both values.
// A page or an export named after a program's file, or a link to one, is
// refused naming it, and the file stays: a link "j.png" to journal.db once
// turned the journal into a picture, an export over an organisation's file
// replaced its requisites.
TEST(CliFilesOutput, NoPageOrExportReplacesAProgramsFile) {
    ScratchDir dir;
    ScratchDir own;
    ASSERT_EQ(run_tarilon_cli({"org", "add", "Школа", "--dir", q(dir.path())}).status, 0);
    ASSERT_EQ(run_tarilon_cli({"render", "--kind", "budget", "--name1", "A", "--amount1", "5", "--record", "--out",
                               q(own.path() / "first.pdf"), "--dir", q(dir.path())})
                  .status,
              0);
    std::filesystem::create_symlink(dir.path() / "journal.db", own.path() / "j.png");
    std::filesystem::create_symlink(dir.path() / "settings.ini", own.path() / "s.pdf");
    const auto org_file = dir.path() / "org" / "Школа.ini";
    const struct {
        QStringList args;
        std::filesystem::path shown;
        std::filesystem::path kept;
        Msg refusal;
    } cases[] = {
        {{"render", "--out", q(own.path() / "j.png")},
         own.path() / "j.png",
         dir.path() / "journal.db",
         Msg::OutputOverProgramFile},
        {{"render", "--out", q(own.path() / "s.pdf")},
         own.path() / "s.pdf",
         dir.path() / "settings.ini",
         Msg::OutputOverProgramFile},
        {{"render", "--kind", "budget", "--name1", "A", "--amount1", "5", "--record", "--out", q(own.path() / "s.pdf")},
         own.path() / "s.pdf",
         dir.path() / "settings.ini",
         Msg::OutputOverProgramFile},
        {{"journal", "export", "--csv", q(org_file)}, org_file, org_file, Msg::ExportOverProgramFile},
        {{"journal", "export", "--csv", q(own.path() / "j.png")},
         own.path() / "j.png",
         dir.path() / "journal.db",
         Msg::ExportOverProgramFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const std::string before = file_bytes(c.kept);
        const auto result = run_tarilon_cli(c.args + QStringList{"--dir", q(dir.path())});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, test::box(message(c.refusal, {test::w(c.shown.string())})) + "\n");
        EXPECT_TRUE(file_bytes(c.kept) == before);
    }
    const auto slips = run_tarilon_cli({"journal", "list", "--dir", q(dir.path())});
    EXPECT_EQ(slips.status, 0) << slips.err;
    EXPECT_EQ(std::count(slips.out.begin(), slips.out.end(), '\n'), 1);
}

// Qt's raster engine paints a large fill on threads of a pool and waits for
// them: where no thread could start, a PNG render waited for ever. Under a
// process limit, or a stack too large for the memory left, it ends with the
// message; under a memory limit that leaves room for one thread it paints.
using CliFilesLimits = test::OrdinaryUserDirTest;

TEST_F(CliFilesLimits, APngRenderUnderAThreadOrMemoryLimitEndsOrPaints) {
    const bool root = ::geteuid() == 0;
    if (root && QStandardPaths::findExecutable("setpriv").isEmpty()) {
        GTEST_SKIP() << "no setpriv to run the limited program as an ordinary user";
    }
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool memory_limits = false;  // AddressSanitizer cannot run under a memory limit
#else
    constexpr bool memory_limits = true;
#endif
    const struct {
        const char* limits;
        bool painted;
        bool memory;
    } cases[] = {
        {"ulimit -u 1", false, false},
        {"ulimit -s 2000000 && ulimit -v 1500000", false, true},
        {"ulimit -v 400000", true, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        if (c.memory && !memory_limits) {
            continue;
        }
        SCOPED_TRACE(c.limits);
        const auto out = dir.path() / ("page" + std::to_string(++n) + ".png");
        QStringList args;
        if (root) {
            args << "--reuid=" + QString::number(user->uid) << "--regid=" + QString::number(user->gid)
                 << "--clear-groups"
                 << "/bin/bash";
        }
        args << "-c" << QString::fromLatin1(c.limits) + " && exec \"$0\" \"$@\"" << test::tarilon_cli_for_anyone()
             << "render"
             << "--out" << q(out) << "--dir" << q(dir.path());
        QProcess process;
#if defined(__SANITIZE_ADDRESS__)
        // LeakSanitizer's check at the exit needs a thread of its own, which the process limit refuses.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:abort_on_error=1"));
        process.setProcessEnvironment(env);
#endif
        process.start(root ? QStringLiteral("setpriv") : QStringLiteral("/bin/bash"), args);
        const test::CliResult result = finish(process);
        if (c.painted) {
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_TRUE(std::filesystem::exists(out));
        } else {
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err, test::box(message(Msg::NoPaintingThread)) + "\n");
            EXPECT_FALSE(std::filesystem::exists(out));
        }
    }
}

// Under a memory limit that leaves Qt's PDF writer no room (ulimit -v 100000
// here), the std::bad_alloc it throws cannot pass through Qt's code and the
// render ended in an abort with the C++ library's English words. Around that
// limit every PDF render either makes its page or ends with status 1 and a
// message of the program's own, never a signal.
TEST(CliFilesMemory, UnderAMemoryLimitARenderPaintsOrEndsWithAMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a memory limit and AddressSanitizer do not go together";
#endif
    ScratchDir dir;
    const std::vector<std::string> messages = {test::box(message(Msg::OutOfMemory)) + "\n",
                                               test::box(message(Msg::NoPaintingThread)) + "\n",
                                               test::box(message(Msg::PageOutOfMemory)) + "\n"};
    for (const int limit : {90000, 100000, 110000, 120000, 140000}) {
        for (const char* out : {"page.pdf"}) {
            SCOPED_TRACE(std::to_string(limit) + " " + out);
            std::filesystem::remove(dir.path() / out);
            QProcess process;
            process.start("/bin/sh",
                          {"-c", "ulimit -v " + QString::number(limit) + " && exec \"$0\" \"$@\"",
                           QString::fromUtf8(TARILON_CLI_PATH), "render", "--kind", "budget", "--name1", "x", "--code1",
                           "1", "--amount1", "100", "--dir", q(dir.path()), "--out", q(dir.path() / out)});
            const test::CliResult result = finish(process);
            if (result.status == 0) {
                EXPECT_TRUE(std::filesystem::exists(dir.path() / out));
                continue;
            }
            EXPECT_EQ(result.status, 1) << result.err;  // -1: a signal
            if (result.err.find("error while loading shared libraries") != std::string::npos) {
                continue;  // too little even to start: the system's loader says so
            }
            EXPECT_NE(std::find(messages.begin(), messages.end(), result.err), messages.end()) << result.err;
        }
    }
}

TEST(CliFilesTogether, TwoSavesAtTheSameTimeKeepBothValues) {
    ScratchDir dir;
    put_file(dir.path() / "settings.ini", "[main]\r\na=0\r\nb=0\r\n");
    const int pairs = pairs_to_run();
    int lost = 0;
    int failed = 0;
    for (int n = 1; n <= pairs; ++n) {
        const QString value = QString::number(n);
        auto a = start_cli({"settings", "--dir", q(dir.path()), "set", "a", value});
        auto b = start_cli({"settings", "--dir", q(dir.path()), "set", "b", value});
        const test::CliResult ra = finish(*a);
        const test::CliResult rb = finish(*b);
        failed += (ra.status != 0 ? 1 : 0) + (rb.status != 0 ? 1 : 0);
        const std::string expected = "[main]\r\na=" + std::to_string(n) + "\r\nb=" + std::to_string(n) + "\r\n";
        lost += file_bytes(dir.path() / "settings.ini") == expected ? 0 : 1;
    }
    std::cout << pairs << " pairs of saves at the same time: " << lost << " lost an update, " << failed
              << " calls failed\n";
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(failed, 0);
}

// A lock file that is a link cannot be the lock: every save is refused, none
// goes on unlocked to lose another's change.
TEST(CliFilesLock, ALockFileThatIsALinkRefusesEverySave) {
    ScratchDir dir;
    const std::string before = "[main]\r\na=0\r\nb=0\r\n";
    put_file(dir.path() / "settings.ini", before);
    const auto lock_file = dir.path() / "tarilon.lock";
    std::filesystem::create_symlink(dir.path() / "nowhere", lock_file);
    auto a = start_cli({"settings", "--dir", q(dir.path()), "set", "a", "1"});
    auto b = start_cli({"settings", "--dir", q(dir.path()), "set", "b", "1"});
    for (const test::CliResult& result : {finish(*a), finish(*b)}) {
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "Не удается заблокировать файлы программы (" + lock_file.string() + ")\n");
    }
    EXPECT_EQ(file_bytes(dir.path() / "settings.ini"), before);
    const auto get = test::run_tarilon_cli({"settings", "--dir", q(dir.path()), "get", "a"});
    EXPECT_EQ(get.status, 0) << "a read that changes nothing takes no lock";
    EXPECT_EQ(get.out, "0\n");
}

// Another program holding the lock (a copy hanging in the middle of a save):
// each command that would change a file gives up after 10 s with a message.
TEST(CliFilesLock, ALockHeldByAnotherProgramEndsTheWaitAfterTenSeconds) {
    ScratchDir dir;
    const std::string before = "[main]\r\nbd_inn=1\r\n";
    put_file(dir.path() / "settings.ini", before);
    const test::LockHolder holder(dir.path());
    ASSERT_TRUE(holder.held());
    std::vector<std::unique_ptr<QProcess>> started;
    for (const QStringList& args :
         {QStringList{"settings", "set", "bd_inn", "2"}, QStringList{"settings", "get", "bd_rs"},
          QStringList{"check", "--kind", "budget"}}) {
        started.push_back(start_cli(QStringList(args) << "--dir" << q(dir.path())));
    }
    for (auto& process : started) {
        const test::CliResult result = finish(*process);
        EXPECT_EQ(result.status, 1) << process->arguments().join(' ').toStdString();
        EXPECT_EQ(result.err,
                  "Файлы программы заняты другой программой (" + (dir.path() / "tarilon.lock").string() + ")\n");
    }
    EXPECT_EQ(file_bytes(dir.path() / "settings.ini"), before);
}

// Output lost on a full disk is no success; a command that prints nothing
// is not hurt by it.
TEST(CliFilesOutput, AStandardOutputThatCannotBeWrittenIsExitStatusOne) {
    ScratchDir dir;
    for (const QStringList& args :
         {QStringList{"template"}, QStringList{"--help"}, QStringList{"--version"}, QStringList{"words", "5"},
          QStringList{"settings", "--dir", q(dir.path()), "get", "bd_inn"}}) {
        QProcess process;
        process.setStandardOutputFile("/dev/full");
        process.start(QString::fromUtf8(TARILON_CLI_PATH), args);
        const test::CliResult result = finish(process);
        EXPECT_EQ(result.status, 1) << args.join(' ').toStdString();
        EXPECT_EQ(result.err, "Не удается записать стандартный вывод.\n") << args.join(' ').toStdString();
    }
    QProcess quiet;
    quiet.setStandardOutputFile("/dev/full");
    quiet.start(QString::fromUtf8(TARILON_CLI_PATH), {"settings", "--dir", q(dir.path()), "set", "bd_inn", "1"});
    const test::CliResult result = finish(quiet);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(file_bytes(dir.path() / "settings.ini"), "bd_inn=1\r\n");
}

// An empty --dir would be the current directory: a usage error, nothing made there.
TEST(CliFilesPlaceOption, AnEmptyDirIsAUsageError) {
    ScratchDir cwd;
    for (const QStringList& args :
         {QStringList{"settings", "set", "bd_inn", "1"}, QStringList{"settings", "get", "bd_inn"},
          QStringList{"check", "--kind", "budget"}, QStringList{"journal", "list"},
          QStringList{"render", "--kind", "budget", "--total", "1", "--out", q(cwd.path() / "page.pdf")}}) {
        QProcess process;
        process.setWorkingDirectory(q(cwd.path()));
        process.start(QString::fromUtf8(TARILON_CLI_PATH), QStringList(args) << "--dir"
                                                                             << "");
        const test::CliResult result = finish(process);
        EXPECT_EQ(result.status, 2) << args.join(' ').toStdString();
        EXPECT_NE(result.err.find("--dir: не указана папка"), std::string::npos) << result.err;
    }
    EXPECT_TRUE(test::dir_listing(cwd.path()).empty());
}

// A repeated option is a usage error, not "the last one wins"; a row given a
// name but no amount says which option is missing.
TEST(CliFilesOptions, ARepeatedOptionIsAUsageErrorAndAMissingAmountIsNamed) {
    ScratchDir dir;
    const auto repeated = test::run_tarilon_cli(
        {"render", "--out", q(dir.path() / "a.pdf"), "--out", q(dir.path() / "b.png"), "--dir", q(dir.path())});
    EXPECT_EQ(repeated.status, 2);
    EXPECT_NE(repeated.err.find("--out указан несколько раз"), std::string::npos) << repeated.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "a.pdf"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "b.png"));
    const auto missing = test::run_tarilon_cli(
        {"render", "--kind", "budget", "--name1", "X", "--out", q(dir.path() / "a.pdf"), "--dir", q(dir.path())});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "Не указана сумма: у --name1 нет --amount1\n");
}

TEST(CliFilesLinks, ASettingsFileThatIsALinkStaysOne) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.path() / "program");
    put_file(dir.path() / "real.ini", "bd_inn=1\r\n");
    const auto link = dir.path() / "program" / "settings.ini";
    std::filesystem::create_symlink(dir.path() / "real.ini", link);
    const auto set = test::run_tarilon_cli({"settings", "--dir", q(dir.path() / "program"), "set", "bd_inn", "2"});
    EXPECT_EQ(set.status, 0) << set.err;
    const auto get = test::run_tarilon_cli({"settings", "--dir", q(dir.path() / "program"), "get", "bd_rs"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(file_bytes(dir.path() / "real.ini"), "bd_inn=2\r\nbd_rs=\r\n");
}

// A FIFO and an endless device as settings.ini: refused at once, by get and
// by set, with the file named; the FIFO stays a FIFO.
TEST(CliFilesKind, AFifoOrAnEndlessDeviceAsSettingsFileIsRefusedAtOnce) {
    ScratchDir dir;
    const auto ini = dir.path() / "settings.ini";
    for (const char* what : {"fifo", "/dev/zero", "/dev/urandom"}) {
        SCOPED_TRACE(what);
        std::filesystem::remove(ini);
        if (std::string(what) == "fifo") {
            ASSERT_EQ(::mkfifo(ini.c_str(), 0644), 0);
        } else {
            std::filesystem::create_symlink(what, ini);
        }
        const test::FifoWatchdog watchdog(ini);
        for (const QStringList& args : {QStringList{"get", "bd_inn"}, QStringList{"set", "bd_inn", "1"}}) {
            const auto result = test::run_tarilon_cli(QStringList{"settings", "--dir", q(dir.path())} + args);
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err, not_regular(ini));
            EXPECT_EQ(result.out, "");
        }
        EXPECT_FALSE(watchdog.fired()) << "tarilon-cli waited on the FIFO";
    }
}

TEST(CliFilesSize, ASettingsFileBeyondTheLimitIsRefused) {
    ScratchDir dir;
    const auto ini = dir.path() / "settings.ini";
    put_file(ini, "bd_inn=1\r\n" + std::string(kMaxSettingsFileSize, 'x'));
    const auto result = test::run_tarilon_cli({"settings", "--dir", q(dir.path()), "get", "bd_inn"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, test::box(message(Msg::FileTooLarge, {ini.string()})) + "\n");
}

// As an ordinary user, whom the permissions bind.
using CliFilesProtected = test::OrdinaryUserDirTest;

TEST_F(CliFilesProtected, AReadOnlySettingsFileIsReadButNotChanged) {
    const auto ini = read_only("settings.ini", "bd_inn=7\r\n");
    const auto get = run_as(*user, {"settings", "--dir", q(dir.path()), "get", "bd_inn"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "7\n");
    for (const QStringList& args : {QStringList{"set", "bd_inn", "8"}, QStringList{"get", "bd_rs"}}) {
        const auto result = run_as(*user, QStringList{"settings", "--dir", q(dir.path())} + args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, test::box(test::save_failed(ini.string(), Msg::ReasonWriteDenied)) + "\n");
    }
    EXPECT_EQ(file_bytes(ini), "bd_inn=7\r\n");
    EXPECT_EQ(std::filesystem::status(ini).permissions(), std::filesystem::perms(0444));
}

TEST_F(CliFilesProtected, RenderOntoAReadOnlyFileIsRefused) {
    const auto page = read_only("page.pdf", "the user's own page");
    const auto result = run_as(*user, {"render", "--dir", q(dir.path()), "--out", q(page)});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              test::box(test::save_failed(page.string(), Msg::ReasonWriteDeniedIn, dir.path().string())) + "\n");
    EXPECT_EQ(file_bytes(page), "the user's own page");
    EXPECT_EQ(std::filesystem::status(page).permissions(), std::filesystem::perms(0444));
}

// A file the user chose outside the program's folder: the hint names that
// file's own folder, not the program's.
TEST_F(CliFilesProtected, AFileElsewhereThatCannotBeWrittenNamesItsOwnFolder) {
    const auto shared = dir.path() / "shared";
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), 0555);
    const struct {
        QStringList args;
        std::filesystem::path file;
    } cases[] = {
        {{"render", "--out", q(shared / "page.pdf")}, shared / "page.pdf"},
        {{"journal", "export", "--csv", q(shared / "slips.csv")}, shared / "slips.csv"},
    };
    for (const auto& c : cases) {
        const auto result = run_as(*user, QStringList(c.args) << "--dir" << q(dir.path()));
        EXPECT_EQ(result.status, 1) << c.args.join(' ').toStdString();
        EXPECT_EQ(result.err,
                  test::box(test::save_failed(c.file.string(), Msg::ReasonWriteDeniedIn, shared.string())) + "\n");
    }
    EXPECT_TRUE(test::dir_listing(shared).empty());
    ::chmod(shared.c_str(), 0755);
}

// A folder on the way that the user may not enter is said as such: not "no
// file", and not an empty journal. The folder above the files' folder, or the
// files' folder itself, which the user may list but not enter (there the
// organisation's settings are the first file read).
TEST_F(CliFilesProtected, AFolderTheUserMayNotEnterIsAnAccessRefusal) {
    const auto locked = dir.path() / "locked";
    const auto files = locked / "tarilon";
    std::filesystem::create_directories(files);
    put_file(files / "journal.db", "");
    const struct {
        std::filesystem::path folder;
        mode_t mode;
        std::filesystem::path named;
    } cases[] = {{locked, 0, files / "journal.db"}, {files, 0644, files / "settings.ini"}};
    for (const auto& c : cases) {
        ::chmod(c.folder.c_str(), c.mode);
        for (const QStringList& args :
             {QStringList{"journal", "list"}, QStringList{"journal", "export", "--csv", q(dir.path() / "out.csv")}}) {
            const auto result = run_as(*user, QStringList(args) << "--dir" << q(files));
            EXPECT_EQ(result.status, 1) << args.join(' ').toStdString() << ", " << c.folder;
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, test::box(test::read_failed(c.named.string(), Msg::ReasonReadDenied)) + "\n");
        }
        ::chmod(c.folder.c_str(), 0755);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.csv"));
}

}  // namespace
}  // namespace tarilon
