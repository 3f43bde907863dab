#include "qtbridge/qt_text.h"

#include <QFile>
#include <QLocale>

#include "text/cp1251.h"

namespace tarilon {

QString to_qstring(std::string_view cp1251) {
    const std::string utf8 = cp1251_to_utf8(cp1251);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string from_qstring(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return utf8_to_cp1251(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::string amount_from_qstring(const QString& text) {
    QString t;
    t.reserve(text.size());
    for (const QChar c : text) {
        if (c == QChar(0x20BD)) {
            t += QStringLiteral("р.");
        } else if (c.category() == QChar::Separator_Space && c != QChar(u' ')) {
            t += QChar(QChar::Nbsp);  // a thin or narrow space of a copied figure; 0xA0 in the code page
        } else {
            t += c;
        }
    }
    return from_qstring(t);
}

char system_decimal_separator() {
    const std::string sep = from_qstring(QLocale::system().decimalPoint());
    return sep.size() == 1 && sep[0] != '?' ? sep[0] : '.';
}

std::filesystem::path to_path(const QString& path) {
#if defined(_WIN32)
    return std::filesystem::path(path.toStdWString());
#else
    const QByteArray name = QFile::encodeName(path);
    return std::filesystem::path(std::string(name.constData(), static_cast<std::size_t>(name.size())));
#endif
}

QString path_qstring(const std::filesystem::path& path) {
#if defined(_WIN32)
    return QString::fromStdWString(path.wstring());
#else
    const std::string& name = path.native();
    return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
#endif
}

}  // namespace tarilon
