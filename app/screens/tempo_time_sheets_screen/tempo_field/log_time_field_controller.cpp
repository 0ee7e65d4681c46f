#include "app/screens/tempo_time_sheets_screen/tempo_field/log_time_field_controller.h"

#include "app/app_localization/date_forms.h"
#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/core/json/json.h"
#include "app/network/app_service/api_service.h"
#include "app/network/data_models/endpoint_url.h"

#include <QDate>
#include <QLocale>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTime>
#include <QUrl>

#include <chrono>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcTempoField, "orvane.tempo.field")

namespace orvane::tempo {

namespace {

constexpr std::chrono::milliseconds kListTimeout{60000};

QVariant passOn(const QVariant &value) { return value; }

// The text a list entry shows: itself when it is text, else its "name".
QString entryText(const QVariant &entry)
{
    if (entry.metaType().id() == QMetaType::QString)
        return entry.toString();
    return entry.toMap().value(u"name"_s).toString();
}

} // namespace

LogTimeFieldController::LogTimeFieldController(QObject *parent) : QObject(parent) {}

void LogTimeFieldController::setInitialValue(const QVariant &value)
{
    // The form passes its value at every refresh; only a different one
    // replaces what the field shows (a value picked here stays shown).
    if (m_initialSet && value == m_initialValue)
        return;
    m_initialSet = true;
    m_initialValue = value;
    setShown(value);
    Q_EMIT parametersChanged();
}

QString LogTimeFieldController::kind() const
{
    if (m_attributeType == u"CHECKBOX"_s)
        return u"checkbox"_s;
    if (m_isTextInput || m_attributeType == u"INPUT_NUMERIC"_s || m_attributeType == u"INPUT_FIELD"_s)
        return u"text"_s;
    return u"picker"_s;
}

bool LogTimeFieldController::hasValue() const { return m_shownValue.isValid() && !m_shownValue.isNull(); }

QString LogTimeFieldController::shownText() const { return hasValue() ? m_shownValue.toString() : QString(); }

QStringList LogTimeFieldController::staticEntries() const
{
    QStringList out;
    for (const QVariant &entry : std::as_const(m_listValues))
        out << entryText(entry);
    return out;
}

void LogTimeFieldController::setShown(const QVariant &value)
{
    m_shownValue = value;
    Q_EMIT shownValueChanged();
}

QString LogTimeFieldController::tap()
{
    if (m_isDate)
        return u"date"_s;
    if (m_isTime)
        return u"time"_s;
    if (!m_listValues.isEmpty() && m_attributeType == u"STATIC_LIST"_s)
        return u"static"_s;
    if (!m_externalUrl.isEmpty()) {
        qCDebug(lcTempoField).noquote() << "external list" << m_externalUrl << "for issue" << m_issueKey;
        const QString url = externalRequestUrl(m_externalUrl, m_issueKey, network::currentBaseUrl());
        if (url.isEmpty())
            return u"none"_s;
        runDetached(fetchExternal(url), u"external list of a work attribute"_s);
        return u"external"_s;
    }
    return u"none"_s;
}

void LogTimeFieldController::typed(const QString &text)
{
    setShown(text);
    Q_EMIT valueEdited(text);
}

void LogTimeFieldController::pickDate(int year, int month, int day)
{
    const QString text = QLocale::c().toString(QDate(year, month, day), u"yyyy-MM-dd"_s);
    setShown(text);
    Q_EMIT valueEdited(text);
}

void LogTimeFieldController::pickTime(int hour, int minute)
{
    // As the interface language writes a time of day ("9:05 AM" in English).
    const QString text = localization::timeText(QTime(hour, minute));
    setShown(text);
    Q_EMIT valueEdited(text);
}

void LogTimeFieldController::pickStatic(int index)
{
    if (index < 0 || index >= m_listValues.size())
        return;
    const QString text = entryText(m_listValues.at(index));
    setShown(text);
    Q_EMIT valueEdited(text);
}

void LogTimeFieldController::pickExternal(const QVariant &entry)
{
    const QVariant value = entry.toMap().value(u"value"_s);
    setShown(value);
    Q_EMIT valueEdited(value);
}

void LogTimeFieldController::clearValue()
{
    setShown(QVariant());
    Q_EMIT cleared();
}

QString LogTimeFieldController::externalRequestUrl(const QString &externalUrl, const QString &issueKey,
                                                   const QString &baseUrl)
{
    if (!externalUrl.toLower().contains(u"issuekey"_s))
        return {};
    QString path = externalUrl;
    path.replace(u"{IssueKey}"_s, QString::fromLatin1(QUrl::toPercentEncoding(issueKey)));
    const QUrl base(baseUrl);
    const QUrl target(baseUrl + path);
    // The address is the site's own: a text such as "@other.host/x" or
    // ".other.host/x" would otherwise move the request (and the credential)
    // to another server.
    if (!target.isValid() || base.host().isEmpty() || !CommonFunctions::isSameOrigin(target, base)) {
        qCWarning(lcTempoField) << "external list address leaves the site; not requested";
        return {};
    }
    return target.toString(QUrl::FullyEncoded);
}

std::optional<QVariantList> LogTimeFieldController::externalEntries(const QByteArray &body)
{
    static const QRegularExpression wrapper(u"^fn\\(|\\);?$"_s);
    QString text = QString::fromUtf8(body);
    text.replace(wrapper, QString());
    const auto parsed = json::JsonValue::parse(text.toUtf8());
    if (parsed.isLeft() || parsed.rightValue().kind() != json::Kind::Object)
        return std::nullopt;
    const QVariantMap root = parsed.rightValue().toVariant().toMap();
    const QVariant values = root.value(u"values"_s);
    if (values.metaType().id() != QMetaType::QVariantList)
        return std::nullopt;
    return values.toList();
}

QCoro::Task<> LogTimeFieldController::fetchExternal(QString url)
{
    qCDebug(lcTempoField).noquote() << "requesting" << url;
    network::GetOptions options;
    options.contentType = u"text/plain"_s;
    options.onErrorCallbackFunction = passOn;
    auto self = guard(this);
    std::optional<QVariant> value;
    try {
        auto call = network::ApiService::get(url, passOn, options);
        value = co_await withTimeout(std::move(call), kListTimeout);
    } catch (const std::exception &e) {
        qCDebug(lcTempoField) << "external list failed:" << e.what();
    }
    if (!self || !value)
        co_return;
    if (value->metaType() != QMetaType::fromType<network::ApiResponse>())
        co_return;
    const auto response = value->value<network::ApiResponse>();
    if (response.statusCode != 200)
        co_return;
    // A body served as JSON is not the list's text form and is not read.
    const QByteArray type = response.headerValues("content-type").value(0).toLower();
    qCDebug(lcTempoField).noquote() << "external list reply of type" << QString::fromLatin1(type);
    if (type.contains("json"))
        co_return;
    const auto entries = externalEntries(response.body);
    if (!entries)
        co_return;
    Q_EMIT externalListReady(*entries);
}

} // namespace orvane::tempo

#include "moc_log_time_field_controller.cpp"
