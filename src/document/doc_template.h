// The deposit form's template: its 195 named items in drawing order, built from constant data, changed only through the
// filling's few setters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "document/display_list.h"
#include "document/font_metrics.h"
#include "settings/program_options.h"

namespace tarilon {

enum class ItemKind { Label, Memo, Shape };
enum class Alignment { Left, Right, Center };
enum class ShapeKind { Rectangle, HorLine, VertLine };

// One item of the form. Geometry is in millimetres from the sheet's top-left corner.
// Only what the filling may change has a setter; everything else stays as built.
class DocItem {
public:
    // The constant values of one item, as the built-in table gives them.
    struct Init {
        int order = 0;  // drawing order, 1 first
        std::string name;
        ItemKind kind = ItemKind::Shape;
        double left = 0, top = 0, width = 0, height = 0;
        // Text items (labels, memos); texts are Windows-1251.
        FontSpec font;
        Alignment alignment = Alignment::Left;
        bool auto_size = false;          // labels only; memos always wrap
        bool transparent = true;         // false: the box is painted white first
        std::string caption;             // labels
        std::vector<std::string> lines;  // memos
        // Left-aligned auto-sized labels: where a line's text must end (0: anywhere). A line that would run
        // past it is drawn narrower, down to 90 % of its width (kMinTextStretch of the page layout).
        double fit_right = 0;
        // Wrapped texts of data: set smaller, then narrower, where their box does not hold them.
        bool fit_box = false;
        // Shapes.
        ShapeKind shape = ShapeKind::Rectangle;
        int pen = 1;               // stroke width in device pixels
        Fill brush = Fill::White;  // a rectangle's fill: White or Black
    };

    // A text item with a font size below kMinFontSizePt is a programming error: std::invalid_argument.
    explicit DocItem(Init init);

    int order() const { return v_.order; }
    const std::string& name() const { return v_.name; }
    ItemKind kind() const { return v_.kind; }
    bool is_text() const { return v_.kind != ItemKind::Shape; }
    bool enabled() const { return enabled_; }
    double left() const { return v_.left; }
    double top() const { return v_.top; }
    double width() const { return v_.width; }
    double height() const { return v_.height; }
    const FontSpec& font() const { return v_.font; }
    Alignment alignment() const { return v_.alignment; }
    bool auto_size() const { return v_.auto_size; }
    bool transparent() const { return v_.transparent; }
    double fit_right() const { return v_.fit_right; }
    bool fit_box() const { return v_.fit_box; }
    const std::string& caption() const { return v_.caption; }
    const std::vector<std::string>& lines() const { return v_.lines; }
    ShapeKind shape() const { return v_.shape; }
    int pen() const { return v_.pen; }
    Fill brush() const { return v_.brush; }

    // The filling's operations. A text operation on an item of the wrong kind
    // is a programming error and throws std::logic_error.
    void set_enabled(bool enabled) { enabled_ = enabled; }
    void set_left(double mm) { v_.left = mm; }
    void set_top(double mm) { v_.top = mm; }
    void set_width(double mm) { v_.width = mm; }
    void set_height(double mm) { v_.height = mm; }
    void set_caption(std::string text);  // labels
    void clear_lines();                  // memos
    void add_line(std::string text);     // memos
    void set_font_size(double points);   // labels and memos; below kMinFontSizePt: std::invalid_argument

private:
    Init v_;
    bool enabled_ = true;
};

// The template of one run: A4 landscape, items in drawing order, every item enabled at start.
class DocTemplate {
public:
    static constexpr double kPageWidthMm = 297.0;
    static constexpr double kPageHeightMm = 210.0;

    // Builds the template of that layout from its built-in constant table.
    explicit DocTemplate(FormEdition edition = FormEdition::Old);

    FormEdition edition() const { return edition_; }

    // Items in drawing order (order() is 1, 2, ... 195).
    const std::vector<DocItem>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }

    // The item of that name; an unknown name is a programming error: std::out_of_range.
    DocItem& item(std::string_view name);
    const DocItem& item(std::string_view name) const;
    // The item of that name, or nullptr.
    DocItem* find(std::string_view name);
    const DocItem* find(std::string_view name) const;

private:
    FormEdition edition_;
    std::vector<DocItem> items_;
};

}  // namespace tarilon
