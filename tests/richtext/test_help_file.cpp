#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "core/error.h"
#include "richtext/headings.h"
#include "richtext/help_file.h"
#include "support.h"

#if !defined(_WIN32)
extern char** environ;
#endif

namespace tarilon {
namespace {

namespace fs = std::filesystem;

const fs::path kHelpFile = TARILON_HELP_RTF;

std::string paragraph_text(const Paragraph& p) {
    std::string s;
    for (const TextRun& r : p.runs) s += r.text;
    return s;
}

// The guide's headings as the help window lists them.
std::vector<std::string> heading_texts(const RichText& text) {
    std::vector<std::string> out;
    for (const Heading& h : headings(text)) out.push_back(h.text);
    return out;
}

std::string whole_text(const RichText& text) {
    std::string s;
    for (const Paragraph& p : text) s += paragraph_text(p) + "\n";
    return s;
}

#if !defined(_WIN32)
// Runs of Cyrillic letters in UTF-8 text, in order.
std::vector<std::string> cyrillic_words(const std::string& utf8) {
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if ((c == 0xD0 || c == 0xD1) && i + 1 < utf8.size()) {
            word += utf8.substr(i, 2);
            ++i;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Runs a program with these arguments (no shell) and returns what it printed.
std::string run_program(const std::vector<std::string>& args, int& status) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(pipe_fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(pipe_fds[0]);
    status = -1;
    if (spawned == 0) waitpid(pid, &status, 0);
    return out;
}

// unrtf's own text output with one addition: it writes every non-ASCII
// character as "&#N;" instead of cutting it to its low byte.
std::string unrtf_text(const fs::path& rtf, const fs::path& scratch) {
    std::ifstream conf("/usr/share/unrtf/text.conf", std::ios::binary);
    EXPECT_TRUE(conf) << "unrtf is not installed (scripts/deps installs it)";
    std::ofstream(scratch / "text.conf", std::ios::binary)
        << std::string((std::istreambuf_iterator<char>(conf)), std::istreambuf_iterator<char>())
        << "\nunisymbol_print\n\t&#%;\n";
    int status = 0;
    const std::string raw =
        run_program({"unrtf", "--nopict", "-P", scratch.string() + "/", "-t", "text", rtf.string()}, status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "unrtf failed";
    std::string out;
    const std::regex entity("&#([0-9]+);");
    std::size_t last = 0;
    for (auto it = std::sregex_iterator(raw.begin(), raw.end(), entity); it != std::sregex_iterator(); ++it) {
        out += raw.substr(last, static_cast<std::size_t>(it->position()) - last);
        const auto cp = static_cast<unsigned long>(std::strtol((*it)[1].str().c_str(), nullptr, 10));
        if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {  // beyond the letters compared: three bytes are enough for what the guide holds
            out += static_cast<char>(0xE0 | ((cp >> 12) & 0x0F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        last = static_cast<std::size_t>(it->position() + it->length());
    }
    out += raw.substr(last);
    // What comes before the body is unrtf's own header with the document information.
    const std::string body_mark = "-----------------\n";
    const std::size_t body = out.find(body_mark);
    EXPECT_NE(body, std::string::npos) << out.substr(0, 500);
    return body == std::string::npos ? out : out.substr(body + body_mark.size());
}

#endif

class HelpFile : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = fs::temp_directory_path() / ("tarilon_help_" + std::to_string(std::random_device()()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(scratch);
    }
    void TearDown() override { fs::remove_all(scratch); }
    fs::path scratch;
};

TEST_F(HelpFile, TheGuideIsRichTextWithHeadingsAndCoversTheProgram) {
    const RichText guide = read_help_file(kHelpFile.parent_path());
    const std::vector<std::string> heads = heading_texts(guide);
    ASSERT_GE(heads.size(), 10u);
    EXPECT_EQ(heads[0], "Тарилон v2.2");
    const std::string text = whole_text(guide);
    // Everything the bookkeeper meets on the screen and in the folder is explained.
    for (const char* term : {
             "Бюджет",
             "Внебюджет",
             "Сформировать документ",
             "F8",
             "F1",
             "запятой",
             "ИНН",
             "Расчетный счет",
             "От кого",
             "Банк получателя",
             "Получатель",
             "Счет дебет",
             "Начало источника взноса",
             "БИК банка",
             "ИНН расположен рядом с полем \"От кого\"",
             "ИНН отсутствует",
             "Сумма продлевается двумя горизонтальными линиями",
             "Сумма заканчивается знаком =",
             "Не показывать БИК",
             "Показывать БИК в Ордере",
             "Показывать БИК в поле Код",
             "Показывать БИК в поле Банк",
             "Размер шрифта",
             "Показывать частные",
             "Добавлять суммы к источникам взноса",
             "Показывать фон под суммой прописью",
             "Показывать слово БИК в ордере",
             "ist_separator",
             "Insert",
             "Ctrl+Delete",
             "Esc",
             "settings.ini",
             "istvzn_b.txt",
             "codes_b.txt",
             "istvzn_vb.txt",
             "codes_vb.txt",
             "help.rtf",
             "Windows-1251",
             "Перенос на другой компьютер",
             "Настройка принтера",
         }) {
        EXPECT_NE(text.find(term), std::string::npos) << term;
    }
}

// The requisites dialog's warnings are quoted in the guide as the dialog shows them.
TEST_F(HelpFile, TheGuideQuotesEveryRequisitesWarning) {
    const std::string text = whole_text(read_help_file(kHelpFile.parent_path()));
    for (const char* warning : {
             "Контрольная цифра ИНН не сходится",
             "ИНН должен состоять из 10 или 12 цифр",
             "КПП должен состоять из 9 знаков",
             "БИК должен состоять из 9 цифр",
             "БИК должен начинаться с 0",
             "Номер счета должен состоять из 20 цифр",
             "Контрольный ключ счета не сходится с БИК",
         }) {
        EXPECT_NE(text.find(std::string("«") + warning + "»"), std::string::npos) << warning;
    }
}

// The guide quotes the program's messages as the user sees them, in Russian:
// none of the English texts the messages once were, a failed save as the
// program says it.
TEST_F(HelpFile, TheGuideQuotesNoEnglishMessage) {
    const std::string text = whole_text(read_help_file(kHelpFile.parent_path()));
    for (const char* english :
         {"Cannot ", "cannot ", "is not a valid", "No such file", "Permission denied", "Access denied", "Error"}) {
        const auto at = text.find(english);
        EXPECT_EQ(at, std::string::npos) << text.substr(at == std::string::npos ? 0 : at, 80);
    }
    EXPECT_NE(text.find("«Не удалось сохранить файл «…»: …»"), std::string::npos);
}

TEST_F(HelpFile, TheGuideDescribesTheJournal) {
    const RichText guide = read_help_file(kHelpFile.parent_path());
    const std::vector<std::string> heads = heading_texts(guide);
    EXPECT_NE(std::find(heads.begin(), heads.end(), "10. Журнал документов"), heads.end());
    const std::string text = whole_text(guide);
    for (const char* term : {"Документ — Журнал…", "Ctrl+J", "Открыть", "Закрыть", "«Реквизиты с тех пор изменены»",
                             "journal.db", "«Документ не записан в журнал: …»", "Сохранить в PDF…",
                             "tarilon-cli journal list", "tarilon-cli journal export --csv"}) {
        EXPECT_NE(text.find(term), std::string::npos) << term;
    }
}

TEST_F(HelpFile, TheGuideDescribesPdfTheSeparatorAndWhereTheFilesLive) {
    const std::string text = whole_text(read_help_file(kHelpFile.parent_path()));
    for (const char* term :
         {"Сохранить в PDF…", "«Объявление от 19.12.2026.pdf»", "«Принтер не установлен»", "Печать в файл (PDF)",
          "региональных настроек системы", "LC_NUMERIC", "рядом с программой", "в папке данных пользователя",
          "~/.local/share/tarilon", "%LOCALAPPDATA%\\tarilon", "share/tarilon", "--dir", "Блокноте", "ANSI", "gedit",
          "Кириллица (WINDOWS-1251)", "iconv -f WINDOWS-1251 -t UTF-8"}) {
        EXPECT_NE(text.find(term), std::string::npos) << term;
    }
    // What was true only beside the program is said no more.
    EXPECT_EQ(text.find("печать ничего не делает"), std::string::npos);
    EXPECT_EQ(text.find("ничего не хранит вне своей папки"), std::string::npos);
}

TEST_F(HelpFile, TheGuideIsWindows1251RichTextWithCyrillicFonts) {
    std::ifstream in(kHelpFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("{\\rtf1\\ansi\\ansicpg1251", 0), 0u);
    EXPECT_NE(bytes.find("\\fcharset204"), std::string::npos);
    EXPECT_NE(bytes.find("\\'cf"), std::string::npos);
    for (const char c : bytes) EXPECT_LT(static_cast<unsigned char>(c), 0x80u) << "raw 8-bit byte in the file";
}

// A second reader written by others must find the same Cyrillic words, in the same order.
TEST_F(HelpFile, UnrtfReadsTheSameCyrillicWordsAsOurReader) {
#if defined(_WIN32)
    GTEST_SKIP() << "unrtf, the second reader, is a program of the Linux build machine";
#else
    const RichText guide = read_help_file(kHelpFile.parent_path());
    const std::string theirs = unrtf_text(kHelpFile, scratch);
    const std::vector<std::string> our_words = cyrillic_words(whole_text(guide));
    const std::vector<std::string> their_words = cyrillic_words(theirs);
    ASSERT_GT(our_words.size(), 1000u);
    std::size_t same = 0;
    while (same < our_words.size() && same < their_words.size() && our_words[same] == their_words[same]) ++same;
    EXPECT_EQ(same, our_words.size()) << "first difference after: " << our_words[same > 0 ? same - 1 : 0];
    EXPECT_EQ(our_words.size(), their_words.size());
    for (const std::string& heading : heading_texts(guide)) {
        EXPECT_NE(theirs.find(heading.substr(0, heading.find("«"))), std::string::npos) << heading;
    }
#endif
}

TEST_F(HelpFile, MessagesNameTheFullPath) {
    const fs::path old_dir = fs::current_path();
    fs::current_path(scratch);
    const auto message = [] { return test::message_of([] { (void)read_help_file("sub"); }); };
    EXPECT_EQ(message(), test::read_failed((scratch / "sub" / "help.rtf").string(), Msg::ReasonNotFound));
    fs::create_directory(scratch / "sub");
    std::ofstream(scratch / "sub" / "help.rtf", std::ios::binary) << "{\\rtf1{";
    EXPECT_EQ(message(), tarilon::message(Msg::HelpUnreadable, {(scratch / "sub" / "help.rtf").string()}));
    std::ofstream(scratch / "sub" / "help.rtf", std::ios::binary) << test::w("Текст");
    const RichText plain = read_help_file("sub");
    fs::current_path(old_dir);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(paragraph_text(plain[0]), "Текст");
}

}  // namespace
}  // namespace tarilon
