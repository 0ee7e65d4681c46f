#pragma once

// What the text section shows of a text or number field: nothing, the
// "No Description" line, the description rendered from Jira's HTML, a
// coordinate of the configured location fields, or the value as plain text
// (Data Center wiki markup as written; a Cloud document as its text, a line
// per block).

#include "app/core_widgets/attachments/attachment_tiles.h"
#include "app/network/app_service/active_account.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QUrl>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvane::issue_details {

class TextFieldController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The section's field map (IssueSectionsModel::fieldMap).
    Q_PROPERTY(QVariantMap field READ field WRITE setField NOTIFY changed)
    // "hidden", "noDescription", "rendered", "location" or "plain".
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    // The rendered description: one rich-text block per child of the
    // document's root, ready for a read-only RichText view.
    Q_PROPERTY(QStringList blocks READ blocks NOTIFY changed)
    // The same parts as shown: {kind: "markdown", text} for a part with a
    // link or a picture (the Markdown view), else {kind: "html", text}.
    Q_PROPERTY(QVariantList parts READ parts NOTIFY changed)
    Q_PROPERTY(QString latitudeFieldId READ latitudeFieldId NOTIFY changed)
    Q_PROPERTY(QString longitudeFieldId READ longitudeFieldId NOTIFY changed)
    // An attachment of the description is being fetched.
    Q_PROPERTY(bool downloading READ downloading NOTIFY downloadingChanged)
    // "<received> of <total>" of each attachment being fetched, one after another.
    Q_PROPERTY(QString downloadText READ downloadText NOTIFY downloadingChanged)

public:
    explicit TextFieldController(QObject *parent = nullptr);

    QVariantMap field() const { return m_field; }
    void setField(const QVariantMap &field);
    QString mode() const { return m_mode; }
    QString title() const { return m_title; }
    QString text() const { return m_text; }
    QStringList blocks() const { return m_blocks; }
    QVariantList parts() const { return m_parts; }
    QString latitudeFieldId() const { return m_latitudeFieldId; }
    QString longitudeFieldId() const { return m_longitudeFieldId; }
    bool downloading() const { return !m_downloads.isEmpty(); }
    QString downloadText() const;
    // Stops the attachments being fetched; nothing is kept of them.
    Q_INVOKABLE void cancelDownloads();

    // A link of the description, resolved against the account's base URL: an
    // attachment on the account's own site is fetched into the account's
    // folder and opened (a program asks first); anything else goes to the
    // browser.
    Q_INVOKABLE void openLink(const QString &url);
    // Whether a resolved link is an attachment this section fetches itself.
    static bool isAttachmentLink(const QUrl &url, const network::ActiveAccount &account);
    // Opens a map at the issue's own latitude and longitude (values of the two
    // location fields, undefined when absent); the device fills a missing one.
    Q_INVOKABLE void openMap(const QVariant &latitude, const QVariant &longitude);

    // --- the rules, for tests ---

    // A field value as the section shows it (numbers in shortest form, a
    // real always with a decimal point, a Cloud document as its text).
    static QString valueText(const QVariant &value);
    // The text of an Atlassian document: its text nodes, a line per block.
    static QString documentText(const QVariantMap &document);
    // The rendered HTML split at the root's children, each made fit for the
    // rich-text view: panels and code blocks as bordered grey boxes, links and
    // pictures resolved against the base URL, pictures through the site image
    // provider, scripts and event attributes dropped.
    static QStringList renderedBlocks(const QString &html, const QString &baseUrl);
    static QVariantList renderedParts(const QString &html, const QString &baseUrl, bool isCloud);
    // A link target resolved against the base URL (relative ones only).
    static QString resolveLink(const QString &url, const QString &baseUrl);
    // "31" → "31.0"; text that is not a number → "0".
    static QString coordinateText(const QVariant &value);
    static std::optional<double> coordinate(const QVariant &value);

Q_SIGNALS:
    void changed();
    void downloadingChanged();

private:
    void update();
    QCoro::Task<> fetchAndOpen(QUrl url);

    QVariantMap m_field;
    QString m_mode = QStringLiteral("hidden");
    QString m_title;
    QString m_text;
    QStringList m_blocks;
    QVariantList m_parts;
    QString m_latitudeFieldId;
    QString m_longitudeFieldId;
    TileDownloads m_downloads;
};

} // namespace orvane::issue_details
