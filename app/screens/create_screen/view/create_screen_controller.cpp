#include "app/screens/create_screen/view/create_screen_controller.h"

#include "app/screens/create_screen/view/create_form_outcomes_adapter.h"


using namespace Qt::Literals::StringLiterals;


namespace orvane::create_screen {

CreateScreenController::CreateScreenController(QObject *parent) : QObject(parent) {}

CreateScreenController::~CreateScreenController()
{
    detachOutcomes();
}

std::optional<QString> CreateScreenController::given(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QString text = value.toString();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

void CreateScreenController::setBloc(CreateScreenBloc *bloc)
{
    if (bloc == m_bloc && (bloc || m_ownBloc))
        return;
    detachOutcomes();
    QObject::disconnect(m_stateConnection);
    QObject::disconnect(m_loaderConnection);
    if (bloc) {
        m_ownBloc.reset();
        m_bloc = bloc;
    } else if (m_complete) {
        m_ownBloc = std::make_unique<CreateScreenBloc>();
        m_bloc = m_ownBloc.get();
    } else {
        m_bloc = nullptr;
    }
    m_answeredStart.reset();
    Q_EMIT blocChanged();
    if (m_complete)
        follow();
}

void CreateScreenController::componentComplete()
{
    m_complete = true;
    if (!m_bloc)
        setBloc(nullptr); // a page opened without a form gets one of its own
    else
        follow();
}

void CreateScreenController::follow()
{
    if (!m_bloc)
        return;
    attachOutcomes();
    m_stateConnection = connect(m_bloc, &CreateScreenBloc::stateChanged, this, &CreateScreenController::onState);
    m_loaderConnection =
        connect(m_bloc, &CreateScreenBloc::showStackLoaderChanged, this, &CreateScreenController::showStackLoaderChanged);
    onState();
    Q_EMIT showStackLoaderChanged();
}

void CreateScreenController::attachOutcomes()
{
    if (!m_bloc)
        return;
    m_outcomes = std::make_shared<AppCreateFormOutcomes>(m_page, m_bloc->formScope());
    m_bloc->setOutcomes(m_outcomes);
}

void CreateScreenController::detachOutcomes()
{
    if (m_bloc && m_outcomes && m_bloc->outcomes() == m_outcomes)
        m_bloc->setOutcomes(nullptr);
    if (m_outcomes)
        m_outcomes->detachPage();
    m_outcomes.reset();
}

// One load per start: the start state is answered once, whether the page
// saw it at its first build or when the bloc went back to it.
void CreateScreenController::onState()
{
    if (!m_bloc)
        return;
    // The values a newly built form shows are what "unchanged" means.
    if (std::holds_alternative<CreateScreenInitial>(m_bloc->state()))
        m_changes.forget();
    else
        m_changes.track(this, m_bloc->fieldList());
    if (const auto *start = std::get_if<CreateScreenInitial>(&m_bloc->state())) {
        if (!m_closing && m_answeredStart != start->revision) {
            m_answeredStart = start->revision;
            m_bloc->add(loadRequest());
        }
    }
    Q_EMIT built();
}

GetProjectsFromServer CreateScreenController::loadRequest() const
{
    GetProjectsFromServer e;
    e.isSubTask = m_isSubTask;
    e.linkedIssueKey = given(m_linkedIssueKey);
    e.selectedIssueTypeId = given(m_selectedIssueTypeId);
    e.selectedProjectId = given(m_selectedProjectId);
    e.subTaskIssueId = given(m_subTaskIssueId);
    e.subTaskIssueKey = given(m_subTaskIssueKey);
    e.subTaskProjectId = given(m_subTaskProjectId);
    return e;
}

QString CreateScreenController::stateKind() const
{
    return m_bloc ? m_bloc->stateMap().value(u"kind"_s).toString() : QString();
}

QString CreateScreenController::errorMessage() const
{
    if (!m_bloc)
        return {};
    if (const auto *error = std::get_if<CreateGetFieldsError>(&m_bloc->state()))
        return error->message;
    return {};
}

bool CreateScreenController::hasFields() const
{
    if (!m_bloc)
        return false;
    const auto *loaded = std::get_if<CreateScreenLoaded>(&m_bloc->state());
    return loaded && !loaded->fieldsSection.isEmpty();
}

QStringList CreateScreenController::tabLabels() const
{
    QStringList out;
    if (!m_bloc)
        return out;
    for (const auto &tab : m_bloc->sortedTabs())
        out << tab.label.value_or(QString());
    return out;
}

bool CreateScreenController::closeInDefaultColour() const
{
    return given(m_selectedProjectId) && given(m_selectedIssueTypeId);
}

bool CreateScreenController::useRequestTypeFieldsShown() const
{
    if (!m_bloc)
        return false;
    const auto *loaded = std::get_if<CreateScreenLoaded>(&m_bloc->state());
    return loaded && loaded->useRequestTypeFields;
}

void CreateScreenController::retry()
{
    if (m_bloc)
        m_bloc->add(loadRequest());
}

void CreateScreenController::refresh()
{
    if (m_bloc)
        m_bloc->add(InitCall{});
}

void CreateScreenController::closePage()
{
    m_closing = true;
    if (m_bloc)
        m_bloc->add(InitCall{});
    if (m_outcomes)
        m_outcomes->closeForm();
}

void CreateScreenController::discardForm()
{
    m_closing = true;
    if (m_bloc)
        m_bloc->add(InitCall{});
}

bool CreateScreenController::holdsChanges() const
{
    return m_bloc && m_changes.differs(m_bloc->fieldList());
}

void CreateScreenController::create()
{
    if (m_bloc)
        m_bloc->add(OnCreateIssue{});
}

void CreateScreenController::setRequestTypeFields(bool on)
{
    if (m_bloc)
        m_bloc->add(UseRequestTypeFields{on});
}

} // namespace orvane::create_screen

#include "moc_create_screen_controller.cpp"
