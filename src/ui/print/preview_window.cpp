#include "ui/print/preview_window.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMarginsF>
#include <QMessageBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>
#include <filesystem>

#include "core/application_title.h"
#include "core/error.h"
#include "document/document_filling.h"
#include "files/file_error.h"
#include "files/files_place.h"
#include "qtbridge/qt_text.h"
#include "render/page_painter.h"
#include "render/page_render.h"
#include "render/qt_font_metrics.h"
#include "text/date_words.h"
#include "text/messages.h"
#include "ui/look/message_box.h"
#include "ui/look/window_placement.h"
#include "ui/print/page_printing.h"
#include "ui_preview_window.h"

namespace tarilon::ui {

namespace {

PreviewHooks& hooks() {
    static PreviewHooks h;
    return h;
}

bool has_printer() {
    if (hooks().has_printer) {
        return hooks().has_printer();
    }
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

std::unique_ptr<QPrinter> make_printer(const PrintSettings& settings) {
    if (hooks().make_printer) {
        return hooks().make_printer(settings);
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    apply_print_settings(settings, *printer);
    return printer;
}

bool setup_dialog(QPrinter& printer, QWidget* parent, bool& keep_copies) {
    if (hooks().setup_dialog) {
        return hooks().setup_dialog(printer, parent, keep_copies);
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Настройка принтера"));
    dialog.setMinMax(1, kPageCount);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies);
    // The dialog only chooses the settings; printing is the preview's own
    // command. Qt's own dialog would confirm with "Печать"; the system's
    // dialog (Windows) has a button box of its own and keeps its wording.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (QPushButton* confirm = buttons->button(QDialogButtonBox::Ok)) {
            confirm->setText(QStringLiteral("&Сохранить"));
        }
    }
    // "Запомнить" beside the copies where Qt's own dialog shows them, else on a page of its own.
    auto* keep = new QCheckBox(QStringLiteral("&Запомнить число экземпляров для следующих объявлений"));
    keep->setObjectName(QStringLiteral("keepCopies"));
    keep->setChecked(keep_copies);
    auto* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"));
    QWidget* holder = copies != nullptr ? copies->parentWidget() : nullptr;
    if (holder != nullptr && holder->layout() != nullptr) {
        holder->layout()->addWidget(keep);
    } else {
        auto* page = new QWidget;
        page->setWindowTitle(QStringLiteral("Экземпляры"));
        (new QVBoxLayout(page))->addWidget(keep);
        dialog.setOptionTabs({page});
    }
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    if (confirmed) {
        keep_copies = keep->isChecked();
    }
    return confirmed;
}

QString choose_pdf_path(QWidget* parent, const QString& proposed) {
    if (hooks().choose_pdf_path) {
        return hooks().choose_pdf_path(parent, proposed);
    }
    QFileDialog dialog(parent, QStringLiteral("Сохранить в PDF"), QString(), QStringLiteral("Файлы PDF (*.pdf)"));
    dialog.setObjectName(QStringLiteral("savePdfDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setDirectory(QFileInfo(proposed).path());
    dialog.selectFile(QFileInfo(proposed).fileName());
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                   : QString();
}

// With no printer installed: says so; true when the user chose to save as PDF instead.
bool offer_pdf_without_printer(QWidget* parent) {
    QMessageBox box(QMessageBox::Warning, to_qstring(application_title()), to_qstring(message(Msg::NoPrinter)),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("noPrinterBox"));
    QPushButton* save = box.addButton(QStringLiteral("Сохранить в PDF…"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    fit_title(box);
    box.exec();
    return box.clickedButton() == save;
}

}  // namespace

QString slip_name(const QDate& date, const QString& number) {
    const QString day = date.toString(QStringLiteral("dd.MM.yyyy"));
    return number.isEmpty() ? QStringLiteral("Объявление от %1").arg(day)
                            : QStringLiteral("Объявление № %1 от %2").arg(number, day);
}

QString slip_name(const DepositEntry& entry, const QDate& today) {
    const std::optional<CalendarDate> date = date_from_words(entry.date_text);
    return slip_name(date ? QDate(date->year, date->month, date->day) : today, to_qstring(entry.number));
}

QString pdf_file_name(const QDate& date, const QString& number) {
    return slip_name(date, number) + QStringLiteral(".pdf");
}

QString free_pdf_path(const QString& folder, const QString& typed_name) {
    // A name made of a typed date may hold what a file name cannot: "/" would be a folder.
    QString name = typed_name;
    for (QChar& c : name) {
        if (c.unicode() < 32 || QStringLiteral("<>:\"/\\|?*").contains(c)) {
            c = u'_';
        }
    }
    const QDir dir(folder);
    QString path = dir.filePath(name + QStringLiteral(".pdf"));
    // Far more than one folder holds of one day's slips; past it the name is proposed as it is.
    for (int n = 2; n <= 1000 && QFileInfo::exists(path); ++n) {
        path = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(name).arg(n));
    }
    return path;
}

QString pdf_folder(const PrintSettings& settings) {
    return settings.pdf_folder.isEmpty() ? documents_folder() : settings.pdf_folder;
}

QString documents_folder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void set_preview_hooks(PreviewHooks h) { hooks() = std::move(h); }

PreviewWindow::PreviewWindow(DisplayList page, PrintSettings& settings, QWidget* parent, const QString& name)
    : QDialog(parent),
      ui_(std::make_unique<Ui::PrintPreview>()),
      page_(std::move(page)),
      settings_(settings),
      screen_printer_(QPrinter::HighResolution),
      name_(name.isEmpty() ? slip_name(QDate::currentDate()) : name) {
    ui_->setupUi(this);
    // The window says what it shows: the slip as its PDF would be named.
    setWindowTitle(QStringLiteral("Предварительный просмотр — %1").arg(name_));
    // A PDF printer: the preview needs no installed printer and asks none.
    screen_printer_.setOutputFormat(QPrinter::PdfFormat);
    apply_print_settings(settings_, screen_printer_);
    screen_printer_.setDocName(name_);

    page_box_ = new QSpinBox(this);
    page_box_->setObjectName(QStringLiteral("pageNumberBox"));
    page_box_->setRange(1, kPageCount);
    page_box_->setToolTip(QStringLiteral("Номер страницы"));
    ui_->toolBar->insertWidget(ui_->lastPageAction, page_box_);
    // The buttons keep their captions' Alt letters (a tool button takes the
    // action's text without them unless told).
    for (QAction* action : ui_->toolBar->actions()) {
        if (!action->text().isEmpty()) {
            action->setIconText(action->text());
        }
    }

    // A text the form cannot hold whole is said in one line above the page.
    const std::string unfitted = unfitted_message(page_.unfitted);
    if (!unfitted.empty()) {
        auto* warning = new QLabel(to_qstring(unfitted), this);
        warning->setObjectName(QStringLiteral("unfittedWarning"));
        warning->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; padding: 4px; }"));
        ui_->pageLayout->addWidget(warning);
    }

    view_ = new QPrintPreviewWidget(&screen_printer_, this);
    view_->setObjectName(QStringLiteral("previewView"));
    view_->setZoomMode(QPrintPreviewWidget::FitToWidth);
    ui_->pageLayout->addWidget(view_, 1);

    connect(view_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { guarded(this, [&] { paint(printer); }); });
    connect(view_, &QPrintPreviewWidget::previewChanged, this, guarded_slot(this, [this] { update_page_box(); }));
    connect(page_box_, &QSpinBox::valueChanged, this,
            [this](int number) { guarded(this, [&] { go_to_page(number); }); });
    connect(ui_->fitPageAction, &QAction::triggered, this, guarded_slot(this, [this] { fit_page(); }));
    connect(ui_->zoom100Action, &QAction::triggered, this, guarded_slot(this, [this] { zoom_100(); }));
    connect(ui_->fitWidthAction, &QAction::triggered, this, guarded_slot(this, [this] { fit_width(); }));
    connect(ui_->firstPageAction, &QAction::triggered, this, guarded_slot(this, [this] { go_to_page(1); }));
    connect(ui_->previousPageAction, &QAction::triggered, this,
            guarded_slot(this, [this] { go_to_page(view_->currentPage() - 1); }));
    connect(ui_->nextPageAction, &QAction::triggered, this,
            guarded_slot(this, [this] { go_to_page(view_->currentPage() + 1); }));
    connect(ui_->lastPageAction, &QAction::triggered, this,
            guarded_slot(this, [this] { go_to_page(view_->pageCount()); }));
    connect(ui_->printSetupAction, &QAction::triggered, this, guarded_slot(this, [this] { printer_setup(); }));
    connect(ui_->printAction, &QAction::triggered, this, guarded_slot(this, [this] { print(); }));
    connect(ui_->savePdfAction, &QAction::triggered, this, guarded_slot(this, [this] { save_pdf(); }));
    connect(ui_->closeAction, &QAction::triggered, this, &QDialog::reject);

    // A window manager maximises the window; without one the state alone
    // changes nothing, so the window also takes the screen's whole working area.
    fill_available_area(*this, parent);
    setWindowState(windowState() | Qt::WindowMaximized);
    view_->setFocus();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::paint(QPrinter* printer) { paint_display_list(*printer, page_, metrics_); }

void PreviewWindow::update_page_box() {
    const QSignalBlocker block(page_box_);
    page_box_->setRange(1, std::max(1, view_->pageCount()));
    page_box_->setValue(view_->currentPage());
}

void PreviewWindow::fit_page() { view_->fitInView(); }

void PreviewWindow::zoom_100() {
    view_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    view_->setZoomFactor(1.0);
}

void PreviewWindow::fit_width() { view_->fitToWidth(); }

void PreviewWindow::go_to_page(int page) {
    view_->setCurrentPage(std::clamp(page, 1, std::max(1, view_->pageCount())));
    update_page_box();
}

void PreviewWindow::printer_setup() {
    std::unique_ptr<QPrinter> printer = make_printer(settings_);
    bool keep_copies = settings_.keep_copies;
    if (!setup_dialog(*printer, this, keep_copies)) {
        return;
    }
    PrintSettings chosen = read_print_settings(*printer);
    chosen.pdf_folder = settings_.pdf_folder;
    chosen.keep_copies = keep_copies;
    settings_ = chosen;
    apply_print_settings(settings_, screen_printer_);
    view_->setOrientation(settings_.orientation);
    view_->updatePreview();
}

void PreviewWindow::print() { print_page_now(page_, this, settings_, page_sent_, name_, description_); }

void PreviewWindow::save_pdf() { save_page_pdf(page_, this, settings_, page_sent_, name_, description_); }

bool print_page_now(const DisplayList& page, QWidget* parent, PrintSettings& settings, const PageSent& sent,
                    const QString& name, const PdfDescription& description) {
    if (!has_printer()) {
        if (offer_pdf_without_printer(parent)) {
            return save_page_pdf(page, parent, settings, sent, name, description);
        }
        return false;
    }
    QProgressDialog progress(QStringLiteral("Идёт печать…"), QString(), 0, 1, parent);
    progress.setObjectName(QStringLiteral("printProgress"));
    progress.setWindowTitle(QStringLiteral("Печать"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setValue(0);
    progress.show();
    std::unique_ptr<QPrinter> printer = make_printer(settings);
    // The print queue lists the job by the document's name.
    printer->setDocName(name);
    const QtFontMetrics metrics;
    const int sheets = print_page(page, *printer, metrics, [&progress](int sheet, int sheet_count) {
        progress.setMaximum(sheet_count);
        progress.setLabelText(QStringLiteral("Печать листа %1 из %2").arg(sheet).arg(sheet_count));
        progress.setValue(sheet - 1);
    });
    progress.setValue(progress.maximum());
    progress.close();
    if (sheets > 0 && sent) {
        sent(*parent, PageOutput{false, std::max(1, printer->copyCount()), printer->printerName()});
    }
    return sheets > 0;
}

bool save_page_pdf(const DisplayList& page, QWidget* parent, PrintSettings& settings, const PageSent& sent,
                   const QString& name, const PdfDescription& description) {
    const QString path = choose_pdf_path(parent, free_pdf_path(pdf_folder(settings), name));
    if (path.isEmpty()) {
        return false;
    }
    settings.pdf_folder = QFileInfo(path).absolutePath();
    PdfDescription d = description;
    if (d.title.isEmpty()) {
        d.title = name;
    }
    const bool written = guarded(parent, [&] {
        if (is_program_file(settings.files_dir, to_path(path))) {
            throw Error(message(Msg::OutputOverProgramFile, {path_text(to_path(path).lexically_normal())}));
        }
        write_page_pdf(page, to_path(path), settings.orientation, d);
    });
    if (written && sent) {
        sent(*parent, PageOutput{true, 1, QFileInfo(path).absoluteFilePath()});
    }
    return written;
}

void print_without_preview(const DisplayList& page, QWidget* parent, const PageSent& sent, const QString& name,
                           const PdfDescription& description) {
    const std::string unfitted = unfitted_message(page.unfitted);
    if (!unfitted.empty() && !ask_question(parent, message(Msg::PrintUnfitted, {unfitted}))) {
        return;
    }
    print_page_now(page, parent, run_print_settings(), sent, name, description);
    slip_done(run_print_settings());
}

void show_preview(const DisplayList& page, QWidget* parent, const PageSent& sent, const QString& name,
                  const PdfDescription& description) {
    show_preview(page, parent, run_print_settings(), sent, name, description);
}

void show_preview(const DisplayList& page, QWidget* parent, PrintSettings& settings, const PageSent& sent,
                  const QString& name, const PdfDescription& description) {
    PreviewWindow window(page, settings, parent, name);
    window.set_page_sent(sent);
    window.set_pdf_description(description);
    if (hooks().exec) {
        hooks().exec(window);
    } else {
        window.exec();
    }
    slip_done(settings);
}

}  // namespace tarilon::ui
