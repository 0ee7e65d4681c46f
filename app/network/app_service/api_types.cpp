#include "app/network/app_service/api_types.h"

Q_LOGGING_CATEGORY(lcHttp, "orvane.http")

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

HeaderMap mergeHeaders(const HeaderMap &base, const HeaderMap &over)
{
    HeaderMap out = base;
    for (auto it = over.cbegin(); it != over.cend(); ++it) {
        for (auto b = out.begin(); b != out.end();) {
            if (b.key().compare(it.key(), Qt::CaseInsensitive) == 0)
                b = out.erase(b);
            else
                ++b;
        }
        out.insert(it.key(), it.value());
    }
    return out;
}

bool isCredentialHeader(const QString &name)
{
    return name.compare(u"authorization"_s, Qt::CaseInsensitive) == 0 ||
           name.compare(u"cookie"_s, Qt::CaseInsensitive) == 0;
}

QByteArray encodeBody(const RequestBody &body)
{
    if (const auto *j = std::get_if<json::JsonValue>(&body))
        return j->serialize();
    if (const auto *t = std::get_if<QString>(&body))
        return t->toUtf8();
    return {};
}

QList<QByteArray> ApiResponse::headerValues(QByteArrayView name) const
{
    QList<QByteArray> out;
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            out.push_back(h.second);
    }
    return out;
}

QString ApiFailure::toText() const
{
    switch (kind) {
    case Kind::BadResponse:
        return u"Bad response: status "_s + QString::number(response ? response->statusCode : 0) + u": "_s +
               (response ? response->toText() : QString());
    case Kind::Connection:
        return u"SocketException: "_s + message;
    case Kind::Timeout:
        return u"Timeout: "_s + message;
    case Kind::Tls:
        return u"HandshakeException: "_s + message;
    case Kind::Cancelled:
        return u"Cancelled: "_s + message;
    case Kind::Other:
        break;
    }
    return u"Request failed: "_s + message;
}

QString valueText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return u"null"_s;
    if (value.metaType() == QMetaType::fromType<ApiResponse>())
        return value.value<ApiResponse>().toText();
    if (value.metaType() == QMetaType::fromType<ApiFailure>())
        return value.value<ApiFailure>().toText();
    if (value.canConvert<QString>())
        return value.toString();
    return QString::fromUtf8(json::JsonValue::fromVariant(value).serialize());
}

} // namespace orvane::network
