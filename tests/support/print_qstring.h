#pragma once

#include <QString>

#include <ostream>

// GoogleTest prints a QString as its text (found by argument-dependent lookup:
// QString is in the global namespace).
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s.toStdString();
}
