#include "ui/journal/journal_window.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>
#include <map>

#include "core/error.h"
#include "journal/journal_export.h"
#include "journal/journal_store.h"
#include "journal/settings_snapshot.h"
#include "qtbridge/qt_text.h"
#include "settings/organisations.h"
#include "ui/kind_name.h"
#include "ui/look/message_box.h"
#include "ui/look/window_placement.h"
#include "ui/print/preview_window.h"
#include "ui_journal_window.h"

namespace tarilon::ui {

// The entries read, and the positions of those the search and the filter keep.
class JournalTableModel : public QAbstractTableModel {
public:
    enum Column { MadeAt, Organisation, Number, Kind, Date, Total, Sources, Output, kColumns };

    void set_entries(std::vector<JournalEntry> entries) {
        entries_ = std::move(entries);
        made_at_.clear();
        for (const JournalEntry& e : entries_) {
            made_at_.emplace(e.id, e.made_at);
        }
        apply();
    }
    void set_search(std::string cp1251) {
        search_ = std::move(cp1251);
        apply();
    }
    void set_org(std::optional<std::string> org_id) {
        org_id_ = std::move(org_id);
        apply();
    }
    const std::vector<JournalEntry>& entries() const { return entries_; }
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
            return index.column() == Total || index.column() == Number ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                                       : QVariant();
        }
        if (role == Qt::ToolTipRole && index.column() == Output && e->reprint_of != 0) {
            const auto first = made_at_.find(e->reprint_of);
            return first == made_at_.end() ? QStringLiteral("Повторная печать")
                                           : QStringLiteral("Повторная печать объявления, записанного %1")
                                                 .arg(QString::fromStdString(made_at_display(first->second)));
        }
        if (role != Qt::DisplayRole) {
            return {};
        }
        switch (index.column()) {
            case MadeAt:
                return QString::fromStdString(made_at_display(e->made_at));
            case Organisation:
                return to_qstring(e->org_name);
            case Number:
                return to_qstring(e->document.number);
            case Kind:
                return kind_name(e->document.account_kind);
            case Date:
                return to_qstring(e->document.date_text);
            case Total:
                return to_qstring(e->document.total_text);
            case Sources:
                return to_qstring(joined_sources(e->document));
            case Output:
                return QString::fromStdString(output_title(*e));
            default:
                return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
            return {};
        }
        static constexpr const char* kTitles[] = {"Записано", "Организация", "№",         "Вид",
                                                  "Дата",     "Сумма",       "Источники", "Вывод"};
        return section >= 0 && section < kColumns ? QString::fromUtf8(kTitles[section]) : QVariant();
    }

private:
    void apply() {
        beginResetModel();
        shown_.clear();
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if ((!org_id_ || entries_[i].org_id == *org_id_) && entry_matches(entries_[i], search_)) {
                shown_.push_back(i);
            }
        }
        endResetModel();
    }

    std::vector<JournalEntry> entries_;
    std::map<std::int64_t, std::string> made_at_;  // of every entry by its id, for the reprints' note
    std::vector<std::size_t> shown_;
    std::string search_;
    std::optional<std::string> org_id_;
};

JournalWindow::JournalWindow(const std::filesystem::path& files_dir, OpenEntry open, ReprintEntry reprint,
                             QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::JournalWindow>()),
      files_dir_(files_dir),
      open_(std::move(open)),
      reprint_(std::move(reprint)),
      model_(std::make_unique<JournalTableModel>()) {
    ui_->setupUi(this);
    ui_->entryTable->setModel(model_.get());
    QHeaderView* header = ui_->entryTable->horizontalHeader();
    for (const auto& [column, width] : {std::pair{JournalTableModel::MadeAt, 115},
                                        {JournalTableModel::Organisation, 170},
                                        {JournalTableModel::Number, 45},
                                        {JournalTableModel::Kind, 85},
                                        {JournalTableModel::Date, 125},
                                        {JournalTableModel::Total, 80},
                                        {JournalTableModel::Sources, 190}}) {
        header->resizeSection(column, width);
    }
    // Rows of one height: the view need not measure ten thousand of them.
    ui_->entryTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui_->entryTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The note keeps its line when empty, so the list does not jump.
    ui_->settingsNote->clear();
    ui_->searchBox->installEventFilter(this);
    ui_->printButton->setEnabled(false);
    // Laid out now, so that the widgets have their sizes before the first showing.
    layout()->activate();

    connect(ui_->searchBox, &QLineEdit::textChanged, this,
            [this](const QString& text) { guarded(this, [&] { set_search(text); }); });
    connect(ui_->orgFilter, qOverload<int>(&QComboBox::activated), this, [this](int row) {
        guarded(this, [&] {
            const QVariant id = ui_->orgFilter->itemData(row);
            set_organisation_filter(id.isValid() ? std::optional(from_qstring(id.toString())) : std::nullopt);
        });
    });
    connect(ui_->openButton, &QPushButton::clicked, this, guarded_slot(this, [this] { open_current(); }));
    connect(ui_->printButton, &QPushButton::clicked, this, guarded_slot(this, [this] { print_current(); }));
    connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, this, [this] {
        if (ui_->printButton->isEnabled()) {
            ui_->printButton->click();
        }
    });
    connect(ui_->exportButton, &QPushButton::clicked, this, guarded_slot(this, [this] { export_csv(); }));
    connect(ui_->closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->entryTable, &QAbstractItemView::doubleClicked, this, guarded_slot(this, [this] { open_current(); }));
    connect(ui_->entryTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded_slot(this, [this] { update_current(); }));
}

JournalWindow::~JournalWindow() = default;

void JournalWindow::show_journal() {
    // Each showing starts afresh: the last search and choice are not the next one's.
    {
        const QSignalBlocker block(ui_->searchBox);
        ui_->searchBox->clear();
    }
    model_->set_search({});
    {
        const QSignalBlocker block(ui_->orgFilter);
        ui_->orgFilter->setCurrentIndex(0);
    }
    model_->set_org(std::nullopt);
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
        name_organisations(entries, OrganisationStore(files_dir_).list());
    } catch (...) {
        show_exception(this, std::current_exception());
    }
    model_->set_entries(std::move(entries));
    fill_organisations();
    select_row(0);
}

// "Все организации", then the organisations there are, then those that are
// gone but have slips, under the name they had.
void JournalWindow::fill_organisations() {
    std::vector<std::pair<std::string, QString>> organisations;  // id and name
    try {
        for (const Organisation& org : OrganisationStore(files_dir_).list()) {
            organisations.emplace_back(org.id, to_qstring(org.name));
        }
    } catch (const Error&) {
        // The list shows the slips all the same; only the filter lacks the names.
    }
    for (const JournalEntry& e : model_->entries()) {
        if (std::none_of(organisations.begin(), organisations.end(),
                         [&](const auto& org) { return org.first == e.org_id; })) {
            organisations.emplace_back(e.org_id, to_qstring(e.org_name) + QStringLiteral(" (удалена)"));
        }
    }
    const QVariant chosen = ui_->orgFilter->currentData();
    const QSignalBlocker block(ui_->orgFilter);
    ui_->orgFilter->clear();
    ui_->orgFilter->addItem(QStringLiteral("Все организации"));
    for (const auto& [id, name] : organisations) {
        ui_->orgFilter->addItem(name, to_qstring(id));
    }
    const int row = chosen.isValid() ? ui_->orgFilter->findData(chosen) : 0;
    ui_->orgFilter->setCurrentIndex(std::max(0, row));
    if (row < 0) {
        model_->set_org(std::nullopt);  // the one chosen has neither slips nor a file now
    }
    const bool several = organisations.size() > 1;
    ui_->orgFilter->setVisible(several);
    ui_->entryTable->setColumnHidden(JournalTableModel::Organisation, !several);
}

void JournalWindow::set_search(const QString& text) {
    model_->set_search(from_qstring(text));
    select_row(0);
}

void JournalWindow::set_organisation_filter(const std::optional<std::string>& org_id) {
    const int row = org_id ? ui_->orgFilter->findData(to_qstring(*org_id)) : 0;
    ui_->orgFilter->setCurrentIndex(std::max(0, row));
    model_->set_org(row > 0 ? org_id : std::nullopt);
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
    ui_->printButton->setEnabled(entry != nullptr && reprint_);
    const auto total = static_cast<qsizetype>(model_->total_count());
    ui_->countLabel->setText(total == 0 ? QStringLiteral("Журнал пуст")
                             : model_->rowCount() == total
                                 ? QStringLiteral("Записей: %1").arg(total)
                                 : QStringLiteral("Найдено: %1 из %2").arg(model_->rowCount()).arg(total));
    bool changed = false;
    if (entry != nullptr && store_) {
        try {
            // Against the slip's own organisation; one removed since has nothing to compare with.
            const std::optional<Organisation> org = OrganisationStore(files_dir_).find_id(entry->org_id);
            changed = org && settings_differ(store_->settings_of(entry->id),
                                             stored_document_settings(files_dir_, *org, entry->document.account_kind));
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
    if (confirm_open_ && !confirm_open_(chosen, *this)) {
        return;
    }
    accept();
    if (open_) {
        open_(chosen);
    }
}

void JournalWindow::print_current() {
    const JournalEntry* entry = current_entry();
    if (entry == nullptr || !reprint_) {
        return;
    }
    const JournalEntry chosen = *entry;
    if (reprint_(chosen, *this)) {
        load();  // the new entry, newest, first in the list
    }
}

void JournalWindow::export_csv() {
    const QString folder = export_folder_.isEmpty() ? documents_folder() : export_folder_;
    const QString proposed = QDir(folder).filePath(
        QStringLiteral("Журнал объявлений %1.csv").arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
    QString path;
    if (choose_file_) {
        path = choose_file_(this, proposed);
    } else {
        QFileDialog dialog(this, QStringLiteral("Экспорт журнала"), QString(),
                           QStringLiteral("Файлы CSV (*.csv);;Все файлы (*)"));
        dialog.setObjectName(QStringLiteral("exportDialog"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        dialog.setDirectory(QFileInfo(proposed).path());
        dialog.selectFile(QFileInfo(proposed).fileName());
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            path = dialog.selectedFiles().front();
        }
    }
    if (path.isEmpty()) {
        return;
    }
    export_folder_ = QFileInfo(path).absolutePath();
    JournalQuery query;
    const QVariant org = ui_->orgFilter->currentData();
    if (org.isValid()) {
        query.org_id = from_qstring(org.toString());
    }
    export_journal_csv(files_dir_, query, to_path(path));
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
