#include "app/network/extensions/worklogs/worklogs_endpoints.h"

#include "app/network/data_models/endpoint_url.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::network {

namespace {

QString encodedParam(const QString &param)
{
    QStringList pairs;
    for (const QString &pair : param.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(u'=');
        const QString name = eq < 0 ? pair : pair.left(eq);
        QString item = QString::fromLatin1(QUrl::toPercentEncoding(name));
        if (eq >= 0)
            item += u'=' + QString::fromLatin1(QUrl::toPercentEncoding(pair.mid(eq + 1)));
        pairs << item;
    }
    return pairs.join(u'&');
}

} // namespace

QString toString(WorkLogEndpoints value)
{
    static const char16_t *const names[] = {u"getWorkLogHistory", u"updateWorkLog", u"deleteWorkLog"};
    return endpointName(u"WorkLogEndpoints", names[static_cast<int>(value)]);
}

QString getStringPresentation(WorkLogEndpoints value, const QString &baseUrl, const QString &issueKey,
                              const std::optional<QString> &workLogId, const std::optional<QString> &param)
{
    if (value == WorkLogEndpoints::getWorkLogHistory)
        return endpointUrl(baseUrl, u"/rest/api/2/issue/{0}/worklog"_s, {pathArg(issueKey)});
    return endpointUrl(baseUrl, u"/rest/api/2/issue/{0}/worklog/{1}?"_s, {pathArg(issueKey), pathArg(workLogId)}) +
           encodedParam(param.value_or(QString()));
}

QString getStringPresentation(WorkLogEndpoints value, const QString &baseUrl, const QString &issueKey,
                              const QString &workLogId, const EstimateParams &params)
{
    if (value == WorkLogEndpoints::getWorkLogHistory)
        return getStringPresentation(value, baseUrl, issueKey);
    return withQuery(endpointUrl(baseUrl, u"/rest/api/2/issue/{0}/worklog/{1}"_s, {pathArg(issueKey), pathArg(workLogId)}),
                     params);
}

} // namespace orvane::network
