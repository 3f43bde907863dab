// tarilon-cli render: the page as the preview shows it, to a PDF or a PNG file.
#include <QString>
#include <array>
#include <filesystem>

#include "cli/command.h"
#include "document/doc_template.h"
#include "render/page_render.h"

namespace tarilon::cli {
namespace {

constexpr int kDefaultDpi = 150;

struct OptionSpec {
    const char* name;
    const char* value_name;
    const char* description;
};

// The entry options of a filled document join this table.
constexpr std::array kRenderOptions = {
    OptionSpec{"out", "FILE", "The page as FILE.pdf (vector, selectable text) or FILE.png."},
    OptionSpec{"dpi", "N", "Resolution of a PNG in dots per inch (default 150)."},
};

void add_render_options(QCommandLineParser& parser) {
    for (const OptionSpec& option : kRenderOptions) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(option.name), QString::fromUtf8(option.description),
                                            QString::fromLatin1(option.value_name)));
    }
}

enum class Format { Pdf, Png };

Format format_of(const QString& out) {
    if (out.endsWith(".pdf", Qt::CaseInsensitive)) {
        return Format::Pdf;
    }
    if (out.endsWith(".png", Qt::CaseInsensitive)) {
        return Format::Png;
    }
    throw UsageError("--out must name a .pdf or a .png file");
}

int dpi_of(const QCommandLineParser& parser) {
    if (!parser.isSet("dpi")) {
        return kDefaultDpi;
    }
    bool ok = false;
    const int dpi = parser.value("dpi").trimmed().toInt(&ok);
    if (!ok || dpi < kMinPictureDpi || dpi > kMaxPictureDpi) {
        throw UsageError("--dpi takes a whole number from " + std::to_string(kMinPictureDpi) + " to " +
                         std::to_string(kMaxPictureDpi));
    }
    return dpi;
}

void run_render(const QCommandLineParser& parser, Context&) {
    positional(parser, 0);
    if (!parser.isSet("out") || parser.value("out").isEmpty()) {
        throw UsageError("--out FILE is required");
    }
    const QString out = parser.value("out");
    const Format format = format_of(out);
    const int dpi = dpi_of(parser);  // checked for a PDF too: a typo is not silently dropped
    const std::filesystem::path path(out.toStdString());
    const DocTemplate doc;
    if (format == Format::Pdf) {
        write_page_pdf(doc, path);
    } else {
        write_page_png(doc, path, dpi);
    }
}

}  // namespace

const Command kRenderCommand{"render", "render --out FILE.pdf|FILE.png [--dpi N]   the page, as vector PDF or PNG",
                             add_render_options, run_render};

}  // namespace tarilon::cli
