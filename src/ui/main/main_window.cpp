#include "ui/main/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QUrl>

#include "core/application_title.h"
#include "core/error.h"
#include "document/slip_checks.h"
#include "entry/entry_refill.h"
#include "entry/reload_codes.h"
#include "files/file_error.h"
#include "journal/journal_store.h"
#include "qtbridge/program_files.h"
#include "qtbridge/qt_text.h"
#include "settings/program_options.h"
#include "text/messages.h"
#include "ui/journal/journal_check.h"
#include "ui/kind_name.h"
#include "ui/look/form_font.h"
#include "ui/look/message_box.h"
#include "ui/look/window_placement.h"
#include "ui/print/print_settings.h"
#include "ui_main_window.h"
#include "ui_off_budget_page.h"

namespace tarilon::ui {

// The widgets of one tab, found by their names, and what of the lists they
// were last given.
struct MainWindow::TabView {
    EntryModel* model = nullptr;
    QLineEdit* date = nullptr;
    QLineEdit* number = nullptr;  // null, as every widget, until the tab's widgets are made
    QString proposed_number;      // the number proposed while there is no number box
    QWidget* number_label = nullptr;
    bool number_typed = false;  // the user typed the number: no proposal replaces it
    bool unprinted = false;     // the user changed the entry since it last left or was opened
    QLineEdit* total = nullptr;
    QLineEdit* words = nullptr;
    std::array<QComboBox*, EntryModel::kRows> names{};
    std::array<QComboBox*, EntryModel::kRows> codes{};
    std::array<QLineEdit*, EntryModel::kRows> amounts{};
    QPushButton* button = nullptr;
    QLabel* hint = nullptr;  // the first box's problem, under the rows
    std::array<unsigned, EntryModel::kRows> names_shown{};
    std::array<unsigned, EntryModel::kRows> codes_shown{};
};

namespace {

template <typename W>
W* child(QWidget* parent, const QString& name) {
    W* w = parent->findChild<W*>(name);
    Q_ASSERT_X(w != nullptr, "MainWindow", qPrintable(name));
    return w;
}

enum class Show { AsTyped, Beginning };

// `Beginning` for the boxes the program computes: a long total in words shows
// its start rather than its end.
void show_edit(QLineEdit* edit, const EditControl& control, Show show = Show::AsTyped) {
    const QString text = to_qstring(control.text());
    if (edit->text() != text) {
        const QSignalBlocker block(edit);
        edit->setText(text);
        if (show == Show::Beginning) {
            edit->setCursorPosition(0);
        }
    }
}

void show_list(QComboBox* box, const ListControl& control, unsigned& items_shown) {
    const QSignalBlocker block(box);
    QLineEdit* edit = box->lineEdit();
    const QSignalBlocker block_edit(edit);
    const QString text = to_qstring(control.text());
    // While the user types, the box already shows the text: keep the cursor
    // where it is when refilling or reselecting would reset it.
    const bool typed = edit->text() == text;
    const int cursor = edit->cursorPosition();
    if (items_shown != control.items_version()) {
        box->clear();
        for (const std::string& item : control.items()) {
            box->addItem(to_qstring(item));
        }
        items_shown = control.items_version();
    }
    if (box->currentIndex() != control.selected()) {
        box->setCurrentIndex(control.selected());
    }
    if (edit->text() != text) {
        edit->setText(text);
        if (typed) {
            edit->setCursorPosition(cursor);
        }
    }
}

// A box whose text is not (yet) an amount gets a red frame and its message as
// its tooltip; nothing interrupts the typing.
void show_problem(QLineEdit* edit, const std::string& problem) {
    const bool marked = !problem.empty();
    if (edit->property("problem").toBool() == marked && (!marked || edit->toolTip() == to_qstring(problem))) {
        return;
    }
    edit->setProperty("problem", marked);
    set_box_look(*edit, marked ? QStringLiteral("QLineEdit { border: 2px solid #d00000; }") : QString());
    edit->setToolTip(marked ? to_qstring(problem) : QString());
}

}  // namespace

MainWindow::MainWindow(MainWindowEnvironment environment, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::MainWindow>()), environment_(std::move(environment)) {
    // FormCreate: the program directory, before anything reads a setting.
    program_dir_ = environment_.program_dir ? *environment_.program_dir : program_files_place().dir;
    // A page saved as PDF never replaces one of the program's files.
    run_print_settings().files_dir = program_dir_;
    if (!environment_.today) {
        environment_.today = today_local;
    }
    const char separator =
        environment_.decimal_separator ? *environment_.decimal_separator : system_decimal_separator();
    budget_ = std::make_unique<EntryModel>(AccountKind::Budget, separator);
    off_budget_ = std::make_unique<EntryModel>(AccountKind::OffBudget, separator);

    use_form_font(*this);
    ui_->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    centralWidget()->setFixedSize(629, 276);
    // What the last print or PDF was, under the tabs.
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    statusBar()->setSizeGripEnabled(false);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    ui_->PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    ui_->PageControl1->setCurrentWidget(ui_->TabSheet1);

    budget_view_ = std::make_unique<TabView>();
    budget_view_->model = budget_.get();
    off_budget_view_ = std::make_unique<TabView>();
    off_budget_view_->model = off_budget_.get();
    connect_tab(*budget_view_);
    // The other tab's widgets are made when they are first needed.
    connect(ui_->PageControl1, &QTabWidget::currentChanged, this, [this] { make_pages(); });

    connect(ui_->Button1, &QPushButton::clicked, this,
            [this] { run_kind_command(document_command_, AccountKind::Budget); });
    connect(ui_->dataFolderAction, &QAction::triggered, this, [this] { open_data_folder(); });
    connect(ui_->N2, &QAction::triggered, this, [this] { quit_program(); });
    connect(ui_->N4, &QAction::triggered, this, [this] { make_current_document(); });
    connect(ui_->printAction, &QAction::triggered, this, [this] { print_current_document(); });
    connect(ui_->N12, &QAction::triggered, this, [this] {
        if (options_command_) run_command(options_command_);
    });
    connect(ui_->N6, &QAction::triggered, this,
            [this] { run_kind_command(list_editor_command_, AccountKind::Budget); });
    connect(ui_->N7, &QAction::triggered, this,
            [this] { run_kind_command(list_editor_command_, AccountKind::OffBudget); });
    connect(ui_->N13, &QAction::triggered, this, [this] { edit_requisites(AccountKind::Budget); });
    connect(ui_->N14, &QAction::triggered, this, [this] { edit_requisites(AccountKind::OffBudget); });
    connect(ui_->templatesAction, &QAction::triggered, this,
            [this] { run_kind_command(templates_command_, current_kind()); });
    connect(ui_->journalAction, &QAction::triggered, this, [this] {
        if (journal_command_) run_command(journal_command_);
    });
    connect(ui_->tableAction, &QAction::triggered, this, [this] {
        if (table_command_) run_command(table_command_);
    });
    connect(ui_->checkJournalAction, &QAction::triggered, this, [this] { check_journal(*this, program_dir_); });
    connect(ui_->organisationsAction, &QAction::triggered, this, [this] {
        if (organisations_command_) run_command(organisations_command_);
    });
    connect(ui_->org_box, qOverload<int>(&QComboBox::activated), this,
            [this](int row) { handle([&] { choose_organisation(row); }); });
    connect(ui_->G1, &QAction::triggered, this, [this] {
        if (help_command_) run_command(help_command_);
    });

    ui_->Button1->setFocus();
    show_models();
}

MainWindow::~MainWindow() = default;

EntryModel& MainWindow::entry_model(AccountKind kind) { return kind == AccountKind::Budget ? *budget_ : *off_budget_; }

DepositEntry MainWindow::entry(AccountKind kind) const {
    DepositEntry e = kind == AccountKind::Budget ? budget_->entry() : off_budget_->entry();
    const TabView& v = kind == AccountKind::Budget ? *budget_view_ : *off_budget_view_;
    e.number = numbering_ ? from_qstring(v.number != nullptr ? v.number->text() : v.proposed_number) : std::string();
    return e;
}

void MainWindow::reload_organisations() {
    OrganisationStore store(program_dir_);
    organisations_ = store.list();
    current_org_ = store.current();
    SettingsStore settings(program_dir_);
    numbering_ = ProgramOptions(settings).numbering_peeked();
    const QSignalBlocker block(ui_->org_box);
    ui_->org_box->clear();
    for (const Organisation& org : organisations_) {
        ui_->org_box->addItem(to_qstring(org.name));
        if (org.id == current_org_.id) {
            ui_->org_box->setCurrentIndex(ui_->org_box->count() - 1);
        }
    }
    setWindowTitle(to_qstring(application_title()) +
                   (organisations_.size() > 1 ? QStringLiteral(" - ") + to_qstring(current_org_.name) : QString()));
    show_numbering(*budget_view_);
    show_numbering(*off_budget_view_);
    propose_numbers();
}

void MainWindow::choose_organisation(int row) {
    if (row < 0 || row >= static_cast<int>(organisations_.size())) {
        return;
    }
    const Organisation chosen = organisations_[static_cast<std::size_t>(row)];
    OrganisationStore(program_dir_).set_current(chosen.id);
    budget_view_->number_typed = false;
    off_budget_view_->number_typed = false;
    reload_organisations();
}

void MainWindow::propose_numbers() {
    // The journal is opened once for both tabs, at the first that needs a proposal.
    std::optional<std::optional<JournalStore>> journal;
    bool unreadable = false;
    for (TabView* v : {budget_view_.get(), off_budget_view_.get()}) {
        if (numbering_ && v->number_typed) {
            continue;
        }
        if (numbering_ && !unreadable) {
            const int year = slip_year(v->model->date().text(), std::to_string(environment_.today().year));
            try {
                if (!journal) {
                    journal.emplace(JournalStore::open_for_reading(program_dir_));
                }
                show_number(*v, QString::number(*journal ? (*journal)->next_number(current_org_.id, year) : 1));
                continue;
            } catch (const Error&) {
                unreadable = true;
            }
        }
        // No numbering, or a journal that cannot be read: no proposal (printing says why).
        show_number(*v, QString());
    }
}

void MainWindow::show_numbering(TabView& v) {
    if (v.number != nullptr) {
        v.number->setVisible(numbering_);
        v.number_label->setVisible(numbering_);
    }
}

void MainWindow::show_number(TabView& v, const QString& number) {
    if (v.number != nullptr) {
        v.number->setText(number);
    } else {
        v.proposed_number = number;
    }
}

void MainWindow::make_pages() {
    if (off_budget_ui_ != nullptr) {
        return;
    }
    QWidget* page = ui_->TabSheet2;
    off_budget_ui_ = std::make_unique<Ui::OffBudgetPage>();
    off_budget_ui_->setupUi(page);
    TabView& v = *off_budget_view_;
    connect_tab(v);
    connect(off_budget_ui_->Button2, &QPushButton::clicked, this,
            [this] { run_kind_command(document_command_, AccountKind::OffBudget); });
    v.number->setText(v.proposed_number);
    show_numbering(v);
    if (page->isVisible()) {
        // Made on a page already on the screen: shown as the page's other widgets are.
        for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!w->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
                w->show();
            }
        }
    }
    show_tab(v);
}

void MainWindow::slip_recorded() {
    budget_view_->number_typed = false;
    off_budget_view_->number_typed = false;
    propose_numbers();
}

void MainWindow::new_from_slip(const JournalEntry& slip) {
    choose_slips_organisation(slip);
    DepositEntry fresh = slip.document;
    fresh.date_text = date_in_words(environment_.today());
    fresh.number.clear();
    open_entry(fresh);
    TabView& v = view(slip.document.account_kind);
    v.number_typed = false;
    v.unprinted = true;  // nothing of it has left yet
    propose_numbers();
}

DepositTemplate MainWindow::tab_template(AccountKind kind) const {
    DepositTemplate t;
    t.kind = kind;
    t.rows = entry(kind).sources;
    return t;
}

void MainWindow::fill_from_template(const DepositTemplate& chosen) {
    ui_->PageControl1->setCurrentWidget(chosen.kind == AccountKind::Budget ? ui_->TabSheet1 : ui_->TabSheet2);
    view(chosen.kind).unprinted = true;
    handle([&] { refill_rows(entry_model(chosen.kind), chosen.rows); });
}

void MainWindow::choose_slips_organisation(const JournalEntry& slip) {
    if (slip.org_id != current_org_.id) {
        OrganisationStore store(program_dir_);
        if (store.find_id(slip.org_id)) {
            store.set_current(slip.org_id);
            reload_organisations();
        } else {
            show_message(this, message(Msg::SlipOrganisationRemoved, {slip.org_name, current_org_.name}));
        }
    }
}

void MainWindow::open_slip(const JournalEntry& slip) {
    choose_slips_organisation(slip);
    open_entry(slip.document);
    TabView& v = view(slip.document.account_kind);
    v.number->setText(to_qstring(slip.document.number));
    v.number_typed = true;
    v.unprinted = false;
}

MainWindow::TabView& MainWindow::view(AccountKind kind) {
    if (kind == AccountKind::Budget) {
        return *budget_view_;
    }
    make_pages();
    return *off_budget_view_;
}

void MainWindow::open_entry(const DepositEntry& entry) {
    ui_->PageControl1->setCurrentWidget(entry.account_kind == AccountKind::Budget ? ui_->TabSheet1 : ui_->TabSheet2);
    handle([&] { refill_entry(entry_model(entry.account_kind), entry); });
}

DocumentOrder MainWindow::document_order(AccountKind kind, SlipOutput output) {
    const EntryModel& model = kind == AccountKind::Budget ? *budget_ : *off_budget_;
    DocumentOrder order;
    order.problem = model.slip_problem();
    order.slip.dir = program_dir_;
    order.slip.organisation = current_org_;
    order.slip.entry = entry(kind);
    order.slip.decimal_separator = model.decimal_separator();
    order.output = output;
    order.edit_requisites = [this](AccountKind edited) { return edit_requisites(edited); };
    return order;
}

void MainWindow::document_done(AccountKind kind, const DocumentOutcome& outcome) {
    if (outcome.focus == DocumentOutcome::Focus::Box) {
        focus_box(kind, outcome.box);
    } else if (outcome.focus == DocumentOutcome::Focus::Total) {
        focus_total(kind);
    }
    if (outcome.number) {
        TabView& v = view(kind);
        v.number->setText(to_qstring(*outcome.number));
        v.number_typed = true;
    }
    if (!outcome.status.isEmpty()) {
        show_status(outcome.status);
    }
    if (outcome.recorded) {
        view(kind).unprinted = false;
        slip_recorded();
    }
}

void MainWindow::show_status(const QString& text) { statusBar()->showMessage(text); }

QString MainWindow::status_text() const { return statusBar()->currentMessage(); }

bool MainWindow::holds_unprinted(AccountKind kind) const {
    const TabView& v = kind == AccountKind::Budget ? *budget_view_ : *off_budget_view_;
    return v.unprinted && !v.model->total().text().empty();
}

bool MainWindow::may_replace(AccountKind kind, QWidget& over) {
    if (!holds_unprinted(kind)) {
        return true;
    }
    const EntryModel& m = kind == AccountKind::Budget ? *budget_ : *off_budget_;
    return ask_question(&over, message(Msg::ReplaceUnprinted, {from_qstring(kind_name(kind)), m.total().text()}));
}

void MainWindow::focus_total(AccountKind kind) { view(kind).total->setFocus(Qt::OtherFocusReason); }

void MainWindow::focus_box(AccountKind kind, int box) {
    TabView& v = view(kind);
    QLineEdit* edit = box == EntryModel::kTotal ? v.total : v.amounts.at(static_cast<std::size_t>(box));
    ui_->PageControl1->setCurrentWidget(kind == AccountKind::Budget ? ui_->TabSheet1 : ui_->TabSheet2);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void MainWindow::connect_tab(TabView& v) {
    const bool budget = v.model->kind() == AccountKind::Budget;
    const QString p = budget ? "vb" : "vn";
    QWidget* sheet = budget ? ui_->TabSheet1 : ui_->TabSheet2;
    EntryModel& m = *v.model;
    v.date = child<QLineEdit>(sheet, p + "_date");
    v.number = child<QLineEdit>(sheet, p + "_number");
    v.number_label = child<QWidget>(sheet, budget ? "Label_number_b" : "Label_number_vb");
    v.number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), v.number));
    connect(v.number, &QLineEdit::textEdited, this, [&v] { v.number_typed = true; });
    v.total = child<QLineEdit>(sheet, p + "_summ_total");
    v.words = child<QLineEdit>(sheet, p + "_summ_prop");
    v.button = child<QPushButton>(sheet, budget ? "Button1" : "Button2");
    auto* rows = child<QGroupBox>(sheet, budget ? "GroupBox2" : "GroupBox1");
    v.hint = new QLabel(rows);
    v.hint->setObjectName(p + "_hint");
    v.hint->setGeometry(8, 126, rows->width() - 16, 14);
    v.hint->setStyleSheet(QStringLiteral("color: #b00000;"));
    const auto typed = [this, &v](QLineEdit* edit, EditControl& control) {
        connect(edit, &QLineEdit::textEdited, this, [this, &v, &control](const QString& text) {
            v.unprinted = true;
            handle([&] { control.set_text(from_qstring(text)); });
        });
    };
    const auto typed_amount = [this, &v](QLineEdit* edit, EditControl& control) {
        connect(edit, &QLineEdit::textEdited, this, [this, &v, &control](const QString& text) {
            v.unprinted = true;
            handle([&] { control.set_text(amount_from_qstring(text)); });
        });
    };
    typed(v.date, m.date());
    typed_amount(v.total, m.total());
    typed(v.words, m.words());
    // A new year in the date gives that year's next number.
    connect(v.date, &QLineEdit::textEdited, this, [this] { guarded(this, [this] { propose_numbers(); }); });
    for (int row = 0; row < EntryModel::kRows; ++row) {
        const QString n = QString::number(row + 1);
        const auto r = static_cast<std::size_t>(row);
        v.amounts[r] = child<QLineEdit>(sheet, p + "_summ_" + n);
        v.amounts[r]->setMaxLength(EntryModel::kAmountMaxLength);
        typed_amount(v.amounts[r], m.amount(row));
        v.names[r] = child<QComboBox>(sheet, p + "_vzn_" + n);
        v.codes[r] = child<QComboBox>(sheet, p + "_code_" + n);
        for (const auto& box_and_control : {std::pair{v.names[r], &m.name(row)}, std::pair{v.codes[r], &m.code(row)}}) {
            QComboBox* box = box_and_control.first;
            ListControl* control = box_and_control.second;
            // Typing and choosing are the user's; the program's own settings
            // reach the box with its signals blocked and notify nothing.
            connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, &v, control](const QString& text) {
                v.unprinted = true;
                handle([&] { control->set_text(from_qstring(text)); });
            });
            connect(box, qOverload<int>(&QComboBox::activated), this, [this, &v, control](int index) {
                v.unprinted = true;
                handle([&] { control->choose(index); });
            });
        }
    }
}

template <typename F>
void MainWindow::handle(F&& handler) {
    try {
        std::forward<F>(handler)();
    } catch (...) {
        show_models();
        show_exception(this, std::current_exception());
        return;
    }
    show_models();
}

void MainWindow::run_command(const std::function<void()>& command) {
    handle([&] { command(); });
}

void MainWindow::run_kind_command(const KindCommand& command, AccountKind kind) {
    if (command) {
        run_command([&command, kind] { command(kind); });
    }
}

void MainWindow::show_models() {
    show_tab(*budget_view_);
    if (pages_made()) {
        show_tab(*off_budget_view_);
    }
}

void MainWindow::show_tab(TabView& v) {
    const EntryModel& m = *v.model;
    show_edit(v.date, m.date());
    // A date that names no day is marked; F8 asks about it.
    show_problem(v.date, date_problem(m.date().text()));
    show_edit(v.total, m.total(), Show::Beginning);
    show_edit(v.words, m.words(), Show::Beginning);
    for (int row = 0; row < EntryModel::kRows; ++row) {
        const auto r = static_cast<std::size_t>(row);
        show_list(v.names[r], m.name(row), v.names_shown[r]);
        show_list(v.codes[r], m.code(row), v.codes_shown[r]);
        show_edit(v.amounts[r], m.amount(row));
        show_problem(v.amounts[r], m.amount_problem(row));
    }
    show_problem(v.total, m.total_problem());
    const std::optional<EntryModel::Problem> problem = m.first_problem();
    const QString hint = problem ? to_qstring(problem->message) : QString();
    if (v.hint->toolTip() != hint) {
        // One line: a message too long for it is cut with "…", its whole text in the tooltip.
        v.hint->setText(v.hint->fontMetrics().elidedText(hint, Qt::ElideRight, v.hint->width()));
        v.hint->setToolTip(hint);
    }
}

void MainWindow::reload_codes() {
    try {
        tarilon::reload_codes(program_dir_, *budget_, *off_budget_);
    } catch (...) {
        show_models();
        throw;
    }
    show_models();
}

void MainWindow::set_up_once() {
    if (activated_once_) {
        return;
    }
    // Set first, so that a failing list file is not retried on the next activation.
    activated_once_ = true;
    handle([this] {
        off_budget_->date().set_text(date_in_words(environment_.today()));
        budget_->date().set_text(off_budget_->date().text());
        reload_organisations();
        reload_codes();
    });
}

bool MainWindow::edit_requisites(AccountKind kind) {
    bool saved = false;
    if (requisites_command_) {
        run_command([&] { saved = requisites_command_(kind); });
    }
    return saved;
}

AccountKind MainWindow::current_kind() const {
    return ui_->PageControl1->currentWidget() == ui_->TabSheet2 ? AccountKind::OffBudget : AccountKind::Budget;
}

void MainWindow::make_current_document() { view(current_kind()).button->click(); }

void MainWindow::print_current_document() { run_kind_command(print_command_, current_kind()); }

void MainWindow::open_data_folder() {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path_qstring(program_dir_)))) {
        show_error(this, message(Msg::DataFolderNotOpened, {path_text(program_dir_)}));
    }
}

void MainWindow::quit_program() { QCoreApplication::quit(); }

bool MainWindow::event(QEvent* e) {
    const bool result = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate) {
        set_up_once();
    }
    return result;
}

void MainWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!centred_) {
        centred_ = true;
        centre_on_screen(*this);
        // The set-up also runs where the window is never made active (no
        // window manager, focus-stealing prevention), once the window is on
        // the screen, so that a box it raises has a window to stand over.
        QMetaObject::invokeMethod(this, &MainWindow::set_up_once, Qt::QueuedConnection);
    }
}

}  // namespace tarilon::ui
