#pragma once

// The create page's side of the form: it holds the page's bloc (the one it is
// given, else one of its own), hands the bloc what the form shows beside its
// state, starts one load per start of the bloc, sends the page's actions and
// tells the page what to draw (the state, the tabs, the overlay loader).

#include "app/core_widgets/fields/functions/field_form_changes.h"
#include "app/screens/create_screen/bloc/create_screen_bloc.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane::create_screen {

class AppCreateFormOutcomes;

class CreateScreenController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)

    // The page's own arguments; a missing or empty text counts as absent.
    Q_PROPERTY(orvane::create_screen::CreateScreenBloc *bloc READ bloc WRITE setBloc NOTIFY blocChanged)
    Q_PROPERTY(QQuickItem *page READ page WRITE setPage NOTIFY argumentsChanged)
    Q_PROPERTY(bool isSubTask MEMBER m_isSubTask NOTIFY argumentsChanged)
    Q_PROPERTY(QVariant linkedIssueKey MEMBER m_linkedIssueKey NOTIFY argumentsChanged)
    Q_PROPERTY(QVariant selectedIssueTypeId MEMBER m_selectedIssueTypeId NOTIFY argumentsChanged)
    Q_PROPERTY(QVariant selectedProjectId MEMBER m_selectedProjectId NOTIFY argumentsChanged)
    Q_PROPERTY(QVariant subTaskIssueId MEMBER m_subTaskIssueId NOTIFY argumentsChanged)
    Q_PROPERTY(QVariant subTaskIssueKey MEMBER m_subTaskIssueKey NOTIFY argumentsChanged)
    Q_PROPERTY(QVariant subTaskProjectId MEMBER m_subTaskProjectId NOTIFY argumentsChanged)

    Q_PROPERTY(QString stateKind READ stateKind NOTIFY built)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY built)
    Q_PROPERTY(bool hasFields READ hasFields NOTIFY built)
    Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY built)
    Q_PROPERTY(bool useRequestTypeFields READ useRequestTypeFieldsShown NOTIFY built)
    Q_PROPERTY(bool showStackLoader READ showStackLoader NOTIFY showStackLoaderChanged)
    // The close icon is drawn in the default colour when both a project and an issue type were given.
    Q_PROPERTY(bool closeInDefaultColour READ closeInDefaultColour NOTIFY argumentsChanged)

public:
    explicit CreateScreenController(QObject *parent = nullptr);
    ~CreateScreenController() override;

    CreateScreenBloc *bloc() const { return m_bloc; }
    QQuickItem *page() const { return m_page; }
    void setPage(QQuickItem *page)
    {
        m_page = page;
        Q_EMIT argumentsChanged();
    }
    void setBloc(CreateScreenBloc *bloc);

    QString stateKind() const;
    QString errorMessage() const;
    bool hasFields() const;
    QStringList tabLabels() const;
    bool showStackLoader() const { return m_bloc && m_bloc->showStackLoader(); }
    bool closeInDefaultColour() const;
    bool useRequestTypeFieldsShown() const;
    bool linkedIssueGiven() const { return given(m_linkedIssueKey).has_value(); }

    // The retry button of the error page.
    Q_INVOKABLE void retry();
    // The refresh actions and the pull to refresh.
    Q_INVOKABLE void refresh();
    // The form starts over, then the page closes.
    Q_INVOKABLE void closePage();
    // The user leaves the page (the navigator closes it next): the form
    // starts over.
    Q_INVOKABLE void discardForm();
    // Whether the form holds input the user has not sent.
    Q_INVOKABLE bool holdsChanges() const;
    Q_INVOKABLE void create();
    Q_INVOKABLE void setRequestTypeFields(bool on);

    // The load request the page sends, with its arguments.
    GetProjectsFromServer loadRequest() const;
    static std::optional<QString> given(const QVariant &value);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void blocChanged();
    void argumentsChanged();
    void showStackLoaderChanged();
    // The bloc emitted a state: the page and its bodies draw again.
    void built();

private:
    void follow();
    void onState();
    void attachOutcomes();
    void detachOutcomes();

    QPointer<CreateScreenBloc> m_bloc;
    std::unique_ptr<CreateScreenBloc> m_ownBloc;
    QPointer<QQuickItem> m_page;
    bool m_isSubTask = false;
    QVariant m_linkedIssueKey, m_selectedIssueTypeId, m_selectedProjectId, m_subTaskIssueId, m_subTaskIssueKey,
        m_subTaskProjectId;
    bool m_complete = false;
    bool m_closing = false;
    std::optional<quint64> m_answeredStart; // the revision of the start state already answered
    std::shared_ptr<AppCreateFormOutcomes> m_outcomes;
    fields::FieldFormChanges m_changes;
    QMetaObject::Connection m_stateConnection, m_loaderConnection;
};

} // namespace orvane::create_screen
