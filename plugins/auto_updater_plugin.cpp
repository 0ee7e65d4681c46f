#include "plugins/auto_updater_plugin.h"

#include "plugins/basic_plugins.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>

Q_LOGGING_CATEGORY(lcAutoUpdater, "orvane.updater")

namespace orvane::plugins {

namespace {

const QString kSparkleNs = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

struct RawItem {
    QString version;
    QString shortVersion;
    QString enclosureVersion;
    QString os;
    QUrl link;
};

} // namespace

int compareVersionTexts(const QString &a, const QString &b)
{
    static const QRegularExpression number(QStringLiteral("[0-9]+"));
    auto numbers = [](const QString &text) {
        QList<qulonglong> out;
        auto it = number.globalMatch(text);
        while (it.hasNext())
            out << it.next().captured().toULongLong();
        return out;
    };
    const QList<qulonglong> x = numbers(a);
    const QList<qulonglong> y = numbers(b);
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        const qulonglong p = i < x.size() ? x[i] : 0;
        const qulonglong q = i < y.size() ? y[i] : 0;
        if (p != q)
            return p < q ? -1 : 1;
    }
    return 0;
}

AppcastParseResult parseAppcast(const QByteArray &xml, const QString &os)
{
    AppcastParseResult result;
    QXmlStreamReader reader(xml);
    std::vector<RawItem> items;
    QUrl channelLink;
    bool sawRss = false;
    std::optional<RawItem> current;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const auto name = reader.name();
            const bool sparkle = reader.namespaceUri() == kSparkleNs;
            if (name == QLatin1String("rss")) {
                sawRss = true;
            } else if (name == QLatin1String("item") && !sparkle) {
                current = RawItem{};
            } else if (name == QLatin1String("link") && !sparkle && reader.namespaceUri().isEmpty()) {
                const QUrl link(reader.readElementText().trimmed());
                if (current)
                    current->link = link;
                else
                    channelLink = link;
            } else if (current && sparkle && name == QLatin1String("version")) {
                current->version = reader.readElementText().trimmed();
            } else if (current && sparkle && name == QLatin1String("shortVersionString")) {
                current->shortVersion = reader.readElementText().trimmed();
            } else if (current && sparkle && name == QLatin1String("os")) {
                current->os = reader.readElementText().trimmed();
            } else if (current && name == QLatin1String("enclosure")) {
                const auto attrs = reader.attributes();
                if (attrs.hasAttribute(kSparkleNs, QStringLiteral("version")))
                    current->enclosureVersion = attrs.value(kSparkleNs, QStringLiteral("version")).toString().trimmed();
                if (attrs.hasAttribute(kSparkleNs, QStringLiteral("os")))
                    current->os = attrs.value(kSparkleNs, QStringLiteral("os")).toString().trimmed();
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("item") && current) {
            items.push_back(*current);
            current.reset();
        }
    }
    if (reader.hasError()) {
        result.error = QStringLiteral("the feed is not readable XML: ") + reader.errorString();
        return result;
    }
    if (!sawRss) {
        result.error = QStringLiteral("the feed is not an appcast");
        return result;
    }
    for (const RawItem &item : items) {
        const QString version = !item.version.isEmpty() ? item.version : item.enclosureVersion;
        if (version.isEmpty())
            continue;
        if (!item.os.isEmpty() && item.os.compare(os, Qt::CaseInsensitive) != 0)
            continue;
        if (result.newest && compareVersionTexts(version, result.newest->version) <= 0)
            continue;
        AppcastItem best;
        best.version = version;
        best.displayVersion = item.shortVersion.isEmpty() ? version : item.shortVersion;
        best.downloadPage = isWebUrl(item.link) ? item.link : (isWebUrl(channelLink) ? channelLink : QUrl());
        result.newest = best;
    }
    return result;
}

AutoUpdaterPlugin::AutoUpdaterPlugin(std::shared_ptr<UrlLauncherService> launcher, VersionProvider currentVersion,
                                     QString os)
    : m_launcher(std::move(launcher)), m_currentVersion(std::move(currentVersion)), m_os(std::move(os))
{
    if (!m_launcher)
        m_launcher = std::make_shared<UrlLauncherPlugin>();
    if (!m_currentVersion)
        m_currentVersion = [] { return QCoreApplication::applicationVersion(); };
    m_network.setTransferTimeout(kTransferTimeoutMs);
    m_last.error.clear();
    connect(&m_schedule, &QTimer::timeout, this, [this] { checkForUpdates(true); });
}

AutoUpdaterPlugin::~AutoUpdaterPlugin()
{
    if (m_pending) {
        m_pending->disconnect(this);
        m_pending->abort();
    }
}

void AutoUpdaterPlugin::setFeedUrl(const QUrl &url) { m_feed = url; }

void AutoUpdaterPlugin::checkForUpdates(bool inBackground)
{
    if (m_pending) {
        // One check at a time; an interactive request upgrades the running one.
        m_pendingInteractive = m_pendingInteractive || !inBackground;
        return;
    }
    if (!isWebUrl(m_feed)) {
        UpdateCheckResult failed;
        failed.interactive = !inBackground;
        failed.error = QStringLiteral("no http or https feed address is set");
        finish(failed);
        return;
    }
    QNetworkRequest request(m_feed);
    request.setRawHeader("Accept", "application/rss+xml, application/xml, text/xml");
    m_pendingInteractive = !inBackground;
    QNetworkReply *reply = m_network.get(request);
    m_pending = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onReplyFinished(reply); });
}

void AutoUpdaterPlugin::onReplyFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    m_pending = nullptr;
    UpdateCheckResult result;
    result.interactive = m_pendingInteractive;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError && status == 0) {
        result.error = reply->errorString();
        finish(result);
        return;
    }
    if (status < 200 || status > 299) {
        result.error = QStringLiteral("the feed answered with status %1").arg(status);
        finish(result);
        return;
    }
    const AppcastParseResult parsed = parseAppcast(reply->readAll(), m_os);
    if (!parsed.error.isEmpty()) {
        result.error = parsed.error;
        finish(result);
        return;
    }
    const QString running = m_currentVersion();
    if (running.isEmpty()) {
        result.error = QStringLiteral("the running version is unknown");
        finish(result);
        return;
    }
    if (!parsed.newest || compareVersionTexts(parsed.newest->version, running) <= 0) {
        result.outcome = UpdateCheckResult::Outcome::UpToDate;
        finish(result);
        return;
    }
    result.outcome = UpdateCheckResult::Outcome::UpdateAvailable;
    result.version = parsed.newest->displayVersion;
    result.downloadPage = parsed.newest->downloadPage;
    if (result.interactive && !result.downloadPage.isEmpty())
        m_launcher->launch(result.downloadPage, LaunchMode::ExternalApplication);
    finish(result);
}

void AutoUpdaterPlugin::finish(UpdateCheckResult result)
{
    if (result.outcome == UpdateCheckResult::Outcome::Failed)
        qCWarning(lcAutoUpdater).noquote() << "update check failed:" << result.error;
    else if (result.outcome == UpdateCheckResult::Outcome::UpdateAvailable)
        qCInfo(lcAutoUpdater).noquote() << "version" << result.version << "is available";
    m_last = result;
    const auto listeners = m_listeners;
    for (auto *l : listeners) {
        if (std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end())
            l->onUpdateCheckFinished(result);
    }
}

void AutoUpdaterPlugin::setScheduledCheckInterval(int seconds)
{
    m_intervalSeconds = std::max(0, seconds);
    if (m_intervalSeconds == 0) {
        m_schedule.stop();
        return;
    }
    m_schedule.start(std::chrono::seconds(m_intervalSeconds));
}

void AutoUpdaterPlugin::addListener(AutoUpdaterListener *listener)
{
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void AutoUpdaterPlugin::removeListener(AutoUpdaterListener *listener) { std::erase(m_listeners, listener); }

void registerAutoUpdaterPlugin(engine::PluginRegistrar *registrar)
{
    registrar->publish(std::make_shared<AutoUpdaterPlugin>());
}

} // namespace orvane::plugins
