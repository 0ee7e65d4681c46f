#include "app/screens/edit_screen/view/edit_screen_controller.h"

#include "app/app_util/common_functions.h"

#include "app/analytics/analytics_manager.h"
#include "app/bloc/bloc_registry.h"

#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;


namespace orvane::edit_screen {

EditScreenController::EditScreenController(QObject *parent) : QObject(parent) {}

EditScreenController::~EditScreenController()
{
    if (m_bloc) {
        if (m_outcomes && m_bloc->outcomes() == m_outcomes)
            m_bloc->setOutcomes(nullptr);
        m_bloc->clearTarget();
    }
    if (m_outcomes)
        m_outcomes->detachPage();
}

void EditScreenController::setBloc(EditScreenBloc *bloc)
{
    if (bloc == m_bloc)
        return;
    QObject::disconnect(m_stateConnection);
    QObject::disconnect(m_savingConnection);
    m_bloc = bloc;
    Q_EMIT blocChanged();
    if (m_complete)
        start();
}

void EditScreenController::componentComplete()
{
    m_complete = true;
    if (!m_bloc) {
        m_bloc = BlocRegistry::instance()->editScreenBloc();
        Q_EMIT blocChanged();
    }
    start();
}

void EditScreenController::start()
{
    if (!m_bloc)
        return;
    m_outcomes = std::make_shared<issue_forms::AppIssueFormOutcomes>(m_page);
    m_bloc->setOutcomes(m_outcomes);
    m_changes.forget();
    m_stateConnection = connect(m_bloc, &EditScreenBloc::stateChanged, this, [this] {
        rememberFields();
        Q_EMIT built();
    });
    m_savingConnection = connect(m_bloc, &EditScreenBloc::isSavingChanged, this, &EditScreenController::built);
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::editPage);
    m_bloc->add(startRequest(true));
    Q_EMIT built();
}

InitCall EditScreenController::startRequest(bool withDescription) const
{
    InitCall e;
    e.issueKey = m_issueKey;
    e.issueTypeId = m_issueTypeId;
    e.projectId = m_projectId;
    if (!m_details.isEmpty()) {
        // The map came through JavaScript, where every number is a real.
        const json::JsonValue raw = json::JsonValue::fromVariant(CommonFunctions::withIntegers(m_details));
        try {
            e.issueDetailsResponse = IssuesDetailsResponse::fromJson(raw.node());
        } catch (const std::exception &ex) {
            qWarning() << "the given issue could not be read; the form reads it:" << ex.what();
        }
    }
    if (withDescription && m_description.isValid() && !m_description.isNull())
        e.description = m_description.toString();
    return e;
}

QString EditScreenController::stateKind() const
{
    return m_bloc ? m_bloc->stateMap().value(u"kind"_s).toString() : QString();
}

QString EditScreenController::stateMessage() const
{
    return m_bloc ? m_bloc->stateMap().value(u"message"_s).toString() : QString();
}

QStringList EditScreenController::tabLabels() const
{
    QStringList out;
    if (!m_bloc || !std::holds_alternative<EditScreenLoaded>(m_bloc->state()))
        return out;
    const auto order = formFieldOrder();
    if (!order || !order->sortedTabs || order->sortedTabs->size() < 2)
        return out;
    for (const auto &tab : *order->sortedTabs)
        out << tab.label.value_or(QString());
    return out;
}

fields::FieldModelList EditScreenController::formFields() const
{
    if (!m_bloc)
        return {};
    if (const auto *s = std::get_if<EditScreenLoaded>(&m_bloc->state()))
        return s->fields;
    return {};
}

std::optional<ScreenFieldOrderResponse> EditScreenController::formFieldOrder() const
{
    if (!m_bloc)
        return std::nullopt;
    if (const auto *s = std::get_if<EditScreenLoaded>(&m_bloc->state()))
        return s->fieldOrder;
    return std::nullopt;
}

void EditScreenController::save()
{
    if (!m_bloc)
        return;
    m_bloc->add(BuildEditJson{std::nullopt, std::nullopt, {}, true});
}

void EditScreenController::retry()
{
    if (m_bloc)
        m_bloc->add(startRequest(false));
}

void EditScreenController::rememberFields()
{
    // The values the form was built with, once its rows show them, are what
    // "unchanged" means.
    m_changes.track(this, formFields());
}

bool EditScreenController::holdsChanges() const
{
    return m_changes.differs(formFields());
}

void EditScreenController::discard()
{
    if (m_outcomes)
        m_outcomes->closePage(QVariant());
}

} // namespace orvane::edit_screen

#include "moc_edit_screen_controller.cpp"
