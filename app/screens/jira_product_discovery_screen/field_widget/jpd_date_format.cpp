/*
 * Formats a moment with ICU and copies the result into a QString. The range is checked before any
 * ICU object is made, and a failed status ends the call before anything is formatted.
 */
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_date_format.h"

#include "app/app_localization/app_localization.h"

#include <QLocale>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace orvane::jpd_screen {

namespace {

// Below 2^53 (about 9.007e15), so each accepted value converts to ICU's double date exactly.
constexpr qint64 kLimit = 8'640'000'000'000'000LL;

QString currentLocaleName()
{
    if (const auto l = localization::AppLocalization::current(); l && !l->languageCode().isEmpty())
        return l->languageCode();
    return QLocale().name();
}

} // namespace

std::optional<QString> formatJpdDate(qint64 ms, const QString &pattern, const QString &localeName)
{
    if (ms > kLimit || ms < -kLimit)
        return std::nullopt;
    const QByteArray name = (localeName.isEmpty() ? currentLocaleName() : localeName).toUtf8();
    const icu::Locale locale(name.constData());
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray utf8 = pattern.toUtf8();
    icu::SimpleDateFormat format(icu::UnicodeString::fromUTF8(utf8.constData()), locale, status);
    if (U_FAILURE(status))
        return std::nullopt;
    // The format takes ownership of the new zone, so it must not be deleted here.
    format.adoptTimeZone(icu::TimeZone::createDefault());
    icu::UnicodeString out;
    format.format(UDate(double(ms)), out);
    // The explicit length matters because the buffer need not end in a zero.
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

} // namespace orvane::jpd_screen
