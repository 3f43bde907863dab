// The entry controls as the entry logic sees them: an edit box and an editable
// drop-down list, each with a text and a change notification.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tarilon {

// The notification runs synchronously inside the call that changed the text;
// whatever it throws leaves the new text in place and passes on to the caller.
using ChangeHandler = std::function<void()>;

class EditControl {
public:
    EditControl() = default;
    EditControl(const EditControl&) = delete;
    EditControl& operator=(const EditControl&) = delete;

    const std::string& text() const { return text_; }

    // A keystroke or the program's own setting: notifies only when the text
    // differs from the current one.
    void set_text(std::string text);

    ChangeHandler on_change;

private:
    std::string text_;
};

class ListControl {
public:
    static constexpr int kNone = -1;

    ListControl() = default;
    ListControl(const ListControl&) = delete;
    ListControl& operator=(const ListControl&) = delete;

    const std::string& text() const { return text_; }
    const std::vector<std::string>& items() const { return items_; }
    int selected() const { return selected_; }  // position in items(), or kNone
    // Changes with every change of items(), so a view can tell when to refill.
    unsigned items_version() const { return items_version_; }

    // A typed text or the program's own setting of the text. The selection
    // follows: the first entry equal to the text, or none. Notifies only when
    // the text differs.
    void set_text(std::string text);

    // The user's choice of an entry from the list: shows it. Notifies when the
    // text or the selected entry changes, so that choosing the second of two
    // equal names still counts as a change. An index out of range is ignored.
    void choose(int index);

    // Selecting from the program: shows the entry, notifies nothing. An index
    // out of range (kNone included) leaves no selection and the empty text.
    void select(int index);

    // Empties the list; the text stays, the selection goes. Notifies nothing.
    void clear_items();
    void add_item(std::string item);

    ChangeHandler on_change;

private:
    std::string text_;
    std::vector<std::string> items_;
    int selected_ = kNone;
    unsigned items_version_ = 0;
};

}  // namespace tarilon
