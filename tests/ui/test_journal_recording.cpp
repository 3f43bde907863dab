// Every slip that leaves the preview, printed or saved as PDF, is one journal entry; a failing journal stops nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>

#include "document/form_items.h"
#include "document/page_layout.h"
#include "files/file_error.h"
#include "journal/journal_fixture.h"
#include "journal/journal_store.h"
#include "render/qt_font_metrics.h"
#include "settings/organisations.h"
#include "settings/settings_store.h"
#include "text/messages.h"
#include "ui/main/document_command.h"
#include "ui/print/preview_window.h"
#include "window_fixture.h"

namespace tarilon {
namespace {

using test::u;
using test::w;

class JournalRecordingTest : public test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        put_list("istvzn_b.txt", {"Родительская плата", "Аренда"});
        put_list("codes_b.txt", {"130", "120"});
        put_list("istvzn_vb.txt", {"Платные услуги"});
        put_list("codes_vb.txt", {"131"});
        test::put_file(dir.path() / "settings.ini",
                       w("bd_rs=40501810400000000207\r\nbd_from=ООО «Ромашка»\r\nvb_rs=40703810000000000001\r\n"));
        program = start_program(CalendarDate{2026, 12, 19});
    }
    void TearDown() override {
        ui::set_preview_hooks({});
        WindowTest::TearDown();
    }

    // The preview's run replaced by `act` on the window (its toolbar's actions by name).
    void preview_does(const std::function<void(ui::PreviewWindow&)>& act) {
        ui::PreviewHooks hooks;
        hooks.exec = [act](QDialog& window) { act(static_cast<ui::PreviewWindow&>(window)); };
        hooks.choose_pdf_path = [this](QWidget*, const QString&) { return pdf_path(); };
        hooks.has_printer = [] { return true; };
        hooks.make_printer = [this](const ui::PrintSettings& settings) { return pdf_file_printer(settings); };
        ui::set_preview_hooks(hooks);
    }
    static void trigger(ui::PreviewWindow& window, const char* action) {
        window.findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }
    QString pdf_path() const { return QString::fromStdString((dir.path() / "slip.pdf").string()); }
    std::vector<JournalEntry> journal() const {
        const auto store = JournalStore::open_for_reading(dir.path());
        return store ? store->list() : std::vector<JournalEntry>{};
    }
    std::string caption(std::string_view name) { return u(program->document_template().item(name).caption()); }
    ui::MainWindow* window() { return &program->main_window(); }
    // Prints the slip and saves it as PDF: both leave the preview, and each
    // says once that the slip is not in the journal, with `why` (UTF-8).
    void print_and_save_expecting_not_recorded(const std::string& why) {
        type(edit("vb_summ_1"), "5");
        preview_does([](ui::PreviewWindow& w) {
            trigger(w, "printAction");
            trigger(w, "savePdfAction");
        });
        QTest::keyClick(window(), Qt::Key_F8);
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "printed.pdf"));
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "slip.pdf"));
        ASSERT_EQ(messages.size(), 2u);
        for (const auto& m : messages) {
            EXPECT_TRUE(m.error);
            const std::string text = m.text.toStdString();
            EXPECT_EQ(text.rfind(u(message(Msg::JournalNotRecorded, {""})), 0), 0u) << text;
            EXPECT_NE(text.find(why), std::string::npos) << text;
        }
    }
    QLineEdit* edit(const char* name) { return find<QLineEdit>(window(), name); }

    std::unique_ptr<ui::Program> program;
};

// The PDF saved from the preview is the slip's archive copy: its title, the
// organisation as author and the kind as subject, as pdfinfo shows them.
TEST_F(JournalRecordingTest, ThePdfSavedFromThePreviewNamesTheSlipItsOrganisationAndKind) {
    type(edit("vb_summ_1"), "5");
    preview_does([](ui::PreviewWindow& w) { trigger(w, "savePdfAction"); });
    QTest::keyClick(window(), Qt::Key_F8);
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "slip.pdf"));
    QProcess info;
    info.start("pdfinfo", {pdf_path()});
    ASSERT_TRUE(info.waitForFinished(30000));
    const std::string out = info.readAllStandardOutput().toStdString();
    EXPECT_NE(out.find("Title:           Объявление № 1 от 19.12.2026\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Author:          Основная организация\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Subject:         Бюджет\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Metadata Stream: yes\n"), std::string::npos) << out;
}

TEST_F(JournalRecordingTest, APrintAndAPdfSaveAreOneEntryEachWithTheDocumentsTexts) {
    type(edit("vb_summ_1"), "1234,56");
    preview_does([](ui::PreviewWindow& w) { trigger(w, "printAction"); });
    QTest::keyClick(window(), Qt::Key_F8);
    const DepositEntry printed = window()->entry(AccountKind::Budget);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "printed.pdf"));
    EXPECT_EQ(window()->status_text().toStdString(), "№ 1, Основная организация: отправлено на печать, 1 экз.")
        << "a printer writing a file has no name";

    type(edit("vb_summ_1"), " ");  // "1234,56 ": the same total, another amount as typed
    edit("vb_date")->selectAll();
    type(edit("vb_date"), "20 декабря 2026г.");
    preview_does([](ui::PreviewWindow& w) { trigger(w, "savePdfAction"); });
    QTest::keyClick(window(), Qt::Key_F8);
    const DepositEntry saved = window()->entry(AccountKind::Budget);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "slip.pdf"));
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    // The status bar says where the last page went.
    EXPECT_EQ(window()->status_text(), QString::fromUtf8("№ 2, Основная организация: сохранено в ") + pdf_path());

    const std::vector<JournalEntry> entries = journal();
    ASSERT_EQ(entries.size(), 2u);
    // How each left: printed with the copies asked for, or saved as PDF.
    EXPECT_EQ(entries[1].output, SentAs::Printed);
    EXPECT_EQ(entries[1].copies, 1);
    EXPECT_EQ(entries[0].output, SentAs::Pdf);
    EXPECT_EQ(entries[0].copies, 0);
    EXPECT_EQ(entries[0].reprint_of, 0);
    const JournalStore store(dir.path());
    for (const auto& [entry, doc] : {std::pair{entries[1], printed}, std::pair{entries[0], saved}}) {
        EXPECT_EQ(entry.document.account_kind, AccountKind::Budget);
        EXPECT_EQ(entry.document.date_text, doc.date_text);
        for (std::size_t r = 0; r < 4; ++r) {
            EXPECT_EQ(entry.document.sources[r].source_name, doc.sources[r].source_name);
            EXPECT_EQ(entry.document.sources[r].source_code, doc.sources[r].source_code);
            EXPECT_EQ(entry.document.sources[r].amount_text, doc.sources[r].amount_text);
        }
        EXPECT_EQ(entry.document.total_text, doc.total_text);
        EXPECT_EQ(entry.document.total_words, doc.total_words);
        EXPECT_EQ(entry.decimal_separator, ',');
        const std::vector<SettingText> settings = store.settings_of(entry.id);
        ASSERT_EQ(settings.size(), 20u);
        EXPECT_EQ(settings[2], (SettingText{"bd_rs", "40501810400000000207"}));
        EXPECT_EQ(settings[3], (SettingText{"bd_from", w("ООО «Ромашка»")}));
    }
    EXPECT_EQ(u(entries[1].document.sources[0].amount_text), "1234,56");
    EXPECT_EQ(u(entries[0].document.sources[0].amount_text), "1234,56 ");
    EXPECT_EQ(u(entries[0].document.date_text), "20 декабря 2026г.");
    EXPECT_EQ(u(entries[0].document.sources[0].source_name), "Родительская плата");
    EXPECT_EQ(u(entries[0].document.total_text), "1234,56");
    // The document showed what the journal holds.
    EXPECT_EQ(caption(form::kDates[0]), "20 декабря 2026г.");
    EXPECT_EQ(caption(form::kAccounts[0]), "40501810400000000207");
}

// The journal records the settings the page was filled from: a requisite
// saved while the preview is open (by tarilon-cli, say) changes neither.
TEST_F(JournalRecordingTest, TheEntryHoldsTheSettingsThePageWasFilledFrom) {
    type(edit("vb_summ_1"), "5");
    std::string shown_in_preview;
    preview_does([&](ui::PreviewWindow& preview) {
        shown_in_preview = caption(form::kAccounts[0]);
        SettingsStore(dir.path()).set("bd_rs", "40501810900000000999");
        SettingsStore(dir.path()).set("bd_from", w("ООО «Лютик»"));
        trigger(preview, "printAction");
    });
    QTest::keyClick(window(), Qt::Key_F8);
    const std::vector<JournalEntry> entries = journal();
    ASSERT_EQ(entries.size(), 1u);
    const std::vector<SettingText> settings = JournalStore(dir.path()).settings_of(entries[0].id);
    ASSERT_EQ(settings.size(), 20u);
    EXPECT_EQ(shown_in_preview, "40501810400000000207");
    EXPECT_EQ(settings[2], (SettingText{"bd_rs", w(shown_in_preview)}));
    EXPECT_EQ(settings[3], (SettingText{"bd_from", w("ООО «Ромашка»")}));
    EXPECT_EQ(u(program->document_template().item(form::kPayers[0]).lines().at(0)), "ООО «Ромашка»");
}

TEST_F(JournalRecordingTest, ClosingThePreviewOrCancellingTheSaveWritesNothing) {
    type(edit("vb_summ_1"), "5");
    preview_does([](ui::PreviewWindow& w) { trigger(w, "closeAction"); });
    QTest::keyClick(window(), Qt::Key_F8);
    ui::PreviewHooks cancelled;
    cancelled.exec = [](QDialog& w) { trigger(static_cast<ui::PreviewWindow&>(w), "savePdfAction"); };
    cancelled.choose_pdf_path = [](QWidget*, const QString&) { return QString(); };
    ui::set_preview_hooks(cancelled);
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_FALSE(std::filesystem::exists(JournalStore::file_path(dir.path())));
    EXPECT_TRUE(messages.empty());
}

// "Сохранить в PDF" named after the journal (the replace question answered
// "Да") once turned the journal into a PDF: it is refused naming the file,
// and the journal keeps its slips.
TEST_F(JournalRecordingTest, APdfSavedOverAProgramsFileIsRefusedAndTheFileKept) {
    type(edit("vb_summ_1"), "5");
    preview_does([](ui::PreviewWindow& w) { trigger(w, "printAction"); });
    QTest::keyClick(window(), Qt::Key_F8);
    ASSERT_EQ(journal().size(), 1u);
    for (const char* name : {"journal.db", "settings.ini"}) {
        const std::filesystem::path file = dir.path() / name;
        const std::string before = test::file_bytes(file);
        ui::PreviewHooks over;
        over.exec = [](QDialog& w) { trigger(static_cast<ui::PreviewWindow&>(w), "savePdfAction"); };
        over.choose_pdf_path = [&](QWidget*, const QString&) { return QString::fromStdString(file.string()); };
        ui::set_preview_hooks(over);
        messages.clear();
        QTest::keyClick(window(), Qt::Key_F8);
        ASSERT_EQ(messages.size(), 1u) << name;
        EXPECT_EQ(messages[0].text.toStdString(), test::box(message(Msg::OutputOverProgramFile, {path_text(file)})))
            << name;
        EXPECT_TRUE(test::file_bytes(file) == before) << name;
    }
    EXPECT_EQ(journal().size(), 1u);
}

TEST_F(JournalRecordingTest, AJournalThatCannotBeWrittenStopsNoPrintAndSaysSo) {
    std::filesystem::create_directory(JournalStore::file_path(dir.path()));  // no file can be made there
    print_and_save_expecting_not_recorded("journal.db");
}

// A damaged journal is refused as a whole and left as it was: the slip still
// prints, and the box says what to do with the file.
TEST_F(JournalRecordingTest, ADamagedJournalStopsNoPrintAndIsLeftAsItWas) {
    const std::filesystem::path file = JournalStore::file_path(dir.path());
    JournalStore(dir.path()).add(test::sample_entry("a"));
    ASSERT_TRUE(test::damage_page_of(file, "entry_number"));
    const std::string before = test::file_bytes(file);
    print_and_save_expecting_not_recorded(
        u(message(Msg::JournalFailed, {path_text(file), message(Msg::JournalDamaged)})));
    EXPECT_TRUE(test::file_bytes(file) == before);
}

// The number field proposes the organisation's next number of the date's
// year; a printed slip records its organisation and number, and the field
// moves on. Another organisation and another year count on their own; a
// reopened slip keeps its number, which may not be printed again.
TEST_F(JournalRecordingTest, NumbersCountPerOrganisationAndYearAndAReopenedSlipKeepsItsNumber) {
    QLineEdit* number = edit("vb_number");
    EXPECT_TRUE(number->isVisible());
    EXPECT_EQ(number->text(), "1");
    answer = false;
    type(edit("vb_summ_1"), "5");
    preview_does([](ui::PreviewWindow& w) { trigger(w, "printAction"); });
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_EQ(caption("slip_number_1"), "1");
    EXPECT_EQ(caption("slip_number_3"), "1");
    EXPECT_EQ(number->text(), "2");
    // A number typed by hand stands, and the next proposal follows the highest.
    number->selectAll();
    type(number, "17");
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_EQ(number->text(), "18");
    // Another organisation starts at 1.
    OrganisationStore orgs(dir.path());
    const Organisation school = orgs.add(w("Школа № 7"));
    window()->reload_organisations();
    QComboBox* box = find<QComboBox>(window(), "org_box");
    ASSERT_EQ(box->count(), 2);
    window()->choose_organisation(1);
    EXPECT_EQ(window()->current_organisation().id, school.id);
    EXPECT_EQ(orgs.current().id, school.id);
    EXPECT_EQ(number->text(), "1");
    QTest::keyClick(window(), Qt::Key_F8);
    // Another year starts at 1 as well.
    edit("vb_date")->selectAll();
    type(edit("vb_date"), "11 января 2027г.");
    EXPECT_EQ(number->text(), "1");
    edit("vb_date")->selectAll();
    type(edit("vb_date"), "20 декабря 2026г.");
    EXPECT_EQ(number->text(), "2");
    window()->choose_organisation(0);
    EXPECT_EQ(number->text(), "18");

    const std::vector<JournalEntry> entries = journal();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].org_id, school.id);
    EXPECT_EQ(u(entries[0].org_name), "Школа № 7");
    EXPECT_EQ(entries[0].document.number, "1");
    EXPECT_EQ(entries[1].org_id, "");
    EXPECT_EQ(entries[1].document.number, "17");
    EXPECT_EQ(entries[2].document.number, "1");
    EXPECT_TRUE(questions.empty());

    // The school's slip reopened from the first organisation: the box switches
    // to the school and the field shows the slip's number; a number is used
    // once, so printing it again offers the next free number or nothing.
    window()->open_slip(entries[0]);
    EXPECT_EQ(window()->current_organisation().id, school.id);
    EXPECT_EQ(box->currentText(), "Школа № 7");
    EXPECT_EQ(number->text(), "1");
    number_choice = "Отмена";
    choices.clear();
    QTest::keyClick(window(), Qt::Key_F8);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].text,
              "Объявление № 1 за 2026 год уже есть в журнале, а номер объявления не повторяется. Следующий "
              "свободный номер — 2. Поставить его?");
    EXPECT_EQ(choices[0].buttons, (QStringList{"&Взять № 2", "О&тмена"}));
    EXPECT_EQ(journal().size(), 3u);  // "Отмена": nothing printed
    EXPECT_EQ(number->text(), "1");
    // Once more, and the next free number taken: the slip and the box have it.
    number_choice = "Взять";
    QTest::keyClick(window(), Qt::Key_F8);
    ASSERT_EQ(journal().size(), 4u);
    EXPECT_EQ(journal()[0].document.number, "2");
    EXPECT_EQ(number->text(), "3") << "the next number proposed once the slip was printed";
    // A slip of an organisation that was removed says so and stays with the chosen one.
    orgs.remove(school.id);
    window()->reload_organisations();
    EXPECT_TRUE(window()->current_organisation().is_first());
    messages.clear();
    window()->open_slip(entries[0]);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.toStdString(),
              "Организация «Школа № 7» этого документа удалена; документ открыт для организации «Основная "
              "организация».");
    EXPECT_TRUE(window()->current_organisation().is_first());
}

// "Нумеровать объявления" unticked: no number field, no number on the slip.
TEST_F(JournalRecordingTest, WithoutNumberingTheFieldIsHiddenAndTheSlipUnnumbered) {
    SettingsStore(dir.path()).set("cb_numbering", "1");
    window()->reload_organisations();
    EXPECT_FALSE(edit("vb_number")->isVisible());
    EXPECT_FALSE(find<QWidget>(window(), "Label_number_b")->isVisible());
    type(edit("vb_summ_1"), "5");
    preview_does([](ui::PreviewWindow& w) { trigger(w, "printAction"); });
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_EQ(caption("slip_number_2"), "");
    ASSERT_EQ(journal().size(), 1u);
    EXPECT_EQ(journal()[0].document.number, "");
}

// Keyboard alone: Alt and the caption's letter reach the organisation box
// (Tab passes it by), and Down there chooses the next organisation.
TEST_F(JournalRecordingTest, TheOrganisationIsChosenWithTheKeyboard) {
    OrganisationStore(dir.path()).add(w("Школа № 7"));
    window()->reload_organisations();
    auto* label = find<QLabel>(window(), "org_label");
    auto* box = find<QComboBox>(window(), "org_box");
    EXPECT_EQ(label->text(), QString::fromUtf8("&Организация"));
    EXPECT_EQ(label->buddy(), box);
    box->setFocus(Qt::ShortcutFocusReason);  // what the Alt letter does
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(u(window()->current_organisation().name), "Школа № 7");
    EXPECT_EQ(OrganisationStore(dir.path()).current().name, w("Школа № 7")) << "the choice is kept";
}

// The further organisation's requisites fill its slip; settings.ini keeps the first one's.
TEST_F(JournalRecordingTest, TheChosenOrganisationsRequisitesFillTheSlip) {
    OrganisationStore orgs(dir.path());
    const Organisation school = orgs.add(w("Школа № 7"));
    orgs.requisites(school).set("bd_rs", "40701810000000000077");
    window()->reload_organisations();
    window()->choose_organisation(1);
    type(edit("vb_summ_1"), "5");
    preview_does([](ui::PreviewWindow& w) { trigger(w, "printAction"); });
    QTest::keyClick(window(), Qt::Key_F8);
    EXPECT_EQ(caption(form::kAccounts[0]), "40701810000000000077");
    const JournalStore store(dir.path());
    const std::vector<SettingText> settings = store.settings_of(journal()[0].id);
    EXPECT_NE(std::find(settings.begin(), settings.end(), SettingText{"bd_rs", "40701810000000000077"}),
              settings.end());
    EXPECT_EQ(SettingsStore(dir.path()).value("bd_rs"), "40501810400000000207");
}

// Two organisations' slips of a day are offered two PDF files: with several
// organisations the name says whose slip of which kind it is.
TEST_F(JournalRecordingTest, ThePdfsProposedNameHoldsTheOrganisationAndTheKindWhereThereAreSeveral) {
    QStringList proposed;
    const auto save_pdf = [&] {
        ui::PreviewHooks hooks;
        hooks.exec = [](QDialog& window) { trigger(static_cast<ui::PreviewWindow&>(window), "savePdfAction"); };
        hooks.choose_pdf_path = [&](QWidget*, const QString& offered) {
            proposed << QFileInfo(offered).fileName();
            return QString();  // cancelled
        };
        ui::set_preview_hooks(hooks);
        QTest::keyClick(window(), Qt::Key_F8);
    };
    type(edit("vb_summ_1"), "5");
    save_pdf();
    OrganisationStore(dir.path()).add(w("Школа № 7"));
    window()->reload_organisations();
    save_pdf();
    window()->choose_organisation(1);
    save_pdf();
    find<QTabWidget>(window(), "PageControl1")->setCurrentIndex(1);
    type(edit("vn_summ_1"), "5");
    save_pdf();
    EXPECT_EQ(proposed, (QStringList{"Объявление № 1 от 19.12.2026.pdf",
                                     "Объявление № 1 от 19.12.2026, Основная организация, Бюджет.pdf",
                                     "Объявление № 1 от 19.12.2026, Школа № 7, Бюджет.pdf",
                                     "Объявление № 1 от 19.12.2026, Школа № 7, Внебюджет.pdf"}));
}

// Counts, through the font-metrics interface, how often the page is laid out:
// every layout measures the payer's name equally often, and nothing else
// measures it (the filling measures the words alone).
class LayoutCounter : public FontMetrics {
public:
    double text_width_mm(std::string_view text, const FontSpec& font) const override {
        if (text.find(w("Ромашка")) != std::string_view::npos) {
            ++marked;
        }
        return real_.text_width_mm(text, font);
    }
    double line_height_mm(const FontSpec& font) const override { return real_.line_height_mm(font); }
    mutable int marked = 0;

private:
    QtFontMetrics real_;
};

TEST_F(JournalRecordingTest, APageIsLaidOutOnceForItsPreviewAndNotForARepaintAPrintOrAPdf) {
    type(edit("vb_summ_1"), "5");
    LayoutCounter counter;
    DocTemplate run_template;
    std::vector<int> seen;  // the count as the preview opens, after a repaint, after a print and a PDF
    int paints = 0;
    preview_does([&](ui::PreviewWindow& preview) {
        seen.push_back(counter.marked);
        QObject::connect(preview.view(), &QPrintPreviewWidget::paintRequested, [&] { ++paints; });
        preview.view()->updatePreview();
        preview.grab();
        seen.push_back(counter.marked);
        trigger(preview, "printAction");
        trigger(preview, "savePdfAction");
        seen.push_back(counter.marked);
    });
    const ui::DocumentOutcome outcome = ui::make_document(
        *window(), window()->document_order(AccountKind::Budget, ui::SlipOutput::Preview), counter, run_template);
    EXPECT_TRUE(outcome.recorded);
    EXPECT_GE(paints, 1);
    EXPECT_EQ(journal().size(), 2u);
    LayoutCounter one;
    layout_page(run_template, one);
    ASSERT_GT(one.marked, 0);
    EXPECT_EQ(seen, (std::vector<int>{one.marked, one.marked, one.marked}));
    // The same slip printed and then saved: one number, the second entry a reprint of the first.
    EXPECT_EQ(journal()[0].reprint_of, journal()[1].id);
    EXPECT_EQ(journal()[0].document.number, journal()[1].document.number);

    // Ctrl+P's page and the journal's reprint are laid out once each too.
    window()->slip_recorded();  // the next number proposed, as the window's command does
    counter.marked = 0;
    ui::make_document(*window(), window()->document_order(AccountKind::Budget, ui::SlipOutput::Printer), counter,
                      run_template);
    EXPECT_EQ(counter.marked, one.marked);
    EXPECT_EQ(journal().size(), 3u);
    counter.marked = 0;
    preview_does([](ui::PreviewWindow& preview) { trigger(preview, "printAction"); });
    EXPECT_TRUE(ui::reprint_slip(*window(), run_template, dir.path(), journal().back(), counter));
    EXPECT_EQ(counter.marked, one.marked);
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
}

}  // namespace
}  // namespace tarilon
