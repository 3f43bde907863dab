#include "ui/journal/journal_window.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QThreadPool>
#include <algorithm>
#include <exception>
#include <mutex>

#include "core/error.h"
#include "journal/day_register.h"
#include "journal/journal_export.h"
#include "journal/journal_store.h"
#include "journal/settings_snapshot.h"
#include "qtbridge/qt_text.h"
#include "settings/organisations.h"
#include "text/number_format.h"
#include "ui/kind_name.h"
#include "ui/look/message_box.h"
#include "ui/look/window_placement.h"
#include "ui/print/preview_window.h"
#include "ui_journal_window.h"

namespace tarilon::ui {

// The rows shown: either the journal's listing for the organisation chosen,
// read a page at a time as the view scrolls to it, or the entries a search
// found, all of them at once.
class JournalTableModel : public QAbstractTableModel {
public:
    enum Column { MadeAt, Organisation, Number, Kind, Date, Total, Sources, Output, kColumns };
    static constexpr std::size_t kPage = 200;

    // The listing of `store` (nullptr: no journal) for the query's
    // organisation and days, the entries named as `organisations` name them now. A page that cannot
    // be read ends the listing there and throws.
    void show_pages(const JournalStore* store, JournalQuery query, std::vector<tarilon::Organisation> organisations) {
        beginResetModel();
        store_ = store;
        query_ = std::move(query);
        query_.text.clear();
        organisations_ = std::move(organisations);
        rows_.clear();
        paged_ = true;
        available_ = 0;
        try {
            available_ = store_ != nullptr ? static_cast<std::size_t>(store_->count(query_)) : 0;
            read_page();
        } catch (...) {
            available_ = rows_.size();
            endResetModel();
            throw;
        }
        endResetModel();
    }
    void show_found(std::vector<JournalEntry> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        paged_ = false;
        available_ = rows_.size();
        endResetModel();
    }
    // Every row of the listing or of the search, as many as there are.
    std::size_t available() const { return available_; }
    const JournalEntry* shown(int row) const {
        return row >= 0 && row < static_cast<int>(rows_.size()) ? &rows_[static_cast<std::size_t>(row)] : nullptr;
    }

    bool canFetchMore(const QModelIndex& parent) const override {
        return !parent.isValid() && paged_ && rows_.size() < available_;
    }
    void fetchMore(const QModelIndex& parent) override {
        if (!canFetchMore(parent)) {
            return;
        }
        std::vector<JournalEntry> page;
        try {
            page = store_->list_page(query_, &rows_.back(), kPage);
        } catch (const Error&) {
            // Asked for while the view paints: the listing ends where it could be read.
        }
        if (page.empty()) {
            available_ = rows_.size();
            return;
        }
        name_organisations(page, organisations_);
        const int first = static_cast<int>(rows_.size());
        beginInsertRows({}, first, first + static_cast<int>(page.size()) - 1);
        rows_.insert(rows_.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
        endInsertRows();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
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
            std::optional<std::string> first;
            try {
                first = store_ != nullptr ? store_->made_at_of(e->reprint_of) : std::nullopt;
            } catch (const Error&) {
                // The note is only less precise.
            }
            return !first ? QStringLiteral("Повторная печать")
                          : QStringLiteral("Повторная печать объявления, записанного %1")
                                .arg(QString::fromStdString(made_at_display(*first)));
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

    // The store the tooltips ask; kept by the window while the model shows its rows.
    void set_store(const JournalStore* store) { store_ = store; }

    // Whether the rows are the listing's, read as the view scrolls.
    bool paged() const { return paged_; }
    const std::vector<JournalEntry>& rows() const { return rows_; }

private:
    void read_page() {
        if (store_ == nullptr || available_ == 0) {
            return;
        }
        rows_ = store_->list_page(query_, nullptr, kPage);
        name_organisations(rows_, organisations_);
    }

    const JournalStore* store_ = nullptr;
    JournalQuery query_;
    std::vector<tarilon::Organisation> organisations_;
    std::vector<JournalEntry> rows_;
    bool paged_ = true;
    std::size_t available_ = 0;
};

// What a search is given, and what it gives back.
struct SearchJob {
    std::filesystem::path dir;
    std::shared_ptr<const std::vector<JournalEntry>> all;  // every entry, named; null: read them first
    std::vector<tarilon::Organisation> organisations;
    JournalQuery query;  // the search, the organisation and the days
};

struct SearchOutcome {
    std::shared_ptr<const std::vector<JournalEntry>> all;
    std::vector<JournalEntry> found;
    std::exception_ptr error;
};

namespace {

// Runs on any thread: it touches no widget, and opens a connection of its own.
SearchOutcome run_search(const SearchJob& job) {
    SearchOutcome out;
    try {
        out.all = job.all;
        if (!out.all) {
            std::vector<JournalEntry> entries;
            if (std::optional<JournalStore> store = JournalStore::open_for_reading(job.dir)) {
                entries = store->list();
            }
            name_organisations(entries, job.organisations);
            out.all = std::make_shared<const std::vector<JournalEntry>>(std::move(entries));
        }
        for (const JournalEntry& e : *out.all) {
            if (job.query.keeps(e)) {
                out.found.push_back(e);
            }
        }
    } catch (...) {
        out.error = std::current_exception();
    }
    return out;
}

}  // namespace

JournalWindow::JournalWindow(const std::filesystem::path& files_dir, OpenEntry open, ReprintEntry reprint,
                             QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::JournalWindow>()),
      files_dir_(files_dir),
      open_(std::move(open)),
      reprint_(std::move(reprint)),
      model_(std::make_unique<JournalTableModel>()) {
    link_->window = this;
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

    // Typing is never kept waiting: the search runs beside it, and its rows
    // replace the list when they are ready.
    connect(ui_->searchBox, &QLineEdit::textChanged, this,
            [this](const QString& text) { guarded(this, [&] { type_search(text); }); });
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
    connect(ui_->newButton, &QPushButton::clicked, this, guarded_slot(this, [this] { new_from_current(); }));
    connect(ui_->registerButton, &QPushButton::clicked, this, guarded_slot(this, [this] { print_register(); }));
    connect(ui_->periodBox, qOverload<int>(&QComboBox::activated), this,
            [this](int period) { guarded(this, [&] { set_period(period); }); });
    for (QDateEdit* day : {ui_->fromDate, ui_->toDate}) {
        connect(day, &QDateEdit::dateChanged, this, [this] { guarded(this, [this] { apply_period(); }); });
    }
    ui_->fromDate->setVisible(false);
    ui_->toDate->setVisible(false);
    connect(ui_->closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->entryTable, &QAbstractItemView::doubleClicked, this, guarded_slot(this, [this] { open_current(); }));
    connect(ui_->entryTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded_slot(this, [this] { update_current(); }));
}

JournalWindow::~JournalWindow() {
    const std::lock_guard<std::mutex> lock(link_->mutex);
    link_->window = nullptr;
}

void JournalWindow::show_journal() {
    // Each showing starts afresh: the last search and choice are not the next one's.
    {
        const QSignalBlocker block(ui_->searchBox);
        ui_->searchBox->clear();
    }
    query_.text.clear();
    {
        const QSignalBlocker block(ui_->orgFilter);
        ui_->orgFilter->setCurrentIndex(0);
    }
    query_.org_id.reset();
    {
        const QSignalBlocker block(ui_->periodBox);
        ui_->periodBox->setCurrentIndex(0);
    }
    apply_period();
    load();
    ui_->searchBox->setFocus();
    centre_on_screen(*this);
    exec();
}

void JournalWindow::load() {
    ++loads_;
    all_.reset();
    reading_all_ = false;
    deferred_ = false;
    model_->set_store(nullptr);
    store_.reset();
    total_ = 0;
    slip_organisations_.clear();
    organisations_.clear();
    try {
        std::optional<JournalStore> store = JournalStore::open_for_reading(files_dir_);
        if (store) {
            store_ = std::make_unique<JournalStore>(std::move(*store));
            total_ = static_cast<std::size_t>(store_->count());
            slip_organisations_ = store_->slip_organisations();
        }
        organisations_ = OrganisationStore(files_dir_).list();
    } catch (...) {
        store_.reset();
        total_ = 0;
        show_exception(this, std::current_exception());
    }
    fill_organisations();
    show_rows(true);
}

void JournalWindow::show_rows(bool wait) {
    ++searches_;
    search_pending_ = false;
    deferred_ = false;
    if (query_.text.empty()) {
        try {
            model_->show_pages(store_.get(), query_, organisations_);
        } catch (...) {
            show_exception(this, std::current_exception());
        }
        select_row(0);
        return;
    }
    SearchJob job{files_dir_, all_, organisations_, query_};
    if (wait) {
        found(searches_, loads_, run_search(job));
        return;
    }
    search_pending_ = true;
    if (!all_ && reading_all_) {
        deferred_ = true;  // the search reading every entry runs this one when it ends
        return;
    }
    reading_all_ = !all_;
    const std::uint64_t search = searches_;
    const std::uint64_t load = loads_;
    QThreadPool::globalInstance()->start([link = link_, job = std::move(job), search, load] {
        auto outcome = std::make_shared<SearchOutcome>(run_search(job));
        // Handed to the window's thread, unless the window is gone by now.
        const std::lock_guard<std::mutex> lock(link->mutex);
        if (JournalWindow* window = link->window) {
            QMetaObject::invokeMethod(
                window, [window, outcome, search, load] { window->found(search, load, std::move(*outcome)); },
                Qt::QueuedConnection);
        }
    });
}

void JournalWindow::found(std::uint64_t search, std::uint64_t load, SearchOutcome outcome) {
    if (load == loads_ && outcome.all && !all_) {
        all_ = outcome.all;  // the next keystrokes filter these
        reading_all_ = false;
        if (deferred_) {
            deferred_ = false;
            show_rows(false);
            return;
        }
    }
    if (search != searches_) {
        return;  // typing went on: a later search replaces this one
    }
    search_pending_ = false;
    if (outcome.error) {
        model_->show_found({});
        select_row(0);
        show_exception(this, outcome.error);
        return;
    }
    model_->show_found(std::move(outcome.found));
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
    for (const auto& slips_org : slip_organisations_) {
        if (std::none_of(organisations.begin(), organisations.end(),
                         [&](const auto& org) { return org.first == slips_org.first; })) {
            organisations.emplace_back(slips_org.first, to_qstring(slips_org.second) + QStringLiteral(" (удалена)"));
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
        query_.org_id.reset();  // the one chosen has neither slips nor a file now
    }
    const bool several = organisations.size() > 1;
    ui_->orgFilter->setVisible(several);
    ui_->entryTable->setColumnHidden(JournalTableModel::Organisation, !several);
}

void JournalWindow::set_search(const QString& text) {
    query_.text = from_qstring(text);
    show_rows(true);
}

void JournalWindow::type_search(const QString& text) {
    query_.text = from_qstring(text);
    show_rows(false);
}

void JournalWindow::set_organisation_filter(const std::optional<std::string>& org_id) {
    const int row = org_id ? ui_->orgFilter->findData(to_qstring(*org_id)) : 0;
    ui_->orgFilter->setCurrentIndex(std::max(0, row));
    query_.org_id = row > 0 ? org_id : std::nullopt;
    // A click, not typing: with every entry read, the search's filter is run at once.
    show_rows(all_ != nullptr);
}

std::vector<JournalEntry> JournalWindow::shown_entries() const {
    if (!model_->paged()) {
        return model_->rows();
    }
    // The listing's rows not read yet are read now.
    std::vector<JournalEntry> entries = store_ ? store_->list(query_) : std::vector<JournalEntry>{};
    name_organisations(entries, organisations_);
    return entries;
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
    ui_->newButton->setEnabled(entry != nullptr && new_from_);
    ui_->printButton->setEnabled(entry != nullptr && reprint_);
    const auto total = static_cast<qsizetype>(total_);
    const auto available = static_cast<qsizetype>(model_->available());
    ui_->countLabel->setText(total == 0           ? QStringLiteral("Журнал пуст")
                             : available == total ? QStringLiteral("Записей: %1").arg(total)
                                                  : QStringLiteral("Найдено: %1 из %2").arg(available).arg(total));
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
    export_journal_csv(files_dir_, query_, to_path(path));
}

void JournalWindow::set_period(int period) {
    ui_->periodBox->setCurrentIndex(period);
    apply_period();
}

void JournalWindow::set_days(const QDate& from, const QDate& to) {
    {
        const QSignalBlocker block_from(ui_->fromDate);
        const QSignalBlocker block_to(ui_->toDate);
        ui_->fromDate->setDate(from);
        ui_->toDate->setDate(to);
    }
    set_period(3);
}

void JournalWindow::set_days_shown(std::optional<std::string> since, std::optional<std::string> until) {
    query_.since = std::move(since);
    query_.until = std::move(until);
    show_rows(all_ != nullptr);
}

void JournalWindow::apply_period() {
    const int period = ui_->periodBox->currentIndex();
    const bool own_days = period == 3;
    ui_->fromDate->setVisible(own_days);
    ui_->toDate->setVisible(own_days);
    const QDate today = QDate::currentDate();
    const auto iso = [](const QDate& d) { return std::optional(d.toString(Qt::ISODate).toStdString()); };
    if (period == 1) {
        set_days_shown(iso(today), iso(today));
    } else if (period == 2) {
        set_days_shown(iso(QDate(today.year(), today.month(), 1)), iso(today));
    } else if (own_days) {
        if (ui_->fromDate->date() > ui_->toDate->date() || ui_->fromDate->date() == ui_->fromDate->minimumDate()) {
            // A new range starts at today, and the last day is never before the first.
            const QSignalBlocker block_from(ui_->fromDate);
            const QSignalBlocker block_to(ui_->toDate);
            if (ui_->fromDate->date() == ui_->fromDate->minimumDate()) {
                ui_->fromDate->setDate(today);
                ui_->toDate->setDate(today);
            }
            ui_->toDate->setDate(std::max(ui_->fromDate->date(), ui_->toDate->date()));
        }
        set_days_shown(iso(ui_->fromDate->date()), iso(ui_->toDate->date()));
    } else {
        set_days_shown(std::nullopt, std::nullopt);
    }
    select_row(0);
}

void JournalWindow::new_from_current() {
    const JournalEntry* entry = current_entry();
    if (entry == nullptr || !new_from_) {
        return;
    }
    const JournalEntry chosen = *entry;
    if (confirm_open_ && !confirm_open_(chosen, *this)) {
        return;
    }
    accept();
    new_from_(chosen);
}

namespace {

QString money(Kopecks amount) { return to_qstring(decimal_text(amount, ',')); }

}  // namespace

QString JournalWindow::register_html() const {
    const DayRegister reg = day_register(shown_entries());
    const JournalQuery& q = query_;
    const auto day_of = [](const std::optional<std::string>& iso) {
        return QDate::fromString(QString::fromStdString(*iso), Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy"));
    };
    QString days;
    if (q.since && q.until) {
        days = *q.since == *q.until ? QStringLiteral(" за %1").arg(day_of(q.since))
                                    : QStringLiteral(" с %1 по %2").arg(day_of(q.since), day_of(q.until));
    } else if (!reg.days.empty()) {
        days = QStringLiteral(" с %1 по %2").arg(to_qstring(reg.days.front().day), to_qstring(reg.days.back().day));
    }
    QString html = QStringLiteral("<h3>Реестр объявлений на взнос наличными%1</h3>").arg(days.toHtmlEscaped());
    html += QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr><th>№</th><th>Дата</th>"
        "<th>Вид</th><th>Организация</th><th>Сумма</th><th>Вывод</th></tr>");
    const auto total_row = [](const QString& what, Kopecks budget, Kopecks off_budget) {
        return QStringLiteral(
                   "<tr><td colspan=\"4\"><b>%1</b></td><td align=\"right\"><b>Бюджет: %2<br>"
                   "Внебюджет: %3</b></td><td></td></tr>")
            .arg(what.toHtmlEscaped(), money(budget), money(off_budget));
    };
    for (const RegisterDay& day : reg.days) {
        for (const JournalEntry& e : day.slips) {
            html += QStringLiteral(
                        "<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td align=\"right\">%5</td>"
                        "<td>%6</td></tr>")
                        .arg(to_qstring(e.document.number).toHtmlEscaped(),
                             to_qstring(e.document.date_text).toHtmlEscaped(), kind_name(e.document.account_kind),
                             to_qstring(e.org_name).toHtmlEscaped(), to_qstring(e.document.total_text).toHtmlEscaped(),
                             QString::fromStdString(output_title(e)).toHtmlEscaped());
        }
        html += total_row(QStringLiteral("Итого за ") + to_qstring(day.day), day.budget, day.off_budget);
    }
    if (reg.days.size() > 1) {
        html += total_row(QStringLiteral("Всего"), reg.budget, reg.off_budget);
    }
    html += QStringLiteral("</table>");
    return html;
}

void JournalWindow::print_register() {
    QTextDocument document;
    document.setHtml(register_html());
    if (print_register_) {
        print_register_(document, *this);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(QStringLiteral("Реестр объявлений"));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Печать реестра"));
    if (dialog.exec() == QDialog::Accepted) {
        document.print(&printer);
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
