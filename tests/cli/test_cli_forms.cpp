// The form's two layouts from the command line: a folder that never chose prints exactly what it printed before
// the choice existed; --form and the folder's choice pick the layout of template and render.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <string>

#include "cli_process.h"
#include "support.h"

namespace tarilon {
namespace {

using test::run_tarilon_cli;
using test::w;

QByteArray read_all(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString data(const char* name) { return QDir(QStringLiteral(TARILON_CLI_TEST_DATA)).filePath(name); }

// The requisites of the references in data/, made by the program before the
// layouts could be chosen: no cb_form_type, no options.
const char* const kSettings =
    "bd_inn=5408123456\r\nbd_rs=40701810900001000123\r\nbd_from=МБОУ СОШ № 112\r\n"
    "bd_bank=Сибирское ГУ Банка России\r\nbd_to=УФК по Новосибирской области (МБОУ СОШ № 112)\r\n"
    "bd_deb=20202\r\nbd_ist=Источник взноса -\r\nbd_bic=015004950\r\n";

class CliForms : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    void write_settings(const std::string& extra = {}) const {
        QFile file(path("settings.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string bytes = w(kSettings) + w(extra);
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    test::CliResult render(const QStringList& extra) const {
        return run_tarilon_cli(QStringList{"render",
                                           "--dir",
                                           dir_.path(),
                                           "--kind",
                                           "budget",
                                           "--date",
                                           "5 января 2027 г.",
                                           "--sep",
                                           ",",
                                           "--name1",
                                           "Родительская плата",
                                           "--code1",
                                           "16",
                                           "--amount1",
                                           "1 234,56",
                                           "--name2",
                                           "Прочие поступления",
                                           "--code2",
                                           "32",
                                           "--amount2",
                                           "10",
                                           "--number",
                                           "3",
                                           "--dpi",
                                           "72",
                                           "--out",
                                           path("page.png")} +
                               extra);
    }
    QTemporaryDir dir_;
};

// The reference page and listing were made by the program before the choice
// existed; a folder without the key, or told --form old, gives them pixel for
// pixel and byte for byte, and its settings.ini gains only the keys it always did.
// A change meant to alter the older layout's page makes new references with
// the render and template commands below (written to data/ instead), in the
// same commit that says why.
TEST_F(CliForms, AFolderThatNeverChosePrintsWhatItPrintedBefore) {
    const QImage before = QImage(data("old_form_page.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(before.isNull());
    for (const QStringList& extra : {QStringList{}, QStringList{"--form", "old"}}) {
        SCOPED_TRACE(extra.join(' ').toStdString());
        write_settings();
        const auto result = render(extra);
        ASSERT_EQ(result.status, 0) << result.err;
        const QImage page = QImage(path("page.png")).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(page.size(), before.size());
        EXPECT_TRUE(page == before) << "the page differs from the one printed before";
        EXPECT_EQ(read_all(path("settings.ini")), read_all(data("old_form_settings_after.ini")));

        const auto listing = run_tarilon_cli(QStringList{"template", "--dir", dir_.path()} + extra);
        ASSERT_EQ(listing.status, 0) << listing.err;
        EXPECT_EQ(QByteArray::fromStdString(listing.out), read_all(data("old_form_template.txt")));
    }
}

// Which layout template and render use: --form over the folder's choice, the
// folder's choice over the default; a value of --form that is neither is a usage error.
TEST_F(CliForms, TheFormOptionOverridesTheFoldersChoice) {
    struct Case {
        const char* stored;  // the line of settings.ini, "" for none
        QStringList form;
        bool current;
    };
    for (const Case& c : {Case{"", {}, false}, Case{"cb_form_type=1\r\n", {}, true},
                          Case{"cb_form_type=0\r\n", {}, false}, Case{"cb_form_type=2\r\n", {}, false},
                          Case{"", {"--form", "2014"}, true}, Case{"cb_form_type=1\r\n", {"--form", "old"}, false}}) {
        SCOPED_TRACE(std::string(c.stored) + c.form.join(' ').toStdString());
        write_settings(c.stored);
        const auto listing = run_tarilon_cli(QStringList{"template", "--dir", dir_.path()} + c.form);
        ASSERT_EQ(listing.status, 0) << listing.err;
        EXPECT_EQ(listing.out.find("\tstub_number\t") != std::string::npos, c.current);
        EXPECT_EQ(listing.out.find("\tQRLabel3\t") != std::string::npos, !c.current);
        const auto page = render(c.form);
        ASSERT_EQ(page.status, 0) << page.err;
        EXPECT_EQ(QImage(path("page.png")).convertToFormat(QImage::Format_RGB32) ==
                      QImage(data("old_form_page.png")).convertToFormat(QImage::Format_RGB32),
                  !c.current);
    }
    const auto refused = run_tarilon_cli({"template", "--form", "2015"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err.substr(0, refused.err.find('\n')),
              "tarilon-cli template: --form «2015»: укажите одно из: old, 2014.")
        << refused.err;
}

}  // namespace
}  // namespace tarilon
