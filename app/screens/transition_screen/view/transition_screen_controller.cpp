#include "app/screens/transition_screen/view/transition_screen_controller.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/bloc/bloc_registry.h"

#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

namespace orvane::transition_screen {

TransitionScreenController::TransitionScreenController(QObject *parent) : QObject(parent) {}

TransitionScreenController::~TransitionScreenController()
{
    if (m_bloc && m_outcomes && m_bloc->outcomes() == m_outcomes)
        m_bloc->setOutcomes(nullptr);
    if (m_outcomes)
        m_outcomes->detachPage();
}

void TransitionScreenController::setBloc(TransitionBloc *bloc)
{
    if (bloc == m_bloc)
        return;
    QObject::disconnect(m_stateConnection);
    m_bloc = bloc;
    Q_EMIT blocChanged();
    if (m_complete)
        start();
}

void TransitionScreenController::componentComplete()
{
    m_complete = true;
    if (!m_bloc) {
        m_bloc = BlocRegistry::instance()->transitionBloc();
        Q_EMIT blocChanged();
    }
    start();
}

void TransitionScreenController::start()
{
    if (!m_bloc)
        return;
    m_outcomes = std::make_shared<issue_forms::AppIssueFormOutcomes>(m_page);
    m_bloc->setOutcomes(m_outcomes);
    m_changes.forget();
    m_stateConnection = connect(m_bloc, &TransitionBloc::stateChanged, this, [this] {
        // The values the form was built with are what "unchanged" means.
        m_changes.track(this, formFields());
        Q_EMIT built();
    });
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::transitionPage);
    m_bloc->add(loadRequest());
    Q_EMIT built();
}

LoadDetails TransitionScreenController::loadRequest() const
{
    LoadDetails e;
    e.transitionId = m_transitionId.toLongLong();
    if (m_transitionFields.typeId() == QMetaType::QString || m_transitionFields.typeId() == QMetaType::QByteArray) {
        const QByteArray text = m_transitionFields.toString().toUtf8();
        if (!text.trimmed().isEmpty()) {
            auto parsed = json::JsonValue::parse(QByteArrayView(text));
            if (parsed.isRight())
                e.transitionFields = parsed.rightValue();
        }
    } else if (m_transitionFields.isValid() && !m_transitionFields.isNull()) {
        e.transitionFields = json::JsonValue::fromVariant(m_transitionFields);
    }
    e.issueId = m_issueId;
    e.issueKey = m_issueKey;
    e.isCommentRequired = m_isCommentRequired;
    if (m_refusal.metaType() == QMetaType::fromType<network::ApiResponse>())
        e.refusal = m_refusal.value<network::ApiResponse>();
    e.projectTypeKey = m_projectTypeKey;
    e.fromIssueDetails = !m_issueDetailsContext.isNull();
    if (QPointer<QObject> done = m_onTransitionDone)
        e.onTransitionDone = [done] {
            if (done)
                QMetaObject::invokeMethod(done, "transitionDone");
        };
    return e;
}

QString TransitionScreenController::stateKind() const
{
    return m_bloc ? m_bloc->stateMap().value(u"kind"_s).toString() : QString();
}

QString TransitionScreenController::loadFailure() const
{
    const auto *error = m_bloc ? std::get_if<TransitionLoadError>(&m_bloc->state()) : nullptr;
    return error ? error->message : QString();
}

bool TransitionScreenController::holdsChanges() const { return m_changes.differs(formFields()); }

fields::FieldModelList TransitionScreenController::formFields() const
{
    if (!m_bloc)
        return {};
    if (const auto *s = std::get_if<TransitionLoaded>(&m_bloc->state()))
        return s->fieldsSection;
    if (const auto *s = std::get_if<ApplyingTransition>(&m_bloc->state()))
        return s->fieldsSection;
    return {};
}

void TransitionScreenController::apply()
{
    if (m_bloc)
        m_bloc->add(BuildTransitionJson{});
}

void TransitionScreenController::retry()
{
    if (!m_bloc)
        return;
    m_changes.forget();
    m_bloc->add(loadRequest());
}

void TransitionScreenController::close()
{
    if (m_outcomes)
        m_outcomes->closePage(QVariant());
}

} // namespace orvane::transition_screen

#include "moc_transition_screen_controller.cpp"
