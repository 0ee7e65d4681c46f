#pragma once

// The remote-link form of an issue: the web address, the link's text, a
// summary and a comment, kept while the page is open, and the "Add" action
// that sends them as a web link of the issue; a typed comment then goes to
// the issue's comments (a web link itself carries none).

#include "app/app_util/lost_answer/write_wait.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/markdown_field_model.h"

#include <QCoro/QCoroQmlTask>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace orvane::issue_details {

class RemoteLinkController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString issueKey READ issueKey WRITE setIssueKey NOTIFY changed)
    Q_PROPERTY(QString projectTypeKey READ projectTypeKey WRITE setProjectTypeKey NOTIFY changed)
    // What the user typed; each empty until its input is edited (the
    // address input's first text, "https://", is not a value).
    Q_PROPERTY(QString urlValue READ urlValue NOTIFY changed)
    Q_PROPERTY(QString urlTextValue READ urlTextValue NOTIFY changed)
    Q_PROPERTY(QString summaryValue READ summaryValue NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The link waits for the site's answer (not while the site is read back).
    Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
    // Why the last "Add" did not add the link or its comment; empty otherwise.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // Why sending failed (the address itself was fine): the action and the reason.
    Q_PROPERTY(QString failureText READ failureText NOTIFY changed)
    // The comment's rich-text field ("comment"), for the page's editor.
    Q_PROPERTY(orvane::fields::FieldModelHandle *commentField READ commentField CONSTANT)

public:
    explicit RemoteLinkController(QObject *parent = nullptr);

    QString issueKey() const { return m_issueKey; }
    void setIssueKey(const QString &key);
    QString projectTypeKey() const { return m_projectTypeKey; }
    void setProjectTypeKey(const QString &key);
    QString urlValue() const { return m_url; }
    QString urlTextValue() const { return m_urlText; }
    QString summaryValue() const { return m_summary; }
    bool busy() const { return m_busy; }
    bool waiting() const { return m_wait != nullptr; }
    QString errorText() const { return m_error; }
    QString failureText() const { return m_failure; }
    fields::FieldModelHandle *commentField() const { return m_commentField; }
    fields::MarkdownFieldModel &commentModel() { return *m_commentModel; }

    // The inputs' reports after each change (an emptied input reports "").
    Q_INVOKABLE void setUrl(const QString &text);
    Q_INVOKABLE void setUrlText(const QString &text);
    Q_INVOKABLE void setSummary(const QString &text);

    // Whether anything was typed that was not sent yet (the link's fields
    // or the comment).
    Q_INVOKABLE bool holdsChanges() const;

    // Sends the link; `added` follows success, `errorText` an address that is
    // no web address, `failureText` a failed request (what was typed stays).
    Q_INVOKABLE QCoro::QmlTask add();
    QCoro::Task<> submit();
    // Cancel on a long wait: stops waiting, not the link; the issue's web
    // links are then read back.
    Q_INVOKABLE void stopWaiting();

    // Where the toasts go (default: the app's toast bar).
    using ToastSink = std::function<void(const QString &)>;
    static void setToastSinkForTests(ToastSink sink);

Q_SIGNALS:
    void changed();
    void added();

private:
    void setError(const QString &text);

    QString m_issueKey;
    QString m_projectTypeKey;
    QString m_url;
    QString m_urlText;
    QString m_summary;
    QString m_error;
    QString m_failure;
    bool m_busy = false;
    std::shared_ptr<lost_answer::WriteWait> m_wait; // the wait of the link under way
    // The link went through on an earlier "Add" whose comment did not.
    bool m_linkAdded = false;
    std::shared_ptr<fields::MarkdownFieldModel> m_commentModel;
    fields::FieldModelHandle *m_commentField = nullptr;
};

} // namespace orvane::issue_details
