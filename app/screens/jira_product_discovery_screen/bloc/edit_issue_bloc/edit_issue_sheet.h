#pragma once

// The edit sheet of one field of one idea: its title, the search box and the
// option rows (or a scalar editor), and Done, which sends the chosen value to
// Jira and, once Jira took it, lets the flow write it into the board. The
// flow (EditJPDIssue) opens it as a sliding sheet over the board.

#include "app/screens/jira_product_discovery_screen/bloc/edit_issue_bloc/edit_issue_working_state.h"
#include "app/screens/jira_product_discovery_screen/bloc/jpd_flows.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace orvane::lost_answer {
class WriteWait;
}

namespace orvane::jpd_screen {

class JiraProductDiscoveryBloc;

struct EditIssueSheetTexts {
    QString update = QStringLiteral("Update");
    QString forText = QStringLiteral("for");
    QString somethingWentWrong = QStringLiteral("Oops! Something went wrong");
    QString noConnection = QStringLiteral("No connection to the site. Check the network and try again.");
    EditIssueTexts rows;
    static EditIssueSheetTexts localized();
};

class JpdEditIssueSheet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the edit flow")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString kind READ kindName CONSTANT)
    Q_PROPERTY(QString ideaKey READ ideaKey CONSTANT)
    Q_PROPERTY(QString fieldKey READ fieldKey CONSTANT)
    Q_PROPERTY(bool hasSearch READ hasSearch CONSTANT)
    Q_PROPERTY(bool hasRows READ hasSearch CONSTANT)
    Q_PROPERTY(bool shownInView READ shownInView CONSTANT)
    // The scalar editors' starting value: a text, a number, or absent.
    Q_PROPERTY(QVariant startValue READ startValue CONSTANT)
    // The rating's filled-dot colours by whole value 0..5.
    Q_PROPERTY(QVariantList ratingColours READ ratingColours CONSTANT)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    // At most 640 wide on a window whose shortest side is over 600; else 0 (no limit).
    Q_PROPERTY(qreal maxWidth READ maxWidth CONSTANT)
public:
    using ShowFailure = std::function<void(QString title, QString text)>;

    JpdEditIssueSheet(JiraProductDiscoveryBloc *bloc, QString ideaKey, ProjectField field,
                      std::optional<json::JsonValue> current, QObject *parent = nullptr);

    QString title() const;
    QString kindName() const;
    QString ideaKey() const { return m_ideaKey; }
    QString fieldKey() const;
    bool hasSearch() const { return m_state.hasSearch(); }
    bool shownInView() const;
    QVariant startValue() const;
    QVariantList ratingColours() const;
    QVariantList rows() const;
    bool saving() const { return m_saving; }
    qreal maxWidth() const { return m_maxWidth; }

    EditIssueWorkingState &state() { return m_state; }
    const EditIssueWorkingState &state() const { return m_state; }
    // Where the failure dialog goes; the app's alert by default.
    void setShowFailure(ShowFailure show) { m_showFailure = std::move(show); }
    // Where the words after a stopped wait or a lost answer that the idea
    // holds go; the app's toast by default.
    void setShowToast(std::function<void(QString)> show) { m_showToast = std::move(show); }
    void setTexts(EditIssueSheetTexts texts) { m_texts = std::move(texts); }

    Q_INVOKABLE void search(const QString &text);
    Q_INVOKABLE void tapRow(int index);
    // Every change a scalar editor reports.
    Q_INVOKABLE void report(const QVariant &value);
    // Done: ignored while saving; `saved` follows a save Jira took.
    Q_INVOKABLE void done();
    // Cancel on the notice of a save still waiting: the wait ends (the
    // request goes on) and the idea is read back.
    Q_INVOKABLE void stopWaiting();
    // Whether what the sheet would send differs from the field's value when
    // it opened (a tapped row or a reported value the user has not saved).
    Q_INVOKABLE bool holdsChanges() const;

    // Sends the value; true when Jira took it. A refusal or no reply shows
    // the failure dialog and keeps everything as it was.
    QCoro::Task<bool> save();

Q_SIGNALS:
    void changed();
    void saved();

private:
    QCoro::Task<> doneTask();

    QPointer<JiraProductDiscoveryBloc> m_bloc;
    QString m_ideaKey;
    EditIssueWorkingState m_state;
    json::JsonValue m_startBody;
    EditIssueSheetTexts m_texts;
    ShowFailure m_showFailure;
    std::function<void(QString)> m_showToast;
    bool m_saving = false;
    // The wait of the save under way, for Cancel.
    std::shared_ptr<lost_answer::WriteWait> m_wait;
    qreal m_maxWidth = 0;
};

// The edit flow: the gate (the EDIT_ISSUES permission, no idea details
// open), the sheet, and after a save the write-back and a new filtering.
QCoro::Task<> editIdeaFlow(JiraProductDiscoveryBloc &bloc, JpdFlowRequest request);

// After a save: the value written into the board, then the board filtered,
// sorted and grouped again.
void applySavedValue(JiraProductDiscoveryBloc &bloc, const QString &ideaKey, const ProjectField &field,
                     const std::optional<json::JsonValue> &value);

// Registers the edit, create, card options, status and card configuration flows.
void registerJpdEditFlows();

} // namespace orvane::jpd_screen
