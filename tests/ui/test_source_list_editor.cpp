#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "settings/list_file.h"
#include "text/messages.h"
#include "ui/dialogs/source_list_editor.h"
#include "ui/widgets/list_grid.h"
#include "window_fixture.h"

namespace tarilon::test {
namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;  // name, code; UTF-8

class SourceListEditorTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        editor = std::make_unique<ui::SourceListEditor>(dir.path(), [this] { ++reloads; });
    }
    void TearDown() override {
        editor.reset();
        WindowTest::TearDown();
    }

    fs::path names_file(const std::string& suffix = "b") const { return dir.path() / ("istvzn_" + suffix + ".txt"); }
    fs::path codes_file(const std::string& suffix = "b") const { return dir.path() / ("codes_" + suffix + ".txt"); }

    void open(AccountKind kind = AccountKind::Budget) {
        editor->kind = kind;
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    }
    ui::ListGrid* grid() { return editor->grid(); }
    Rows rows() {
        Rows out;
        for (int r = 0; r < grid()->rowCount(); ++r) {
            const auto cell = [&](int c) { return grid()->item(r, c) ? grid()->item(r, c)->text().toStdString() : ""; };
            out.emplace_back(cell(0), cell(1));
        }
        return out;
    }
    void save() { find<QPushButton>(editor.get(), "save_button")->click(); }
    // A key to whatever has the focus: the grid, or the editor of a cell.
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
        QCoreApplication::processEvents();  // a cell's editor commits Enter queued
    }
    static std::string focus_name() {
        const QWidget* w = QApplication::focusWidget();
        return w != nullptr ? w->objectName().toStdString() : std::string("(none)");
    }
    static void typed(const char* text) {
        for (const QChar c : QString::fromUtf8(text)) {
            type(QApplication::focusWidget(), QString(c));  // the first key opens the cell's editor
        }
    }

    int reloads = 0;
    std::unique_ptr<ui::SourceListEditor> editor;
};

TEST_F(SourceListEditorTest, FiftyEntriesRoundTripByteForByte) {
    std::string names, codes;
    for (int i = 1; i <= 50; ++i) {
        names += w("Пример: источник ") + std::to_string(i) + "\r\n";
        codes += std::to_string(100 + i) + "\r\n";
    }
    put_file(names_file(), names);
    put_file(codes_file(), codes);
    open();
    EXPECT_EQ(grid()->rowCount(), 50);
    EXPECT_EQ(rows()[49], (std::pair<std::string, std::string>{"Пример: источник 50", "150"}));
    save();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(file_bytes(names_file()), names);
    EXPECT_EQ(file_bytes(codes_file()), codes);
    open();
    EXPECT_EQ(grid()->rowCount(), 50);
}

struct FileCase {
    const char* what;
    std::string names, codes;  // as on disk
    Rows shown;
    std::string names_saved, codes_saved;
};

class ListEditorFiles : public SourceListEditorTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(ListEditorFiles, ShowsAndSavesTheEntries) {
    const FileCase& c = GetParam();
    put_file(names_file("vb"), c.names);
    put_file(codes_file("vb"), c.codes);
    open(AccountKind::OffBudget);
    EXPECT_EQ(rows(), c.shown) << c.what;
    save();
    EXPECT_EQ(file_bytes(names_file("vb")), c.names_saved) << c.what;
    EXPECT_EQ(file_bytes(codes_file("vb")), c.codes_saved) << c.what;
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListEditorFiles,
    ::testing::Values(
        FileCase{"empty list: one blank row, one empty line", "", "", {{"", ""}}, "\r\n", "\r\n"},
        FileCase{"fewer codes than names",
                 "A\r\nB\r\nC\r\n",
                 "1\r\n2\r\n",
                 {{"A", "1"}, {"B", "2"}, {"C", ""}},
                 "A\r\nB\r\nC\r\n",
                 "1\r\n2\r\n\r\n"},
        FileCase{"codes beyond the names are dropped", "A\r\n", "1\r\n2\r\n3\r\n", {{"A", "1"}}, "A\r\n", "1\r\n"},
        FileCase{"LF and CR line ends", "A\nB\n", "1\r2", {{"A", "1"}, {"B", "2"}}, "A\r\nB\r\n", "1\r\n2\r\n"},
        FileCase{"an empty line is an entry",
                 "A\r\n\r\nC",
                 "1\r\n\r\n3\r\n",
                 {{"A", "1"}, {"", ""}, {"C", "3"}},
                 "A\r\n\r\nC\r\n",
                 "1\r\n\r\n3\r\n"}));

TEST_F(SourceListEditorTest, EveryOpeningStartsFromTheFiles) {
    put_file(names_file(), "A\r\n");
    put_file(codes_file(), "1\r\n");
    choice = "Не сохранять";
    for (int i = 0; i < 2; ++i) {
        open();
        EXPECT_EQ(rows(), (Rows{{"A", "1"}}));
        grid()->item(0, 0)->setText("changed");
        find<QPushButton>(editor.get(), "close_button")->click();
        EXPECT_FALSE(editor->isVisible());
    }
    EXPECT_EQ(file_bytes(names_file()), "A\r\n");
    EXPECT_EQ(reloads, 0);
}

TEST_F(SourceListEditorTest, AMissingFileLeavesABlankGridThatCanBeSaved) {
    open();  // neither file exists: the codes file is read first
    EXPECT_EQ(message_texts(), std::vector<std::string>{box(read_failed(codes_file().string(), Msg::ReasonNotFound))});
    EXPECT_EQ(rows(), (Rows{{"", ""}}));
    put_file(codes_file(), "1\r\n");
    editor->hide();
    messages.clear();
    open();  // the names file alone is missing: still no row from the codes
    EXPECT_EQ(message_texts(), std::vector<std::string>{box(read_failed(names_file().string(), Msg::ReasonNotFound))});
    EXPECT_EQ(rows(), (Rows{{"", ""}}));
    grid()->item(0, 0)->setText("X");
    save();
    EXPECT_EQ(file_bytes(names_file()), "X\r\n");
    EXPECT_EQ(file_bytes(codes_file()), "\r\n");
    EXPECT_EQ(reloads, 1);
}

TEST_F(SourceListEditorTest, AFileThatCannotBeWrittenKeepsTheEditorOpen) {
    const fs::path ro = make_read_only_dir(dir, {{"istvzn_b.txt", "A\r\n"}, {"codes_b.txt", "1\r\n"}});
    if (ro.empty()) {
        GTEST_SKIP() << "no read-only directory can be made here";
    }
    editor = std::make_unique<ui::SourceListEditor>(ro, [this] { ++reloads; });
    open();
    save();
    EXPECT_EQ(message_texts(),
              std::vector<std::string>{box(save_failed((ro / "codes_b.txt").string(), Msg::ReasonWriteDenied))});
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(file_bytes(ro / "codes_b.txt"), "1\r\n");
}

// Both files are checked before either is written: the pair on the disk stays a pair.
TEST_F(SourceListEditorTest, ANamesFileThatCannotBeReplacedLeavesTheCodesUnchangedToo) {
    put_file(names_file(), "A\r\n");
    put_file(codes_file(), "1\r\n");
    open();
    fs::remove(names_file());
    fs::create_directories(names_file() / "inside");  // a directory in the file's place
    grid()->item(0, 1)->setText("9");
    save();
    EXPECT_EQ(message_texts(),
              std::vector<std::string>{box(save_failed(names_file().string(), Msg::ReasonIsDirectory))});
    EXPECT_EQ(file_bytes(codes_file()), "1\r\n");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(reloads, 0);
}

// The list is saved before the main window is refilled: a refill that cannot
// read a list file closes the editor as any save does and says what it missed.
TEST_F(SourceListEditorTest, ARefillThatCannotReadAListClosesTheEditorAndSaysWhatItMissed) {
    editor = std::make_unique<ui::SourceListEditor>(dir.path(), [] { throw Error(w("Нет файла y")); });
    open(AccountKind::OffBudget);
    messages.clear();
    grid()->item(0, 0)->setText("A");
    save();
    EXPECT_EQ(message_texts(),
              std::vector<std::string>{u(message(Msg::ListSavedOthersUnread, {w("Внебюджет"), w("Нет файла y.")}))});
    EXPECT_FALSE(messages.at(0).error) << "the save itself succeeded";
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(file_bytes(names_file("vb")), "A\r\n");
}

TEST_F(SourceListEditorTest, AFaultOfTheProgramInTheRefillShowsTheInternalErrorAndKeepsTheEditorOpen) {
    editor = std::make_unique<ui::SourceListEditor>(dir.path(), [] { throw std::out_of_range("row 5 of 4"); });
    open();
    messages.clear();
    save();
    EXPECT_EQ(message_texts(), std::vector<std::string>{"Внутренняя ошибка программы: row 5 of 4."});
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(SourceListEditorTest, RowsComeAndGoWithTheEditingKeys) {
    put_file(names_file(), "A\r\nB\r\n");
    put_file(codes_file(), "1\r\n2\r\n");
    open();
    grid()->setFocus();
    ASSERT_EQ(grid()->currentRow(), 0);

    key(Qt::Key_Down, Qt::ControlModifier);  // to the last row
    EXPECT_EQ(grid()->currentRow(), 1);
    key(Qt::Key_Down);  // a new row after a named last row
    EXPECT_EQ(rows(), (Rows{{"A", "1"}, {"B", "2"}, {"", ""}}));
    EXPECT_EQ(grid()->currentRow(), 2);
    key(Qt::Key_Down);  // but not after a row without a name
    EXPECT_EQ(grid()->rowCount(), 3);
    key(Qt::Key_Up);  // leaving the blank row removes it
    EXPECT_EQ(rows(), (Rows{{"A", "1"}, {"B", "2"}}));
    EXPECT_EQ(grid()->currentRow(), 1);

    key(Qt::Key_Insert);  // a new row before the current one
    EXPECT_EQ(rows(), (Rows{{"A", "1"}, {"", ""}, {"B", "2"}}));
    EXPECT_EQ(grid()->currentRow(), 1);
    key(Qt::Key_Insert);  // not before a row without a name
    EXPECT_EQ(grid()->rowCount(), 3);
    key(Qt::Key_Escape);  // Esc on a blank row removes it
    EXPECT_EQ(rows(), (Rows{{"A", "1"}, {"B", "2"}}));
    EXPECT_TRUE(editor->isVisible());

    key(Qt::Key_Insert);
    typed("Вставка");     // the first key opens the cell's editor
    key(Qt::Key_Return);  // ends the cell's edit, not the window
    EXPECT_EQ(rows(), (Rows{{"A", "1"}, {"Вставка", ""}, {"B", "2"}}));
    EXPECT_TRUE(editor->isVisible());

    key(Qt::Key_Up, Qt::ControlModifier);  // to the first row
    EXPECT_EQ(grid()->currentRow(), 0);
    typed("Z");
    key(Qt::Key_Escape);  // undoes the pending change only
    EXPECT_EQ(rows()[0], (std::pair<std::string, std::string>{"A", "1"}));
    EXPECT_TRUE(editor->isVisible());

    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(rows(), (Rows{{"Вставка", ""}, {"B", "2"}}));
    key(Qt::Key_Down, Qt::ControlModifier);
    key(Qt::Key_Down);
    typed("C");  // a name typed and not yet committed counts for Down
    key(Qt::Key_Down);
    EXPECT_EQ(rows(), (Rows{{"Вставка", ""}, {"B", "2"}, {"C", ""}, {"", ""}}));
    key(Qt::Key_Delete, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i) {
        key(Qt::Key_Delete, Qt::ControlModifier);
    }
    EXPECT_EQ(rows(), (Rows{{"", ""}}));  // the grid keeps one row

    key(Qt::Key_Return);  // Enter outside a cell's editor: the default button
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(file_bytes(names_file()), "\r\n");
}

TEST_F(SourceListEditorTest, EscWithNothingChangedClosesAndAsksNothing) {
    put_file(names_file(), "A\r\n");
    put_file(codes_file(), "1\r\n");
    open();
    grid()->setFocus();
    key(Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(choices.empty());
    EXPECT_EQ(reloads, 0);
}

struct ListClosing {
    const char* name;
    void (*close)(ui::SourceListEditor&);
    const char* answer;
    const char* names_after;  // the names file
    bool stays_open;
};

class ListEditorClosing : public SourceListEditorTest, public ::testing::WithParamInterface<ListClosing> {};

// Five rows edited and "Закрыть": the edits are kept, thrown away or the editor stays, as the user answers.
TEST_P(ListEditorClosing, AsksBeforeThrowingTheEditsAway) {
    put_file(names_file(), "A\r\nB\r\n");
    put_file(codes_file(), "1\r\n2\r\n");
    open();
    grid()->item(1, 0)->setText("C");
    grid()->setFocus();
    choice = GetParam().answer;
    GetParam().close(*editor);
    ASSERT_EQ(choices.size(), 1U);
    EXPECT_EQ(choices[0].text, "Сохранить изменения?");
    EXPECT_EQ(choices[0].buttons, (QStringList{"&Сохранить", "&Не сохранять", "&Отмена"}));
    EXPECT_EQ(editor->isVisible(), GetParam().stays_open);
    EXPECT_EQ(file_bytes(names_file()), GetParam().names_after);
    EXPECT_EQ(file_bytes(codes_file()), "1\r\n2\r\n");
    EXPECT_EQ(reloads, std::string(GetParam().answer) == "Сохранить" ? 1 : 0);
    if (GetParam().stays_open) {
        EXPECT_EQ(rows(), (Rows{{"A", "1"}, {"C", "2"}})) << "the edits are still there";
    }
}

void press_close_button(ui::SourceListEditor& e) { e.findChild<QPushButton*>("close_button")->click(); }
void press_esc(ui::SourceListEditor&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }
void close_box(ui::SourceListEditor& e) { e.close(); }

INSTANTIATE_TEST_SUITE_P(
    Ways, ListEditorClosing,
    ::testing::Values(ListClosing{"CloseSave", press_close_button, "Сохранить", "A\r\nC\r\n", false},
                      ListClosing{"CloseDiscard", press_close_button, "Не сохранять", "A\r\nB\r\n", false},
                      ListClosing{"CloseCancel", press_close_button, "Отмена", "A\r\nB\r\n", true},
                      ListClosing{"EscSave", press_esc, "Сохранить", "A\r\nC\r\n", false},
                      ListClosing{"EscDiscard", press_esc, "Не сохранять", "A\r\nB\r\n", false},
                      ListClosing{"EscCancel", press_esc, "Отмена", "A\r\nB\r\n", true},
                      ListClosing{"CloseBoxDiscard", close_box, "Не сохранять", "A\r\nB\r\n", false}),
    [](const auto& p) { return std::string(p.param.name); });

// A cell still being edited counts: what was typed into it is asked about too.
TEST_F(SourceListEditorTest, AnEditInProgressIsAskedAboutAndSavedWhole) {
    put_file(names_file(), "A\r\n");
    put_file(codes_file(), "1\r\n");
    open();
    grid()->setFocus();
    typed("Z");  // opens the name's editor: "Z" replaces "A"
    choice = "Сохранить";
    find<QPushButton>(editor.get(), "close_button")->click();
    EXPECT_EQ(choices.size(), 1U);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(file_bytes(names_file()), "Z\r\n");
}

TEST_F(SourceListEditorTest, ShowsItsCaptionColumnsAndButtons) {
    open();
    // The title names the kind being edited.
    EXPECT_EQ(editor->windowTitle(), QString::fromUtf8("Источники взноса — Бюджет"));
    EXPECT_EQ(editor->size(), QSize(493, 330));
    EXPECT_EQ(grid()->horizontalHeaderItem(0)->text(), QString::fromUtf8("Источник взноса"));
    EXPECT_EQ(grid()->horizontalHeaderItem(1)->text(), QString::fromUtf8("Код"));
    EXPECT_EQ(grid()->columnWidth(0), 449);
    EXPECT_EQ(grid()->columnWidth(1), 38);
    auto* save_button = find<QPushButton>(editor.get(), "save_button");
    EXPECT_TRUE(save_button->isDefault());
    // The keyboard starts in the grid, on the first row.
    EXPECT_EQ(QApplication::focusWidget(), grid());
    EXPECT_EQ(grid()->currentRow(), 0);
    EXPECT_EQ(grid()->currentColumn(), 0);
    // "Добавить" and "Удалить" beside the keys, left of "Сохранить" and "Закрыть".
    struct Button {
        const char* name;
        const char* text;
        QRect at;
    };
    const Button buttons[] = {{"add_button", "&Добавить", {4, 304, 100, 25}},
                              {"delete_button", "&Удалить", {108, 304, 100, 25}},
                              {"save_button", "&Сохранить", {288, 304, 100, 25}},
                              {"close_button", "&Закрыть", {392, 304, 100, 25}}};
    std::vector<std::string> tab_order;
    for (const Button& b : buttons) {
        auto* button = find<QPushButton>(editor.get(), b.name);
        EXPECT_TRUE(button->isVisible()) << b.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.text)) << b.name;
        EXPECT_EQ(button->geometry(), b.at) << b.name;
        tab_order.push_back(b.name);
    }
    // Inside the grid Tab goes from cell to cell; from the buttons it goes
    // left to right and on into the grid.
    tab_order.push_back("KeyVal");
    find<QPushButton>(editor.get(), "add_button")->setFocus();
    std::vector<std::string> walked{focus_name()};
    for (std::size_t i = 1; i < tab_order.size(); ++i) {
        key(Qt::Key_Tab);
        walked.push_back(focus_name());
    }
    EXPECT_EQ(walked, tab_order);
    editor->hide();
    open(AccountKind::OffBudget);
    EXPECT_EQ(editor->windowTitle(), QString::fromUtf8("Источники взноса — Внебюджет"));
}

// The buttons do what Insert and Ctrl+Delete do, for a user who does not know
// the keys, and give the keyboard back to the grid.
TEST_F(SourceListEditorTest, TheButtonsAddARowAtTheEndAndDeleteTheCurrentOne) {
    put_file(names_file(), "A\r\nB\r\n");
    put_file(codes_file(), "1\r\n2\r\n");
    open();
    QPushButton* add = find<QPushButton>(editor.get(), "add_button");
    QPushButton* remove = find<QPushButton>(editor.get(), "delete_button");

    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(rows(), (Rows{{"A", "1"}, {"B", "2"}, {"", ""}}));
    EXPECT_EQ(grid()->currentRow(), 2);
    typed("В");  // the new row's name is open for typing
    key(Qt::Key_Tab);
    typed("3");
    key(Qt::Key_Return);
    EXPECT_EQ(rows(), (Rows{{"A", "1"}, {"B", "2"}, {"В", "3"}}));

    QTest::mouseClick(add, Qt::LeftButton);
    QTest::mouseClick(add, Qt::LeftButton);  // a last row without a name gets no second one
    EXPECT_EQ(grid()->rowCount(), 4);
    EXPECT_TRUE(grid()->isAncestorOf(QApplication::focusWidget())) << focus_name();

    grid()->setCurrentCell(0, 0);  // leaving the blank last row removes it
    EXPECT_EQ(grid()->rowCount(), 3);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(rows(), (Rows{{"B", "2"}, {"В", "3"}}));
    EXPECT_EQ(QApplication::focusWidget(), grid());
    EXPECT_EQ(grid()->currentRow(), 0);
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(remove, Qt::LeftButton);
    }
    EXPECT_EQ(rows(), (Rows{{"", ""}}));  // the grid keeps one row
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(grid()->rowCount(), 1) << "the blank row is the one to fill";

    grid()->item(0, 0)->setText("Г");
    save();
    EXPECT_EQ(file_bytes(names_file()), w("Г") + "\r\n");
    EXPECT_EQ(reloads, 1);
}

class SourceListEditorInProgramTest : public WindowTest {};

// A copy of the program that has only the budget lists: saving them works,
// the budget tab offers the saved list, and the box names what was missing.
TEST_F(SourceListEditorInProgramTest, SavingOneKindWhenTheOtherKindsFilesAreMissing) {
    put_list("istvzn_b.txt", {"Пример: аренда"});
    put_list("codes_b.txt", {"120"});
    auto program = start_program(CalendarDate{2026, 12, 19});
    const std::string missing = box(read_failed((dir.path() / "istvzn_vb.txt").string(), Msg::ReasonNotFound)) + "\n" +
                                box(read_failed((dir.path() / "codes_vb.txt").string(), Msg::ReasonNotFound));
    EXPECT_EQ(message_texts(), std::vector<std::string>{missing}) << "at start: both missing files in one box";
    messages.clear();

    ui::SourceListEditor& editor = program->list_editor();
    QTimer::singleShot(0, [&] {
        ui::ListGrid* grid = editor.grid();
        grid->item(0, 0)->setText(QString::fromUtf8("Пример: родительская плата"));
        grid->item(0, 1)->setText("130");
        find<QPushButton>(&editor, "save_button")->click();
    });
    find<QAction>(&program->main_window(), "N6")->trigger();

    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(message_texts(),
              std::vector<std::string>{u(message(Msg::ListSavedOthersUnread, {w("Бюджет"), w(missing)}))});
    EXPECT_EQ(file_bytes(names_file_path(dir.path(), "b")), w("Пример: родительская плата") + "\r\n");
    EXPECT_EQ(file_bytes(codes_file_path(dir.path(), "b")), "130\r\n");
    EXPECT_FALSE(fs::exists(names_file_path(dir.path(), "vb"))) << "the other kind is left as it was";
    auto* names = find<QComboBox>(&program->main_window(), "vb_vzn_1");
    ASSERT_EQ(names->count(), 1);
    EXPECT_EQ(names->itemText(0), QString::fromUtf8("Пример: родительская плата"));
    EXPECT_EQ(find<QComboBox>(&program->main_window(), "vb_code_1")->currentText(), QString("130"));
}

}  // namespace
}  // namespace tarilon::test
