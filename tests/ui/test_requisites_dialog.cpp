#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "dialog_fixture.h"
#include "settings/settings_store.h"
#include "ui/dialogs/requisites_dialog.h"

namespace tarilon::test {
namespace {

constexpr std::array<const char*, 8> kBoxes = {"txt_inn", "txt_rs",  "txt_from", "txt_bank",
                                               "txt_to",  "txt_deb", "txt_ist",  "txt_bic"};
constexpr std::array<const char*, 8> kSuffixes = {"inn", "rs", "from", "bank", "to", "deb", "ist", "bic"};

class RequisitesDialogTest : public DialogTest {
protected:
    ui::RequisitesDialog& dialog() {
        if (!dialog_) {
            dialog_ = std::make_unique<ui::RequisitesDialog>(program_dir);
        }
        return *dialog_;
    }
    QLineEdit& box(const char* name) { return find<QLineEdit>(dialog(), name); }
    QPushButton& button(const char* name) { return find<QPushButton>(dialog(), name); }

    // The eight boxes' texts in the order of their keys, UTF-8.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const char* name : kBoxes) {
            out.push_back(box(name).text().toStdString());
        }
        return out;
    }

    // Every requisite of a kind, "prefix+suffix=value" with the value made of the given word and the suffix.
    static std::vector<std::string> kind_lines(const std::string& prefix, const std::string& word) {
        std::vector<std::string> out;
        for (const char* suffix : kSuffixes) {
            out.push_back(prefix + suffix + "=" + word + " " + suffix);
        }
        return out;
    }
    static std::string crlf_of(const std::vector<std::string>& utf8_lines) {
        std::string bytes;
        for (const auto& line : utf8_lines) {
            bytes += w(line) + "\r\n";
        }
        return bytes;
    }

    ModalRun open(AccountKind kind, const std::function<void()>& act) {
        return run_modal(
            dialog(), [&] { return dialog().open_for(kind); }, act);
    }

    fs::path program_dir = dir.path();
    std::unique_ptr<ui::RequisitesDialog> dialog_;
};

TEST_F(RequisitesDialogTest, ShowsTheTenLabelledBoxesInTwoColumnsWithTheirKeyboardOrder) {
    ui::RequisitesDialog& d = dialog();
    EXPECT_EQ(d.size(), QSize(482, 279));
    EXPECT_NE(d.minimumSize(), d.maximumSize()) << "the window can be resized";
    const auto& frame = find<QGroupBox>(d, "GroupBox1");

    struct Field {
        const char* box;
        const char* label;
        const char* text;
        QRect geometry;
    };
    const Field fields[] = {
        {"txt_inn", "lbl_inn", "&ИНН", {8, 32, 217, 21}},
        {"txt_rs", "lbl_rs", "&Расчетный счет", {240, 32, 225, 21}},
        {"txt_from", "lbl_from", "&От кого", {8, 72, 217, 21}},
        {"txt_bank", "lbl_bank", "&Банк получателя", {240, 72, 225, 21}},
        {"txt_to", "lbl_to", "&Получатель", {8, 112, 217, 21}},
        {"txt_deb", "lbl_deb", "Счет &дебет", {240, 112, 225, 21}},
        {"txt_ist", "lbl_ist", "&Начало источника взноса", {8, 152, 217, 21}},
        {"txt_bic", "lbl_bic", "БИ&К банка", {240, 152, 225, 21}},
        {"txt_dbank", "lbl_dbank", "Банк-&вноситель", {8, 192, 217, 21}},
        {"txt_dbic", "lbl_dbic", "БИК банка-вносит&еля", {240, 192, 225, 21}},
    };
    for (const Field& f : fields) {
        QLineEdit& b = box(f.box);
        const auto& l = find<QLabel>(d, f.label);
        EXPECT_EQ(b.parentWidget(), &frame) << f.box;
        EXPECT_EQ(b.geometry(), f.geometry) << f.box;
        EXPECT_EQ(l.text(), q(f.text)) << f.label;
        EXPECT_EQ(l.buddy(), &b) << f.label << ": its Alt letter goes to its box";
        EXPECT_EQ(l.geometry().topLeft(), f.geometry.topLeft() - QPoint(0, 16)) << f.label << " stands above its box";
        EXPECT_LE(l.sizeHint().width(), l.width()) << f.label << " is cut";
    }

    expect_dialog_frame(d,
                        {"Изменение настроек формы",
                         {5, 8, 473, 233},
                         "&Сохранить",
                         {248, 248, 113, 25},
                         "Отка&заться",
                         {368, 248, 107, 25},
                         {"txt_inn", "txt_rs", "txt_from", "txt_bank", "txt_to", "txt_deb", "txt_ist", "txt_bic",
                          "txt_dbank", "txt_dbic", "save_button", "cancel_button", "txt_inn"}},
                        [&](const std::function<void()>& act) { return open(AccountKind::Budget, act); });
}

// One window serves both kinds; its title says whose requisites it edits.
TEST_F(RequisitesDialogTest, TheTitleNamesTheKind) {
    for (const auto& [kind, title] : {std::pair{AccountKind::Budget, "Реквизиты — Бюджет"},
                                      std::pair{AccountKind::OffBudget, "Реквизиты — Внебюджет"}}) {
        QString seen;
        open(kind, [&] { seen = dialog().windowTitle(); });
        EXPECT_EQ(seen, q(title));
    }
}

TEST_F(RequisitesDialogTest, OpeningWithoutASettingsFileAddsTheKindsEightKeysInOrderAndCancellingKeepsThem) {
    std::vector<std::string> shown;
    choice = "Не сохранять";
    const ModalRun first = open(AccountKind::Budget, [&] {
        shown = texts();
        type(box("txt_inn"), q("7701"));
        QTest::keyClick(&box("txt_inn"), Qt::Key_Escape);
    });
    EXPECT_TRUE(first.shown);
    EXPECT_FALSE(first.still_open);
    EXPECT_FALSE(first.result);
    EXPECT_EQ(shown, std::vector<std::string>(8, ""));
    const std::string keys =
        crlf({"bd_inn=", "bd_rs=", "bd_from=", "bd_bank=", "bd_to=", "bd_deb=", "bd_ist=", "bd_bic="});
    EXPECT_EQ(ini(), keys);

    // Nothing typed and cancelled survives into the next showing.
    open(AccountKind::Budget, [&] {
        shown = texts();
        QTest::mouseClick(&button("cancel_button"), Qt::LeftButton);
    });
    EXPECT_EQ(shown, std::vector<std::string>(8, ""));
    EXPECT_EQ(ini(), keys);
    EXPECT_TRUE(messages.empty());
}

// The depositor's bank, printed by the layout of 2014 only: its keys are
// neither added by opening nor by saving empty boxes, a text typed is saved,
// a stored one emptied is saved empty, and its BIC is checked as the bank's.
TEST_F(RequisitesDialogTest, TheDepositorsBankIsSavedOnlyWhereGivenOrStored) {
    const std::string eight =
        crlf({"bd_inn=", "bd_rs=", "bd_from=", "bd_bank=", "bd_to=", "bd_deb=", "bd_ist=", "bd_bic="});
    open(AccountKind::Budget, [&] { QTest::mouseClick(&button("save_button"), Qt::LeftButton); });
    EXPECT_EQ(ini(), eight) << "no key of the depositor's bank";

    open(AccountKind::Budget, [&] {
        type(box("txt_dbank"), q("ПАО Сбербанк"));
        type(box("txt_dbic"), q("04500464"));
        EXPECT_TRUE(box("txt_dbic").property("warning").toBool());
        box("txt_dbic").clear();
        type(box("txt_dbic"), q("045004641"));
        EXPECT_FALSE(box("txt_dbic").property("warning").toBool());
        QTest::mouseClick(&button("save_button"), Qt::LeftButton);
    });
    EXPECT_EQ(ini(), eight + w("bd_dbank=ПАО Сбербанк\r\nbd_dbic=045004641\r\n"));

    open(AccountKind::Budget, [&] {
        EXPECT_EQ(box("txt_dbank").text(), q("ПАО Сбербанк"));
        box("txt_dbic").clear();
        QTest::mouseClick(&button("save_button"), Qt::LeftButton);
    });
    EXPECT_EQ(ini(), eight + w("bd_dbank=ПАО Сбербанк\r\nbd_dbic=\r\n"));
    EXPECT_TRUE(messages.empty());
}

// A kind and the prefixes of its own keys and of the other kind's keys in the file.
struct KindKeys {
    AccountKind kind;
    const char* own;
    const char* other;
};

class RequisitesOfOneKind : public RequisitesDialogTest, public ::testing::WithParamInterface<KindKeys> {};

TEST_P(RequisitesOfOneKind, SavingWritesItsOwnKeysInPlaceAndNoOther) {
    const std::string own = GetParam().own;
    const std::string other = GetParam().other;
    std::vector<std::string> lines = kind_lines(other, "чужое");
    lines.insert(lines.begin() + 3, "[main]");
    lines.push_back("cb_bic_type=2");
    for (const std::string& line : kind_lines(own, "старое")) {
        lines.push_back(line);
    }
    put_file(ini_path(), crlf_of(lines));

    std::vector<std::string> shown;
    const ModalRun run = open(GetParam().kind, [&] {
        shown = texts();
        for (const char* name : kBoxes) {
            QLineEdit& b = box(name);
            b.selectAll();
            type(b, q("новое ") + b.objectName().mid(4));
        }
        QTest::mouseClick(&button("save_button"), Qt::LeftButton);
    });
    EXPECT_TRUE(run.result);
    EXPECT_FALSE(run.still_open);
    EXPECT_EQ(dialog().kind, GetParam().kind);
    std::vector<std::string> own_stored;
    for (const char* suffix : kSuffixes) {
        own_stored.push_back(std::string("старое ") + suffix);
    }
    EXPECT_EQ(shown, own_stored);
    std::vector<std::string> expected = lines;
    const std::vector<std::string> saved = kind_lines(own, "новое");
    std::copy(saved.begin(), saved.end(), expected.end() - 8);
    EXPECT_EQ(ini(), crlf_of(expected));
}

INSTANTIATE_TEST_SUITE_P(BothKinds, RequisitesOfOneKind,
                         ::testing::Values(KindKeys{AccountKind::Budget, "bd_", "vb_"},
                                           KindKeys{AccountKind::OffBudget, "vb_", "bd_"}));

TEST_F(RequisitesDialogTest, ASaveWritesEveryKeyInTheOrderOfTheBoxes) {
    put_file(ini_path(), crlf_of(kind_lines("vb_", "было")));
    open(AccountKind::OffBudget, [&] {
        // Taken away by hand while the dialog is open: the save puts the keys back in its own order.
        fs::remove(ini_path());
        QTest::mouseClick(&button("save_button"), Qt::LeftButton);
    });
    EXPECT_EQ(ini(), crlf_of(kind_lines("vb_", "было")));
}

TEST_F(RequisitesDialogTest, TextsAreStoredAsTheyStandWithTheirBlanks) {
    put_file(ini_path(), crlf({"bd_inn=  7701 ", "bd_from= ООО \"Ромашка\" =1", "bd_bank=   "}));
    std::vector<std::string> shown;
    open(AccountKind::Budget, [&] {
        shown = texts();
        type(box("txt_to"), q(" Получатель 日 "));  // a character without a Windows-1251 code
        QTest::keyClick(&box("txt_to"), Qt::Key_Return);
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"  7701 ", "", " ООО \"Ромашка\" =1", "   ", "", "", "", ""}));
    EXPECT_EQ(ini(), crlf({"bd_inn=  7701 ", "bd_from= ООО \"Ромашка\" =1",
                           "bd_bank=   ", "bd_rs=", "bd_to= Получатель ? ", "bd_deb=", "bd_ist=", "bd_bic="}));
}

TEST_F(RequisitesDialogTest, TheSettlementAccountTakesTwentyTypedCharactersButKeepsALongerStoredOneWhole) {
    std::string rs;
    open(AccountKind::Budget, [&] {
        type(box("txt_rs"), q("4070181090000000000123"));  // 22 digits
        type(box("txt_inn"), q("7701234567890123456789"));
        rs = box("txt_rs").text().toStdString();
        QTest::mouseClick(&button("save_button"), Qt::LeftButton);
    });
    EXPECT_EQ(rs, "40701810900000000001");
    EXPECT_EQ(ini(), crlf({"bd_inn=7701234567890123456789", "bd_rs=40701810900000000001",
                           "bd_from=", "bd_bank=", "bd_to=", "bd_deb=", "bd_ist=", "bd_bic="}));

    const std::string stored = "40701810900000000001 доп. 77";  // 28 characters, written by hand
    put_file(ini_path(), crlf({("bd_rs=" + stored).c_str()}));
    std::vector<std::string> seen;
    open(AccountKind::Budget, [&] {
        QLineEdit& b = box("txt_rs");
        seen.push_back(b.text().toStdString());
        b.end(false);
        type(b, q("8"));
        seen.push_back(b.text().toStdString());
        QTest::keyClick(&b, Qt::Key_Backspace);
        type(b, q("9"));
        seen.push_back(b.text().toStdString());
        QTest::keyClick(&b, Qt::Key_Escape);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{stored, stored, stored.substr(0, stored.size() - 1)}));

    open(AccountKind::Budget, [&] { QTest::mouseClick(&button("save_button"), Qt::LeftButton); });
    EXPECT_EQ(ini(), crlf({("bd_rs=" + stored).c_str(),
                           "bd_inn=", "bd_from=", "bd_bank=", "bd_to=", "bd_deb=", "bd_ist=", "bd_bic="}));
}

struct CloseWay {
    const char* name;
    std::function<void(QDialog&)> close;
    bool asks;           // a way that would throw the typed digit away asks first
    const char* answer;  // the button pressed where asked
    bool saves;
    bool stays_open;
};

class RequisitesDialogClosing : public RequisitesDialogTest, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(RequisitesDialogClosing, OnlySaveWritesAndNothingTypedIsThrownAwayUnasked) {
    put_file(ini_path(),
             crlf({"bd_inn=1", "bd_rs=", "bd_from=", "bd_bank=", "bd_to=", "bd_deb=", "bd_ist=", "bd_bic="}));
    choice = GetParam().answer;
    const ModalRun run = open(AccountKind::Budget, [&] {
        box("txt_inn").end(false);  // the box with the keyboard opens with its text selected
        type(box("txt_inn"), q("2"));
        GetParam().close(dialog());
    });
    EXPECT_EQ(choices, GetParam().asks ? std::vector<std::string>{"Сохранить изменения?"} : std::vector<std::string>{});
    EXPECT_EQ(run.still_open, GetParam().stays_open);
    EXPECT_EQ(run.result, GetParam().saves);
    EXPECT_EQ(ini(), crlf({GetParam().saves ? "bd_inn=12" : "bd_inn=1",
                           "bd_rs=", "bd_from=", "bd_bank=", "bd_to=", "bd_deb=", "bd_ist=", "bd_bic="}));
}

const auto kEsc = [](QDialog&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); };
const auto kCancelButton = [](QDialog& d) {
    QTest::mouseClick(d.findChild<QPushButton*>("cancel_button"), Qt::LeftButton);
};
const auto kCloseBox = [](QDialog& d) { d.close(); };

INSTANTIATE_TEST_SUITE_P(
    Ways, RequisitesDialogClosing,
    ::testing::Values(CloseWay{"Enter", [](QDialog&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); },
                               false, "", true, false},
                      CloseWay{"SaveButton",
                               [](QDialog& d) {
                                   QTest::mouseClick(d.findChild<QPushButton*>("save_button"), Qt::LeftButton);
                               },
                               false, "", true, false},
                      CloseWay{"EscSave", kEsc, true, "Сохранить", true, false},
                      CloseWay{"EscDiscard", kEsc, true, "Не сохранять", false, false},
                      CloseWay{"EscCancel", kEsc, true, "Отмена", false, true},
                      CloseWay{"CancelButtonSave", kCancelButton, true, "Сохранить", true, false},
                      CloseWay{"CancelButtonDiscard", kCancelButton, true, "Не сохранять", false, false},
                      CloseWay{"CancelButtonCancel", kCancelButton, true, "Отмена", false, true},
                      CloseWay{"CloseBoxSave", kCloseBox, true, "Сохранить", true, false},
                      CloseWay{"CloseBoxDiscard", kCloseBox, true, "Не сохранять", false, false},
                      CloseWay{"CloseBoxCancel", kCloseBox, true, "Отмена", false, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RequisitesDialogTest, ClosingWithNothingChangedAsksNothing) {
    put_file(ini_path(), crlf({"bd_inn=1"}));
    const ModalRun run = open(AccountKind::Budget, [&] {
        type(box("txt_inn"), q("2"));
        QTest::keyClick(&box("txt_inn"), Qt::Key_Backspace);
        box("txt_inn").setText(q("1"));  // typed back to what was stored
        QTest::keyClick(&box("txt_inn"), Qt::Key_Escape);
    });
    EXPECT_FALSE(run.still_open);
    EXPECT_TRUE(choices.empty());
}

TEST_F(RequisitesDialogTest, ASaveAnsweredWithWarningsAndNoStaysOpenWithTheTextKept) {
    put_file(ini_path(),
             crlf({"bd_inn=", "bd_rs=", "bd_from=", "bd_bank=", "bd_to=", "bd_deb=", "bd_ist=", "bd_bic="}));
    choice = "Сохранить";
    answer = false;  // "Сохранить как есть?" — "Нет"
    std::string kept;
    const ModalRun run = open(AccountKind::Budget, [&] {
        type(box("txt_inn"), q("123"));
        QTest::keyClick(&box("txt_inn"), Qt::Key_Escape);
        kept = box("txt_inn").text().toStdString();
    });
    EXPECT_TRUE(run.still_open);
    EXPECT_EQ(kept, "123");
    EXPECT_EQ(questions.size(), 1U);
    EXPECT_EQ(ini(), crlf({"bd_inn=", "bd_rs=", "bd_from=", "bd_bank=", "bd_to=", "bd_deb=", "bd_ist=", "bd_bic="}));
}

TEST_F(RequisitesDialogTest, AsInBudgetCopiesTheSharedFieldsOfTheSameOrganisationAndSavesNothing) {
    std::vector<std::string> lines = kind_lines("bd_", "Б");
    for (const std::string& line : kind_lines("vb_", "В")) {
        lines.push_back(line);
    }
    put_file(ini_path(), crlf_of(lines));
    const std::string before = ini();
    bool hidden_for_budget = false;
    open(AccountKind::Budget, [&] { hidden_for_budget = !button("copy_budget_button").isVisible(); });
    EXPECT_TRUE(hidden_for_budget);

    std::vector<std::string> copied;
    std::string file_meanwhile;
    const ModalRun run = open(AccountKind::OffBudget, [&] {
        EXPECT_TRUE(button("copy_budget_button").isVisible());
        QTest::mouseClick(&button("copy_budget_button"), Qt::LeftButton);
        copied = texts();
        file_meanwhile = ini();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    // INN, payer, bank, recipient and BIC are the office's; the accounts and the sources' start are the kind's.
    EXPECT_EQ(copied,
              (std::vector<std::string>{"Б inn", "В rs", "Б from", "Б bank", "Б to", "В deb", "В ist", "Б bic"}));
    EXPECT_EQ(file_meanwhile, before);
    EXPECT_EQ(choices, std::vector<std::string>{"Сохранить изменения?"}) << "the copied texts count as typed";
    EXPECT_TRUE(run.still_open);  // answered "Отмена"
}

TEST_F(RequisitesDialogTest, ASaveRefusedByTheDirectoryLeavesTheFileAndTheDialogOpen) {
    const std::string content = crlf_of(kind_lines("bd_", "было"));
    program_dir = make_read_only_dir(dir, {{"settings.ini", content}});
    if (program_dir.empty()) {
        GTEST_SKIP() << "this process can neither mount a read-only file system nor take write permission away";
    }
    std::string after_save;
    const ModalRun run = open(AccountKind::Budget, [&] {
        box("txt_inn").end(false);
        type(box("txt_inn"), q("1"));
        QTest::mouseClick(&button("save_button"), Qt::LeftButton);
        after_save = box("txt_inn").text().toStdString();
    });
    EXPECT_TRUE(run.still_open);
    EXPECT_FALSE(run.result);
    EXPECT_EQ(after_save, "было inn1") << "the boxes keep what was typed";
    EXPECT_EQ(messages, std::vector<std::string>{test::box(
                            test::save_failed((program_dir / "settings.ini").string(), Msg::ReasonWriteDenied))});
    EXPECT_EQ(file_bytes(program_dir / "settings.ini"), content);
}

TEST_F(RequisitesDialogTest, ASaveFailingHalfwayKeepsTheKeysWrittenBeforeItAndTheDialogOpen) {
    const std::vector<std::string> old_lines = kind_lines("bd_", "было");
    program_dir = dir.mount_tmpfs("small", 8 * 1024);
    if (program_dir.empty()) {
        GTEST_SKIP() << "a small file system needs a tmpfs, which only root may mount";
    }
    put_file(program_dir / "settings.ini", crlf_of(old_lines));
    const ModalRun run = open(AccountKind::Budget, [&] {
        for (const char* name : {"txt_inn", "txt_rs", "txt_from"}) {
            box(name).setText("1");
        }
        // As long as a value may be: with the old file, more than the file system holds.
        box("txt_bank").setText(QString(static_cast<qsizetype>(kMaxSettingsValueLength), QChar('x')));
        box("txt_bic").setText("2");
        QTest::mouseClick(&button("save_button"), Qt::LeftButton);
    });
    EXPECT_TRUE(run.still_open);
    EXPECT_EQ(messages, std::vector<std::string>{test::box(
                            test::save_failed((program_dir / "settings.ini").string(), Msg::ReasonDiskFull))});
    std::vector<std::string> expected = old_lines;
    expected[0] = "bd_inn=1";
    expected[1] = "bd_rs=1";
    expected[2] = "bd_from=1";
    EXPECT_EQ(file_bytes(program_dir / "settings.ini"), crlf_of(expected));
}

struct LoadFault {
    const char* name;
    // Makes the program directory; empty when this process cannot.
    std::function<fs::path(ScratchDir&)> make;
    std::vector<std::string> shown;                       // the boxes after the failed filling
    std::function<std::string(const fs::path&)> message;  // the error box's text for the program directory
};

class RequisitesDialogLoadFault : public RequisitesDialogTest, public ::testing::WithParamInterface<LoadFault> {};

TEST_P(RequisitesDialogLoadFault, ShowsTheErrorAndNotTheDialog) {
    program_dir = GetParam().make(dir);
    if (program_dir.empty()) {
        GTEST_SKIP() << "this process cannot make the fault";
    }
    const std::string before =
        fs::is_regular_file(program_dir / "settings.ini") ? file_bytes(program_dir / "settings.ini") : "";
    bool acted = false;
    const ModalRun run = open(AccountKind::Budget, [&] { acted = true; });
    EXPECT_FALSE(acted);
    EXPECT_FALSE(run.shown);
    EXPECT_FALSE(run.result);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(messages, std::vector<std::string>{GetParam().message(program_dir)});
    EXPECT_EQ(texts(), GetParam().shown);
    if (!before.empty()) {
        EXPECT_EQ(file_bytes(program_dir / "settings.ini"), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, RequisitesDialogLoadFault,
                         ::testing::Values(LoadFault{"DirectoryInPlaceOfTheFile",
                                                     [](ScratchDir& s) {
                                                         fs::create_directory(s.path() / "settings.ini");
                                                         return s.path();
                                                     },
                                                     std::vector<std::string>(8, ""),
                                                     [](const fs::path& d) {
                                                         return test::box(test::read_failed(
                                                             (d / "settings.ini").string(), Msg::ReasonIsDirectory));
                                                     }}),
                         [](const auto& p) { return std::string(p.param.name); });

// A folder the user may not write, whose settings.ini lacks keys: the dialog
// opens with the keys it has, the others empty, and adds nothing.
TEST_F(RequisitesDialogTest, AReadOnlyFolderLackingKeysOpensWithThemEmpty) {
    const std::string content = crlf({"bd_inn=1", "bd_rs=2"});
    program_dir = make_read_only_dir(dir, {{"settings.ini", content}});
    if (program_dir.empty()) {
        GTEST_SKIP() << "no read-only directory can be made here";
    }
    std::vector<std::string> shown;
    const ModalRun run = open(AccountKind::Budget, [&] { shown = texts(); });
    EXPECT_TRUE(run.shown);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "", "", "", "", "", ""}));
    EXPECT_EQ(file_bytes(program_dir / "settings.ini"), content);
}

}  // namespace
}  // namespace tarilon::test

namespace tarilon::test {
namespace {

// The warnings of the INN, BIC and account boxes: a red frame, the message as
// tooltip, the first one in the line under the boxes. Only the look changes.
class RequisitesWarningsTest : public RequisitesDialogTest {
protected:
    struct Look {
        bool warned;
        std::string tooltip;
        bool red_frame;
        bool forms_font;  // the letters in the font of a box never warned of
    };
    // What the box shows: its warning property, tooltip and the colour of its left edge.
    Look look(const char* name) {
        QLineEdit& b = box(name);
        const QImage image = b.grab().toImage();
        const QColor edge = image.pixelColor(0, image.height() / 2);
        const bool red = edge.red() > 150 && edge.green() < 80 && edge.blue() < 80;
        const QFontInfo font(b.font());
        const QFontInfo form(box("txt_from").font());
        const bool forms_font = font.family() == form.family() && font.pointSizeF() == form.pointSizeF();
        return {b.property("warning").toBool(), b.toolTip().toStdString(), red, forms_font};
    }
    std::string line() { return find<QLabel>(dialog(), "lbl_warning").text().toStdString(); }
};

TEST_F(RequisitesWarningsTest, TypingAWrongDigitWarnsCorrectingItClearsAndBothSaveTheTypedText) {
    put_file(ini_path(), crlf({"bd_rs=", "bd_bic=004525988"}));
    std::vector<std::string> lines;
    Look wrong{}, corrected{};
    open(AccountKind::Budget, [&] {
        lines.push_back(line());
        type(box("txt_rs"), q("40102810545370000004"));  // the last digit wrong
        wrong = look("txt_rs");
        lines.push_back(line());
        QTest::mouseClick(&button("save_button"), Qt::LeftButton);
    });
    EXPECT_TRUE(wrong.warned);
    EXPECT_TRUE(wrong.red_frame);
    EXPECT_TRUE(wrong.forms_font);
    EXPECT_EQ(wrong.tooltip, "Контрольный ключ счета не сходится с БИК");
    EXPECT_EQ(lines, (std::vector<std::string>{"", "Расчетный счет: Контрольный ключ счета не сходится с БИК"}));
    EXPECT_EQ(ini(), crlf({"bd_rs=40102810545370000004", "bd_bic=004525988",
                           "bd_inn=", "bd_from=", "bd_bank=", "bd_to=", "bd_deb=", "bd_ist="}));

    lines.clear();
    open(AccountKind::Budget, [&] {
        lines.push_back(line());  // the stored wrong account is warned of when the dialog opens
        QTest::keyClick(&box("txt_rs"), Qt::Key_End);
        QTest::keyClick(&box("txt_rs"), Qt::Key_Backspace);
        type(box("txt_rs"), q("3"));
        corrected = look("txt_rs");
        lines.push_back(line());
        QTest::mouseClick(&button("save_button"), Qt::LeftButton);
    });
    EXPECT_FALSE(corrected.warned);
    EXPECT_FALSE(corrected.red_frame);
    EXPECT_TRUE(corrected.forms_font);
    EXPECT_EQ(corrected.tooltip, "");
    EXPECT_EQ(lines, (std::vector<std::string>{"Расчетный счет: Контрольный ключ счета не сходится с БИК", ""}));
    EXPECT_EQ(ini(), crlf({"bd_rs=40102810545370000003", "bd_bic=004525988",
                           "bd_inn=", "bd_from=", "bd_bank=", "bd_to=", "bd_deb=", "bd_ist="}));
}

TEST_F(RequisitesWarningsTest, OpeningWarnsOfTheStoredValuesOfItsKindAndTheLineShowsTheFirst) {
    put_file(ini_path(),
             crlf({"bd_inn= 7707083894 ", "bd_rs=401028105453700000", "bd_deb=30101810400000000225", "bd_bic=044525225",
                   "vb_inn=7707083893/773601001", "vb_rs=30101810400000000225", "vb_deb=", "vb_bic=044525225"}));
    const std::string before = ini();
    std::vector<Look> budget, offbudget;
    std::string budget_line, offbudget_line;
    open(AccountKind::Budget, [&] {
        for (const char* name : {"txt_inn", "txt_rs", "txt_deb", "txt_bic"}) {
            budget.push_back(look(name));
        }
        budget_line = line();
    });
    open(AccountKind::OffBudget, [&] {
        for (const char* name : {"txt_inn", "txt_rs", "txt_deb", "txt_bic"}) {
            offbudget.push_back(look(name));
        }
        offbudget_line = line();
    });
    ASSERT_EQ(budget.size(), 4U);
    EXPECT_EQ(budget[0].tooltip, "Контрольная цифра ИНН не сходится");
    EXPECT_TRUE(budget[0].warned && budget[0].red_frame);
    EXPECT_EQ(budget[1].tooltip, "Номер счета должен состоять из 20 цифр");
    EXPECT_TRUE(budget[1].warned && budget[1].red_frame);
    for (const Look& l : {budget[2], budget[3]}) {
        EXPECT_FALSE(l.warned || l.red_frame);
        EXPECT_EQ(l.tooltip, "");
    }
    EXPECT_EQ(budget_line, "ИНН: Контрольная цифра ИНН не сходится");
    for (const Look& l : offbudget) {  // right or empty: no warning
        EXPECT_FALSE(l.warned || l.red_frame);
        EXPECT_EQ(l.tooltip, "");
    }
    EXPECT_EQ(offbudget_line, "");
    EXPECT_EQ(
        ini(),
        before + crlf({"bd_from=", "bd_bank=", "bd_to=", "bd_ist=", "vb_from=", "vb_bank=", "vb_to=", "vb_ist="}));
}

TEST_F(RequisitesWarningsTest, ABicChangeRechecksBothAccounts) {
    put_file(ini_path(), crlf({"bd_rs=40102810545370000003", "bd_deb=30101810400000000225", "bd_bic=004525988"}));
    std::vector<std::string> seen;
    open(AccountKind::Budget, [&] {
        seen.push_back(look("txt_rs").tooltip + "|" + look("txt_deb").tooltip + "|" + look("txt_bic").tooltip);
        box("txt_bic").selectAll();
        type(box("txt_bic"), q("044525974"));  // digits 5-6 stay "25", 7-9 do not count for these accounts
        seen.push_back(look("txt_rs").tooltip + "|" + look("txt_deb").tooltip + "|" + look("txt_bic").tooltip);
        box("txt_bic").selectAll();
        type(box("txt_bic"), q("044030653"));
        seen.push_back(look("txt_rs").tooltip + "|" + look("txt_deb").tooltip + "|" + line());
        box("txt_bic").selectAll();
        type(box("txt_bic"), q("4452"));
        seen.push_back(look("txt_rs").tooltip + "|" + look("txt_deb").tooltip + "|" + line());
    });
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "||",
                        "||",
                        "Контрольный ключ счета не сходится с БИК|Контрольный ключ счета не сходится с БИК|"
                        "Расчетный счет: Контрольный ключ счета не сходится с БИК",
                        "||БИК банка: БИК должен состоять из 9 цифр",
                    }));
}

// "Сохранить" with a box warned of asks once, listing the warnings: "Нет"
// keeps the dialog open with nothing saved, the focus in the first box warned
// of; "Да" saves. Boxes without warnings ask nothing.
TEST_F(RequisitesWarningsTest, ASaveWithWarningsAsksOnceWhetherToSaveAnyway) {
    const std::string before =
        crlf({"bd_inn=", "bd_rs=", "bd_from=", "bd_bank=", "bd_to=", "bd_deb=", "bd_ist=", "bd_bic=004525988"});
    put_file(ini_path(), before);
    answer = false;
    std::string focus;
    const ModalRun refused = open(AccountKind::Budget, [&] {
        type(box("txt_from"), q("Школа"));
        type(box("txt_rs"), q("40102810545370000004"));
        type(box("txt_inn"), q("77022351"));
        QTest::mouseClick(&button("save_button"), Qt::LeftButton);
        focus = focus_name();
    });
    EXPECT_TRUE(refused.still_open);
    EXPECT_FALSE(refused.result);
    EXPECT_EQ(questions, std::vector<std::string>{"В реквизитах есть ошибки:\n\n"
                                                  "ИНН: ИНН должен состоять из 10 или 12 цифр\n"
                                                  "Расчетный счет: Контрольный ключ счета не сходится с БИК\n\n"
                                                  "Сохранить как есть?"});
    EXPECT_EQ(focus, "txt_inn");
    EXPECT_EQ(ini(), before);

    questions.clear();
    answer = true;
    const ModalRun saved = open(AccountKind::Budget, [&] {
        type(box("txt_rs"), q("40102810545370000004"));
        QTest::keyClick(&box("txt_rs"), Qt::Key_Return);
    });
    EXPECT_FALSE(saved.still_open);
    EXPECT_TRUE(saved.result);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(ini(), crlf({"bd_inn=", "bd_rs=40102810545370000004",
                           "bd_from=", "bd_bank=", "bd_to=", "bd_deb=", "bd_ist=", "bd_bic=004525988"}));

    questions.clear();
    open(AccountKind::Budget, [&] {
        box("txt_rs").clear();
        type(box("txt_rs"), q("40102810545370000003"));
        QTest::mouseClick(&button("save_button"), Qt::LeftButton);
    });
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(ini(), crlf({"bd_inn=", "bd_rs=40102810545370000003",
                           "bd_from=", "bd_bank=", "bd_to=", "bd_deb=", "bd_ist=", "bd_bic=004525988"}));
    EXPECT_TRUE(messages.empty());
}

// The line sits in the frame under the last row of boxes, and the longest
// line it can show fits it whole in the dialog's font.
TEST_F(RequisitesWarningsTest, TheWarningLineFitsUnderTheBoxesWithoutCutting) {
    ui::RequisitesDialog& d = dialog();
    EXPECT_EQ(d.size(), QSize(482, 279));
    const auto& frame = find<QGroupBox>(d, "GroupBox1");
    const auto& label = find<QLabel>(d, "lbl_warning");
    EXPECT_EQ(label.parentWidget(), &frame);
    EXPECT_EQ(label.geometry(), QRect(8, 216, 457, 13));
    EXPECT_GE(label.geometry().top(), box("txt_dbank").geometry().bottom() + 1);
    EXPECT_GE(label.geometry().top(), box("txt_dbic").geometry().bottom() + 1);
    EXPECT_TRUE(frame.contentsRect().contains(label.geometry())) << "inside the frame's border";

    const char* longest[] = {
        "Расчетный счет: Контрольный ключ счета не сходится с БИК",
        "Счет дебет: Номер счета должен состоять из 20 цифр",
        "ИНН: ИНН должен состоять из 10 или 12 цифр",
        "БИК банка: БИК должен состоять из 9 цифр",
        "БИК банка-вносителя: БИК должен состоять из 9 цифр",
    };
    const QFontMetrics metrics = label.fontMetrics();
    for (const char* text : longest) {
        EXPECT_LE(metrics.horizontalAdvance(q(text)), label.contentsRect().width()) << text;
    }
    EXPECT_LE(metrics.height(), label.contentsRect().height());
}

}  // namespace
}  // namespace tarilon::test
