#include "app/screens/settings_screen/view/whats_new_screen/whats_new_format.h"

#include "app/core_widgets/web_view_utils/web_link_launcher.h"
#include "app/theme_manager/theme_manager.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcWhatsNew, "orvane.whatsnew")

namespace orvane::settings {

namespace {
const QRegularExpression &bareId()
{
    static const QRegularExpression re(u"^[_\\-a-zA-Z0-9]{11}$"_s);
    return re;
}
} // namespace

SectionLook sectionLook(const QString &typeText)
{
    if (typeText == u"newFeature"_s)
        return SectionLook::NewFeature;
    if (typeText == u"announcement"_s)
        return SectionLook::Announcement;
    return SectionLook::BugFix;
}

QString notePreview(const QString &description)
{
    if (description.size() <= kNotePreviewLength)
        return description;
    int cut = kNotePreviewLength;
    if (description.at(cut - 1).isHighSurrogate())
        --cut;
    return description.left(cut);
}

bool isNotePreviewCut(const QString &description) { return description.size() > kNotePreviewLength; }

QString youtubeVideoId(const QString &link)
{
    const QString text = link.trimmed();
    if (!text.contains(u"http"_s) && text.size() == 11)
        return bareId().match(text).hasMatch() ? text : QString();
    static const QList<QRegularExpression> forms{
        QRegularExpression(u"^https://(?:www\\.|m\\.|music\\.)?youtube\\.com/watch\\?(?:.*&)?v=([_\\-a-zA-Z0-9]{11})(?:[&#].*)?$"_s),
        QRegularExpression(u"^https://(?:www\\.|m\\.)?youtube\\.com/shorts/([_\\-a-zA-Z0-9]{11})(?:[?&#/].*)?$"_s),
        QRegularExpression(u"^https://(?:www\\.|m\\.)?youtube(?:-nocookie)?\\.com/embed/([_\\-a-zA-Z0-9]{11})(?:[?&#/].*)?$"_s),
        QRegularExpression(u"^https://youtu\\.be/([_\\-a-zA-Z0-9]{11})(?:[?&#/].*)?$"_s),
    };
    for (const QRegularExpression &form : forms) {
        const QRegularExpressionMatch match = form.match(text);
        if (match.hasMatch())
            return match.captured(1);
    }
    return QString();
}

bool isWebLink(const QString &url)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == u"http"_s || scheme == u"https"_s) && !parsed.host().isEmpty();
}

WhatsNewFormat *WhatsNewFormat::create(QQmlEngine *, QJSEngine *)
{
    static WhatsNewFormat *format = new WhatsNewFormat();
    QJSEngine::setObjectOwnership(format, QJSEngine::CppOwnership);
    return format;
}

QString WhatsNewFormat::look(const QString &typeText) const
{
    switch (sectionLook(typeText)) {
    case SectionLook::NewFeature:
        return u"newFeature"_s;
    case SectionLook::Announcement:
        return u"announcement"_s;
    case SectionLook::BugFix:
        break;
    }
    return u"bugFix"_s;
}

QColor WhatsNewFormat::headerColor(const QVariant &bgColor, const QString &typeText) const
{
    bool ok = false;
    const quint32 argb = bgColor.isValid() && !bgColor.isNull() ? bgColor.toUInt(&ok) : 0;
    if (ok)
        return QColor::fromRgba(argb);
    const auto &themes = theme::ThemeManager::instance();
    switch (sectionLook(typeText)) {
    case SectionLook::NewFeature:
        return QColor::fromRgba(themes.getColor(theme::ColorKey::SelectedChip));
    case SectionLook::Announcement:
        return QColor::fromRgba(themes.getColor(theme::ColorKey::AnnouncementsSectionBg));
    case SectionLook::BugFix:
        break;
    }
    return QColor::fromRgba(themes.getColor(theme::ColorKey::LightOrange));
}

QColor WhatsNewFormat::iconColor(const QString &typeText) const
{
    switch (sectionLook(typeText)) {
    case SectionLook::NewFeature:
        return QColor(0x2F, 0x81, 0xBB);
    case SectionLook::Announcement:
        return QColor(0x66, 0xBB, 0x6A);
    case SectionLook::BugFix:
        break;
    }
    return QColor(0xFF, 0xA5, 0x00);
}

QString WhatsNewFormat::embedUrl(const QString &videoId) const
{
    if (!bareId().match(videoId).hasMatch())
        return QString();
    QUrl url(u"https://www.youtube-nocookie.com/embed/"_s + videoId);
    QUrlQuery query;
    query.addQueryItem(u"autoplay"_s, u"0"_s);
    query.addQueryItem(u"start"_s, u"0"_s);
    query.addQueryItem(u"cc_lang_pref"_s, u"en"_s);
    query.addQueryItem(u"cc_load_policy"_s, u"1"_s);
    query.addQueryItem(u"enablejsapi"_s, u"1"_s);
    query.addQueryItem(u"controls"_s, u"0"_s);
    query.addQueryItem(u"playsinline"_s, u"1"_s);
    url.setQuery(query);
    return url.toString();
}

bool WhatsNewFormat::openLink(const QString &url) const
{
    if (!isWebLink(url)) {
        qCInfo(lcWhatsNew) << "a release-note link that is not a web address was not opened";
        return false;
    }
    return webview::WebLinkLauncher::instance()->openInBrowser(url.trimmed());
}

} // namespace orvane::settings

#include "moc_whats_new_format.cpp"
