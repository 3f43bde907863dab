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
#include <algorithm>
#include <map>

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
        query_.text = std::move(cp1251);
        apply();
    }
    void set_org(std::optional<std::string> org_id) {
        query_.org_id = std::move(org_id);
        apply();
    }
    void set_days(std::optional<std::string> since, std::optional<std::string> until) {
        query_.since = std::move(since);
        query_.until = std::move(until);
        apply();
    }
    const JournalQuery& query() const { return query_; }
    std::vector<JournalEntry> shown_entries() const {
        std::vector<JournalEntry> out;
        out.reserve(shown_.size());
        for (const std::size_t i : shown_) {
            out.push_back(entries_[i]);
        }
        return out;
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
            if (query_.keeps(entries_[i])) {
                shown_.push_back(i);
            }
        }
        endResetModel();
    }

    std::vector<JournalEntry> entries_;
    std::map<std::int64_t, std::string> made_at_;  // of every entry by its id, for the reprints' note
    std::vector<std::size_t> shown_;
    JournalQuery query_;  // what is shown: the search, the organisation and the days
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
    ui_->newButton->setEnabled(entry != nullptr && new_from_);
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
    export_journal_csv(files_dir_, model_->query(), to_path(path));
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

void JournalWindow::apply_period() {
    const int period = ui_->periodBox->currentIndex();
    const bool own_days = period == 3;
    ui_->fromDate->setVisible(own_days);
    ui_->toDate->setVisible(own_days);
    const QDate today = QDate::currentDate();
    const auto iso = [](const QDate& d) { return std::optional(d.toString(Qt::ISODate).toStdString()); };
    if (period == 1) {
        model_->set_days(iso(today), iso(today));
    } else if (period == 2) {
        model_->set_days(iso(QDate(today.year(), today.month(), 1)), iso(today));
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
        model_->set_days(iso(ui_->fromDate->date()), iso(ui_->toDate->date()));
    } else {
        model_->set_days(std::nullopt, std::nullopt);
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
    const DayRegister reg = day_register(model_->shown_entries());
    const JournalQuery& q = model_->query();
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
