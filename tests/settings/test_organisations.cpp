#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "scratch_fs.h"
#if !defined(_WIN32)
#include "lock_holder.h"
#endif
#include "settings/organisations.h"
#include "support.h"

namespace tarilon {
namespace {

using test::dir_listing;
using test::file_bytes;
using test::message_of;
using test::put_file;
using test::ScratchDir;
using test::u;
using test::w;

std::vector<std::string> names_of(const OrganisationStore& store) {
    std::vector<std::string> names;
    for (const Organisation& org : store.list()) {
        names.push_back(u(org.name));
    }
    return names;
}

class OrganisationStoreTest : public ::testing::Test {
protected:
    ScratchDir dir;
    OrganisationStore store{dir.path()};
};

TEST_F(OrganisationStoreTest, TheFirstIsSettingsIniAndReadingItChangesNoFile) {
    const std::string settings = "bd_inn=7701234567\r\nvb_inn=1\r\n";
    put_file(dir.path() / "settings.ini", settings);
    const std::vector<Organisation> orgs = store.list();
    ASSERT_EQ(orgs.size(), 1u);
    EXPECT_TRUE(orgs[0].is_first());
    EXPECT_EQ(u(orgs[0].name), "Основная организация");
    EXPECT_EQ(u(store.current().name), "Основная организация");
    EXPECT_EQ(store.requisites(orgs[0]).value("bd_inn"), "7701234567");
    // Nothing was added: a user with one organisation sees the file as it was.
    EXPECT_EQ(file_bytes(dir.path() / "settings.ini"), settings);
    EXPECT_EQ(dir_listing(dir.path()), (std::set<std::string>{"settings.ini"}));
}

TEST_F(OrganisationStoreTest, AddKeepsTheRequisitesApartAndSettingsIniByteForByte) {
    const std::string settings = "bd_inn=7701234567\r\ncb_font_size=7\r\n";
    put_file(dir.path() / "settings.ini", settings);
    const Organisation school = store.add(w("Школа № 7"));
    EXPECT_EQ(u(school.name), "Школа № 7");
    EXPECT_EQ(school.file, dir.path() / "org" / u8"Школа № 7.ini");
    EXPECT_EQ(file_bytes(school.file), w("org_name=Школа № 7\r\n"));
    SettingsStore requisites = store.requisites(school);
    requisites.set("bd_inn", "5406099999");
    EXPECT_EQ(requisites.value("bd_inn"), "5406099999");
    EXPECT_EQ(file_bytes(dir.path() / "settings.ini"), settings);
    EXPECT_EQ(file_bytes(school.file), w("org_name=Школа № 7\r\nbd_inn=5406099999\r\n"));
    EXPECT_EQ(names_of(store), (std::vector<std::string>{"Основная организация", "Школа № 7"}));
}

TEST_F(OrganisationStoreTest, TheFurtherOnesListByNameIgnoringCase) {
    store.add(w("школа № 2"));
    store.add(w("Детский сад"));
    store.add(w("Школа № 1"));
    EXPECT_EQ(names_of(store),
              (std::vector<std::string>{"Основная организация", "Детский сад", "Школа № 1", "школа № 2"}));
}

TEST_F(OrganisationStoreTest, RenameKeepsTheFileItsRequisitesAndItsId) {
    const Organisation school = store.add(w("Школа"));
    store.requisites(school).set("vb_rs", "40701810000000000001");
    store.set_current(school.id);
    store.rename(school.id, w("  Лицей № 1 "));
    const std::optional<Organisation> renamed = store.find_id(school.id);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(u(renamed->name), "Лицей № 1");
    EXPECT_EQ(renamed->file, school.file);
    EXPECT_EQ(store.requisites(*renamed).value("vb_rs"), "40701810000000000001");
    EXPECT_EQ(store.current().id, school.id);
    EXPECT_FALSE(store.find_name(w("Школа")));
    EXPECT_EQ(store.find_name(w("лицей № 1"))->id, school.id);
    // The same name in another case is a rename too.
    store.rename(school.id, w("ЛИЦЕЙ № 1"));
    EXPECT_EQ(u(store.find_id(school.id)->name), "ЛИЦЕЙ № 1");
}

TEST_F(OrganisationStoreTest, TheFirstIsRenamedInSettingsIni) {
    put_file(dir.path() / "settings.ini", "bd_inn=1\r\n");
    store.rename("", w("ЦБ Управления образования"));
    EXPECT_EQ(file_bytes(dir.path() / "settings.ini"), w("bd_inn=1\r\norg_name=ЦБ Управления образования\r\n"));
    EXPECT_EQ(u(store.list()[0].name), "ЦБ Управления образования");
}

TEST_F(OrganisationStoreTest, RemoveTakesTheFileAndTheChoiceFallsBackToTheFirst) {
    const Organisation school = store.add(w("Школа"));
    const Organisation garden = store.add(w("Сад"));
    store.set_current(school.id);
    store.remove(school.id);
    EXPECT_FALSE(std::filesystem::exists(school.file));
    EXPECT_FALSE(store.find_id(school.id));
    EXPECT_TRUE(store.current().is_first());
    EXPECT_EQ(names_of(store), (std::vector<std::string>{"Основная организация", "Сад"}));
    // A removed organisation's store does not bring its file back.
    SettingsStore gone = store.requisites(school);
    for (const std::function<void()>& use : {std::function<void()>([&] { gone.value("bd_inn"); }),
                                             std::function<void()>([&] { gone.set("bd_inn", "1"); })}) {
        const std::string message = u(message_of(use));
        EXPECT_EQ(message.rfind("Не удалось прочитать файл «", 0), 0u) << message;
        EXPECT_NE(message.find("Школа.ini»: файла или папки нет"), std::string::npos) << message;
    }
    EXPECT_FALSE(std::filesystem::exists(school.file));
    // Removing another one leaves the choice alone.
    store.set_current(garden.id);
    const Organisation third = store.add(w("Третья"));
    store.remove(third.id);
    EXPECT_EQ(store.current().id, garden.id);
}

// An id is never given again: "Школа." has the file name of a removed
// "Школа", whose slips the journal keeps under that id, and once inherited
// them with its next number.
TEST_F(OrganisationStoreTest, ANewOneNeverTakesTheIdOfARemovedOne) {
    const Organisation school = store.add(w("Школа"));
    store.remove(school.id);
    const Organisation again = store.add(w("Школа."));
    EXPECT_NE(again.id, school.id);
    const Organisation third = store.add(w("Школа"));
    EXPECT_NE(third.id, school.id);
    EXPECT_NE(third.id, again.id);
    EXPECT_EQ(names_of(store), (std::vector<std::string>{"Основная организация", "Школа", "Школа."}));
    EXPECT_FALSE(store.find_id(school.id));
}

TEST_F(OrganisationStoreTest, RefusedNamesAndOperationsSayWhyInRussian) {
    store.add(w("Школа № 7"));
    const struct {
        std::string name;
        const char* message;
    } cases[] = {
        {"", "Укажите название организации"},
        {"   ", "Укажите название организации"},
        {std::string(101, 'x'), "Название организации длиннее 100 знаков"},
        {w("Школа\r\n№ 8"), "Название организации не может содержать переводов строки и табуляции"},
        {w("Школа\t8"), "Название организации не может содержать переводов строки и табуляции"},
        {w("школа № 7"), "Организация «Школа № 7» уже есть"},
        {w(" ШКОЛА № 7 "), "Организация «Школа № 7» уже есть"},
        {w("основная организация"), "Организация «Основная организация» уже есть"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u(c.name));
        EXPECT_EQ(u(message_of([&] { store.add(c.name); })), c.message);
    }
    EXPECT_EQ(store.list().size(), 2u);
    EXPECT_EQ(store.checked_name(std::string(100, 'x')), std::string(100, 'x'));
    EXPECT_EQ(u(message_of([&] { store.remove(""); })), "Первую организацию удалить нельзя");
    EXPECT_EQ(u(message_of([&] { store.remove("nothing"); })), "Организации «nothing» нет: она удалена");
    EXPECT_EQ(u(message_of([&] { store.rename("nothing", "x"); })), "Организации «nothing» нет: она удалена");
    const Organisation other = store.add(w("Лицей"));
    EXPECT_EQ(u(message_of([&] { store.rename(other.id, w("ШКОЛА № 7")); })), "Организация «Школа № 7» уже есть");
}

TEST(OrganisationFileStem, NamesWindowsRefusesBecomeSafeFileNames) {
    const struct {
        const char* name;
        const char* stem;
    } cases[] = {
        {"Школа № 7", "Школа № 7"},
        {"ООО \"Ромашка\"", "ООО _Ромашка_"},
        {"А/Б\\В:Г*Д?Е<Ж>З|И", "А_Б_В_Г_Д_Е_Ж_З_И"},
        {"Школа...", "Школа"},
        {"Школа. . ", "Школа"},
        {".hidden", "_hidden"},
        {"...", "_"},
        {"CON", "_CON"},
        {"con.txt", "_con.txt"},
        {"Nul", "_Nul"},
        {"COM1", "_COM1"},
        {"lpt9.ini", "_lpt9.ini"},
        {"CONSOLE", "CONSOLE"},
        {"COM10", "COM10"},
        {"AUXилиарий", "AUXилиарий"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(u(organisation_file_stem(w(c.name))), c.stem);
    }
}

std::string repeated(const std::string& s, int n) {
    std::string all;
    for (int i = 0; i < n; ++i) {
        all += s;
    }
    return all;
}

// At most 200 bytes of UTF-8, cut at a character's end: "№" and "€" are three
// bytes each, a Cyrillic letter two.
TEST(OrganisationFileStem, LongNamesAreCutToTheFileNameLimit) {
    const struct {
        std::string name;
        std::string stem;
    } cases[] = {
        {repeated("№", 100), repeated("№", 66)},
        {repeated("Ж", 100), repeated("Ж", 100)},
        {"a" + repeated("Ж", 99), "a" + repeated("Ж", 99)},
        {"ab" + repeated("€", 98), "ab" + repeated("€", 66)},
        {repeated("€", 66) + " " + repeated("€", 33), repeated("€", 66)},  // no blank at the end
        {repeated("€", 66) + "." + repeated("€", 33), repeated("€", 66)},  // nor a dot
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(u(organisation_file_stem(w(c.name))), c.stem);
    }
}

TEST_F(OrganisationStoreTest, NamesWindowsRefusesAreKeptInsideSafeFiles) {
    const Organisation con = store.add("CON");
    const Organisation slash = store.add(w("Школа 1/2"));
    const Organisation question = store.add(w("Школа 1?2"));  // the same safe name as the one before
    EXPECT_EQ(con.file.filename(), "_CON.ini");
    EXPECT_EQ(slash.file.filename(), std::filesystem::path(u8"Школа 1_2.ini"));
    EXPECT_EQ(question.file.filename(), std::filesystem::path(u8"Школа 1_2 (2).ini"));
    EXPECT_EQ(names_of(store), (std::vector<std::string>{"Основная организация", "CON", "Школа 1/2", "Школа 1?2"}));
}

// Names of 100 three-byte characters once made file names over the 255 bytes
// a file system allows, and were refused; their files are now named by a cut
// name, each its own, and the names shown stay whole.
TEST_F(OrganisationStoreTest, LongNamesGetShortenedFilesOfTheirOwn) {
    const std::string numbers = repeated("№", 100);
    const std::string euros = repeated("€", 100);
    const std::string numbers_x = numbers.substr(0, numbers.size() - 3) + "x";
    std::vector<std::string> ids;
    for (const std::string& name : {numbers, numbers_x, euros}) {
        const Organisation org = store.add(w(name));
        EXPECT_EQ(u(org.name), name);
        EXPECT_LE(org.file.filename().u8string().size(), 255u - 12u);  // room for a save's temporary name
        EXPECT_EQ(u(store.requisites(org).value("org_name")), name);
        store.requisites(org).set("bd_inn", "7701234567");
        ids.push_back(org.id);
    }
    EXPECT_EQ(ids[1], ids[0] + " (2)");
    EXPECT_NE(ids[2], ids[0]);
    // Windows-1251 order: "€" before "x" before "№".
    EXPECT_EQ(names_of(OrganisationStore(dir.path())),
              (std::vector<std::string>{"Основная организация", euros, numbers_x, numbers}));
    store.remove(ids[0]);
    EXPECT_EQ(store.add(w(numbers)).id, ids[0] + " (3)");
}

TEST_F(OrganisationStoreTest, ANewOneNeverTakesTheFileOfARenamedOne) {
    const Organisation school = store.add(w("Школа"));
    store.rename(school.id, w("Лицей"));
    const Organisation again = store.add(w("ШКОЛА"));
    EXPECT_NE(again.file, school.file);
    EXPECT_EQ(again.file.filename(), std::filesystem::path(u8"ШКОЛА (2).ini"));
    EXPECT_EQ(names_of(store), (std::vector<std::string>{"Основная организация", "Лицей", "ШКОЛА"}));
}

TEST_F(OrganisationStoreTest, FilesOfTheFolderThatAreNoOrganisation) {
    std::filesystem::create_directories(dir.path() / "org" / "sub.ini");
    put_file(dir.path() / "org" / "notes.txt", "x");
    put_file(dir.path() / "org" / ".Школа.ini.0123abcd", "org_name=half\r\n");  // a save killed midway
    put_file(dir.path() / "org" / "Nameless.INI", "bd_inn=1\r\n");
    EXPECT_EQ(names_of(store), (std::vector<std::string>{"Основная организация", "Nameless"}));
}

// A killed "org add" left its temporary file in org/, under a name no later
// save of another organisation cleared; the next change there clears it once
// it is old, so that no save of another copy under way loses its file.
TEST_F(OrganisationStoreTest, TheNextAddClearsWhatAKilledAddLeft) {
    store.add(w("Лицей"));
    const std::filesystem::path killed = dir.path() / "org" / std::filesystem::path(u8".Школа.ini.00ab12cd34");
    const std::filesystem::path fresh = dir.path() / "org" / std::filesystem::path(u8".Гимназия.ini.0123456789");
    put_file(killed, w("org_name=Школа\r\n"));
    put_file(fresh, w("org_name=Гимназия\r\n"));
    std::filesystem::last_write_time(killed, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    store.add(w("Колледж"));
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(fresh));
    EXPECT_EQ(names_of(store), (std::vector<std::string>{"Основная организация", "Колледж", "Лицей"}));
}

// A file named "org" where the folder of the organisations' files goes was
// said as "ошибка ввода-вывода (код 17)".
TEST_F(OrganisationStoreTest, AFileInTheFoldersPlaceIsSaidAsSuch) {
    put_file(dir.path() / "org", "x");
    EXPECT_EQ(u(message_of([&] { store.add(w("Школа")); })),
              "Не удалось сохранить файл «" + (dir.path() / "org").string() +
                  "»: на месте папки файл. Переименуйте или удалите его");
    EXPECT_EQ(file_bytes(dir.path() / "org"), "x");
}

TEST_F(OrganisationStoreTest, TheChoiceIsKeptInSettingsIni) {
    put_file(dir.path() / "settings.ini", "bd_inn=1\r\n");
    const Organisation school = store.add(w("Школа"));
    store.set_current(school.id);
    EXPECT_EQ(file_bytes(dir.path() / "settings.ini"), w("bd_inn=1\r\norg_current=Школа\r\n"));
    EXPECT_EQ(OrganisationStore(dir.path()).current().id, school.id);
    store.set_current("");
    EXPECT_TRUE(store.current().is_first());
    // A stored choice of a file that is gone (removed by hand) is the first.
    store.set_current(school.id);
    std::filesystem::remove(school.file);
    EXPECT_TRUE(store.current().is_first());
}

// Two copies of the program adding at once: the folder's lock makes each
// add's check and write one step, so every organisation is kept and no name twice.
#if !defined(_WIN32)
// A read of an organisation's requisites that lacks a key looks for the file,
// then waits for the lock to add the key; an "org remove" in that moment
// (here: the file removed while another copy holds the lock) once had the
// file made again with the one key. The read now says the file is gone.
TEST_F(OrganisationStoreTest, AReadNeverMakesARemovedOrganisationsFileAgain) {
    const Organisation school = store.add(w("Школа"));
    SettingsStore requisites = store.requisites(school);
    auto other = std::make_unique<test::LockHolder>(dir.path());
    ASSERT_TRUE(other->held());
    std::string failure;
    std::thread reader([&] { failure = message_of([&] { (void)requisites.value("bd_inn"); }); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the reader waits for the lock
    std::filesystem::remove(school.file);
    other.reset();
    reader.join();
    EXPECT_FALSE(std::filesystem::exists(school.file));
    EXPECT_EQ(failure, message_of([&] { (void)requisites.value("bd_inn"); }));
    EXPECT_NE(failure, "(no error)");
    EXPECT_EQ(names_of(store), (std::vector<std::string>{"Основная организация"}));
}
#endif

TEST_F(OrganisationStoreTest, TwoProgramsAddingAtOnceKeepBoth) {
    constexpr int kEach = 15;
    std::vector<std::string> refused;
    std::mutex refused_mutex;
    auto adder = [&](const std::string& prefix) {
        OrganisationStore own(dir.path());
        for (int i = 0; i < kEach; ++i) {
            own.add(prefix + std::to_string(i));
            // Both try this name: exactly one may have it.
            try {
                own.add("common " + std::to_string(i));
            } catch (const Error& e) {
                const std::lock_guard guard(refused_mutex);
                refused.push_back(e.what());
            }
        }
    };
    std::thread a(adder, "a ");
    std::thread b(adder, "b ");
    a.join();
    b.join();
    const std::vector<Organisation> orgs = store.list();
    EXPECT_EQ(orgs.size(), 1u + 3u * kEach);
    EXPECT_EQ(refused.size(), static_cast<std::size_t>(kEach));
    for (int i = 0; i < kEach; ++i) {
        EXPECT_TRUE(store.find_name("a " + std::to_string(i)));
        EXPECT_TRUE(store.find_name("b " + std::to_string(i)));
        EXPECT_TRUE(store.find_name("common " + std::to_string(i)));
    }
}

}  // namespace
}  // namespace tarilon
