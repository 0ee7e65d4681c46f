#pragma once

// The words of a caught failure, for the log and for error states.

#include <QString>

#include <exception>

namespace orvane {

// What the exception says (`what()`), or "unknown error" for anything thrown
// that is no std::exception.
inline QString exceptionText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace orvane
