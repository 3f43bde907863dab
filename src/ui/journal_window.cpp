#include "ui/journal_window.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>

#include "core/error.h"
#include "journal/journal_store.h"
#include "journal/settings_snapshot.h"
#include "qtbridge/qt_text.h"
#include "ui/kind_name.h"
#include "ui/message_box.h"
#include "ui/window_placement.h"
#include "ui_journal_window.h"

namespace tarilon::ui {

// The entries read, and the positions of those the search keeps.
class JournalTableModel : public QAbstractTableModel {
public:
    enum Column { MadeAt, Kind, Date, Total, Sources, kColumns };

    void set_entries(std::vector<JournalEntry> entries) {
        entries_ = std::move(entries);
        apply();
    }
    void set_search(std::string cp1251) {
        search_ = std::move(cp1251);
        apply();
    }
    std::size_t total_count() const { return entries_.size(); }
    const JournalEntry* shown(int row) const {
        return row >= 0 && row < static_cast<int>(shown_.size()) ? &entries_[shown_[static_cast<std::size_t>(row)]]
                                                                 : nullptr;
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(shown_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumns; }

    QVariant data(const QModelIndex& index, int role) const override {
        const JournalEntry* e = shown(index.row());
        if (e == nullptr) {
            return {};
        }
        if (role == Qt::TextAlignmentRole) {
            return index.column() == Total ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        }
        if (role != Qt::DisplayRole) {
            return {};
        }
        switch (index.column()) {
            case MadeAt:
                return QString::fromStdString(made_at_display(e->made_at));
            case Kind:
                return kind_name(e->document.account_kind);
            case Date:
                return to_qstring(e->document.date_text);
            case Total:
                return to_qstring(e->document.total_text);
            case Sources:
                return to_qstring(joined_sources(e->document));
            default:
                return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
            return {};
        }
        static constexpr const char* kTitles[] = {"Записано", "Вид", "Дата", "Сумма", "Источники"};
        return section >= 0 && section < kColumns ? QString::fromUtf8(kTitles[section]) : QVariant();
    }

private:
    void apply() {
        beginResetModel();
        shown_.clear();
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entry_matches(entries_[i], search_)) {
                shown_.push_back(i);
            }
        }
        endResetModel();
    }

    std::vector<JournalEntry> entries_;
    std::vector<std::size_t> shown_;
    std::string search_;
};

JournalWindow::JournalWindow(const std::filesystem::path& files_dir, OpenEntry open, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::JournalWindow>()),
      files_dir_(files_dir),
      settings_file_(files_dir / "settings.ini"),
      open_(std::move(open)),
      model_(std::make_unique<JournalTableModel>()) {
    ui_->setupUi(this);
    ui_->entryTable->setModel(model_.get());
    QHeaderView* header = ui_->entryTable->horizontalHeader();
    for (const auto& [column, width] : {std::pair{JournalTableModel::MadeAt, 120},
                                        {JournalTableModel::Kind, 95},
                                        {JournalTableModel::Date, 130},
                                        {JournalTableModel::Total, 90}}) {
        header->resizeSection(column, width);
    }
    // Rows of one height: the view need not measure ten thousand of them.
    ui_->entryTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui_->entryTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The note keeps its line when empty, so the list does not jump.
    ui_->settingsNote->clear();
    ui_->searchBox->installEventFilter(this);
    // Laid out now, so that the widgets have their sizes before the first showing.
    layout()->activate();

    connect(ui_->searchBox, &QLineEdit::textChanged, this,
            [this](const QString& text) { guarded(this, [&] { set_search(text); }); });
    connect(ui_->openButton, &QPushButton::clicked, this, guarded_slot(this, [this] { open_current(); }));
    connect(ui_->closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->entryTable, &QAbstractItemView::doubleClicked, this, guarded_slot(this, [this] { open_current(); }));
    connect(ui_->entryTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded_slot(this, [this] { update_current(); }));
}

JournalWindow::~JournalWindow() = default;

void JournalWindow::show_journal() {
    load();
    ui_->searchBox->setFocus();
    centre_on_screen(*this);
    exec();
}

void JournalWindow::load() {
    std::vector<JournalEntry> entries;
    store_.reset();
    try {
        std::optional<JournalStore> store = JournalStore::open_for_reading(files_dir_);
        if (store) {
            entries = store->list();
            store_ = std::make_unique<JournalStore>(std::move(*store));
        }
    } catch (...) {
        show_exception(this, std::current_exception());
    }
    model_->set_entries(std::move(entries));
    select_row(0);
}

void JournalWindow::set_search(const QString& text) {
    model_->set_search(from_qstring(text));
    select_row(0);
}

int JournalWindow::shown_count() const { return model_->rowCount(); }

const JournalEntry* JournalWindow::shown_entry(int row) const { return model_->shown(row); }

const JournalEntry* JournalWindow::current_entry() const {
    return model_->shown(ui_->entryTable->currentIndex().row());
}

void JournalWindow::select_row(int row) {
    if (row >= 0 && row < model_->rowCount()) {
        ui_->entryTable->setCurrentIndex(model_->index(row, 0));
    }
    update_current();
}

void JournalWindow::update_current() {
    const JournalEntry* entry = current_entry();
    ui_->openButton->setEnabled(entry != nullptr);
    const auto total = static_cast<qsizetype>(model_->total_count());
    ui_->countLabel->setText(total == 0 ? QStringLiteral("Журнал пуст")
                             : model_->rowCount() == total
                                 ? QStringLiteral("Записей: %1").arg(total)
                                 : QStringLiteral("Найдено: %1 из %2").arg(model_->rowCount()).arg(total));
    bool changed = false;
    if (entry != nullptr && store_) {
        try {
            changed = settings_differ(store_->settings_of(entry->id),
                                      stored_document_settings(settings_file_, entry->document.account_kind));
        } catch (const Error&) {
            // Only the note depends on it; opening the entry does not.
            changed = false;
        }
    }
    ui_->settingsNote->setText(changed ? QStringLiteral("Реквизиты с тех пор изменены") : QString());
}

void JournalWindow::open_current() {
    const JournalEntry* entry = current_entry();
    if (entry == nullptr) {
        return;
    }
    const JournalEntry chosen = *entry;
    accept();
    if (open_) {
        open_(chosen);
    }
}

bool JournalWindow::eventFilter(QObject* watched, QEvent* event) {
    // Up and Down in the search box move through the list.
    if (watched == ui_->searchBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            QCoreApplication::sendEvent(ui_->entryTable, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tarilon::ui
