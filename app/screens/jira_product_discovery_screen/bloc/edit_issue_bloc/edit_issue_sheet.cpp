#include "app/screens/jira_product_discovery_screen/bloc/edit_issue_bloc/edit_issue_sheet.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/lost_answer/write_wait.h"
#include "app/core/coro.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/failure_words.h"
#include "app/screens/jira_product_discovery_screen/bloc/idea_edit/idea_edit_write.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_field_presenter.h"

#include <QColor>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

using Kind = JiraProductDiscoveryFieldFactoryType;

namespace {

const QUrl kEditSheet(u"qrc:/Orvane/screens/jira_product_discovery_screen/view/JpdEditIssueSheetFrame.qml"_s);

QString kindText(Kind kind)
{
    switch (kind) {
    case Kind::summary: return u"summary"_s;
    case Kind::textfield: return u"textfield"_s;
    case Kind::slider: return u"slider"_s;
    case Kind::rating: return u"rating"_s;
    case Kind::boolean: return u"boolean"_s;
    case Kind::multicheckboxes: return u"multicheckboxes"_s;
    case Kind::labels: return u"labels"_s;
    case Kind::select: return u"select"_s;
    case Kind::status: return u"status"_s;
    case Kind::people: return u"people"_s;
    default: return u"other"_s;
    }
}

} // namespace

EditIssueSheetTexts EditIssueSheetTexts::localized()
{
    EditIssueSheetTexts t;
    const auto l = localization::AppLocalization::current();
    if (!l)
        return t;
    t.update = l->text(u"update"_s, t.update);
    t.forText = l->text(u"for"_s, t.forText);
    t.somethingWentWrong = l->text(u"somethingWentWrong"_s, t.somethingWentWrong);
    t.noConnection = l->text(u"jpdNoConnection"_s, t.noConnection);
    t.rows.unassigned = l->text(u"Unassigned"_s, t.rows.unassigned);
    return t;
}

JpdEditIssueSheet::JpdEditIssueSheet(JiraProductDiscoveryBloc *bloc, QString ideaKey, ProjectField field,
                                     std::optional<json::JsonValue> current, QObject *parent)
    : QObject(parent), m_bloc(bloc), m_ideaKey(std::move(ideaKey)), m_texts(EditIssueSheetTexts::localized())
{
    const JpdBoardState empty;
    const JpdBoardState &board = bloc ? bloc->board() : empty;
    m_state = EditIssueWorkingState::start(field, current, board.users, board.statuses);
    m_startBody = m_state.updateBody();
    m_maxWidth = bloc && bloc->isWide() ? 640 : 0;
    m_showFailure = [](QString title, QString text) { CommonFunctions::alertDialogForAdvanced(title, text, {}); };
    m_showToast = [](QString text) { CommonFunctions::showToast(text); };
}

QString JpdEditIssueSheet::title() const
{
    const QString name = m_state.field() ? m_state.field()->name.value_or(QString()) : QString();
    return m_texts.update + u' ' + name + u' ' + m_texts.forText + u' ' + m_ideaKey;
}

QString JpdEditIssueSheet::kindName() const { return kindText(m_state.kind()); }

QString JpdEditIssueSheet::fieldKey() const
{
    return m_state.field() ? m_state.field()->key.value_or(QString()) : QString();
}

bool JpdEditIssueSheet::shownInView() const { return m_state.field() && m_state.field()->isInView; }

QVariant JpdEditIssueSheet::startValue() const
{
    const auto &v = m_state.newValue();
    if (!v || v->isNull())
        return QVariant();
    if (v->node().isNumber())
        return v->node().toReal();
    return v->toVariant();
}

QVariantList JpdEditIssueSheet::ratingColours() const
{
    QVariantList out;
    static const JiraProductDiscoveryField noField;
    const JiraProductDiscoveryField &field = m_state.field() ? *m_state.field() : noField;
    for (int n = 0; n <= 5; ++n)
        out << QColor::fromRgba(ratingDots(field, json::JsonValue::fromInt(n)).colour);
    return out;
}

QVariantList JpdEditIssueSheet::rows() const
{
    QVariantList out;
    const int n = m_state.rowCount();
    for (int i = 0; i < n; ++i)
        out << m_state.row(i, m_texts.rows);
    return out;
}

void JpdEditIssueSheet::search(const QString &text)
{
    m_state.search(text);
    Q_EMIT changed();
}

void JpdEditIssueSheet::tapRow(int index)
{
    m_state.tapRow(index);
    Q_EMIT changed();
}

void JpdEditIssueSheet::report(const QVariant &value) { m_state.setNewValue(value); }

void JpdEditIssueSheet::stopWaiting()
{
    if (m_wait)
        m_wait->stop();
}

bool JpdEditIssueSheet::holdsChanges() const { return m_state.updateBody() != m_startBody; }

void JpdEditIssueSheet::done()
{
    if (m_saving)
        return;
    runDetached(doneTask(), u"saving an idea's field"_s);
}

QCoro::Task<> JpdEditIssueSheet::doneTask()
{
    auto self = guard(this);
    const bool ok = co_await save();
    if (self && ok)
        Q_EMIT saved();
}

QCoro::Task<bool> JpdEditIssueSheet::save()
{
    if (m_saving)
        co_return false;
    auto self = guard(this);
    m_saving = true;
    Q_EMIT changed();
    const json::JsonValue body = m_state.updateBody();
    const QString label = u"Edit Jira Product Discovery Ticket"_s;
    // Named first: gcc 12 destroys a temporary made inside a co_await
    // expression twice.
    m_wait = std::make_shared<lost_answer::WriteWait>();
    auto sending = sendIdeaEdit(m_ideaKey, body, label, std::nullopt, m_wait);
    const IdeaEditOutcome outcome = co_await std::move(sending);
    if (!self)
        co_return false;
    m_wait.reset();
    m_saving = false;
    Q_EMIT changed();
    if (outcome.held) {
        // After a lost answer the words say the idea holds the change.
        if (outcome.told && m_showToast)
            m_showToast(*outcome.told);
        co_return true;
    }
    // The sheet keeps the choices; the dialog says why, or, after a lost
    // answer, what the idea read back holds.
    const QString failure = outcome.told ? *outcome.told : outcome.reason.isEmpty() ? m_texts.noConnection : outcome.reason;
    if (m_showFailure)
        m_showFailure(m_texts.somethingWentWrong, failure);
    co_return false;
}

// ---- the flow ----

void applySavedValue(JiraProductDiscoveryBloc &bloc, const QString &ideaKey, const ProjectField &field,
                     const std::optional<json::JsonValue> &value)
{
    writeBackFieldValue(bloc.board(), ideaKey, field, value);
    bloc.add(FilterFieldsJiraProductDiscovery{});
}

QCoro::Task<> editIdeaFlow(JiraProductDiscoveryBloc &bloc, JpdFlowRequest request)
{
    if (auto *analytics = AnalyticsManager::instance())
        analytics->logEvent(AnalyticsEventKey::jpdEditIdea);
    const auto &permission = bloc.board().editIssuesPermission;
    if (!permission || !permission->havePermission.value_or(false) || bloc.isIdeaDetailsOpen())
        co_return;
    AppNavigator *navigator = CommonFunctions::context();
    if (!navigator) {
        qCWarning(lcJpd) << "no navigator yet to show the edit sheet on";
        co_return;
    }
    QPointer<JiraProductDiscoveryBloc> guarded(&bloc);
    QPointer<JpdEditIssueSheet> sheet =
        new JpdEditIssueSheet(&bloc, request.ideaKey, request.field, request.value, &bloc);
    const QVariantMap properties{{u"sheet"_s, QVariant::fromValue<QObject *>(sheet.data())}};
    QPointer<NavigatorRoute> route = navigator->showOverlayRoute(kEditSheet, properties);
    const QVariant result = co_await NavigatorRoute::awaitResult(route);
    if (!guarded || !sheet)
        co_return;
    const EditIssueOutcome outcome = sheet->state().outcome();
    sheet->deleteLater();
    if (!result.toMap().value(u"update"_s).toBool())
        co_return;
    applySavedValue(*guarded, request.ideaKey, request.field, outcome.kept);
}

} // namespace orvane::jpd_screen

#include "moc_edit_issue_sheet.cpp"
