#pragma once

// The C++ side of MarkdownView.qml: parses the text, builds the view model
// and keeps the links of the last build. It parses again only when the text
// or the style sheet (compared by value) changed; a plain rebuild of the
// view keeps the blocks and the link ids.

#include "app/screens/comments_screen/markdown/markdown_builder.h"

#include <QHash>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane::markdown {

class MarkdownViewController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // "comment" for the comment bodies' sheet; empty: the theme's defaults only.
    Q_PROPERTY(QString sheetName READ sheetName WRITE setSheetName NOTIFY sheetChanged)
    // Members laid over the named sheet (MarkdownStyleSheet::fromVariant).
    Q_PROPERTY(QVariantMap styleSheet READ styleSheet WRITE setStyleSheet NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList blocks READ blocks NOTIFY blocksChanged)
    Q_PROPERTY(int parseCount READ parseCount NOTIFY blocksChanged)

public:
    explicit MarkdownViewController(QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString sheetName() const { return m_sheetName; }
    void setSheetName(const QString &name);
    QVariantMap styleSheet() const { return m_styleSheetMap; }
    void setStyleSheet(const QVariantMap &map);
    QVariantList blocks() const { return m_blocks; }
    int parseCount() const { return m_parseCount; }

    // A tap on a link of the last build ("mdlink:<id>" or the id itself).
    Q_INVOKABLE void activateLink(const QString &href);
    Q_INVOKABLE void activateLinkId(int id);

    // The sheet in force: the theme's defaults with the view's sheet merged in.
    MarkdownStyleSheet mergedSheet() const;
    const QHash<int, MarkdownLink> &links() const { return m_links; }

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

Q_SIGNALS:
    void textChanged();
    void sheetChanged();
    void blocksChanged();
    void linkTapped(const QString &text, const QString &href, const QString &title);

private:
    void parseIfChanged();

    QString m_text;
    QString m_sheetName;
    QVariantMap m_styleSheetMap;
    bool m_complete = true;
    bool m_parsed = false;
    QString m_parsedText;
    MarkdownStyleSheet m_parsedSheet;
    QVariantList m_blocks;
    QHash<int, MarkdownLink> m_links;
    int m_parseCount = 0;
};

} // namespace orvane::markdown
