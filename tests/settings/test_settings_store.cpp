#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#endif

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "files/dir_lock.h"
#include "files/file_error.h"
#include "scratch_fs.h"
#include "settings/settings_store.h"
#include "support.h"
#include "text/messages.h"

namespace tarilon {
namespace {

using test::dir_listing;
using test::file_bytes;
using test::message_of;
using test::put_file;
using test::ScratchDir;
using test::u;
using test::w;

// The store's message for a failed read or save of the settings file of `dir`.
std::string read_failed(const std::filesystem::path& dir, const std::string& reason) {
    return message(Msg::FileReadFailed, {path_text(dir / "settings.ini"), reason});
}
std::string save_failed(const std::filesystem::path& dir, const std::string& reason) {
    return message(Msg::FileWriteFailed, {path_text(dir / "settings.ini"), reason});
}
std::string io_error(int code) { return message(Msg::ReasonIo, {std::to_string(code)}); }

// One call on a settings file: the file before (none when absent), the call,
// what it returns, and the file's bytes after.
struct StoreCase {
    const char* name;
    std::optional<std::string> before;
    std::function<std::string(SettingsStore&)> call;
    std::string result;
    std::string after;
};

std::function<std::string(SettingsStore&)> read(std::string key) {
    return [key](SettingsStore& s) { return s.value(key); };
}
std::function<std::string(SettingsStore&)> read_i(std::string key) {
    return [key](SettingsStore& s) { return std::to_string(s.int_value(key)); };
}
std::function<std::string(SettingsStore&)> save(std::string key, std::string value) {
    return [key, value](SettingsStore& s) {
        s.set(key, value);
        return std::string("-");
    };
}
std::function<std::string(SettingsStore&)> save_i(std::string key, std::int32_t value) {
    return [key, value](SettingsStore& s) {
        s.set_int(key, value);
        return std::string("-");
    };
}
std::function<std::string(SettingsStore&)> make(std::string key, std::string value) {
    return [key, value](SettingsStore& s) {
        s.append(key, value);
        return std::string("-");
    };
}
std::function<std::string(SettingsStore&)> check() {
    return [](SettingsStore& s) {
        s.ensure_exists();
        return std::string("-");
    };
}

class SettingsStoreCall : public ::testing::TestWithParam<StoreCase> {
protected:
    ScratchDir dir;
};

TEST_P(SettingsStoreCall, ReturnsAndLeavesTheFileBytes) {
    const StoreCase& c = GetParam();
    const auto ini = dir.path() / "settings.ini";
    if (c.before) {
        put_file(ini, *c.before);
    }
    SettingsStore store(dir.path());
    EXPECT_EQ(c.call(store), c.result);
    EXPECT_EQ(file_bytes(ini), c.after);
    // Nothing else appears beside the file: no temporary file is left. A
    // change leaves the directory's lock file; a read that changes nothing
    // does not even make it.
    std::set<std::string> expected = {"settings.ini"};
    if (c.before.value_or("") != c.after) {
        expected.insert(kLockFileName);
    }
    EXPECT_EQ(dir_listing(dir.path()), expected);
}

const std::string kThreeLines = "a=1\r\nb=2\r\na=3\r\n";
const std::string kOddLines = "\r\n[main]\r\nsome text\r\nk=1\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreCall,
    ::testing::Values(
        StoreCase{"NoFileReadIntCreatesIt", std::nullopt, read_i("cb_bic_type"), "0", "cb_bic_type=\r\n"},
        StoreCase{"NoFileSaveIntNegative", std::nullopt, save_i("cb_summ_type", -1), "-", "cb_summ_type=-1\r\n"},
        StoreCase{"NoFileCheckCreatesEmpty", std::nullopt, check(), "-", ""},
        StoreCase{"CheckKeepsContent", kThreeLines, check(), "-", kThreeLines},
        StoreCase{"NoFileMakeCreatesIt", std::nullopt, make("k", "v"), "-", "k=v\r\n"},
        StoreCase{"MakeLooksForNoEntry", "a=1\r\n", make("a", "2"), "-", "a=1\r\na=2\r\n"},
        StoreCase{"EmptyFileReadAppends", "", read("k"), "", "k=\r\n"},
        StoreCase{"FirstMatchWinsOnRead", kThreeLines, read("a"), "1", kThreeLines},
        StoreCase{"EveryMatchReplacedOnSave", kThreeLines, save("a", "9"), "-", "a=9\r\nb=2\r\na=9\r\n"},
        StoreCase{"CaseMatters", "BD_INN=1\r\n", read("bd_inn"), "", "BD_INN=1\r\nbd_inn=\r\n"},
        StoreCase{"BlankBelongsToTheKey", "bd_inn = 7\r\n", read("bd_inn"), "", "bd_inn = 7\r\nbd_inn=\r\n"},
        StoreCase{"KeyWithTheBlankMatches", "bd_inn = 7\r\n", read("bd_inn "), " 7", "bd_inn = 7\r\n"},
        StoreCase{"FurtherEqualsBelongToTheValue", "x=a=b\r\n", read("x"), "a=b", "x=a=b\r\n"},
        StoreCase{"SaveOfAKeyWithEqualsInTheValue", "x=a=b\r\n", save("x", "c=d"), "-", "x=c=d\r\n"},
        StoreCase{"EmptyValueReadsWithoutChange", "bd_rs=\r\n", read("bd_rs"), "", "bd_rs=\r\n"},
        StoreCase{"EmptyKeyIsTheTextBeforeEquals", "=v\r\n", read(""), "v", "=v\r\n"},
        StoreCase{"LinesWithoutEqualsSurviveASave", kOddLines, save("k", "2"), "-",
                  "\r\n[main]\r\nsome text\r\nk=2\r\n"},
        StoreCase{"LineWithoutEqualsIsNoEntryOnRead", kOddLines, read("[main]"), "", kOddLines + "[main]=\r\n"},
        StoreCase{"LineWithoutEqualsIsNoEntryOnSave", "[main]\r\n", save("[main]", "v"), "-", "[main]\r\n[main]=v\r\n"},
        StoreCase{"AbsentKeyGoesLastLineEndsMadeCrLf", "a=1\nb\n", save("new", "v"), "-", "a=1\r\nb\r\nnew=v\r\n"},
        StoreCase{"BareLfBecomesCrLf", "a=1\nb=2\n", save("a", "5"), "-", "a=5\r\nb=2\r\n"},
        StoreCase{"BareLfIsReadAsLineEnd", "a=1\nb=2\n", read("b"), "2", "a=1\nb=2\n"},
        StoreCase{"BareCrIsPartOfTheLine", "a=1\rb=2\r\n", read("a"), "1\rb=2", "a=1\rb=2\r\n"},
        StoreCase{"CrBeforeCrLfStaysInTheValue", "a=1\r\r\n", read("a"), "1\r", "a=1\r\r\n"},
        StoreCase{"LastLineWithoutBreakIsRead", "a=1\r\nb=2", read("b"), "2", "a=1\r\nb=2"},
        StoreCase{"AppendAfterLastLineWithoutBreak", "a=1\r\nb=2", read("c"), "", "a=1\r\nb=2\r\nc=\r\n"},
        StoreCase{"AppendAfterLastLineEndingInCr", "a=1\r", read("c"), "", "a=1\r\r\nc=\r\n"},
        StoreCase{"SaveAfterLastLineWithoutBreak", "a=1", save("b", "2"), "-", "a=1\r\nb=2\r\n"},
        StoreCase{"OnlyAnEmptyLine", "\n", save("k", "v"), "-", "\r\nk=v\r\n"},
        StoreCase{"ReadIntPlain", "n=12\r\n", read_i("n"), "12", "n=12\r\n"},
        StoreCase{"ReadIntLeadingBlank", "n= 12\r\n", read_i("n"), "12", "n= 12\r\n"},
        StoreCase{"ReadIntNegative", "n=-1\r\n", read_i("n"), "-1", "n=-1\r\n"},
        StoreCase{"ReadIntPlus", "n=+7\r\n", read_i("n"), "7", "n=+7\r\n"},
        StoreCase{"ReadIntEmpty", "n=\r\n", read_i("n"), "0", "n=\r\n"},
        StoreCase{"ReadIntLimits", "n=-2147483648\r\n", read_i("n"), "-2147483648", "n=-2147483648\r\n"},
        StoreCase{"SaveIntZero", "n=5\r\n", save_i("n", 0), "-", "n=0\r\n"},
        StoreCase{"SaveIntMax", "", save_i("n", 2147483647), "-", "n=2147483647\r\n"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

class SettingsStoreInteger : public ::testing::TestWithParam<const char*> {
protected:
    ScratchDir dir;
};

TEST_P(SettingsStoreInteger, RefusesATextThatIsNoIntegerAndChangesNothing) {
    const std::string stored = GetParam();
    const std::string before = "x=1\r\nn=" + stored + "\r\n";
    put_file(dir.path() / "settings.ini", before);
    SettingsStore store(dir.path());
    EXPECT_EQ(message_of([&] { store.int_value("n"); }), message(Msg::NotAnInteger, {stored}));
    EXPECT_EQ(file_bytes(dir.path() / "settings.ini"), before);
}

INSTANTIATE_TEST_SUITE_P(Texts, SettingsStoreInteger,
                         ::testing::Values("12 ", "abc", "1,5", "1.5", "2147483648", "-2147483649", "-", " ", "0x10",
                                           "1e3"));

class SettingsStoreFile : public ::testing::Test {
protected:
    std::filesystem::path ini() const { return dir.path() / "settings.ini"; }
    ScratchDir dir;
};

// One limit for reading and saving: what is saved reads back whole.
TEST_F(SettingsStoreFile, AValueUpToTheLimitIsSavedWholeAndALongerOneIsRefused) {
    const std::string longest = std::string(kMaxSettingsValueLength - 1, 'a') + "b";
    SettingsStore store(dir.path());
    store.set("bd_from", longest);
    EXPECT_EQ(store.value("bd_from"), longest);
    const std::string before = file_bytes(ini());
    for (const std::size_t length : {kMaxSettingsValueLength + 1, std::size_t{120000}}) {
        EXPECT_EQ(u(message_of([&] { store.set("bd_from", std::string(length, 'c')); })),
                  "Значение bd_from длиннее 10000 символов: оно не сохранено")
            << length;
        EXPECT_EQ(message_of([&] { store.append("bd_to", std::string(length, 'c')); }),
                  message_of([&] { store.set("bd_to", std::string(length, 'c')); }));
    }
    EXPECT_EQ(file_bytes(ini()), before);
}

// A longer value written by hand reads cut to the limit, and a save of another key keeps it whole.
TEST_F(SettingsStoreFile, ALongerValueWrittenByHandReadsCut) {
    const std::string value = std::string(9999, 'a') + "bc";  // 10001 characters
    put_file(ini(), "bd_from=" + value + "\r\n");
    SettingsStore store(dir.path());
    EXPECT_EQ(store.value("bd_from"), value.substr(0, 10000));
    store.set("x", "1");
    EXPECT_EQ(file_bytes(ini()), "bd_from=" + value + "\r\nx=1\r\n");
}

// A file with LF line ends that reads within the limit may grow beyond it when
// saved with CR LF: the message says why nothing was saved.
TEST_F(SettingsStoreFile, ASaveThatWouldGrowTheFileBeyondTheLimitSaysWhy) {
    std::string content;
    for (int n = 0; content.size() + 16 <= kMaxSettingsFileSize; ++n) {
        content += "k" + std::to_string(n) + "=value\n";
    }
    put_file(ini(), content);
    SettingsStore store(dir.path());
    EXPECT_EQ(store.value("k0"), "value");
    EXPECT_EQ(u(message_of([&] { store.set("k0", "1"); })),
              "Файл «" + u(path_text(ini())) +
                  "» не сохранён: он стал бы больше 4 МиБ (строки сохраняются с окончанием CR LF)");
    EXPECT_EQ(file_bytes(ini()), content);
}

TEST_F(SettingsStoreFile, EveryCallSeesTheFileAsItIsNow) {
    SettingsStore store(dir.path());
    store.set("bd_inn", "1");
    EXPECT_EQ(store.value("bd_inn"), "1");
    put_file(ini(), "; edited by hand\nbd_inn=2\n");
    EXPECT_EQ(store.value("bd_inn"), "2");
    store.set("bd_rs", "3");
    EXPECT_EQ(file_bytes(ini()), "; edited by hand\r\nbd_inn=2\r\nbd_rs=3\r\n");
}

TEST_F(SettingsStoreFile, KeysAppearInTheOrderTheyAreFirstUsed) {
    SettingsStore store(dir.path());
    for (const char* key : {"cb_summ_type", "cb_inn_type", "cb_bic_type", "cb_show_private"}) {
        EXPECT_EQ(store.int_value(key), 0);
    }
    store.set_int("cb_inn_type", 1);
    store.set("ist_separator", ", ");
    EXPECT_EQ(store.value("cb_inn_type"), "1");
    EXPECT_EQ(file_bytes(ini()),
              "cb_summ_type=\r\ncb_inn_type=1\r\ncb_bic_type=\r\ncb_show_private=\r\nist_separator=, \r\n");
}

// Several keys read together come from one content; what it lacks is added in
// the order asked, each key once, as separate reads would have added it.
TEST_F(SettingsStoreFile, KeysReadTogetherAddWhatIsAbsentInTheOrderAsked) {
    put_file(ini(), "b=2\r\nlast=no line break");
    SettingsStore store(dir.path());
    std::vector<std::string> got;
    store.read_together([&](SettingsLookup& lookup) {
        got.clear();  // a second pass, under the lock, starts afresh
        for (const char* key : {"c", "b", "a", "c", "last"}) {
            got.push_back(lookup.value(key));
        }
    });
    EXPECT_EQ(got, (std::vector<std::string>{"", "2", "", "", "no line break"}));
    EXPECT_EQ(file_bytes(ini()), "b=2\r\nlast=no line break\r\nc=\r\na=\r\n");
}

TEST_F(SettingsStoreFile, KeysReadTogetherThatAreAllPresentChangeNothing) {
    put_file(ini(), "a=1\nb=x\n");
    SettingsStore store(dir.path());
    std::string a;
    store.read_together([&](SettingsLookup& lookup) { a = lookup.value("a") + lookup.value("b"); });
    EXPECT_EQ(a, "1x");
    EXPECT_EQ(file_bytes(ini()), "a=1\nb=x\n");                                   // not even rewritten with CR LF
    EXPECT_EQ(dir_listing(dir.path()), (std::set<std::string>{"settings.ini"}));  // no lock taken
}

// A value that is no integer stops the reading: the keys asked for before it
// are added, those after it are not, and the error reaches the caller.
TEST_F(SettingsStoreFile, AReadingStoppedByABadIntegerAddsTheKeysBeforeIt) {
    put_file(ini(), "n=abc\r\n");
    SettingsStore store(dir.path());
    EXPECT_EQ(message_of([&] {
                  store.read_together([](SettingsLookup& lookup) {
                      (void)lookup.value("before");
                      (void)lookup.int_value("n");
                      (void)lookup.value("after");
                  });
              }),
              message(Msg::NotAnInteger, {"abc"}));
    EXPECT_EQ(file_bytes(ini()), "n=abc\r\nbefore=\r\n");
}

TEST_F(SettingsStoreFile, Windows1251BytesRoundTripUnchanged) {
    // Every byte but LF, which ends a line: the letters, 0x98 and the other
    // bytes that are no letter, NUL, a bare CR.
    std::string value;
    for (int b = 0; b < 256; ++b) {
        if (b != '\n') {
            value += static_cast<char>(b);
        }
    }
    const std::string key = w("реквизит_ё") + "\x98";
    const std::string other = w("[Раздел] ") + std::string("\x98\x00\xff\x83\x7f", 5) + w(" без знака равенства");
    put_file(ini(), other + "\r\n" + key + "=old\r\n");
    SettingsStore store(dir.path());
    store.set(key, value);
    EXPECT_EQ(file_bytes(ini()), other + "\r\n" + key + "=" + value + "\r\n");
    EXPECT_EQ(store.value(key), value);
    store.set("z", "1");
    EXPECT_EQ(store.value(key), value);
    EXPECT_EQ(file_bytes(ini()), other + "\r\n" + key + "=" + value + "\r\nz=1\r\n");
}

TEST_F(SettingsStoreFile, SavesDoNotDependOnTheCurrentDirectory) {
    // A current directory that no longer exists accepts no file at all;
    // Windows does not remove a current directory, it must stay empty there.
    const auto cwd = std::filesystem::current_path();
    const auto gone = dir.path() / "gone";
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
#if defined(_WIN32)
    const auto check_gone = [&] { EXPECT_TRUE(dir_listing(gone).empty()); };
#else
    std::filesystem::remove(gone);
    const auto check_gone = [] {};
#endif
    const auto program_dir = dir.path() / "program";
    std::filesystem::create_directory(program_dir);
    SettingsStore store(program_dir);
    EXPECT_NO_THROW(store.set("bd_inn", "1"));
    EXPECT_NO_THROW(store.set("bd_inn", "2"));
    std::filesystem::current_path(cwd);
    check_gone();
    EXPECT_EQ(file_bytes(program_dir / "settings.ini"), "bd_inn=2\r\n");
    EXPECT_EQ(dir_listing(program_dir), (std::set<std::string>{"settings.ini", kLockFileName}));
    EXPECT_FALSE(std::filesystem::exists(cwd / "listtemp.tmp"));
}

TEST_F(SettingsStoreFile, SaveKeepsThePermissionsOfTheFile) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows files have no permission bits of owner, group and others";
#endif
    put_file(ini(), "a=1\r\n");
    std::filesystem::permissions(ini(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                            std::filesystem::perms::group_read);
    SettingsStore store(dir.path());
    store.set("a", "2");
    EXPECT_EQ(std::filesystem::status(ini()).permissions(), std::filesystem::perms::owner_read |
                                                                std::filesystem::perms::owner_write |
                                                                std::filesystem::perms::group_read);
}

TEST_F(SettingsStoreFile, NewFileGetsTheUsualPermissions) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no umask and no permission bits of owner, group and others";
#else
    const mode_t old_mask = ::umask(027);
    SettingsStore store(dir.path());
    store.set("a", "1");
    ::umask(old_mask);
    EXPECT_EQ(std::filesystem::status(ini()).permissions(), std::filesystem::perms::owner_read |
                                                                std::filesystem::perms::owner_write |
                                                                std::filesystem::perms::group_read);
#endif
}

// The program directory of a bookkeeper's own naming: the Cyrillic name goes to
// the system whole (on Windows as UTF-16, which a western ANSI code page
// could not spell).
TEST(SettingsStoreNames, ProgramDirectoryOfCyrillicName) {
    ScratchDir scratch;
    const std::filesystem::path dir = scratch.path() / std::filesystem::path(u8"Бухгалтерия 2026");
    std::filesystem::create_directory(dir);
    SettingsStore store(dir);
    store.set("bd_from", w("ООО «Ромашка»"));
    store.set_int("cb_summ_type", -1);
    store.set("bd_inn", "7701234567");
    const std::string saved = "bd_from=" + w("ООО «Ромашка»") + "\r\ncb_summ_type=-1\r\nbd_inn=7701234567\r\n";
    EXPECT_EQ(file_bytes(dir / "settings.ini"), saved);
    EXPECT_EQ(store.value("bd_from"), w("ООО «Ромашка»"));
    EXPECT_EQ(store.int_value("cb_summ_type"), -1);
    EXPECT_EQ(file_bytes(dir / "settings.ini"), saved);
    EXPECT_EQ(dir_listing(scratch.path()), std::set<std::string>{"Бухгалтерия 2026"});
    EXPECT_EQ(dir_listing(dir), (std::set<std::string>{"settings.ini", kLockFileName}));
}

// --- Faults, tried for real -------------------------------------------------

TEST(SettingsStoreFault, ReadOnlyDirectoryReadsPresentKeysAndRefusesWrites) {
    ScratchDir scratch;
    const std::string content = "bd_inn=" + w("ИНН 7701") + "\r\n[main]\nbd_rs=40\r\n";
    const auto dir = test::make_read_only_dir(scratch, {{"settings.ini", content}});
    if (dir.empty()) {
        GTEST_SKIP() << "this process can neither mount a read-only file system nor take write permission away";
    }
    const auto listing = dir_listing(dir);
    SettingsStore store(dir);
    EXPECT_EQ(store.value("bd_inn"), w("ИНН 7701"));
    EXPECT_EQ(store.int_value("bd_rs"), 40);
    const std::string denied = save_failed(dir, message(Msg::ReasonWriteDenied));
    EXPECT_EQ(message_of([&] { store.set("bd_inn", "1"); }), denied);
    EXPECT_EQ(message_of([&] { store.set_int("cb_bic_type", 2); }), denied);
    // A read that would add the key reads it as absent, and adds nothing.
    EXPECT_EQ(store.value("bd_bank"), "");
    EXPECT_EQ(store.int_value("cb_font_size"), 0);
    EXPECT_EQ(message_of([&] { store.append("x", "1"); }), denied);
    EXPECT_EQ(file_bytes(dir / "settings.ini"), content);
    EXPECT_EQ(dir_listing(dir), listing);
}

TEST(SettingsStoreFault, ReadOnlyDirectoryWithoutSettingsFile) {
    ScratchDir scratch;
    const auto dir = test::make_read_only_dir(scratch, {});
    if (dir.empty()) {
        GTEST_SKIP() << "this process can neither mount a read-only file system nor take write permission away";
    }
    SettingsStore store(dir);
    const std::string denied = save_failed(dir, message(Msg::ReasonWriteDenied));
    EXPECT_EQ(message_of([&] { store.ensure_exists(); }), denied);
    EXPECT_EQ(store.value("bd_inn"), "");
    EXPECT_EQ(message_of([&] { store.set("bd_inn", "1"); }), denied);
    EXPECT_TRUE(dir_listing(dir).empty());
}

#if defined(_WIN32)
// What a read-only program directory is on Unix, a settings file with the
// read-only attribute is on Windows: it reads, and refuses every write.
TEST(SettingsStoreFault, ReadOnlyAttributeReadsPresentKeysAndRefusesWrites) {
    ScratchDir scratch;
    const auto ini = scratch.path() / "settings.ini";
    const std::string content = "bd_inn=" + w("ИНН 7701") + "\r\nbd_rs=40\r\n";
    put_file(ini, content);
    ASSERT_TRUE(SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_READONLY));
    SettingsStore store(scratch.path());
    EXPECT_EQ(store.value("bd_inn"), w("ИНН 7701"));
    EXPECT_EQ(store.int_value("bd_rs"), 40);
    const std::string denied = save_failed(scratch.path(), message(Msg::ReasonWriteDenied));
    EXPECT_EQ(message_of([&] { store.set("bd_inn", "1"); }), denied);
    EXPECT_EQ(message_of([&] { store.value("bd_bank"); }), denied);
    EXPECT_EQ(message_of([&] { store.append("x", "1"); }), denied);
    EXPECT_EQ(file_bytes(ini), content);
    EXPECT_EQ(dir_listing(scratch.path()), (std::set<std::string>{"settings.ini", kLockFileName}));
    SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A file another program holds without sharing it keeps its content, and the
// user sees the system's own error number.
TEST(SettingsStoreFault, FileHeldByAnotherProgramWithoutSharing) {
    ScratchDir scratch;
    const auto ini = scratch.path() / "settings.ini";
    put_file(ini, "bd_inn=1\r\n");
    HANDLE holder = CreateFileW(ini.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    SettingsStore store(scratch.path());
    const std::string read_message = message_of([&] { store.value("bd_inn"); });
    const std::string save_message = message_of([&] { store.set("bd_inn", "2"); });
    CloseHandle(holder);
    EXPECT_EQ(read_message, read_failed(scratch.path(), io_error(ERROR_SHARING_VIOLATION)));
    EXPECT_EQ(save_message, read_failed(scratch.path(), io_error(ERROR_SHARING_VIOLATION)));
    EXPECT_EQ(file_bytes(ini), "bd_inn=1\r\n");
    EXPECT_EQ(dir_listing(scratch.path()), (std::set<std::string>{"settings.ini", kLockFileName}));
}
#endif

TEST(SettingsStoreFault, SettingsFileThatIsADirectory) {
    ScratchDir scratch;
    std::filesystem::create_directory(scratch.path() / "settings.ini");
    put_file(scratch.path() / "settings.ini" / "inside", "a=1\r\n");
    SettingsStore store(scratch.path());
    const std::string directory = read_failed(scratch.path(), message(Msg::ReasonIsDirectory));
    EXPECT_EQ(message_of([&] { store.value("a"); }), directory);
    EXPECT_EQ(message_of([&] { store.int_value("a"); }), directory);
    EXPECT_EQ(message_of([&] { store.set("a", "2"); }), directory);
    EXPECT_EQ(message_of([&] { store.append("a", "2"); }), directory);
    EXPECT_TRUE(std::filesystem::is_directory(scratch.path() / "settings.ini"));
    EXPECT_EQ(dir_listing(scratch.path()), (std::set<std::string>{"settings.ini", kLockFileName}));
    EXPECT_EQ(file_bytes(scratch.path() / "settings.ini" / "inside"), "a=1\r\n");
}

TEST(SettingsStoreFault, FullDisk) {
    ScratchDir scratch;
    const std::string content = "bd_inn=1\r\nbd_rs=2\r\n";
    const auto dir = test::make_full_dir(scratch, {{"settings.ini", content}});
    if (dir.empty()) {
        GTEST_SKIP() << "a full file system needs a small tmpfs, which only root may mount";
    }
    const auto listing = dir_listing(dir);
    SettingsStore store(dir);
    EXPECT_EQ(store.value("bd_rs"), "2");
    const std::string full = save_failed(dir, message(Msg::ReasonDiskFull));
    EXPECT_EQ(message_of([&] { store.set("bd_inn", "12345"); }), full);
    EXPECT_EQ(message_of([&] { store.set("bd_new", "1"); }), full);
    // A read that would add an absent key gives its value all the same: F8
    // once stopped at the save of settings.ini on a nearly full disk.
    EXPECT_EQ(store.value("bd_bank"), "");
    std::string both;
    store.read_together([&](SettingsLookup& lookup) { both = lookup.value("bd_inn") + lookup.value("bd_none"); });
    EXPECT_EQ(both, "1");
    EXPECT_EQ(file_bytes(dir / "settings.ini"), content);
    auto with_lock = listing;
    with_lock.insert(kLockFileName);
    EXPECT_EQ(dir_listing(dir), with_lock);
}

TEST(SettingsStoreFault, MissingProgramDirectory) {
    ScratchDir scratch;
    SettingsStore store(scratch.path() / "no such dir");
    const std::string missing = save_failed(scratch.path() / "no such dir", message(Msg::ReasonNotFound));
    EXPECT_EQ(message_of([&] { store.value("a"); }), missing);
    EXPECT_EQ(message_of([&] { store.set("a", "1"); }), missing);
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "no such dir"));
}

TEST(SettingsStoreFault, NameTheSystemRefuses) {
    ScratchDir scratch;
#if defined(_WIN32)
    // A character no Windows name may hold (Wine, unlike Windows, reports a
    // name too long as a path not found).
    const auto store_dir = scratch.path() / "a<b";
#else
    const auto store_dir = scratch.path() / std::string(300, 'd');
#endif
    SettingsStore store(store_dir);
    const std::string bad_name = save_failed(store_dir, message(Msg::ReasonBadName));
    EXPECT_EQ(message_of([&] { store.value("a"); }), bad_name);
    EXPECT_EQ(message_of([&] { store.set("a", "1"); }), bad_name);
    EXPECT_TRUE(dir_listing(scratch.path()).empty());
}

TEST(SettingsStoreFault, ProgramDirectoryThatIsAFile) {
    ScratchDir scratch;
    put_file(scratch.path() / "plain", "x");
    SettingsStore store(scratch.path() / "plain");
#if defined(_WIN32)
    // Windows reports a path through a file as a path not found.
    EXPECT_EQ(message_of([&] { store.value("a"); }),
              save_failed(scratch.path() / "plain", message(Msg::ReasonNotFound)));
#else
    EXPECT_EQ(message_of([&] { store.value("a"); }),
              save_failed(scratch.path() / "plain", message(Msg::ReasonNotADirectory)));
#endif
    EXPECT_EQ(file_bytes(scratch.path() / "plain"), "x");
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(SettingsStoreFault, TooManyOpenFiles) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no per-process limit of open handles to lower";
#else
    if (kSanitized) {
        // The sanitizer's vptr check of the caught exception probes memory
        // through a pipe of its own, which a process out of descriptors lacks.
        GTEST_SKIP() << "no free file descriptor is left for the sanitizer runtime";
    }
    ScratchDir scratch;
    put_file(scratch.path() / "settings.ini", "a=1\r\n");
    SettingsStore store(scratch.path());
    rlimit old_limit{};
    ::getrlimit(RLIMIT_NOFILE, &old_limit);
    rlimit low = old_limit;
    low.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> taken;
    for (int fd = ::dup(0); fd >= 0; fd = ::dup(0)) {
        taken.push_back(fd);
    }
    const std::string message = message_of([&] { store.value("a"); });
    for (const int fd : taken) {
        ::close(fd);
    }
    ::setrlimit(RLIMIT_NOFILE, &old_limit);
    EXPECT_EQ(message, save_failed(scratch.path(), tarilon::message(Msg::ReasonTooManyFiles)));
    EXPECT_EQ(store.value("a"), "1");
#endif
}

struct SystemErrorCase {
    std::error_code code;
    Msg reason;
    int number = 0;  // the system's code in a reason of ReasonIo
};

class SettingsIoError : public ::testing::TestWithParam<SystemErrorCase> {};

// The system errors that are hard to bring about for real.
TEST_P(SettingsIoError, GivesTheMessageOfTheSystemError) {
    const SystemErrorCase& c = GetParam();
    const std::string reason = c.reason == Msg::ReasonIo ? io_error(c.number) : message(c.reason);
    EXPECT_EQ(failure_reason(c.code, FileAccess::Read), reason);
    EXPECT_EQ(file_failed("settings.ini", c.code, FileAccess::Read).what(),
              read_failed(std::filesystem::current_path(), reason));
}

std::error_code posix(int code) { return {code, std::generic_category()}; }

INSTANTIATE_TEST_SUITE_P(Codes, SettingsIoError,
                         ::testing::Values(SystemErrorCase{posix(ENOENT), Msg::ReasonNotFound},
                                           SystemErrorCase{posix(EINVAL), Msg::ReasonBadName},
                                           SystemErrorCase{posix(ENAMETOOLONG), Msg::ReasonBadName},
                                           SystemErrorCase{posix(EMFILE), Msg::ReasonTooManyFiles},
                                           SystemErrorCase{posix(ENFILE), Msg::ReasonTooManyFiles},
                                           SystemErrorCase{posix(EACCES), Msg::ReasonReadDenied},
                                           SystemErrorCase{posix(EPERM), Msg::ReasonReadDenied},
                                           SystemErrorCase{posix(EROFS), Msg::ReasonReadDenied},
                                           SystemErrorCase{posix(ENOSPC), Msg::ReasonDiskFull},
                                           SystemErrorCase{posix(EIO), Msg::ReasonIo, 5},
                                           SystemErrorCase{posix(ENXIO), Msg::ReasonIo, 6}));

#if defined(EDQUOT)
INSTANTIATE_TEST_SUITE_P(Quota, SettingsIoError,
                         ::testing::Values(SystemErrorCase{posix(EDQUOT), Msg::ReasonDiskFull}));
#endif

#if defined(_WIN32)
std::error_code windows(DWORD code) { return {static_cast<int>(code), std::system_category()}; }

// The codes of GetLastError give the same messages, and any other the
// system's own number.
INSTANTIATE_TEST_SUITE_P(WindowsCodes, SettingsIoError,
                         ::testing::Values(SystemErrorCase{windows(ERROR_FILE_NOT_FOUND), Msg::ReasonNotFound},
                                           SystemErrorCase{windows(ERROR_PATH_NOT_FOUND), Msg::ReasonNotFound},
                                           SystemErrorCase{windows(ERROR_INVALID_NAME), Msg::ReasonBadName},
                                           SystemErrorCase{windows(ERROR_BAD_PATHNAME), Msg::ReasonBadName},
                                           SystemErrorCase{windows(ERROR_FILENAME_EXCED_RANGE), Msg::ReasonBadName},
                                           SystemErrorCase{windows(ERROR_TOO_MANY_OPEN_FILES), Msg::ReasonTooManyFiles},
                                           SystemErrorCase{windows(ERROR_ACCESS_DENIED), Msg::ReasonReadDenied},
                                           SystemErrorCase{windows(ERROR_WRITE_PROTECT), Msg::ReasonReadDenied},
                                           SystemErrorCase{windows(ERROR_DIRECTORY), Msg::ReasonNotADirectory},
                                           SystemErrorCase{windows(ERROR_DISK_FULL), Msg::ReasonDiskFull},
                                           SystemErrorCase{windows(ERROR_HANDLE_DISK_FULL), Msg::ReasonDiskFull},
                                           SystemErrorCase{windows(ERROR_SHARING_VIOLATION), Msg::ReasonIo, 32},
                                           SystemErrorCase{windows(ERROR_CRC), Msg::ReasonIo, 23}));
#endif

}  // namespace
}  // namespace tarilon
