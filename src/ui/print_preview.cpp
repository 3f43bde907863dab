#include "ui/print_preview.h"

#include <QFileDialog>
#include <QMarginsF>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QSpinBox>
#include <QToolBar>
#include <filesystem>

#include "document/doc_template.h"
#include "qtbridge/qt_text.h"
#include "render/page_render.h"
#include "ui/message_box.h"
#include "ui/page_printing.h"
#include "ui_print_preview.h"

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

bool setup_dialog(QPrinter& printer, QWidget* parent) {
    if (hooks().setup_dialog) {
        return hooks().setup_dialog(printer, parent);
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Printer setup"));
    dialog.setMinMax(1, kPageCount);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

QString choose_pdf_path(QWidget* parent) {
    if (hooks().choose_pdf_path) {
        return hooks().choose_pdf_path(parent);
    }
    QFileDialog dialog(parent, QStringLiteral("Save as PDF"), QString(), QStringLiteral("PDF files (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(QStringLiteral("document.pdf"));
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                   : QString();
}

}  // namespace

void set_preview_hooks(PreviewHooks h) { hooks() = std::move(h); }

PreviewWindow::PreviewWindow(const DocTemplate& doc, PrintSettings& settings, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::PrintPreview>()),
      doc_(doc),
      settings_(settings),
      screen_printer_(QPrinter::HighResolution) {
    ui_->setupUi(this);
    // A PDF printer: the preview needs no installed printer and asks none.
    screen_printer_.setOutputFormat(QPrinter::PdfFormat);
    apply_print_settings(settings_, screen_printer_);

    page_box_ = new QSpinBox(this);
    page_box_->setObjectName(QStringLiteral("pageNumberBox"));
    page_box_->setRange(1, kPageCount);
    page_box_->setToolTip(QStringLiteral("Page number"));
    ui_->toolBar->insertWidget(ui_->lastPageAction, page_box_);

    view_ = new QPrintPreviewWidget(&screen_printer_, this);
    view_->setObjectName(QStringLiteral("previewView"));
    view_->setZoomMode(QPrintPreviewWidget::FitToWidth);
    ui_->pageLayout->addWidget(view_, 1);

    connect(view_, &QPrintPreviewWidget::paintRequested, this, &PreviewWindow::paint);
    connect(view_, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::update_page_box);
    connect(page_box_, &QSpinBox::valueChanged, this, &PreviewWindow::go_to_page);
    connect(ui_->fitPageAction, &QAction::triggered, this, &PreviewWindow::fit_page);
    connect(ui_->zoom100Action, &QAction::triggered, this, &PreviewWindow::zoom_100);
    connect(ui_->fitWidthAction, &QAction::triggered, this, &PreviewWindow::fit_width);
    connect(ui_->firstPageAction, &QAction::triggered, this, [this] { go_to_page(1); });
    connect(ui_->previousPageAction, &QAction::triggered, this, [this] { go_to_page(view_->currentPage() - 1); });
    connect(ui_->nextPageAction, &QAction::triggered, this, [this] { go_to_page(view_->currentPage() + 1); });
    connect(ui_->lastPageAction, &QAction::triggered, this, [this] { go_to_page(view_->pageCount()); });
    connect(ui_->printSetupAction, &QAction::triggered, this, &PreviewWindow::printer_setup);
    connect(ui_->printAction, &QAction::triggered, this, &PreviewWindow::print);
    connect(ui_->savePdfAction, &QAction::triggered, this, &PreviewWindow::save_pdf);
    connect(ui_->closeAction, &QAction::triggered, this, &QDialog::reject);

    setWindowState(windowState() | Qt::WindowMaximized);
    view_->setFocus();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::paint(QPrinter* printer) { render_page(doc_, *printer); }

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
    if (!setup_dialog(*printer, this)) {
        return;
    }
    settings_ = read_print_settings(*printer);
    apply_print_settings(settings_, screen_printer_);
    view_->setOrientation(settings_.orientation);
    view_->updatePreview();
}

void PreviewWindow::print() {
    if (!has_printer()) {
        return;
    }
    QProgressDialog progress(QStringLiteral("Printing…"), QString(), 0, 1, this);
    progress.setObjectName(QStringLiteral("printProgress"));
    progress.setWindowTitle(QStringLiteral("Print"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setValue(0);
    progress.show();
    std::unique_ptr<QPrinter> printer = make_printer(settings_);
    print_page(doc_, *printer, [&progress](int sheet, int sheets) {
        progress.setMaximum(sheets);
        progress.setLabelText(QStringLiteral("Printing page %1 of %2").arg(sheet).arg(sheets));
        progress.setValue(sheet - 1);
    });
    progress.setValue(progress.maximum());
}

void PreviewWindow::save_pdf() {
    const QString path = choose_pdf_path(this);
    if (path.isEmpty()) {
        return;
    }
    guarded(this, [&] { write_page_pdf(doc_, to_path(path), settings_.orientation); });
}

void show_preview(const DocTemplate& doc, QWidget* parent) { show_preview(doc, parent, run_print_settings()); }

void show_preview(const DocTemplate& doc, QWidget* parent, PrintSettings& settings) {
    PreviewWindow window(doc, settings, parent);
    if (hooks().exec) {
        hooks().exec(window);
        return;
    }
    window.exec();
}

}  // namespace tarilon::ui
