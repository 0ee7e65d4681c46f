#pragma once

// The editor's rules as QML reads them (`EditorRules.canSubmitLink(...)`).

#include "app/core_widgets/rich_text_editor/editor_rules.h"

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane::rich_text::editor {

class EditorRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit EditorRules(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE bool canSubmitLink(const QString &text, const QString &link) const
    {
        return editor::canSubmitLink(text, link);
    }
    Q_INVOKABLE QString prefixedLink(const QString &link) const { return editor::prefixedLink(link); }
    Q_INVOKABLE QStringList paletteValues() const { return editor::paletteValues(); }
    // The palette icon's colour, or an empty text for the theme's default.
    Q_INVOKABLE QString paletteIconTint(const QVariant &selectionColor) const;
    Q_INVOKABLE QVariantList headerLevels() const;
    Q_INVOKABLE int headerMenuFontSize(int level) const { return editor::headerMenuFontSize(level); }
    Q_INVOKABLE QString mentionChipLabel(const QVariantMap &user, bool isCloud) const
    {
        return editor::mentionChipLabel(user, isCloud);
    }
    Q_INVOKABLE QString docxIcon(const QString &path) const { return editor::docxIcon(path); }
    Q_INVOKABLE int waveformMarks(double width, double height) const { return editor::waveformMarks(width, height); }
    // {margin (or -1), alignment, x, y (alignment fractions)} of an embed's attributes.
    Q_INVOKABLE QVariantMap elementAttributes(const QVariantMap &attributes, double windowWidth,
                                              double windowHeight) const;
    // {kind: "base64" | "network" | "asset" | "file", source} of an image embed's data.
    Q_INVOKABLE QVariantMap imageSource(const QString &data) const;
    Q_INVOKABLE bool isYouTubeUrl(const QString &text) const { return editor::isYouTubeUrl(text); }
    Q_INVOKABLE QString youTubeVideoId(const QString &text) const { return editor::youTubeVideoId(text); }
    Q_INVOKABLE QString videoLinkText(const QString &source) const { return editor::videoLinkText(source); }
    // Opens a video link: an http(s) address through the URL launcher, a
    // local file with the desktop's application for it; false when it opens nothing.
    Q_INVOKABLE bool openVideo(const QString &source) const;
    // Why the picture of an image embed ({kind, source} of imageSource) does
    // not load, as the reader or the site tells it; empty when it loads.
    Q_INVOKABLE QCoro::QmlTask imageError(const QVariantMap &source) const;
    static QCoro::Task<QString> imageErrorOf(QVariantMap source);
};

} // namespace orvane::rich_text::editor
