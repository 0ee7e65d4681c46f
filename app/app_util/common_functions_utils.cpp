#include "app/app_util/common_functions.h"

#include "app/app_localization/app_localization.h"
#include "app/local_data/preference_store.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/network/app_service/active_account.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

network::HeaderMap CommonFunctions::createAuthHeaderFor(const QUrl &target, const network::ActiveAccount &account)
{
    const QUrl site(account.baseUrl);
    if (!site.isValid() || site.host().isEmpty() || !isSameOrigin(site, target))
        return {};
    const QString key = account.authenticationType == u"Cookie"_s ? u"cookie"_s : u"authorization"_s;
    return {{key, account.authentication}};
}

bool CommonFunctions::isTablet(double width, double height)
{
    return std::min(width, height) > 600;
}

QString CommonFunctions::calculateTimeSpent(qint64 seconds, const QString &locale)
{
    QString hourUnit = u"h"_s;
    QString minuteUnit = u"m"_s;
    static const QStringList minLocales{u"cs_CZ"_s, u"de_DE"_s, u"fr_FR"_s, u"es_ES"_s, u"pt_PT"_s, u"sv_SE"_s};
    if (locale == u"zh_CN"_s) {
        hourUnit = u"小时"_s;
        minuteUnit = u"分钟"_s;
    } else if (minLocales.contains(locale)) {
        minuteUnit = u"min"_s;
    } else if (locale == u"hu_HU"_s) {
        hourUnit = u"ó"_s;
        minuteUnit = u"p"_s;
    } else if (locale == u"lv_LV"_s) {
        hourUnit = u"st"_s;
        minuteUnit = u"min"_s;
    } else if (locale == u"ru_RU"_s) {
        hourUnit = u"ч"_s;
        minuteUnit = u"мин"_s;
    } else if (locale == u"tr_TR"_s) {
        hourUnit = u"sa"_s;
        minuteUnit = u"dk"_s;
    }

    if (seconds == 0)
        return u"0h"_s;
    QString text;
    const qint64 hours = seconds / 3600;
    if (hours >= 1)
        text += QString::number(hours) + hourUnit + u' ';
    qint64 rest = seconds % 3600;
    if (rest < 0)
        rest += 3600;
    const qint64 minutes = rest / 60;
    if (minutes > 0)
        text += QString::number(minutes) + minuteUnit;
    return text.trimmed();
}

QString CommonFunctions::tempoLocaleForLanguage(const QString &code)
{
    static const QHash<QString, QString> locales{
        {u"ch"_s, u"zh_CN"_s}, {u"de"_s, u"de_DE"_s}, {u"fr"_s, u"fr_FR"_s}, {u"es"_s, u"es_ES"_s},
        {u"hu"_s, u"hu_HU"_s}, {u"lv"_s, u"lv_LV"_s}, {u"pt"_s, u"pt_PT"_s}, {u"ru"_s, u"ru_RU"_s},
        {u"sv"_s, u"sv_SE"_s}, {u"tr"_s, u"tr_TR"_s},
    };
    return locales.value(code, u"en_US"_s);
}

QString CommonFunctions::getLanguageSelected()
{
    return tempoLocaleForLanguage(local_data::SharedPreferenceWrapper::getLocale());
}

QString CommonFunctions::getTranslation(const QQuickItem *context, const QString &fallback, const QString &key)
{
    if (!context || !context->window())
        return fallback;
    return localization::AppLocalization::current()->text(key, fallback);
}

void CommonFunctions::closeKeyboard(QQuickItem *context)
{
    if (!context || !context->window())
        return;
    QQuickWindow *window = context->window();
    // The focused input gives its focus up; the focus goes to its scope, which
    // is no input, and the input method closes.
    QQuickItem *focused = window->activeFocusItem();
    if (focused && focused != window->contentItem())
        focused->setFocus(false, Qt::OtherFocusReason);
    if (auto *input = QGuiApplication::inputMethod())
        input->hide();
}

QVariant CommonFunctions::getOtherSeverValueData(bool isTextOrNumberModel, bool isNumber, bool isDecimal,
                                                 const QVariant &value, const QVariant &ownServerValue)
{
    if (!isTextOrNumberModel)
        return ownServerValue;
    if (!isNumber && !isDecimal)
        return value;
    const QString text = value.toString();
    bool ok = false;
    if (isDecimal) {
        const double real = text.toDouble(&ok);
        return ok ? QVariant(real) : value;
    }
    const qint64 integer = text.toLongLong(&ok);
    return ok ? QVariant(integer) : value;
}

QVariantMap CertificateHelper::getCertificateInfo()
{
    auto &store = local_data::PreferenceStore::instance();
    std::optional<QString> path;
    std::optional<bool> enabled;
    try {
        path = store.textValue(u"cert_path"_s);
    } catch (const std::exception &) {
    }
    try {
        enabled = store.boolValue(u"cert_enabled"_s);
    } catch (const std::exception &) {
    }
    return {{u"path"_s, path ? QVariant(*path) : QVariant()}, {u"password"_s, QString()}, {u"enabled"_s, enabled.value_or(false)}};
}

} // namespace orvane
