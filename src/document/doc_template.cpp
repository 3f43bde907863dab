#include "document/doc_template.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "document/template_items.h"

namespace tarilon {
namespace {

void require_kind(const DocItem& item, bool ok, const char* what) {
    if (!ok) {
        throw std::logic_error(std::string(what) + " on the item " + item.name());
    }
}

// Not `points < kMinFontSizePt`: a NaN must fail too.
void require_font_size(const std::string& name, double points) {
    if (!(points >= kMinFontSizePt)) {
        throw std::invalid_argument("font size " + std::to_string(points) + " for the item " + name);
    }
}

}  // namespace

DocItem::DocItem(Init init) : v_(std::move(init)) {
    if (is_text()) {
        require_font_size(v_.name, v_.font.size_pt);
    }
}

void DocItem::set_caption(std::string text) {
    require_kind(*this, v_.kind == ItemKind::Label, "set_caption");
    v_.caption = std::move(text);
}

void DocItem::clear_lines() {
    require_kind(*this, v_.kind == ItemKind::Memo, "clear_lines");
    v_.lines.clear();
}

void DocItem::add_line(std::string text) {
    require_kind(*this, v_.kind == ItemKind::Memo, "add_line");
    v_.lines.push_back(std::move(text));
}

void DocItem::set_font_size(double points) {
    require_kind(*this, is_text(), "set_font_size");
    require_font_size(v_.name, points);
    v_.font.size_pt = points;
}

DocTemplate::DocTemplate(FormEdition edition) : edition_(edition) {
    std::vector<DocItem::Init> rows = edition == FormEdition::Current2014 ? form2014_items() : built_in_items();
    items_.reserve(rows.size());
    for (DocItem::Init& row : rows) {
        items_.emplace_back(std::move(row));
    }
}

DocItem* DocTemplate::find(std::string_view name) {
    for (DocItem& item : items_) {
        if (item.name() == name) {
            return &item;
        }
    }
    return nullptr;
}

const DocItem* DocTemplate::find(std::string_view name) const { return const_cast<DocTemplate*>(this)->find(name); }

DocItem& DocTemplate::item(std::string_view name) {
    DocItem* found = find(name);
    if (found == nullptr) {
        throw std::out_of_range("the template has no item " + std::string(name));
    }
    return *found;
}

const DocItem& DocTemplate::item(std::string_view name) const { return const_cast<DocTemplate*>(this)->item(name); }

}  // namespace tarilon
