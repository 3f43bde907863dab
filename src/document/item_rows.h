// The constructors of a form's item rows, shared by the tables of both layouts.
// Texts are written in UTF-8 and held in Windows-1251.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "document/doc_template.h"
#include "text/cp1251.h"

namespace tarilon::item_rows {

inline constexpr bool kAuto = true;    // an auto-sized label: its box follows its text
inline constexpr bool kFixed = false;  // a wrapped text in a fixed box
inline constexpr bool kWhite = true;   // the box is painted white before the text
inline constexpr bool kClear = false;  // the text is drawn over what lies under it

struct Box {
    double left, top, width, height;
};

inline DocItem::Init base(int order, const char* name, ItemKind kind, Box box) {
    DocItem::Init init;
    init.order = order;
    init.name = name;
    init.kind = kind;
    init.left = box.left;
    init.top = box.top;
    init.width = box.width;
    init.height = box.height;
    return init;
}

// style: letters of "biu" (bold, italic, underline).
inline DocItem::Init text_item(int order, const char* name, ItemKind kind, Box box, double size, std::string_view style,
                               Alignment alignment, bool auto_size, bool white) {
    DocItem::Init init = base(order, name, kind, box);
    init.font.size_pt = size;
    init.font.bold = style.find('b') != std::string_view::npos;
    init.font.italic = style.find('i') != std::string_view::npos;
    init.font.underline = style.find('u') != std::string_view::npos;
    init.alignment = alignment;
    init.auto_size = auto_size;
    init.transparent = !white;
    return init;
}

inline DocItem::Init label(int order, const char* name, Box box, double size, std::string_view style,
                           Alignment alignment, bool auto_size, bool white, const char* caption) {
    DocItem::Init init = text_item(order, name, ItemKind::Label, box, size, style, alignment, auto_size, white);
    init.caption = utf8_to_cp1251(caption);
    return init;
}

inline DocItem::Init memo(int order, const char* name, Box box, double size, std::string_view style,
                          Alignment alignment, bool auto_size, bool white, std::initializer_list<const char*> lines) {
    DocItem::Init init = text_item(order, name, ItemKind::Memo, box, size, style, alignment, auto_size, white);
    for (const char* line : lines) {
        init.lines.push_back(utf8_to_cp1251(line));
    }
    return init;
}

inline DocItem::Init shape(int order, const char* name, ShapeKind kind, int pen, Fill brush, Box box) {
    DocItem::Init init = base(order, name, ItemKind::Shape, box);
    init.shape = kind;
    init.pen = pen;
    init.brush = brush;
    return init;
}

inline DocItem::Init& named(std::vector<DocItem::Init>& items, std::string_view name) {
    for (DocItem::Init& item : items) {
        if (item.name == name) {
            return item;
        }
    }
    throw std::logic_error("the form has no item " + std::string(name));
}

}  // namespace tarilon::item_rows
