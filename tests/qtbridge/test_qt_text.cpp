#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <filesystem>

#include "qtbridge/qt_text.h"
#include "support.h"

namespace tarilon {
namespace {

using test::w;

TEST(QtText, Windows1251TextsCrossTheQtEdgeBothWays) {
    const struct {
        const char* utf8;
        const char* back;  // the Windows-1251 text as UTF-8, after the way back
    } cases[] = {
        {"", ""},
        {"Родительская плата 1234,56", "Родительская плата 1234,56"},
        {"ООО «Ромашка» №1 — ёЁ", "ООО «Ромашка» №1 — ёЁ"},
        {"中 ☺ x", "? ? x"},  // no Windows-1251 code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(from_qstring(QString::fromUtf8(c.utf8)), w(c.back));
        EXPECT_EQ(to_qstring(w(c.back)), QString::fromUtf8(c.back));
    }
}

// The path names the same file Qt names with the string, Cyrillic names too.
TEST(QtText, ToPathNamesTheFileQtNames) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QString::fromUtf8("Бюджет документ.pdf"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const std::filesystem::path path = to_path(name);
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_TRUE(path.filename() == std::filesystem::path(u8"Бюджет документ.pdf")) << path;
    EXPECT_TRUE(to_path(QString()).empty());
}

}  // namespace
}  // namespace tarilon
