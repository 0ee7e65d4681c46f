#pragma once

// The assignee picker: AssigneeBottomSheet.qml over the app-wide
// AssigneesBloc, with the search debounced by 500 ms, and the one routine
// that opens it and hands back the chosen user (nothing when it was closed).

#include "app/app_util/debouncer.h"
#include "app/network/responses/jira_user.h"
#include "app/screens/issue_list_screen/assignee_picker/assignees_bloc.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane::issue_list {

class AssigneePickerController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString issueKey MEMBER m_issueKey NOTIFY paramsChanged)
    Q_PROPERTY(QString projectKey MEMBER m_projectKey NOTIFY paramsChanged)
    Q_PROPERTY(orvane::issue_list::AssigneesBloc *bloc READ bloc CONSTANT)

public:
    static constexpr int searchDelayMs = 500;

    explicit AssigneePickerController(QObject *parent = nullptr);
    void classBegin() override {}
    // Asks for the first list (no search text).
    void componentComplete() override;

    AssigneesBloc *bloc() const;
    // Every change of the search field's text: 500 ms after the last one the
    // trimmed text is searched.
    Q_INVOKABLE void searchChanged(const QString &text);

Q_SIGNALS:
    void paramsChanged();

private:
    QString m_issueKey;
    QString m_projectKey;
    Debouncer m_debounce{searchDelayMs};
};

class AssigneePicker
{
public:
    static QUrl sheet();
    // Opens the picker for the issue (absent keys as the empty text); the
    // chosen user, "Unassigned" (JiraUser::empty) included, or nothing.
    static QCoro::Task<std::optional<responses::jira_user::JiraUser>> assigneeBottomSheet(QString issueKey,
                                                                                          QString projectKey);
};

} // namespace orvane::issue_list
