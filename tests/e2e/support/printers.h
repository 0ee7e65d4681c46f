#pragma once

// GoogleTest prints a QString, a QChar and a QByteArray as their text (quoted,
// the control characters escaped), so a failed check of what a screen or a
// site holds reads "\"Badges ordered\"", never "2-byte object <61-00>".
// Found by argument-dependent lookup: the Qt types are in the global namespace.

#include <QByteArray>
#include <QChar>
#include <QString>

#include <ostream>

namespace orvane::e2e::printers {

inline void quoted(const QByteArray &utf8, std::ostream *os)
{
    *os << '"';
    for (const char c : utf8) {
        switch (c) {
        case '"': *os << "\\\""; break;
        case '\\': *os << "\\\\"; break;
        case '\n': *os << "\\n"; break;
        case '\r': *os << "\\r"; break;
        case '\t': *os << "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static const char hex[] = "0123456789abcdef";
                *os << "\\x" << hex[(c >> 4) & 0xf] << hex[c & 0xf];
            } else {
                *os << c;
            }
        }
    }
    *os << '"';
}

} // namespace orvane::e2e::printers

inline void PrintTo(const QString &text, std::ostream *os)
{
    orvane::e2e::printers::quoted(text.toUtf8(), os);
}

inline void PrintTo(QChar c, std::ostream *os)
{
    orvane::e2e::printers::quoted(QString(c).toUtf8(), os);
}

inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    orvane::e2e::printers::quoted(bytes, os);
}
