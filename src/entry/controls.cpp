/*
 * Holds the text of edit boxes and drop-down lists and reports changes synchronously through
 * on_change. The setters store the new state first and notify last, so a handler reads the new
 * values and may set controls itself; an unchanged text ends such a chain. Selecting from the
 * program and filling a list stay silent.
 */
#include "entry/controls.h"

#include <algorithm>
#include <utility>

namespace tarilon {

void EditControl::set_text(std::string text) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    if (on_change) {
        on_change();
    }
}

void ListControl::set_text(std::string text) {
    // Looked up before the equality check, because the list may have been refilled under an
    // unchanged text: the selection is then restored without a notification.
    const auto found = std::find(items_.begin(), items_.end(), text);
    selected_ = found == items_.end() ? kNone : static_cast<int>(found - items_.begin());
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    if (on_change) {
        on_change();
    }
}

void ListControl::choose(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        return;
    }
    const std::string& item = items_[static_cast<std::size_t>(index)];
    if (index == selected_ && item == text_) {
        return;
    }
    selected_ = index;
    text_ = item;
    if (on_change) {
        on_change();
    }
}

void ListControl::select(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) {
        selected_ = kNone;
        text_.clear();
        return;
    }
    selected_ = index;
    text_ = items_[static_cast<std::size_t>(index)];
}

void ListControl::clear_items() {
    items_.clear();
    selected_ = kNone;
    ++items_version_;
}

void ListControl::add_item(std::string item) {
    items_.push_back(std::move(item));
    ++items_version_;
}

}  // namespace tarilon
