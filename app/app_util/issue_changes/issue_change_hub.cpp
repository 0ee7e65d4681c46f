#include "app/app_util/issue_changes/issue_change_hub.h"

#include "app/core/json/json.h"
#include "app/network/app_service/active_account.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

Q_LOGGING_CATEGORY(lcIssueChanges, "orvane.issue_changes")

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

QString currentSite()
{
    const auto account = network::CurrentAccount::get();
    return account ? account->baseUrl : QString();
}

QString trimmed(QString base)
{
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

// The path of `url` below the site's base, or absent when `url` is not on that site.
std::optional<QString> pathOnSite(const QString &url, const QString &siteBase)
{
    const QUrl target(url);
    const QUrl site(trimmed(siteBase));
    if (!target.isValid() || !site.isValid() || site.host().isEmpty())
        return std::nullopt;
    if (target.scheme().compare(site.scheme(), Qt::CaseInsensitive) != 0 ||
        target.host().compare(site.host(), Qt::CaseInsensitive) != 0 ||
        target.port(target.scheme() == u"https"_s ? 443 : 80) != site.port(site.scheme() == u"https"_s ? 443 : 80))
        return std::nullopt;
    const QString prefix = site.path();
    const QString path = target.path();
    if (!prefix.isEmpty() && !path.startsWith(prefix + u'/'))
        return std::nullopt;
    return path.mid(prefix.size());
}

QVariantMap objectOf(const QByteArray &body)
{
    if (body.trimmed().isEmpty())
        return {};
    const auto parsed = json::JsonValue::parse(body);
    return parsed.isRight() ? parsed.rightValue().toVariant().toMap() : QVariantMap();
}

QString issueOf(const QVariant &ref)
{
    const QVariantMap m = ref.toMap();
    const QString key = m.value(u"key"_s).toString();
    return key.isEmpty() ? m.value(u"id"_s).toString() : key;
}

} // namespace

IssueChangeHub::IssueChangeHub(QObject *parent) : QObject(parent) {}

IssueChangeHub *IssueChangeHub::instance()
{
    static QPointer<IssueChangeHub> hub;
    if (!hub)
        hub = new IssueChangeHub(QCoreApplication::instance());
    return hub;
}

std::optional<IssueChange> IssueChangeHub::changeOfWrite(const QString &method, const QString &url,
                                                         const QString &siteBase, const QByteArray &body)
{
    const QString verb = method.toUpper();
    if (verb != u"POST"_s && verb != u"PUT"_s && verb != u"DELETE"_s)
        return std::nullopt;
    const auto path = pathOnSite(url, siteBase);
    if (!path)
        return std::nullopt;
    static const QRegularExpression issuePath(uR"re(^/rest/api/(?:2|3|latest)/issue(?:/([^/]+)(/.*)?)?/?$)re"_s);
    static const QRegularExpression linkPath(uR"re(^/rest/api/(?:2|3|latest)/issueLink/?$)re"_s);
    IssueChange change;
    change.site = trimmed(siteBase);
    if (const auto m = issuePath.match(*path); m.hasMatch()) {
        const QString target = QUrl::fromPercentEncoding(m.captured(1).toUtf8());
        if (target.isEmpty()) {
            // A new issue: its key is in the answer.
            if (verb != u"POST"_s)
                return std::nullopt;
            const QVariantMap answer = objectOf(body);
            change.key = answer.value(u"key"_s).toString();
            change.created = true;
            return change.key.isEmpty() ? std::nullopt : std::optional(change);
        }
        // Reads that go by POST are not changes.
        static const QStringList readsByPost{u"bulkfetch"_s, u"picker"_s, u"createmeta"_s};
        if (readsByPost.contains(target))
            return std::nullopt;
        change.key = target;
        change.removed = verb == u"DELETE"_s && m.captured(2).isEmpty();
        return change;
    }
    return std::nullopt;
}

bool IssueChangeHub::concerns(const IssueChange &change, const std::optional<QString> &key,
                              const std::optional<QString> &id)
{
    if (change.key.isEmpty() || trimmed(currentSite()) != change.site)
        return false;
    return (key && change.key.compare(*key, Qt::CaseInsensitive) == 0) || (id && change.key == *id);
}

void IssueChangeHub::claim(const QString &keyOrId, const QObject *origin)
{
    if (!keyOrId.isEmpty())
        m_claims.push_back({keyOrId, origin});
}

void IssueChangeHub::release(const QString &keyOrId, const QObject *origin)
{
    for (qsizetype i = 0; i < m_claims.size(); ++i) {
        if (m_claims.at(i).first == keyOrId && m_claims.at(i).second == origin) {
            m_claims.removeAt(i);
            return;
        }
    }
}

void IssueChangeHub::announce(const QString &keyOrId, bool created, bool removed, const QObject *origin)
{
    if (keyOrId.isEmpty())
        return;
    IssueChange change;
    change.site = trimmed(currentSite());
    change.key = keyOrId;
    change.created = created;
    change.removed = removed;
    change.origin = origin;
    for (auto &pending : m_pending) {
        if (pending.site == change.site && pending.key == change.key) {
            pending.created = pending.created || created;
            pending.removed = pending.removed || removed;
            // Two changes from different views: every view reads it again.
            if (pending.origin != origin)
                pending.origin = nullptr;
            return;
        }
    }
    m_pending.push_back(change);
    if (!m_scheduled) {
        m_scheduled = true;
        QMetaObject::invokeMethod(this, &IssueChangeHub::deliver, Qt::QueuedConnection);
    }
}

void IssueChangeHub::heardWrite(const QString &method, const QString &url, int status, const QByteArray &sent,
                                const QByteArray &answer)
{
    if (status < 200 || status > 299)
        return;
    const QString site = currentSite();
    if (site.isEmpty())
        return;
    // A link changes both issues it joins; the request names them.
    if (method.toUpper() == u"POST"_s) {
        if (const auto path = pathOnSite(url, site); path && path->contains(u"/issueLink"_s)) {
            const QVariantMap link = objectOf(sent);
            announce(issueOf(link.value(u"inwardIssue"_s)));
            announce(issueOf(link.value(u"outwardIssue"_s)));
            return;
        }
    }
    if (const auto change = changeOfWrite(method, url, site, answer)) {
        qCDebug(lcIssueChanges) << "changed:" << change->key << (change->created ? "(new)" : "");
        const QObject *origin = nullptr;
        for (qsizetype i = 0; i < m_claims.size(); ++i) {
            if (m_claims.at(i).first.compare(change->key, Qt::CaseInsensitive) == 0) {
                origin = m_claims.takeAt(i).second;
                break;
            }
        }
        announce(change->key, change->created, change->removed, origin);
    }
}

void IssueChangeHub::deliver()
{
    m_scheduled = false;
    const QList<IssueChange> changes = std::exchange(m_pending, {});
    for (const auto &change : changes)
        Q_EMIT issueChanged(change);
}

} // namespace orvane

#include "moc_issue_change_hub.cpp"
