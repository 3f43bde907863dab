#include "ui/document_command.h"

#include "document/document_filling.h"
#include "settings/settings_store.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/print_preview.h"

namespace tarilon::ui {

void make_document(TForm1& window, DocTemplate& doc, AccountKind kind) {
    SettingsStore store(window.program_dir());
    const DepositEntry entry = window.entry(kind);
    const char sep = window.entry_model(kind).decimal_separator();
    if (fill_document(doc, entry, store, sep) == FillResult::NoTotal) {
        show_message(&window, no_total_message());
        window.focus_total(kind);
        return;
    }
    show_preview(doc, &window);
}

}  // namespace tarilon::ui
