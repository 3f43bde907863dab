#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <memory>

#include "app/program.h"
#include "app/translations.h"
#include "ui/widget_app_test.h"

namespace tarilon::test {
namespace {

class QtTranslationsTest : public WidgetAppTest {
protected:
    void TearDown() override {
        if (translator_ != nullptr) {
            QCoreApplication::removeTranslator(translator_);
            delete translator_;
        }
    }
    bool install(const QLocale& locale) {
        translator_ = ui::install_qt_translations(*app_, locale);
        return translator_ != nullptr;
    }

    static QString cancel_text() {
        QMessageBox box(QMessageBox::Question, "t", "x", QMessageBox::Ok | QMessageBox::Cancel);
        return box.button(QMessageBox::Cancel)->text();
    }

    // The edit box's context menu, each text without its shortcut.
    static QStringList context_menu_texts() {
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (const QAction* a : menu->actions()) {
            if (!a->isSeparator()) {
                texts << a->text().section('\t', 0, 0);
            }
        }
        return texts;
    }

    QTranslator* translator_ = nullptr;
};

TEST_F(QtTranslationsTest, ARussianLocaleGivesQtsOwnTextsInRussian) {
    ASSERT_EQ(cancel_text(), "Cancel");
    ASSERT_TRUE(install(QLocale(QLocale::Russian, QLocale::Russia)))
        << "qtbase_ru.qm missing from Qt's translations folder (package qt6-translations-l10n)";
    EXPECT_EQ(cancel_text(), QString::fromUtf8("Отмена"));
    const QStringList texts = context_menu_texts();
    EXPECT_TRUE(texts.contains(QString::fromUtf8("&Копировать"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QString::fromUtf8("В&ставить"))) << texts.join('|').toStdString();
}

TEST_F(QtTranslationsTest, ALanguageQtHasNoTranslationForKeepsQtsEnglish) {
    EXPECT_FALSE(install(QLocale(QLocale::Icelandic, QLocale::Iceland)));
    EXPECT_EQ(cancel_text(), "Cancel");
    EXPECT_TRUE(context_menu_texts().contains("&Copy"));
}

TEST_F(QtTranslationsTest, TheProgramIconHasItsSizes) {
    const QIcon icon = ui::program_icon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes().size(), 8);
    EXPECT_EQ(icon.pixmap(QSize(48, 48)).size(), QSize(48, 48));
}

}  // namespace
}  // namespace tarilon::test
