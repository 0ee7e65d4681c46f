#include "app/network/data_models/endpoint_url.h"

#include "app/network/app_service/active_account.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

QString endpointName(QStringView enumName, QStringView valueName)
{
    return enumName.toString() + u'.' + valueName.toString();
}

QString currentBaseUrl()
{
    const auto account = CurrentAccount::get();
    return account ? account->baseUrl : QString();
}

QString pathArg(const std::optional<QString> &value)
{
    if (!value)
        return u"null"_s;
    return QString::fromLatin1(QUrl::toPercentEncoding(*value));
}

QString endpointUrl(const QString &baseUrl, const QString &pathText, const QStringList &args)
{
    QString out = baseUrl;
    out.reserve(baseUrl.size() + pathText.size() + 16);
    for (qsizetype i = 0; i < pathText.size(); ++i) {
        if (pathText[i] == u'{') {
            const qsizetype close = pathText.indexOf(u'}', i + 1);
            if (close > i + 1) {
                bool ok = false;
                const int n = pathText.mid(i + 1, close - i - 1).toInt(&ok);
                if (ok && n >= 0 && n < args.size()) {
                    out += args[n];
                    i = close;
                    continue;
                }
            }
        }
        out += pathText[i];
    }
    return out;
}

QString withQuery(const QString &url, const QList<QPair<QString, QString>> &items)
{
    if (items.isEmpty())
        return url;
    QString out = url;
    if (!url.contains(u'?'))
        out += u'?';
    else if (!url.endsWith(u'?') && !url.endsWith(u'&'))
        out += u'&';
    bool first = true;
    for (const auto &item : items) {
        if (!first)
            out += u'&';
        first = false;
        out += QString::fromLatin1(QUrl::toPercentEncoding(item.first)) + u'=' +
               QString::fromLatin1(QUrl::toPercentEncoding(item.second));
    }
    return out;
}

} // namespace orvane::network
