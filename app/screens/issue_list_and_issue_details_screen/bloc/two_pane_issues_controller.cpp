#include "app/screens/issue_list_and_issue_details_screen/bloc/two_pane_issues_controller.h"

#include "app/screens/issue_list_screen/view/issue_list_screen_controller.h"

#include <QJSEngine>

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_list {

TwoPaneIssuesController::TwoPaneIssuesController(QObject *parent)
    : QObject(parent), m_issues(new IssuesBloc(this)), m_details(new issue_details::IssueDetailsScreenBloc(this))
{
    QJSEngine::setObjectOwnership(m_issues, QJSEngine::CppOwnership);
    QJSEngine::setObjectOwnership(m_details, QJSEngine::CppOwnership);
    // Each pane tells the other of its own changes; the hub's copy is for every other view.
    m_issues->setPartner(m_details);
    m_details->setPartner(m_issues);
    connect(m_issues, &bloc::BlocBase::stateChanged, this, &TwoPaneIssuesController::listChanged);
    connect(m_details, &bloc::BlocBase::stateChanged, this, &TwoPaneIssuesController::detailsChanged);
    m_frameFallback.setSingleShot(true);
    m_frameFallback.setInterval(250);
    connect(&m_frameFallback, &QTimer::timeout, this, &TwoPaneIssuesController::frameShown);
}

void TwoPaneIssuesController::afterNextFrame(QQuickWindow *window)
{
    if (m_frameWait || m_frameFallback.isActive())
        return;
    if (window) {
        // The signal comes from the render thread; the answer is queued to this one.
        m_frameWait = connect(window, &QQuickWindow::frameSwapped, this, &TwoPaneIssuesController::frameShown,
                              Qt::QueuedConnection);
        window->update();
    }
    m_frameFallback.start();
}

void TwoPaneIssuesController::frameShown()
{
    if (!m_frameWait && !m_frameFallback.isActive())
        return; // the other of the two came first
    disconnect(m_frameWait);
    m_frameWait = {};
    m_frameFallback.stop();
    Q_EMIT frameDrawn();
}

TwoPaneIssuesController::~TwoPaneIssuesController()
{
    m_issues->close();
    m_details->close();
}

QVariantMap TwoPaneIssuesController::selectedIssue() const
{
    if (!m_selected)
        return {};
    if (!m_selectedMap)
        m_selectedMap = issue_details::IssueDetailsScreenBloc::issueMap(*m_selected);
    return *m_selectedMap;
}

void TwoPaneIssuesController::setListShare(double share)
{
    if (share == m_share)
        return;
    m_share = share;
    Q_EMIT listShareChanged();
}

void TwoPaneIssuesController::listChanged()
{
    const auto *loaded = std::get_if<IssuesLoaded>(&m_issues->state());
    const auto *failed = std::get_if<IssuesError>(&m_issues->state());
    QString pane = failed ? u"failed"_s : u"loading"_s;
    const QString failure = failed ? failed->message.value_or(QString()) : QString();
    std::optional<Issue> shownIssue;
    QString key;
    std::optional<Issue> selected;
    if (loaded) {
        pane = loaded->issues.isEmpty() ? u"empty"_s : u"details"_s;
        if (loaded->selectedIssue) {
            // The list's own entry carries the latest change of the issue.
            const qsizetype at = loaded->issues.indexOf(*loaded->selectedIssue);
            selected = at >= 0 ? loaded->issues.at(at) : *loaded->selectedIssue;
        }
        const Issue shown = selected.value_or(Issue());
        shownIssue = shown;
        key = shown.id.value_or(QString()) + u'|' + shown.key.value_or(QString());
        if (loaded->selectedIssueUpdated)
            m_details->add(issue_details::UpdateIssue{shown, loaded->emptied});
    }
    const bool changed = pane != m_endPane || key != m_selectedKey || failure != m_listFailure;
    m_endPane = pane;
    m_listFailure = failure;
    m_selectedKey = key;
    m_selected = std::move(shownIssue);
    m_selectedMap.reset();
    if (changed)
        Q_EMIT endPaneChanged();
}

void TwoPaneIssuesController::detailsChanged()
{
    const auto *loaded = std::get_if<issue_details::IssueDetailsLoaded>(&m_details->state());
    if (loaded && loaded->isIssueUpdated)
        m_issues->add(UpdateIssue{loaded->issue});
}

QUrl TwoPaneIssuesController::page()
{
    return QUrl(u"qrc:/Orvane/screens/issue_list_and_issue_details_screen/view/IssueListAndIssueDetailsScreen.qml"_s);
}

void TwoPaneIssuesController::registerWideOpener()
{
    IssueListOpener::setWideOpener([](const QVariantMap &listProperties) {
        return QVariantMap{{u"source"_s, page()}, {u"properties"_s, listProperties}};
    });
}

} // namespace orvane::issue_list

#include "moc_two_pane_issues_controller.cpp"
