// Conversions at the Qt edge: Windows-1251 texts to and from QString, a
// QString naming a file to a path, and the system's decimal separator.
#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

namespace tarilon {

QString to_qstring(std::string_view cp1251);

// A character without a Windows-1251 code becomes "?".
std::string from_qstring(const QString& text);

// An amount typed or pasted as the user sees it, for the amount grammar
// (read_amount): every width of space is the no-break space the code page has,
// and "₽", which it has not, is "р."; the rest as from_qstring.
std::string amount_from_qstring(const QString& text);

// The decimal separator of the system locale as one Windows-1251 character; a
// separator the code page cannot hold in one byte falls back to ".".
char system_decimal_separator();

// The file a QString names, as the system spells its name: UTF-16 on Windows,
// the local 8-bit encoding of file names elsewhere.
std::filesystem::path to_path(const QString& path);

// The other way: the path as Qt names the file.
QString path_qstring(const std::filesystem::path& path);

}  // namespace tarilon
