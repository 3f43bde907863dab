#include <gtest/gtest.h>

#include <algorithm>

#include "text/cp1251.h"
#include "text/messages.h"

namespace tarilon {
namespace {

// A letter of the Russian alphabet in Windows-1251: А to я, Ё and ё.
bool has_cyrillic(std::string_view cp1251) {
    for (const char c : cp1251) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0xC0 || b == 0xA8 || b == 0xB8) {
            return true;
        }
    }
    return false;
}

// The text with its placeholders and the characters that every language
// shares taken out, so that a message made of a path and "%1" alone fails.
std::string words_of(std::string_view cp1251) {
    std::string out;
    for (std::size_t i = 0; i < cp1251.size(); ++i) {
        if (cp1251[i] == '%' && i + 1 < cp1251.size()) {
            ++i;
            continue;
        }
        out += cp1251[i];
    }
    return out;
}

TEST(MessagesTest, EveryMessageIsRussianAndHasNoLatinWords) {
    for (int i = 0; i < static_cast<int>(Msg::Count); ++i) {
        const auto id = static_cast<Msg>(i);
        const std::string text = utf8_to_cp1251(message_text(id));
        SCOPED_TRACE(std::string(message_text(id)));
        ASSERT_FALSE(text.empty());
        EXPECT_TRUE(has_cyrillic(words_of(text)));
        for (const char c : words_of(text)) {
            // Names such as RTF stand in capitals; an English word would not.
            EXPECT_FALSE(c >= 'a' && c <= 'z') << "a Latin letter in a message";
        }
        // utf8_to_cp1251 writes "?" for what has no code: none may be lost.
        EXPECT_EQ(std::count(text.begin(), text.end(), '?'),
                  std::count(message_text(id).begin(), message_text(id).end(), '?'));
    }
}

TEST(MessagesTest, ArgumentsTakeTheirPlacesAndAMissingOneStays) {
    const std::string path = utf8_to_cp1251("/дом/settings.ini");
    EXPECT_EQ(cp1251_to_utf8(message(Msg::FileWriteFailed, {path, message(Msg::ReasonWriteDenied)})),
              "Не удалось сохранить файл «/дом/settings.ini»: нет прав на запись. Проверьте права на папку "
              "программы");
    EXPECT_EQ(cp1251_to_utf8(message(Msg::ReasonIo, {"5"})), "ошибка ввода-вывода (код 5)");
    // An argument holding "%2" is not read again.
    EXPECT_EQ(cp1251_to_utf8(message(Msg::FileReadFailed, {"%2", "x"})), "Не удалось прочитать файл «%2»: x");
    EXPECT_EQ(cp1251_to_utf8(message(Msg::ReasonIo)), "ошибка ввода-вывода (код %1)");
}

}  // namespace
}  // namespace tarilon
