#include "app/program.h"

#include <QEvent>
#include <QIcon>
#include <QLocale>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/translations.h"
#include "core/application_title.h"
#include "core/error.h"
#include "qtbridge/qt_text.h"
#include "settings/program_options.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "text/messages.h"
#include "ui/look/message_box.h"
#include "ui/look/program_style.h"

// The icon is compiled into the library; a static library's resources are registered by hand.
static void init_icon_resources() { Q_INIT_RESOURCE(icons); }

namespace tarilon::ui {

namespace {

QIcon icon_of_sizes(std::initializer_list<int> sizes) {
    init_icon_resources();
    QIcon icon;
    for (const int size : sizes) {
        icon.addPixmap(read_png(QStringLiteral(":/icons/tarilon-%1.png").arg(size)));
    }
    return icon;
}

// Runs `then` once, from the event loop, after the main window's first paint
// that shows its once-only set-up done.
class AfterSetUpPaint : public QObject {
public:
    AfterSetUpPaint(MainWindow& window, std::function<void()> then) : window_(window), then_(std::move(then)) {
        window_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Paint && window_.is_set_up()) {
            window_.removeEventFilter(this);
            QTimer::singleShot(0, this, then_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    MainWindow& window_;
    std::function<void()> then_;
};

// The window `held` holds, made from `args` when it holds none yet.
template <typename W, typename... Args>
W& made(std::unique_ptr<W>& held, Args&&... args) {
    if (!held) {
        held = std::make_unique<W>(std::forward<Args>(args)...);
    }
    return *held;
}

// Whether the files' folder holds no requisite of the first organisation yet:
// no settings.ini, or one without any requisite key of either kind. A file
// that cannot be read is not a first start: its error shows where it is used.
bool no_requisites_stored(const std::filesystem::path& dir) {
    try {
        std::vector<std::string> requisites;
        for (const AccountKind kind : {AccountKind::Budget, AccountKind::OffBudget}) {
            for (const std::string_view suffix : keys::kRequisiteSuffixes) {
                requisites.push_back(keys::requisite(settings_key_prefix(kind), suffix));
            }
        }
        return !SettingsStore(dir).holds_any(requisites);
    } catch (const Error&) {
        return false;
    }
}

}  // namespace

QIcon program_icon() { return icon_of_sizes({16, 22, 24, 32, 48, 64, 128, 256}); }

QIcon start_icon() { return icon_of_sizes({64}); }

void set_up_application(QApplication& app) {
    QApplication::setApplicationName(to_qstring(application_title()));
    QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
    QApplication::setWindowIcon(start_icon());
    install_qt_translations(app, QLocale());
    app.setQuitOnLastWindowClosed(true);
}

ProgramApplication::ProgramApplication(int& argc, char** argv) : app_(argc, argv) {
    fonts_.wait();
    set_up_application(app_);
}

Program::Program(MainWindowEnvironment environment) : guide_dir_(environment.guide_dir) {
    main_ = std::make_unique<MainWindow>(std::move(environment));
    first_start_ = no_requisites_stored(main_->program_dir());
    modal_focus_ = std::make_unique<ModalFocus>(*main_);
    // What the first picture does not show is made once it is on the screen.
    after_first_paint_ = std::make_unique<AfterSetUpPaint>(*main_, [this] {
        main_->make_pages();
        QApplication::setWindowIcon(program_icon());
    });
    main_->set_list_editor_command([this](AccountKind kind) {
        SourceListEditor& editor = list_editor();
        editor.kind = kind;
        editor.exec();
    });
    main_->set_help_command([this] { help_window().show_help(); });
    main_->set_requisites_command([this](AccountKind kind) {
        RequisitesDialog& dialog = requisites_dialog();
        dialog.set_organisation(main_->current_organisation());
        return dialog.open_for(kind);
    });
    main_->set_options_command([this] {
        if (options_dialog().exec_dialog()) {
            main_->reload_organisations();  // "Нумеровать объявления" shows or hides the number fields
        }
    });
    main_->set_organisations_command([this] {
        organisations_dialog().show_dialog();
        main_->reload_organisations();
    });
    main_->set_journal_command([this] { journal_window().show_journal(); });
    main_->set_table_command([this] {
        print_table(*main_, main_->program_dir(), main_->entry_model(AccountKind::Budget).decimal_separator(), metrics_,
                    table_dialogs_);
    });
    main_->set_templates_command([this](AccountKind kind) {
        const std::optional<DepositTemplate> chosen =
            templates_dialog().choose(main_->current_organisation(), main_->tab_template(kind));
        if (chosen && main_->may_replace(chosen->kind, *main_)) {
            main_->fill_from_template(*chosen);
        }
    });
    main_->set_document_command([this](AccountKind kind) { document(kind, SlipOutput::Preview); });
    main_->set_print_command([this](AccountKind kind) { document(kind, SlipOutput::Printer); });
}

Program::~Program() = default;

void Program::document(AccountKind kind, SlipOutput output) {
    main_->document_done(kind, make_document(*main_, main_->document_order(kind, output), metrics_, template_));
}

SourceListEditor& Program::list_editor() {
    return made(
        list_editor_, main_->program_dir(), [this] { main_->reload_codes(); }, main_.get());
}

HelpWindow& Program::help_window() { return made(help_, guide_dir_.value_or(main_->program_dir()), main_.get()); }

RequisitesDialog& Program::requisites_dialog() { return made(requisites_, main_->program_dir(), main_.get()); }

OptionsDialog& Program::options_dialog() { return made(options_, main_->program_dir(), main_.get()); }

JournalWindow& Program::journal_window() {
    if (journal_) {
        return *journal_;
    }
    made(
        journal_, main_->program_dir(), [this](const JournalEntry& entry) { main_->open_slip(entry); },
        [this](const JournalEntry& entry, QWidget& parent) {
            return reprint_slip(parent, template_, main_->program_dir(), entry, metrics_,
                                [this](const QString& status) { main_->show_status(status); });
        },
        main_.get());
    journal_->set_new_from([this](const JournalEntry& entry) { main_->new_from_slip(entry); });
    // "Открыть" and "Новое по образцу" ask before a tab's unprinted entry is replaced.
    journal_->set_confirm_open([this](const JournalEntry& entry, QWidget& over) {
        return main_->may_replace(entry.document.account_kind, over);
    });
    return *journal_;
}

TemplatesDialog& Program::templates_dialog() { return made(templates_, main_->program_dir(), main_.get()); }

OrganisationsDialog& Program::organisations_dialog() { return made(organisations_, main_->program_dir(), main_.get()); }

void Program::show() {
    main_->show();
    main_->activateWindow();
    // The whole journal checked beside the work, well after the first
    // picture, then once a day while the program runs; only damage is said.
    if (!daily_check_) {
        daily_check_ = std::make_unique<DailyJournalCheck>(
            main_->program_dir(), [this](const std::string& damage) { show_message(main_.get(), damage); });
        daily_check_->start(kFirstJournalCheckMs);
    }
}

void Program::offer_requisites_on_first_start() {
    if (!first_start_ || requisites_offer_) {
        return;
    }
    requisites_offer_ = std::make_unique<AfterSetUpPaint>(*main_, [this] { offer_requisites_when_free(); });
    main_->update();  // a window painted already paints once more
}

void Program::offer_requisites_when_free() {
    // A box of the set-up (a missing list file) is answered first.
    if (QApplication::activeModalWidget() != nullptr) {
        QTimer::singleShot(100, main_.get(), [this] { offer_requisites_when_free(); });
        return;
    }
    guarded(main_.get(), [this] {
        // The layout first, the current edition the default (Enter); Esc and
        // the close box keep the older layout, which a file without the
        // choice prints too.
        const int form =
            ask_choice(main_.get(), message(Msg::FormChoiceQuestion),
                       {to_qstring(message(Msg::FormChoiceCurrent)), to_qstring(message(Msg::FormChoiceOld))}, 1);
        SettingsStore store(main_->program_dir());
        ProgramOptions(store).set_form_edition(form == 0 ? FormEdition::Current2014 : FormEdition::Old);
        if (ask_question(main_.get(), message(Msg::FirstStartOffer))) {
            if (main_->edit_requisites(AccountKind::Budget)) {
                main_->edit_requisites(AccountKind::OffBudget);
            }
            return;
        }
        SettingsStore(main_->program_dir()).read_together([](SettingsLookup& lookup) {
            for (const AccountKind kind : {AccountKind::Budget, AccountKind::OffBudget}) {
                for (const std::string_view suffix : keys::kRequisiteSuffixes) {
                    lookup.value(keys::requisite(settings_key_prefix(kind), suffix));
                }
            }
        });
    });
}

}  // namespace tarilon::ui
