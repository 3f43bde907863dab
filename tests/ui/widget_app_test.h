// The base of the window tests: one QApplication a suite, and typing a text key by key.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>
#include <memory>

namespace tarilon::test {

class WidgetAppTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "tarilon_ui_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    static void TearDownTestSuite() { app_.reset(); }

    // Types a text key by key, Cyrillic included.
    static void type(QWidget* widget, const QString& text) {
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    static void type(QWidget& widget, const QString& text) { type(&widget, text); }

    static inline std::unique_ptr<QApplication> app_;
};

}  // namespace tarilon::test
