#pragma once

// The service-desk sections of the issue view: the request's SLAs, the
// knowledge-base articles related to it (share one as a comment, copy its
// link) and the customer request type (change it, open the request in the
// customer portal). The SLA and article sections fetch once, when they are
// made, and drop an answer that comes after they went.

#include "app/network/service_desk_responses/related_article_response.h"
#include "app/network/service_desk_responses/request_type_response.h"
#include "app/network/service_desk_responses/sla_response.h"
#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"

#include <QCoro/QCoroQmlTask>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace orvane::issue_details {

class SlasPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The issue's key; the fetch starts the first time it is set.
    Q_PROPERTY(QString issueKey READ issueKey WRITE setIssueKey NOTIFY changed)
    // True once the SLAs are in, or they could not be read.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // Why the SLAs could not be read, in words; empty when they were.
    Q_PROPERTY(QString failure READ failure NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)

public:
    explicit SlasPresenter(QObject *parent = nullptr);

    QString issueKey() const { return m_issueKey; }
    void setIssueKey(const QString &key);
    bool shown() const { return m_page.has_value() || !m_failure.isEmpty(); }
    QVariantList rows() const;
    QString failure() const { return m_failure; }
    bool loading() const { return m_loading; }

    void setPage(const models::service_desk::SlaResponse &page);
    // Reads the SLAs again after a failure.
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> fetch(QString key);

    QString m_issueKey;
    bool m_started = false;
    bool m_loading = false;
    QString m_failure;
    std::optional<models::service_desk::SlaResponse> m_page;
};

class RelatedArticlesPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString issueKey READ issueKey WRITE setIssueKey NOTIFY changed)
    // True when there are articles, or they could not be read.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // Each: {title, url}.
    Q_PROPERTY(QVariantList articles READ articleMaps NOTIFY changed)
    Q_PROPERTY(bool sharing READ sharing NOTIFY changed)
    // Why the articles could not be read, in words; empty when they were.
    Q_PROPERTY(QString failure READ failure NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)

public:
    explicit RelatedArticlesPresenter(QObject *parent = nullptr);

    QString issueKey() const { return m_issueKey; }
    void setIssueKey(const QString &key);
    bool shown() const { return !m_articles.isEmpty() || !m_failure.isEmpty(); }
    QVariantList articleMaps() const;
    bool sharing() const { return m_sharing; }
    QString failure() const { return m_failure; }
    bool loading() const { return m_loading; }
    void setArticles(QList<models::service_desk::RelatedArticle> articles);
    // Reads the articles again after a failure.
    Q_INVOKABLE void retry();

    // Adds "[title| url]" as a public comment; a toast says how it went.
    Q_INVOKABLE QCoro::QmlTask shareAsComment(int index);
    QCoro::Task<> share(int index);
    // Puts the article's url (empty when it has none) on the clipboard and says so.
    Q_INVOKABLE void copyLink(int index);

    // The wiki link of an article, the title's "[", "]" and "|" escaped so the
    // link stays one link.
    static QString commentText(const QString &title, const QString &url);

    // Where the toasts go (default: the app's toast bar).
    using ToastSink = std::function<void(const QString &)>;
    static void setToastSinkForTests(ToastSink sink);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> fetch(QString key);
    QCoro::Task<> shareTask(QString title, QString url);

    QString m_issueKey;
    bool m_started = false;
    bool m_sharing = false;
    bool m_loading = false;
    QString m_failure;
    QList<models::service_desk::RelatedArticle> m_articles;
};

class CustomerRequestPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap field READ field WRITE setField NOTIFY changed)
    // The viewed issue as the view's state has it (key and id are read).
    Q_PROPERTY(QVariantMap issue READ issue WRITE setIssue NOTIFY changed)
    Q_PROPERTY(orvane::issue_details::IssueDetailsScreenBloc *detailsBloc READ detailsBloc WRITE setDetailsBloc NOTIFY
                   changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString iconUrl READ iconUrl NOTIFY changed)
    Q_PROPERTY(bool hasStatus READ hasStatus NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool hasChannel READ hasChannel NOTIFY changed)
    Q_PROPERTY(QString channel READ channel NOTIFY changed)
    Q_PROPERTY(QString portalUrl READ portalUrl NOTIFY changed)
    // The issue id the request-type chooser gets (-1 when none).
    Q_PROPERTY(int chooserIssueId READ chooserIssueId NOTIFY changed)

public:
    explicit CustomerRequestPresenter(QObject *parent = nullptr);

    QVariantMap field() const { return m_field; }
    void setField(const QVariantMap &field);
    QVariantMap issue() const { return m_issue; }
    void setIssue(const QVariantMap &issue);
    IssueDetailsScreenBloc *detailsBloc() const { return m_detailsBloc; }
    void setDetailsBloc(IssueDetailsScreenBloc *bloc);
    // The issue's property map; by default the details bloc's answer.
    void setProperties(std::optional<QVariantMap> properties);

    bool shown() const { return m_type.has_value(); }
    QString name() const;
    QString iconUrl() const;
    bool hasStatus() const { return m_type && m_type->status; }
    QString status() const { return m_type ? m_type->status.value_or(QString()) : QString(); }
    bool hasChannel() const;
    QString channel() const;
    QString portalUrl() const;
    int chooserIssueId() const;

    // The request in the customer portal, in the system's browser.
    Q_INVOKABLE bool openPortal();
    // What the request-type sheet chose (a row map of the chooser); an empty
    // or unreadable choice sends nothing. False when nothing was sent.
    Q_INVOKABLE bool requestTypeChosen(const QVariantMap &requestType);

    // The customer request type of a field value; a value without a current
    // status still reads.
    static std::optional<models::service_desk::CustomerRequestType> readValue(const QVariant &value);
    static QString portalUrlFor(const QString &baseUrl, const QString &serviceDeskId, const QString &issueKey);

Q_SIGNALS:
    void changed();
    void eventSent(const QString &name);

private:
    QVariantMap properties() const;

    QVariantMap m_field;
    QVariantMap m_issue;
    QPointer<IssueDetailsScreenBloc> m_detailsBloc;
    std::optional<QVariantMap> m_properties;
    std::optional<models::service_desk::CustomerRequestType> m_type;
};

} // namespace orvane::issue_details
