// A fixture giving each suite a QGuiApplication (the font system needs one),
// offscreen; on Windows the system's own platform, which draws with the
// system's fonts and needs no desktop session for it.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

namespace tarilon::test {

class GuiAppTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
#ifndef _WIN32
            qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
            app_ = std::make_unique<QGuiApplication>(argc_, argv_);
        }
    }
    static void TearDownTestSuite() { app_.reset(); }

private:
    static inline int argc_ = 1;
    static inline char name_[] = "tarilon_render_tests";
    static inline char* argv_[] = {name_, nullptr};
    static inline std::unique_ptr<QGuiApplication> app_;
};

}  // namespace tarilon::test
