#pragma once

// What the What's new page derives from the release notes it shows: the
// shortened description of a row, the colours of a section's header and icon,
// the video id of a note's video link, and the links it may open.

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvane::settings {

// Descriptions longer than this are cut in the list and end in "Read More".
inline constexpr int kNotePreviewLength = 100;

// The look of a section by its type text ("bugFix", "announcement",
// "newFeature"); a section without a type looks like a bug fix.
enum class SectionLook { NewFeature, Announcement, BugFix };
SectionLook sectionLook(const QString &typeText);

// The first 100 characters of a description (never splitting a surrogate
// pair), or the whole text when it is not longer.
QString notePreview(const QString &description);
bool isNotePreviewCut(const QString &description);

// The 11-character video id of a link: the link itself when it has 11
// characters of the id's alphabet and no "http"; otherwise the id in a watch,
// shorts, embed or short-link address (https only). Empty when there is none.
QString youtubeVideoId(const QString &link);

// An address the page may hand to the browser: http or https with a host.
bool isWebLink(const QString &url);

class WhatsNewFormat : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static WhatsNewFormat *create(QQmlEngine *, QJSEngine *);

    Q_INVOKABLE QString preview(const QString &description) const { return notePreview(description); }
    Q_INVOKABLE bool isCut(const QString &description) const { return isNotePreviewCut(description); }
    // "newFeature", "announcement" or "bugFix".
    Q_INVOKABLE QString look(const QString &typeText) const;
    // The header colour: the section's own (an ARGB number), else its type's.
    Q_INVOKABLE QColor headerColor(const QVariant &bgColor, const QString &typeText) const;
    Q_INVOKABLE QColor iconColor(const QString &typeText) const;
    Q_INVOKABLE QString videoId(const QString &link) const { return youtubeVideoId(link); }
    // The player page of a video id, played from the start without autoplay,
    // captions in English; empty for an id of the wrong shape.
    Q_INVOKABLE QString embedUrl(const QString &videoId) const;
    // Hands an action link to the browser when it is a web link; false otherwise.
    Q_INVOKABLE bool openLink(const QString &url) const;

private:
    explicit WhatsNewFormat(QObject *parent = nullptr) : QObject(parent) {}
};

} // namespace orvane::settings
