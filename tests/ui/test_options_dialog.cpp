#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <array>
#include <iterator>
#include <optional>
#include <ostream>
#include <vector>

#include "dialog_fixture.h"
#include "settings/settings_store.h"
#include "ui/dialogs/options_dialog.h"
#include "ui/look/form_font.h"

namespace tarilon::test {
namespace {

// The keys in the order the dialog reads them, and in the order it saves them.
constexpr std::array<const char*, 10> kReadOrder = {"cb_summ_type",  "cb_inn_type", "cb_bic_type", "cb_show_private",
                                                    "cb_ist_summ",   "cb_show_bic", "cb_show_fon", "cb_font_size",
                                                    "ist_separator", "cb_numbering"};
constexpr std::array<const char*, 10> kSaveOrder = {"cb_summ_type",    "cb_inn_type", "cb_bic_type", "cb_font_size",
                                                    "cb_show_private", "cb_ist_summ", "cb_show_bic", "cb_show_fon",
                                                    "ist_separator",   "cb_numbering"};

// The file of these keys with these values (UTF-8), one line each.
std::string ini_of(const std::array<const char*, 10>& keys, const std::array<std::string, 10>& values) {
    std::string bytes;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        bytes += w(std::string(keys[i]) + "=" + values[i]) + "\r\n";
    }
    return bytes;
}

// What the nine controls show.
struct Shown {
    int summ_type, inn_type, bic_type;  // the list's entry, -1 for none
    bool show_private, ist_summ, show_bic, show_fon;
    std::string font_size;  // UTF-8
    std::string separator;  // UTF-8
    bool numbering;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
    *os << "{summ " << s.summ_type << ", inn " << s.inn_type << ", bic " << s.bic_type << ", private " << s.show_private
        << ", ist_summ " << s.ist_summ << ", show_bic " << s.show_bic << ", show_fon " << s.show_fon << ", font \""
        << s.font_size << "\", separator \"" << s.separator << "\", numbering " << s.numbering << "}";
}

const Shown kDefaults{0, 0, 0, true, true, true, true, "5", ", ", true};
const Shown kUnfilled{-1, -1, -1, false, false, false, false, "", "", false};

class OptionsDialogTest : public DialogTest {
protected:
    ui::OptionsDialog& dialog() {
        if (!dialog_) {
            dialog_ = std::make_unique<ui::OptionsDialog>(program_dir);
        }
        return *dialog_;
    }
    QComboBox& list(const char* name) { return find<QComboBox>(dialog(), name); }
    QCheckBox& check(const char* name) { return find<QCheckBox>(dialog(), name); }
    QLineEdit& font_size() { return find<QLineEdit>(dialog(), "cb_font_size"); }
    QLineEdit& separator() { return find<QLineEdit>(dialog(), "ist_separator"); }
    QPushButton& button(const char* name) { return find<QPushButton>(dialog(), name); }

    Shown shown() {
        return {list("cb_summ_type").currentIndex(), list("cb_inn_type").currentIndex(),
                list("cb_bic_type").currentIndex(),  check("cb_show_private").isChecked(),
                check("cb_ist_summ").isChecked(),    check("cb_show_bic").isChecked(),
                check("cb_show_fon").isChecked(),    font_size().text().toStdString(),
                separator().text().toStdString(),    check("cb_numbering").isChecked()};
    }

    ModalRun open(const std::function<void()>& act) {
        return run_modal(
            dialog(), [&] { return dialog().exec_dialog(); }, act);
    }
    void save() { QTest::mouseClick(&button("save_button"), Qt::LeftButton); }

    fs::path program_dir = dir.path();
    std::unique_ptr<ui::OptionsDialog> dialog_;
};

TEST_F(OptionsDialogTest, ShowsTheListsTheFontSizeAndTheBoxesAndTabFollowsWhatTheEyeSees) {
    ui::OptionsDialog& d = dialog();
    EXPECT_EQ(d.minimumSize(), QSize(462, 351));
    EXPECT_EQ(d.maximumSize(), QSize(462, 351));

    struct List {
        const char* name;
        const char* label;
        const char* label_text;
        int top;
        std::vector<const char*> entries;
    };
    const List lists[] = {
        {"cb_inn_type", "lbl_inn_type", "&ИНН:", 16, {"ИНН расположен рядом с полем \"От кого\"", "ИНН отсутствует"}},
        {"cb_summ_type",
         "lbl_summ_type",
         "&Формат сумм:",
         40,
         {"Сумма продлевается двумя горизонтальными линиями", "Сумма заканчивается знаком ="}},
        {"cb_bic_type",
         "lbl_bic_type",
         "&БИК:",
         64,
         {"Не показывать БИК", "Показывать БИК в Ордере", "Показывать БИК в поле Код", "Показывать БИК в поле Банк"}},
        {"cb_form_type",
         "lbl_form_type",
         "Фор&ма бланка:",
         240,
         {"Прежняя форма", "По Указанию № 3352-У (с 1.11.2014)"}},
    };
    for (const List& l : lists) {
        QComboBox& c = list(l.name);
        EXPECT_EQ(c.geometry(), QRect(96, l.top, 320, 21)) << l.name;
        EXPECT_FALSE(c.isEditable()) << l.name << " takes no typing";
        QStringList expected;
        for (const char* e : l.entries) {
            expected << q(e);
        }
        QStringList items;
        for (int i = 0; i < c.count(); ++i) {
            items << c.itemText(i);
        }
        EXPECT_EQ(items, expected) << l.name;
        const auto& label = find<QLabel>(d, l.label);
        EXPECT_EQ(label.text(), q(l.label_text));
        EXPECT_EQ(label.buddy(), &c) << l.label;
        EXPECT_LT(label.geometry().right(), 96) << l.label << " stands left of its list";
        EXPECT_TRUE(label.alignment() & Qt::AlignRight) << l.label;
    }
    EXPECT_EQ(font_size().geometry(), QRect(96, 88, 320, 21));
    for (const auto* label : d.findChildren<QLabel*>()) {
        if (!label->wordWrap()) {  // a wrapped one is checked in its lines by the captions test
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->objectName().toStdString() << " is cut";
        }
    }
    EXPECT_EQ(find<QLabel>(d, "lbl_font_size").text(), q("&Размер шрифта:"));
    EXPECT_EQ(find<QLabel>(d, "lbl_font_size").buddy(), &font_size());
    EXPECT_EQ(separator().geometry(), QRect(96, 210, 320, 21));
    const auto& separator_label = find<QLabel>(d, "lbl_ist_separator");
    EXPECT_EQ(separator_label.text(), q("Ра&зделитель источников:"));
    EXPECT_EQ(separator_label.buddy(), &separator());
    EXPECT_LT(separator_label.geometry().right(), 96);
    EXPECT_GE(separator_label.height(), separator_label.heightForWidth(separator_label.width()))
        << "both lines of the label are seen";

    // Each box carries its caption as its own text: no separate label.
    struct Box {
        const char* name;
        const char* text;
        int top;
    };
    const Box boxes[] = {
        {"cb_show_private", "Показывать &частные суммы", 120},
        {"cb_ist_summ", "&Добавлять суммы к источникам взноса", 136},
        {"cb_show_fon", "Показывать фон под суммой &прописью", 152},
        {"cb_show_bic", "Показывать сло&во БИК в ордере", 168},
        {"cb_numbering", "&Нумеровать объявления", 184},
    };
    for (const Box& b : boxes) {
        QCheckBox& c = check(b.name);
        EXPECT_EQ(c.geometry().topLeft(), QPoint(96, b.top)) << b.name;
        EXPECT_EQ(c.text(), q(b.text)) << b.name;
        EXPECT_LE(c.sizeHint().width(), c.width()) << b.name << " is cut";
    }
    EXPECT_EQ(d.findChildren<QLabel*>().size(), 7)
        << "the labels of the four lists, the font size and the separator, and the hint line";

    const std::vector<std::string> seen = visual_order(d);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"cb_inn_type", "cb_summ_type", "cb_bic_type", "cb_font_size", "cb_show_private",
                                        "cb_ist_summ", "cb_show_fon", "cb_show_bic", "cb_numbering", "ist_separator",
                                        "cb_form_type", "save_button", "cancel_button"}));
    std::vector<std::string> tab_order = seen;
    tab_order.push_back(seen.front());  // and round to the first again
    expect_dialog_frame(d,
                        {"Изменение настроек программы",
                         {3, 8, 456, 281},
                         "&Сохранить",
                         {255, 324, 100, 25},
                         "&Отменить",
                         {359, 324, 100, 25},
                         tab_order},
                        [&](const std::function<void()>& act) { return open(act); });
}

// Every widget of the dialog, the lists' entries open or closed included, in
// the form's one font: no list narrows its letters to make a long entry fit.
// A keyboard user sees no tooltip: the line under the options says what the
// one with the keyboard changes.
TEST_F(OptionsDialogTest, TheHintLineSaysWhatTheOptionWithTheKeyboardChanges) {
    std::vector<std::pair<std::string, std::string>> seen;  // the control, the line
    open([&] {
        for (int i = 0; i < 10; ++i) {
            QWidget* w = QApplication::focusWidget();
            seen.emplace_back(w->objectName().toStdString(), find<QLabel>(dialog(), "lbl_hint").text().toStdString());
            EXPECT_FALSE(w->toolTip().isEmpty()) << focus_name() << " has no hint";
            EXPECT_EQ(find<QLabel>(dialog(), "lbl_hint").text(), w->toolTip()) << focus_name();
            QTest::keyClick(w, Qt::Key_Tab);
        }
    });
    ASSERT_EQ(seen.size(), 10U);
    EXPECT_EQ(seen[0], (std::pair<std::string, std::string>{
                           "cb_inn_type", "Печатать ли ИНН плательщика в объявлении рядом с «От кого»"}));
    EXPECT_EQ(seen[3].first, "cb_font_size");
    EXPECT_EQ(seen[3].second, "Размер букв «От кого», банка и получателя в объявлении, в пунктах (обычно 5)");
}

TEST_F(OptionsDialogTest, EveryWidgetShowsTheFormsOneFont) {
    ui::OptionsDialog& d = dialog();
#ifdef _WIN32
    EXPECT_EQ(d.font().family(), q("MS Shell Dlg 2"));  // Windows' MS Sans Serif is a bitmap font
#else
    EXPECT_EQ(d.font().family(), q("MS Sans Serif"));
#endif
    EXPECT_EQ(d.font().pointSizeF(), 8.0);
    const QFontInfo form(d.font());
    const auto expect_form_font = [&](const QFont& font, const std::string& what) {
        const QFontInfo shown(font);
        EXPECT_EQ(shown.family(), form.family()) << what;
        EXPECT_EQ(shown.pointSizeF(), form.pointSizeF()) << what;
        EXPECT_EQ(shown.bold(), form.bold()) << what;
        EXPECT_EQ(font.stretch(), d.font().stretch()) << what;
    };
    open([&] {
        for (const QWidget* w : d.findChildren<QWidget*>()) {
            if (w->window() == &d) {
                expect_form_font(w->font(), w->objectName().toStdString());
            }
        }
        for (const char* name : {"cb_inn_type", "cb_summ_type", "cb_bic_type", "cb_form_type"}) {
            QComboBox& c = list(name);
            expect_form_font(c.view()->font(), std::string(name) + " open");
            for (int i = 0; i < c.count(); ++i) {
                EXPECT_FALSE(c.itemData(i, Qt::FontRole).isValid())
                    << name << " entry " << i << " has a font of its own";
                // The closed box shows every entry whole.
                EXPECT_LE(QFontMetrics(c.font()).horizontalAdvance(c.itemText(i)), ui::closed_text_width(c))
                    << name << " entry " << i;
            }
        }
    });
}

// A click on the caption of a box toggles it, as one on the box does; Space too.
TEST_F(OptionsDialogTest, ClickingABoxOrItsCaptionTogglesIt) {
    const char* const names[] = {"cb_show_private", "cb_ist_summ", "cb_show_fon", "cb_show_bic", "cb_numbering"};
    std::vector<std::string> under_caption;
    std::vector<std::vector<bool>> ticked;
    open([&] {
        for (const char* name : names) {
            QCheckBox& box = check(name);
            QStyleOptionButton option;
            option.initFrom(&box);
            option.text = box.text();
            const QRect caption = box.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &box);
            const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
            // Where a user clicks: the middle of the caption's text, found as the dialog sees it.
            const QPoint text_middle(caption.left() + QFontMetrics(box.font()).horizontalAdvance(box.text()) / 2,
                                     caption.center().y());
            const QPoint in_dialog = box.mapTo(&dialog(), text_middle);
            QWidget* hit = dialog().childAt(in_dialog);
            under_caption.push_back(hit != nullptr ? hit->objectName().toStdString() : "(none)");
            std::vector<bool> states{box.isChecked()};
            if (hit != nullptr) {
                QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(&dialog(), in_dialog));
            }
            states.push_back(box.isChecked());
            QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, indicator.center());
            states.push_back(box.isChecked());
            box.setFocus();
            QTest::keyClick(&box, Qt::Key_Space);
            states.push_back(box.isChecked());
            ticked.push_back(states);
        }
    });
    EXPECT_EQ(under_caption, std::vector<std::string>(std::begin(names), std::end(names)));
    EXPECT_EQ(ticked, std::vector<std::vector<bool>>(std::size(names), {true, false, true, false}));
}

TEST_F(OptionsDialogTest, WithoutASettingsFileShowsTheDefaultsAndSavesThem) {
    Shown first;
    std::string after_filling;
    const ModalRun run = open([&] {
        first = shown();
        after_filling = ini();
        save();
    });
    EXPECT_TRUE(run.shown);
    EXPECT_TRUE(run.result);
    EXPECT_FALSE(run.still_open);
    EXPECT_EQ(first, kDefaults);
    EXPECT_EQ(after_filling, ini_of(kReadOrder, {"", "", "", "", "", "", "", "", ", ", ""}));
    EXPECT_EQ(ini(), ini_of(kReadOrder, {"0", "0", "0", "0", "0", "0", "0", "5", ", ", "0"}));

    // Every key is written on every save, in the save's own order.
    open([&] {
        fs::remove(ini_path());  // as if taken away by hand while the dialog is open
        save();
    });
    EXPECT_EQ(ini(), ini_of(kSaveOrder, {"0", "0", "0", "5", "0", "0", "0", "0", ", ", "0"}));
    EXPECT_TRUE(messages.empty());
}

struct StoredOptions {
    const char* name;
    std::array<std::string, 10> stored;  // in the read order
    Shown shown;
    std::array<std::string, 10> saved;  // in the read order, the lines keeping their places
};

class OptionsDialogStored : public OptionsDialogTest, public ::testing::WithParamInterface<StoredOptions> {};

TEST_P(OptionsDialogStored, AreShownAndSavedBackAsTheControlsShowThem) {
    const StoredOptions& c = GetParam();
    put_file(ini_path(), ini_of(kReadOrder, c.stored));
    Shown seen;
    const ModalRun run = open([&] {
        seen = shown();
        save();
    });
    EXPECT_TRUE(run.result);
    EXPECT_EQ(seen, c.shown);
    EXPECT_EQ(ini(), ini_of(kReadOrder, c.saved));
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionsDialogStored,
                         ::testing::Values(StoredOptions{"BicTypeOutsideTheList",
                                                         {"0", "0", "7", "0", "0", "0", "0", "5", ", ", "0"},
                                                         {0, 0, -1, true, true, true, true, "5", ", ", true},
                                                         // no place chosen saves the default place
                                                         {"0", "0", "0", "0", "0", "0", "0", "5", ", ", "0"}},
                                           StoredOptions{"ShowFonTwo",
                                                         {"0", "0", "0", "0", "0", "0", "2", "5", ", ", "0"},
                                                         {0, 0, 0, true, true, true, false, "5", ", ", true},
                                                         {"0", "0", "0", "0", "0", "0", "1", "5", ", ", "0"}},
                                           StoredOptions{"FontSizeEmpty",
                                                         {"0", "0", "0", "0", "0", "0", "0", "", ", ", "0"},
                                                         {0, 0, 0, true, true, true, true, "5", ", ", true},
                                                         {"0", "0", "0", "0", "0", "0", "0", "5", ", ", "0"}},
                                           StoredOptions{"NoneAtItsDefault",
                                                         {"1", "1", "3", "1", "1", "1", "1", "12", ", ", "1"},
                                                         {1, 1, 3, false, false, false, false, "12", ", ", false},
                                                         {"1", "1", "3", "1", "1", "1", "1", "12", ", ", "1"}},
                                           // Leading blanks read as the number; blanks in the font size are kept.
                                           StoredOptions{"NegativeAndBlankValues",
                                                         {"-1", "2", " 2", "-1", " 0", "7", "1", " 8", ", ", "2"},
                                                         {-1, -1, 2, false, true, false, false, " 8", ", ", false},
                                                         {"-1", "-1", "2", "1", "0", "1", "1", " 8", ", ", "1"}}),
                         [](const auto& p) { return std::string(p.param.name); });

// A file without the separator (one of an earlier version) gets ", " and
// shows it; a stored one, the empty one too, is the user's choice and stays.
TEST_F(OptionsDialogTest, TheSourceSeparatorIsShownAsStoredAndSavedAsTyped) {
    const std::array<std::string, 8> others = {"0", "0", "0", "0", "0", "0", "0", "5"};
    std::string without_separator;
    for (std::size_t i = 0; i < others.size(); ++i) {
        without_separator += std::string(kReadOrder[i]) + "=" + others[i] + "\r\n";
    }
    without_separator += "cb_numbering=0\r\n";
    struct Case {
        const char* name;
        std::optional<std::string> stored;  // none: the file lacks the key
        std::string shown;
        std::optional<std::string> typed;  // none: left as shown
        std::string saved;
    };
    const Case cases[] = {
        {"absent", std::nullopt, ", ", std::nullopt, ", "},
        {"stored empty", "", "", std::nullopt, ""},
        {"stored with blanks", " ; ", " ; ", std::nullopt, " ; "},
        {"typed", ", ", ", ", "; ", "; "},
        {"typed empty", ", ", ", ", "", ""},
        {"typed in Russian", ", ", ", ", " и ", " и "},
    };
    for (const Case& c : cases) {
        put_file(ini_path(),
                 c.stored ? without_separator + "ist_separator=" + w(*c.stored) + "\r\n" : without_separator);
        std::string seen;
        std::string after_filling;
        const ModalRun run = open([&] {
            seen = separator().text().toStdString();
            after_filling = ini();
            if (c.typed) {
                separator().selectAll();
                separator().setFocus();
                QTest::keyClick(&separator(), Qt::Key_Delete);
                type(separator(), q(*c.typed));
            }
            save();
        });
        EXPECT_TRUE(run.result) << c.name;
        EXPECT_EQ(seen, c.shown) << c.name;
        EXPECT_EQ(after_filling, without_separator + "ist_separator=" + w(c.stored.value_or(", ")) + "\r\n")
            << c.name << ": the filling adds only what is absent";
        EXPECT_EQ(ini(), without_separator + "ist_separator=" + w(c.saved) + "\r\n") << c.name;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(OptionsDialogTest, WhatTheUserChoosesIsSavedAndACancelLeavesNoTrace) {
    open([&] {
        QTest::keyClick(&list("cb_bic_type"), Qt::Key_Down);
        QTest::keyClick(&list("cb_bic_type"), Qt::Key_Down);
        QTest::keyClick(&list("cb_summ_type"), Qt::Key_Down);
        QTest::mouseClick(&check("cb_show_bic"), Qt::LeftButton);
        font_size().selectAll();
        type(font_size(), q("12"));
        save();
    });
    const std::string saved = ini_of(kReadOrder, {"1", "0", "2", "0", "0", "1", "0", "12", ", ", "0"});
    EXPECT_EQ(ini(), saved);

    Shown reopened;
    open([&] {
        QTest::keyClick(&list("cb_inn_type"), Qt::Key_Down);
        QTest::mouseClick(&check("cb_show_private"), Qt::LeftButton);
        type(font_size(), q("0"));
        QTest::keyClick(&font_size(), Qt::Key_Escape);
    });
    EXPECT_EQ(ini(), saved);
    open([&] { reopened = shown(); });
    EXPECT_EQ(reopened, (Shown{1, 0, 2, true, true, false, true, "12", ", ", true}));
}

// "Форма бланка": a file without the choice shows the older layout and is
// saved without it, so it keeps printing that layout by default; a choice
// made is written, shown again, and written back when changed.
TEST_F(OptionsDialogTest, TheFormsLayoutIsWrittenOnlyOnceChosen) {
    int first = -1;
    open([&] {
        first = list("cb_form_type").currentIndex();
        save();
    });
    EXPECT_EQ(first, 0);
    EXPECT_EQ(ini().find("cb_form_type"), std::string::npos) << ini();
    const std::string without = ini();

    open([&] {
        QTest::keyClick(&list("cb_form_type"), Qt::Key_Down);
        save();
    });
    EXPECT_EQ(ini(), without + "cb_form_type=1\r\n");
    int reopened = -1;
    open([&] {
        reopened = list("cb_form_type").currentIndex();
        QTest::keyClick(&list("cb_form_type"), Qt::Key_Up);
        save();
    });
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(ini(), without + "cb_form_type=0\r\n");
    EXPECT_TRUE(messages.empty());
}

TEST_F(OptionsDialogTest, EnterSavesAndEscapeOrTheCloseBoxDoNot) {
    put_file(ini_path(), ini_of(kReadOrder, {"0", "0", "0", "0", "0", "0", "0", "5", ", ", "0"}));
    const ModalRun escaped = open([&] {
        QTest::mouseClick(&check("cb_show_fon"), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    const ModalRun closed = open([&] {
        QTest::mouseClick(&check("cb_show_fon"), Qt::LeftButton);
        dialog().close();
    });
    EXPECT_FALSE(escaped.still_open || escaped.result || closed.still_open || closed.result);
    EXPECT_EQ(ini(), ini_of(kReadOrder, {"0", "0", "0", "0", "0", "0", "0", "5", ", ", "0"}));
    const ModalRun entered = open([&] {
        QTest::mouseClick(&check("cb_show_fon"), Qt::LeftButton);
        font_size().setFocus();
        QTest::keyClick(&font_size(), Qt::Key_Return);
    });
    EXPECT_TRUE(entered.result);
    EXPECT_FALSE(entered.still_open);
    EXPECT_EQ(ini(), ini_of(kReadOrder, {"0", "0", "0", "0", "0", "0", "1", "5", ", ", "0"}));
}

// One unreadable value costs only its own control: the others show what is
// stored, so pressing Enter after the error box does not overwrite them.
TEST_F(OptionsDialogTest, AStoredOptionThatIsNoIntegerLeavesOnlyItsOwnControlEmpty) {
    put_file(ini_path(), crlf({"cb_summ_type=1", "cb_inn_type=abc"}));
    Shown first;
    const ModalRun run = open([&] {
        first = shown();
        save();
    });
    EXPECT_TRUE(run.shown);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(messages, std::vector<std::string>{test::box(message(Msg::NotAnInteger, {"abc"}))});
    EXPECT_EQ(first, (Shown{1, -1, 0, true, true, true, true, "5", ", ", true}));
    // The keys after the failing one were read (and so added) in the reading order.
    EXPECT_EQ(ini(), ini_of(kReadOrder, {"1", "-1", "0", "0", "0", "0", "0", "5", ", ", "0"}));

    // Nothing of an earlier showing stays in the controls of a later one.
    messages.clear();
    put_file(ini_path(), ini_of(kReadOrder, {"0", "1", "3", "0", "1", "0", "1", "7", ", ", "0"}));
    open([] {});
    const std::string bad = ini_of(kReadOrder, {"1", "0", "1", "x1", "0", "1", "0", "9", ", ", "0"});
    put_file(ini_path(), bad);
    Shown later;
    open([&] { later = shown(); });
    EXPECT_EQ(messages, std::vector<std::string>{test::box(message(Msg::NotAnInteger, {"x1"}))});
    EXPECT_EQ(later, (Shown{1, 0, 1, false, true, false, true, "9", ", ", true}));
    EXPECT_EQ(ini(), bad);

    // Several bad values: the first error is shown once, every readable option survives a save.
    messages.clear();
    put_file(ini_path(), ini_of(kReadOrder, {"x1", "1", "7", "0", "1", "0", "2", "abc", ", ", "0"}));
    Shown several;
    open([&] {
        several = shown();
        save();  // refused: the stored font size is no whole number
        font_size().setText("7");
        save();
    });
    EXPECT_EQ(messages, (std::vector<std::string>{test::box(message(Msg::NotAnInteger, {"x1"})),
                                                  test::box(message(Msg::FontSizeNotInteger, {"abc"}))}));
    EXPECT_EQ(several, (Shown{-1, 1, -1, true, false, true, false, "abc", ", ", true}));
    EXPECT_EQ(ini(), ini_of(kReadOrder, {"-1", "1", "0", "0", "1", "0", "1", "7", ", ", "0"}));  // a BIC place always
}

// "8,5" would fail the next document; the dialog's own Save refuses it, writes
// nothing and leaves the box to mend.
TEST_F(OptionsDialogTest, AFontSizeThatIsNoWholeNumberIsRefusedAtSave) {
    const std::string content = ini_of(kReadOrder, {"0", "0", "0", "0", "0", "0", "0", "5", ", ", "0"});
    put_file(ini_path(), content);
    bool focused = false;
    const ModalRun run = open([&] {
        font_size().setText("8,5");
        save();
        focused = QApplication::focusWidget() == &font_size();
    });
    EXPECT_TRUE(run.still_open);
    EXPECT_FALSE(run.result);
    EXPECT_TRUE(focused);
    EXPECT_EQ(messages, std::vector<std::string>{"Размер шрифта «8,5» — не целое число: введите число пунктов цифрами, "
                                                 "например 5."});
    EXPECT_EQ(ini(), content);
}

TEST_F(OptionsDialogTest, AnUnreadableSettingsFileShowsTheErrorAndTheDialogOpens) {
    fs::create_directory(ini_path());
    Shown seen;
    const ModalRun run = open([&] { seen = shown(); });
    EXPECT_TRUE(run.shown);
    EXPECT_EQ(messages,
              std::vector<std::string>{test::box(test::read_failed(ini_path().string(), Msg::ReasonIsDirectory))});
    EXPECT_EQ(seen, kUnfilled);
}

TEST_F(OptionsDialogTest, ASaveRefusedByTheDirectoryLeavesTheFileAndTheDialogOpen) {
    const std::string content = ini_of(kReadOrder, {"0", "0", "0", "0", "0", "0", "0", "5", ", ", "0"});
    program_dir = make_read_only_dir(dir, {{"settings.ini", content}});
    if (program_dir.empty()) {
        GTEST_SKIP() << "this process can neither mount a read-only file system nor take write permission away";
    }
    const ModalRun run = open([&] {
        QTest::mouseClick(&check("cb_show_fon"), Qt::LeftButton);
        save();
    });
    EXPECT_TRUE(run.still_open);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(messages, std::vector<std::string>{test::box(
                            test::save_failed((program_dir / "settings.ini").string(), Msg::ReasonWriteDenied))});
    EXPECT_EQ(file_bytes(program_dir / "settings.ini"), content);
}

TEST_F(OptionsDialogTest, ASaveFailingHalfwayKeepsTheKeysWrittenBeforeItAndTheDialogOpen) {
    program_dir = dir.mount_tmpfs("small", 8 * 1024);
    if (program_dir.empty()) {
        GTEST_SKIP() << "a small file system needs a tmpfs, which only root may mount";
    }
    put_file(program_dir / "settings.ini", ini_of(kReadOrder, {"0", "0", "0", "0", "0", "0", "0", "5", ", ", "0"}));
    const ModalRun run = open([&] {
        QTest::keyClick(&list("cb_summ_type"), Qt::Key_Down);
        QTest::keyClick(&list("cb_inn_type"), Qt::Key_Down);
        QTest::keyClick(&list("cb_bic_type"), Qt::Key_Down);
        QTest::mouseClick(&check("cb_show_private"), Qt::LeftButton);
        // A whole number as long as a value may be: with the old file, more than the file system holds.
        font_size().setText(QString(static_cast<qsizetype>(kMaxSettingsValueLength) - 1, QChar('0')) + "5");
        save();
    });
    EXPECT_TRUE(run.still_open);
    EXPECT_EQ(messages, std::vector<std::string>{test::box(
                            test::save_failed((program_dir / "settings.ini").string(), Msg::ReasonDiskFull))});
    EXPECT_EQ(file_bytes(program_dir / "settings.ini"),
              ini_of(kReadOrder, {"1", "1", "1", "0", "0", "0", "0", "5", ", ", "0"}));
}

}  // namespace
}  // namespace tarilon::test
