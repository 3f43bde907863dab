#include "ui/help/help_window.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidgetItem>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "qtbridge/qt_text.h"
#include "richtext/headings.h"
#include "richtext/help_file.h"
#include "text/messages.h"
#include "ui/help/rich_text_document.h"
#include "ui/look/message_box.h"
#include "ui/look/window_placement.h"
#include "ui_help_window.h"

namespace tarilon::ui {

namespace {

// The paragraph a contents entry stands for.
constexpr int kParagraphRole = Qt::UserRole;

void fill_contents(QTreeWidget& tree, const std::vector<Heading>& found) {
    tree.clear();
    // The entries above the one being added, the nearest last, with their levels.
    std::vector<std::pair<int, QTreeWidgetItem*>> above;
    for (const Heading& h : found) {
        while (!above.empty() && above.back().first >= h.level) {
            above.pop_back();
        }
        auto* item = above.empty() ? new QTreeWidgetItem(&tree) : new QTreeWidgetItem(above.back().second);
        const QString text = QString::fromUtf8(h.text.data(), static_cast<qsizetype>(h.text.size()));
        item->setText(0, text);
        item->setToolTip(0, text);
        item->setData(0, kParagraphRole, static_cast<int>(h.paragraph));
        above.emplace_back(h.level, item);
    }
    tree.expandAll();
}

// The width the contents need to show every entry whole, indent and scroll bar included.
int contents_width(const QTreeWidget& tree) {
    int widest = 0;
    const QFontMetrics metrics(tree.font());
    std::function<void(const QTreeWidgetItem*, int)> measure = [&](const QTreeWidgetItem* item, int depth) {
        widest = std::max(widest, (depth + 1) * tree.indentation() + metrics.horizontalAdvance(item->text(0)));
        for (int i = 0; i < item->childCount(); ++i) {
            measure(item->child(i), depth + 1);
        }
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        measure(tree.topLevelItem(i), 0);
    }
    constexpr int kItemMargins = 16;  // the item's own margins and the frame
    return widest + kItemMargins + 2 * tree.frameWidth() + tree.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// The contents at most this part of the window's width: the text keeps the rest.
constexpr double kMaxContentsShare = 0.4;

// An entry wider than its room is broken between words onto further lines of
// the entry, so that every heading reads whole (a tree view does not wrap an
// entry by itself); its whole text stays its tooltip.
void wrap_entries(QTreeWidget& tree, int width) {
    const QFontMetrics metrics(tree.font());
    constexpr int kItemMargins = 16;
    std::function<void(QTreeWidgetItem*, int)> wrap = [&](QTreeWidgetItem* item, int depth) {
        const int room = width - (depth + 1) * tree.indentation() - kItemMargins - 2 * tree.frameWidth() -
                         tree.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const QStringList words = item->toolTip(0).split(' ', Qt::SkipEmptyParts);
        QStringList lines;
        for (const QString& word : words) {
            if (!lines.isEmpty() && metrics.horizontalAdvance(lines.back() + ' ' + word) <= room) {
                lines.back() += ' ' + word;
            } else {
                lines << word;
            }
        }
        item->setText(0, lines.join('\n'));
        for (int i = 0; i < item->childCount(); ++i) {
            wrap(item->child(i), depth + 1);
        }
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        wrap(tree.topLevelItem(i), 0);
    }
}

}  // namespace

HelpWindow::HelpWindow(std::filesystem::path program_dir, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::HelpWindow>()), program_dir_(std::move(program_dir)) {
    ui_->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui_->splitter->setStretchFactor(0, 0);
    ui_->splitter->setStretchFactor(1, 1);
    ui_->searchBar->hide();

    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, &HelpWindow::open_search);
    auto* again = new QShortcut(QKeySequence::FindNext, this);
    connect(again, &QShortcut::activated, this, [this] {
        if (ui_->searchBar->isHidden()) {
            open_search();
        } else {
            find_next();
        }
    });
    connect(ui_->findNextButton, &QPushButton::clicked, this, &HelpWindow::find_next);
    connect(ui_->searchEdit, &QLineEdit::textEdited, this, [this] { say({}, false); });
    // Enter in the search field searches instead of closing the window.
    ui_->searchEdit->installEventFilter(this);
    connect(ui_->contentsTree, &QTreeWidget::itemClicked, this,
            [this](const QTreeWidgetItem* item) { heading_chosen(item); });
    connect(ui_->contentsTree, &QTreeWidget::currentItemChanged, this,
            [this](const QTreeWidgetItem* item) { heading_chosen(item); });
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::show_help() {
    centre_on_screen(*this);
    exec();
}

void HelpWindow::showEvent(QShowEvent* event) {
    // A window given back by the system (restored, say) is no new showing.
    if (!event->spontaneous()) {
        ui_->searchBar->hide();
        ui_->searchHint->show();
        say({}, false);
        load();
        ui_->RichEdit->setFocus();
    }
    QDialog::showEvent(event);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->searchEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            find_next();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void HelpWindow::load() {
    guarded(this, [this] {
        // Read first: a failure leaves the view and the contents as they were.
        const RichText text = read_help_file(program_dir_);
        set_rich_text(*ui_->RichEdit->document(), text);
        ui_->RichEdit->moveCursor(QTextCursor::Start);
        const QSignalBlocker block(ui_->contentsTree);
        fill_contents(*ui_->contentsTree, headings(text));
        const int total = ui_->splitter->width();
        const int wanted = std::clamp(contents_width(*ui_->contentsTree), ui_->contentsTree->minimumWidth(),
                                      static_cast<int>(total * kMaxContentsShare));
        ui_->splitter->setSizes({wanted, total - wanted});
        wrap_entries(*ui_->contentsTree, wanted);
    });
}

void HelpWindow::open_search() {
    ui_->searchHint->hide();
    ui_->searchBar->show();
    ui_->searchEdit->setFocus(Qt::ShortcutFocusReason);
    ui_->searchEdit->selectAll();
}

void HelpWindow::say(const QString& text, bool problem) {
    ui_->searchStatus->setText(text);
    ui_->searchStatus->setStyleSheet(problem ? QStringLiteral("color: #b00000;") : QString());
}

void HelpWindow::find_next() {
    const QString needle = ui_->searchEdit->text();
    if (needle.isEmpty()) {
        say({}, false);
        return;
    }
    QTextEdit& view = *ui_->RichEdit;
    if (view.find(needle)) {
        say({}, false);
        return;
    }
    const QTextCursor before = view.textCursor();
    view.moveCursor(QTextCursor::Start);
    if (view.find(needle)) {
        say(to_qstring(message(Msg::HelpSearchWrapped)), false);
        return;
    }
    view.setTextCursor(before);
    say(to_qstring(message(Msg::HelpSearchNotFound, {from_qstring(needle)})), true);
}

void HelpWindow::heading_chosen(const QTreeWidgetItem* item) {
    if (item != nullptr) {
        show_paragraph(item->data(0, kParagraphRole).toInt());
    }
}

void HelpWindow::show_paragraph(int paragraph) {
    QTextEdit& view = *ui_->RichEdit;
    const QTextBlock block = view.document()->findBlockByNumber(paragraph);
    if (!block.isValid()) {
        return;
    }
    QTextCursor cursor(block);
    view.setTextCursor(cursor);
    const qreal top = view.document()->documentLayout()->blockBoundingRect(block).top();
    view.verticalScrollBar()->setValue(static_cast<int>(top));
}

}  // namespace tarilon::ui
