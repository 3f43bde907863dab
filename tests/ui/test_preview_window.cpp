// The print preview offscreen: its window, actions, keys, printer setup kept for later documents, print and save.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "document/doc_template.h"
#include "document/form_items.h"
#include "document/page_layout.h"
#include "render/pdf_words.h"
#include "render/qt_font_metrics.h"
#include "support.h"
#include "ui/look/message_box.h"
#include "ui/print/page_printing.h"
#include "ui/print/preview_window.h"
#include "ui/print/print_settings.h"
#include "widget_app_test.h"

namespace tarilon::ui {
namespace {

const char* const kActions[] = {"fitPageAction",      "zoom100Action",  "fitWidthAction", "firstPageAction",
                                "previousPageAction", "nextPageAction", "lastPageAction", "printSetupAction",
                                "printAction",        "savePdfAction",  "closeAction"};

class PrintPreviewTest : public test::WidgetAppTest {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    void TearDown() override {
        set_preview_hooks({});
        set_message_handler({});
        run_print_settings() = PrintSettings{};
    }

    // Fakes for the printer and its dialog: every printer prints to a PDF in
    // the scratch folder; the dialog applies `confirm` and answers `accept`.
    void install_fake_printer(bool installed = true, std::function<void(QDialog&)> exec = {}) {
        PreviewHooks hooks;
        hooks.exec = std::move(exec);
        hooks.has_printer = [installed] { return installed; };
        hooks.make_printer = [this](const PrintSettings& settings) {
            ++printers_made_;
            printed_with_ = settings;
            progress_shown_ = false;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<QProgressDialog*>(w);
                progress_shown_ = progress_shown_ || (progress != nullptr && progress->isVisible());
            }
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(output());
            apply_print_settings(settings, *printer);
            return printer;
        };
        hooks.setup_dialog = [this](QPrinter& printer, QWidget*, bool& keep_copies) {
            ++dialogs_;
            if (confirm_) {
                confirm_(printer);
            }
            keep_copies = keep_copies_;
            return accept_;
        };
        hooks.choose_pdf_path = [this](QWidget*, const QString& proposed) {
            pdf_proposed_.push_back(proposed);
            return pdf_choice_;
        };
        set_preview_hooks(hooks);
    }

    QString output() const { return dir_.filePath("printed.pdf"); }

    std::vector<test::PdfPage> pages_of(const QString& path) const {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        std::string error;
        auto pages = test::pdf_pages(file.readAll(), error);
        EXPECT_FALSE(pages.empty()) << error;
        return pages;
    }

    static void show_active(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    static QAction* action(QWidget& window, const char* name) { return window.findChild<QAction*>(name); }

    const QtFontMetrics metrics;
    const DisplayList blank = layout_page(DocTemplate(), metrics);  // the blank form laid out
    QTemporaryDir dir_;
    int printers_made_ = 0;
    int dialogs_ = 0;
    bool progress_shown_ = false;
    PrintSettings printed_with_;
    std::function<void(QPrinter&)> confirm_;
    bool accept_ = true;
    bool keep_copies_ = false;  // "Запомнить" as the setup dialog leaves it
    QString pdf_choice_;
    QStringList pdf_proposed_;
};

// What a modal box showed, and the button of it that was clicked.
struct BoxSeen {
    QString object_name;
    QString title;
    QString text;
    QStringList buttons;
};

// Once `trigger` raises a modal message box, records it and clicks its
// button with the text `click`.
BoxSeen answer_box(const QString& click, const std::function<void()>& trigger) {
    BoxSeen seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.object_name = box->objectName();
        seen.title = box->windowTitle();
        seen.text = box->text();
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            seen.buttons << b->text();
            if (b->text() == click) {
                chosen = b;
            }
        }
        ASSERT_NE(chosen, nullptr) << click.toStdString();
        chosen->click();
    });
    trigger();
    return seen;
}

TEST_F(PrintPreviewTest, ShowPreviewOpensTheModalMaximisedWindowWithThePageAtWindowWidthAndEscapeClosesIt) {
    bool ran = false;
    PreviewHooks hooks;
    hooks.exec = [&](QDialog& window) {
        ran = true;
        show_active(window);
        auto& preview = static_cast<PreviewWindow&>(window);
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Предварительный просмотр — Объявление от %1")
                                            .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
        EXPECT_TRUE(window.isModal());
        EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(preview.view()->zoomMode(), QPrintPreviewWidget::FitToWidth);
        EXPECT_EQ(preview.view()->pageCount(), 1);
        for (const char* name : kActions) {
            QAction* a = action(window, name);
            ASSERT_NE(a, nullptr) << name;
            EXPECT_TRUE(a->isEnabled()) << name;
            EXPECT_FALSE(a->text().isEmpty()) << name;
        }
        ASSERT_NE(window.findChild<QSpinBox*>("pageNumberBox"), nullptr);
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Rejected);
    };
    set_preview_hooks(hooks);
    show_preview(blank, nullptr);
    EXPECT_TRUE(ran);
}

// The real modal loop, closed with Escape from inside it.
TEST_F(PrintPreviewTest, TheModalLoopEndsOnEscape) {
    QString title;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        title = modal->windowTitle();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    // Should Escape not close it, the test fails rather than hangs.
    QTimer guard;
    guard.setSingleShot(true);
    bool forced = false;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        forced = true;
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    guard.start(10000);
    show_preview(blank, nullptr);
    EXPECT_FALSE(forced);
    EXPECT_EQ(title, QString::fromUtf8("Предварительный просмотр — Объявление от %1")
                         .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
}

// Without a window manager the maximised state alone leaves the window at its
// designed size; it takes the screen's working area itself.
TEST_F(PrintPreviewTest, TheWindowTakesTheScreensWorkingArea) {
    PrintSettings settings;
    PreviewWindow window(blank, settings);
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(window.geometry(), QGuiApplication::primaryScreen()->availableGeometry());
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
}

// A text of data the form cannot hold whole is said in one line above the page; a page that holds
// everything has no such line.
TEST_F(PrintPreviewTest, ATextTheFormCannotHoldIsSaidAboveThePage) {
    PrintSettings settings;
    {
        PreviewWindow window(blank, settings);
        EXPECT_EQ(window.findChild<QLabel*>("unfittedWarning"), nullptr);
    }
    DocTemplate long_bank;
    std::string bank;
    for (int i = 0; i < 8; ++i) {
        bank += test::w("ОТДЕЛЕНИЕ НОВОСИБИРСК БАНКА РОССИИ ");
    }
    for (const std::string_view memo : form::kBankMemos) {
        long_bank.item(memo).clear_lines();
        long_bank.item(memo).add_line(bank);
    }
    PreviewWindow window(layout_page(long_bank, metrics), settings);
    const auto* warning = window.findChild<QLabel*>("unfittedWarning");
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text(), QString::fromUtf8("Не помещается на бланке: Банк получателя"));
}

TEST_F(PrintPreviewTest, CloseActionClosesTheWindow) {
    PrintSettings settings;
    PreviewWindow window(blank, settings);
    show_active(window);
    action(window, "closeAction")->trigger();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PrintPreviewTest, ZoomActionsSetTheirZoom) {
    PrintSettings settings;
    PreviewWindow window(blank, settings);
    show_active(window);
    QPrintPreviewWidget* view = window.view();
    action(window, "zoom100Action")->trigger();
    EXPECT_EQ(view->zoomMode(), QPrintPreviewWidget::CustomZoom);
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 1.0);
    action(window, "fitPageAction")->trigger();
    EXPECT_EQ(view->zoomMode(), QPrintPreviewWidget::FitInView);
    const double whole_page = view->zoomFactor();
    action(window, "fitWidthAction")->trigger();
    EXPECT_EQ(view->zoomMode(), QPrintPreviewWidget::FitToWidth);
    EXPECT_NE(view->zoomFactor(), 1.0);
    EXPECT_GT(whole_page, 0.0);
}

// The document has one page: every move lands on it.
TEST_F(PrintPreviewTest, PageKeysAndTheNumberBoxMoveBetweenPages) {
    PrintSettings settings;
    PreviewWindow window(blank, settings);
    show_active(window);
    const std::pair<Qt::Key, const char*> keys[] = {{Qt::Key_PageDown, "nextPageAction"},
                                                    {Qt::Key_PageUp, "previousPageAction"},
                                                    {Qt::Key_Home, "firstPageAction"},
                                                    {Qt::Key_End, "lastPageAction"}};
    for (const auto& [key, name] : keys) {
        QSignalSpy spy(action(window, name), &QAction::triggered);
        QTest::keyClick(&window, key);
        EXPECT_EQ(spy.count(), 1) << name;
        EXPECT_EQ(window.view()->currentPage(), 1) << name;
        EXPECT_TRUE(window.isVisible()) << name;
    }
    QSpinBox* box = window.page_box();
    EXPECT_EQ(box->minimum(), 1);
    EXPECT_EQ(box->maximum(), 1);
    EXPECT_EQ(box->value(), 1);
    window.go_to_page(5);
    EXPECT_EQ(window.view()->currentPage(), 1);
    EXPECT_EQ(box->value(), 1);
}

TEST_F(PrintPreviewTest, PrintSendsThePageWithTheSettingsWhileAProgressWindowShowsAndAsksNothing) {
    install_fake_printer();
    PrintSettings settings;
    PreviewWindow window(blank, settings);
    show_active(window);
    action(window, "printAction")->trigger();
    EXPECT_EQ(printers_made_, 1);
    EXPECT_EQ(dialogs_, 0);
    EXPECT_TRUE(progress_shown_);
    const auto pages = pages_of(output());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width, 297, 0.5);
    EXPECT_GT(pages[0].words.size(), 150u);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<QProgressDialog*>(w) != nullptr && w->isVisible());
    }
}

// No printer: a box says so instead of nothing happening, and offers the PDF.
TEST_F(PrintPreviewTest, WithoutAPrinterPrintSaysSoAndOffersToSaveAsPdf) {
    install_fake_printer(false);
    PrintSettings settings;
    PreviewWindow window(blank, settings);
    show_active(window);
    const QString save = QString::fromUtf8("Сохранить в PDF…");

    const BoxSeen cancelled =
        answer_box(QString::fromUtf8("Отмена"), [&] { action(window, "printAction")->trigger(); });
    EXPECT_EQ(cancelled.object_name, "noPrinterBox");
    EXPECT_EQ(cancelled.title, QString::fromUtf8("Тарилон v2.2"));
    EXPECT_TRUE(cancelled.text.startsWith(QString::fromUtf8("Принтер не установлен"))) << cancelled.text.toStdString();
    EXPECT_EQ(cancelled.buttons, (QStringList{save, QString::fromUtf8("Отмена")}));
    EXPECT_TRUE(pdf_proposed_.isEmpty());

    pdf_choice_ = dir_.filePath("instead.pdf");
    answer_box(save, [&] { action(window, "printAction")->trigger(); });
    EXPECT_EQ(pdf_proposed_.size(), 1);
    EXPECT_EQ(pages_of(pdf_choice_).size(), 1u);
    EXPECT_EQ(printers_made_, 0);
    EXPECT_FALSE(QFile::exists(output()));
    EXPECT_TRUE(window.isVisible());
}

// What printer setup confirms holds for the next documents of the run; the
// copies only with "Запомнить", else they go back to one for the next slip.
class PrinterSetupKept : public PrintPreviewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PrinterSetupKept, ConfirmedPrinterSetupIsKeptForTheNextPreviewAndItsPrint) {
    keep_copies_ = GetParam();
    const int copies = GetParam() ? 3 : 1;
    confirm_ = [](QPrinter& printer) {
        printer.setCopyCount(3);
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(1, 1);
    };
    int previews = 0;
    QPageLayout::Orientation second_orientation = QPageLayout::Landscape;
    install_fake_printer(true, [&](QDialog& window) {
        ++previews;
        show_active(window);
        auto& preview = static_cast<PreviewWindow&>(window);
        if (previews == 1) {
            action(window, "printSetupAction")->trigger();
            EXPECT_EQ(preview.view()->orientation(), QPageLayout::Portrait);
        } else {
            second_orientation = preview.view()->orientation();
            action(window, "printAction")->trigger();
        }
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    show_preview(blank, nullptr);
    EXPECT_EQ(dialogs_, 1);
    EXPECT_EQ(run_print_settings().copies, copies);
    EXPECT_EQ(run_print_settings().keep_copies, GetParam());
    EXPECT_EQ(run_print_settings().orientation, QPageLayout::Portrait);
    EXPECT_TRUE(run_print_settings().page_range);

    show_preview(layout_page(DocTemplate(), metrics), nullptr);
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(second_orientation, QPageLayout::Portrait);
    EXPECT_EQ(printed_with_.copies, copies);
    const auto pages = pages_of(output());
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(copies));  // the PDF printer makes no copies itself: a sheet each
    for (const auto& page : pages) {
        EXPECT_NEAR(page.width, 210, 0.5);
        EXPECT_NEAR(page.height, 297, 0.5);
        EXPECT_EQ(page.words.size(), pages[0].words.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Remembered, PrinterSetupKept, ::testing::Bool(),
                         [](const auto& p) { return std::string(p.param ? "Kept" : "BackToOne"); });

// The real print dialog opens on the current settings; what it confirms is kept.
TEST_F(PrintPreviewTest, PrinterSetupOpensThePrintDialogOnTheCurrentSettings) {
    install_fake_printer();
    PreviewHooks hooks;
    hooks.make_printer = [this](const PrintSettings& settings) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(output());
        apply_print_settings(settings, *printer);
        return printer;
    };
    set_preview_hooks(hooks);
    PrintSettings settings;
    settings.copies = 2;
    PreviewWindow window(blank, settings);
    show_active(window);
    QString dialog_class;
    int dialog_copies = 0;
    bool to_file_offered = false;
    bool collation_offered = false;
    bool range_offered = false;
    bool keep_offered = false;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (const QPushButton* b : dialog->findChildren<QPushButton*>()) {
            if (b->isVisible()) {
                buttons << (b->isDefault() ? "default " : "") + b->text();
            }
        }
        dialog_class = dialog->metaObject()->className();
        dialog_copies = dialog->printer()->copyCount();
        to_file_offered = dialog->testOption(QAbstractPrintDialog::PrintToFile);
        collation_offered = dialog->testOption(QAbstractPrintDialog::PrintCollateCopies);
        range_offered = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
        dialog->printer()->setPageOrientation(QPageLayout::Portrait);
        auto* keep = dialog->findChild<QCheckBox*>("keepCopies");
        ASSERT_NE(keep, nullptr);
        auto* copies = dialog->findChild<QSpinBox*>("copies");
        // Beside the copies, on the dialog's page of them.
        keep_offered = copies != nullptr && keep->parentWidget() == copies->parentWidget() && !keep->isHidden() &&
                       !keep->isChecked();
        keep->setChecked(true);
        dialog->accept();
    });
    action(window, "printSetupAction")->trigger();
    EXPECT_EQ(dialog_class, QString("QPrintDialog"));
    EXPECT_EQ(dialog_copies, 2);
    EXPECT_TRUE(to_file_offered);
    EXPECT_TRUE(collation_offered);
    EXPECT_TRUE(range_offered);
    // It only stores the settings: it confirms with "Сохранить", and no button reads "Печать".
    EXPECT_TRUE(buttons.contains(QString::fromUtf8("default &Сохранить"))) << buttons.join(", ").toStdString();
    for (const QString& b : buttons) {
        EXPECT_FALSE(b.contains(QString::fromUtf8("Печать")) || b.contains("Print")) << b.toStdString();
    }
    EXPECT_EQ(settings.copies, 2);
    EXPECT_EQ(settings.orientation, QPageLayout::Portrait);
    EXPECT_TRUE(keep_offered) << "\"Запомнить\" shown, unticked";
    EXPECT_TRUE(settings.keep_copies);
}

TEST_F(PrintPreviewTest, CancelledPrinterSetupChangesNothing) {
    install_fake_printer();
    confirm_ = [](QPrinter& printer) { printer.setCopyCount(7); };
    accept_ = false;
    PrintSettings settings;
    PreviewWindow window(blank, settings);
    show_active(window);
    action(window, "printSetupAction")->trigger();
    EXPECT_EQ(dialogs_, 1);
    EXPECT_EQ(settings, PrintSettings{});
}

TEST_F(PrintPreviewTest, SaveAsPdfWritesThePageAndReportsAFileItCannotCreate) {
    install_fake_printer();
    std::vector<MessageRecord> shown;
    set_message_handler([&](const MessageRecord& r) { shown.push_back(r); });
    PrintSettings settings;
    PreviewWindow window(blank, settings);
    show_active(window);

    pdf_choice_ = dir_.filePath("saved.pdf");
    action(window, "savePdfAction")->trigger();
    const auto pages = pages_of(pdf_choice_);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_GT(pages[0].words.size(), 150u);

    pdf_choice_.clear();  // cancelled
    action(window, "savePdfAction")->trigger();
    EXPECT_TRUE(shown.empty());

    pdf_choice_ = dir_.filePath("missing/saved.pdf");
    action(window, "savePdfAction")->trigger();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              QString::fromStdString(test::box(test::save_failed(pdf_choice_.toStdString(), Msg::ReasonNotFoundIn,
                                                                 dir_.filePath("missing").toStdString()))));
    EXPECT_TRUE(shown[0].error);
    EXPECT_TRUE(window.isVisible());
}

TEST(PdfFileName, IsTheFormAndTheDayWithTwoDigitsEach) {
    EXPECT_EQ(pdf_file_name(QDate(2026, 12, 19)), QString::fromUtf8("Объявление от 19.12.2026.pdf"));
    EXPECT_EQ(pdf_file_name(QDate(2003, 8, 3)), QString::fromUtf8("Объявление от 03.08.2003.pdf"));
}

// The name of the slip of an entry: the day its date text tells, else
// today, and its number where it has one.
TEST(SlipName, IsTheSlipsOwnDateAndNumber) {
    const QDate today(2026, 12, 19);
    const struct {
        const char* date_text;
        const char* number;
        const char* name;
    } cases[] = {
        {"18 декабря 2026г.", "17", "Объявление № 17 от 18.12.2026"},
        {"18 декабря 2026г.", "", "Объявление от 18.12.2026"},
        {"03.08.2003", "", "Объявление от 03.08.2003"},
        {"18 декабря", "5", "Объявление № 5 от 19.12.2026"},  // no date: today's
        {"", "", "Объявление от 19.12.2026"},
    };
    for (const auto& c : cases) {
        DepositEntry entry;
        entry.date_text = test::w(c.date_text);
        entry.number = c.number;
        EXPECT_EQ(slip_name(entry, today).toStdString(), c.name) << c.date_text;
    }
    EXPECT_EQ(pdf_file_name(QDate(2026, 12, 19), "17"), QString::fromUtf8("Объявление № 17 от 19.12.2026.pdf"));
}

// The PDF's Title as Qt writes it from the printer's document name: "(", the
// UTF-16 byte-order mark, the big-endian code units with "(", ")" and "\\"
// escaped, ")".
QByteArray pdf_title(const QString& name) {
    QByteArray out("/Title (\xFE\xFF");
    for (const QChar c : name) {
        for (const char part : {static_cast<char>(c.unicode() >> 8), static_cast<char>(c.unicode() & 0xff)}) {
            if (part == '(' || part == ')' || part == '\\') {
                out.append('\\');
            }
            out.append(part);
        }
    }
    return out.append(')');
}

// The document's name titles the window, names the print job (which a PDF
// printer writes as the file's title) and the PDF proposed, which takes a
// free name where the folder has one of that name already.
TEST_F(PrintPreviewTest, TheDocumentsNameTitlesTheWindowThePrintJobAndThePdfProposed) {
    install_fake_printer();
    PrintSettings settings;
    settings.pdf_folder = dir_.path();
    const QString name = QString::fromUtf8("Объявление № 17 от 18.12.2026");
    PreviewWindow window(blank, settings, nullptr, name);
    show_active(window);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Предварительный просмотр — ") + name);
    action(window, "printAction")->trigger();
    QFile printed(output());
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().contains(pdf_title(name)));

    for (const char* existing : {"", "Объявление № 17 от 18.12.2026.pdf", "Объявление № 17 от 18.12.2026 (2).pdf"}) {
        if (*existing != '\0') {
            QFile file(dir_.filePath(QString::fromUtf8(existing)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        action(window, "savePdfAction")->trigger();  // cancelled
    }
    EXPECT_EQ(pdf_proposed_, (QStringList{dir_.filePath(name + ".pdf"), dir_.filePath(name + " (2).pdf"),
                                          dir_.filePath(name + " (3).pdf")}));

    // A window given no name is today's unnumbered slip, its print job named so too.
    PreviewWindow unnamed(blank, settings);
    EXPECT_EQ(unnamed.document_name(), slip_name(QDate::currentDate()));
    show_active(unnamed);
    action(unnamed, "printAction")->trigger();
    QFile again(output());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_TRUE(again.readAll().contains(pdf_title(slip_name(QDate::currentDate()))));
}

// A name made of a typed date proposes a file in the folder chosen: what a
// file name cannot hold is "_", so "/" makes no folder of it.
TEST(FreePdfPath, KeepsATypedDateInsideTheFolder) {
    QTemporaryDir dir;
    EXPECT_EQ(free_pdf_path(dir.path(), QString::fromUtf8("Объявление от 31/02/2027")),
              dir.filePath(QString::fromUtf8("Объявление от 31_02_2027.pdf")));
    EXPECT_EQ(free_pdf_path(dir.path(), QString::fromUtf8("Объявление от ..\\a:b*?\"<>|\t")),
              dir.filePath(QString::fromUtf8("Объявление от .._a_b_______.pdf")));
}

// A home of the test's own, so that the documents folder is one it made.
class SavePdfFolder : public PrintPreviewTest {
protected:
    void SetUp() override {
        PrintPreviewTest::SetUp();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            saved_env_.emplace_back(name, qgetenv(name));
        }
        qputenv("HOME", dir_.filePath("home").toUtf8());
        qputenv("XDG_CONFIG_HOME", dir_.filePath("home/.config").toUtf8());
        ASSERT_TRUE(QDir().mkpath(dir_.filePath("home")));
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_env_) {
            qputenv(name, value);
        }
        PrintPreviewTest::TearDown();
    }
    QString today_name() const { return pdf_file_name(QDate::currentDate()); }

    std::vector<std::pair<const char*, QByteArray>> saved_env_;
};

TEST_F(SavePdfFolder, StartsInTheDocumentsFolderOrTheHomeWithTheNameOfToday) {
    install_fake_printer();
    PrintSettings settings;
    PreviewWindow window(blank, settings);
    show_active(window);
    action(window, "savePdfAction")->trigger();  // cancelled: nothing remembered
    ASSERT_TRUE(QDir().mkpath(dir_.filePath("home/Documents")));
    action(window, "savePdfAction")->trigger();
    EXPECT_EQ(pdf_proposed_,
              (QStringList{dir_.filePath("home/") + today_name(), dir_.filePath("home/Documents/") + today_name()}));
}

// The folder of the last save is where the next one starts, also in the next
// document's preview and after a printer setup.
TEST_F(SavePdfFolder, TheLastFolderIsRememberedForTheRun) {
    install_fake_printer();
    ASSERT_TRUE(QDir().mkpath(dir_.filePath("home/Documents")));
    ASSERT_TRUE(QDir().mkpath(dir_.filePath("elsewhere")));
    pdf_choice_ = dir_.filePath("elsewhere/mine.pdf");
    int previews = 0;
    install_fake_printer(true, [&](QDialog& window) {
        ++previews;
        show_active(window);
        action(window, "savePdfAction")->trigger();
        if (previews == 1) {
            action(window, "printSetupAction")->trigger();
        }
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    show_preview(blank, nullptr);
    show_preview(blank, nullptr);
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(pdf_proposed_, (QStringList{dir_.filePath("home/Documents/") + today_name(),
                                          dir_.filePath("elsewhere/") + today_name()}));
    EXPECT_EQ(pages_of(pdf_choice_).size(), 1u);
}

// The real file dialog opens in the proposed folder with the proposed name.
TEST_F(SavePdfFolder, TheFileDialogOpensOnTheProposedFile) {
    ASSERT_TRUE(QDir().mkpath(dir_.filePath("home/Documents")));
    PrintSettings settings;
    PreviewWindow window(blank, settings);
    show_active(window);
    QString directory;
    QString name;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), "savePdfDialog");
        directory = dialog->directory().absolutePath();
        name = dialog->selectedFiles().value(0);
        static_cast<QDialog*>(dialog)->accept();
    });
    action(window, "savePdfAction")->trigger();
    EXPECT_EQ(directory, dir_.filePath("home/Documents"));
    EXPECT_EQ(name, dir_.filePath("home/Documents/") + today_name());
    EXPECT_EQ(pages_of(name).size(), 1u);
    EXPECT_EQ(settings.pdf_folder, dir_.filePath("home/Documents"));
}

class PagePrinting : public PrintPreviewTest {};

TEST_F(PagePrinting, CopiesThePrinterCannotMakeAreFurtherSheetsAndARangeWithoutThePagePrintsNothing) {
    struct Case {
        PrintSettings settings;
        int sheets;
    };
    PrintSettings three;
    three.copies = 3;
    PrintSettings outside;
    outside.page_range = true;
    outside.from_page = 2;
    outside.to_page = 2;
    PrintSettings inside = outside;
    inside.from_page = 1;
    for (const Case& c : {Case{PrintSettings{}, 1}, Case{three, 3}, Case{outside, 0}, Case{inside, 1}}) {
        QFile::remove(output());
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output());
        apply_print_settings(c.settings, printer);
        int reported = 0;
        EXPECT_EQ(print_page(blank, printer, metrics,
                             [&](int sheet, int sheets) {
                                 EXPECT_EQ(sheet, reported + 1);
                                 EXPECT_EQ(sheets, c.sheets);
                                 reported = sheet;
                             }),
                  c.sheets);
        EXPECT_EQ(reported, c.sheets);
        EXPECT_EQ(pages_of(output()).size(), static_cast<std::size_t>(c.sheets));
    }
}

TEST_F(PagePrinting, SettingsReadBackFromThePrinterTheyWereAppliedTo) {
    PrintSettings settings;
    settings.copies = 2;
    settings.collate = false;
    settings.page_range = true;
    settings.from_page = 1;
    settings.to_page = 1;
    settings.orientation = QPageLayout::Portrait;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    apply_print_settings(settings, printer);
    EXPECT_TRUE(printer.fullPage());
    EXPECT_EQ(printer.pageLayout().mode(), QPageLayout::FullPageMode);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(read_print_settings(printer), settings);

    // "Print to file" chosen in the dialog goes on printing into that file.
    settings.output_file = output();
    QPrinter native(QPrinter::HighResolution);
    apply_print_settings(settings, native);
    EXPECT_EQ(native.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(native.outputFileName(), output());
    EXPECT_EQ(read_print_settings(native), settings);
}

}  // namespace
}  // namespace tarilon::ui
