#include "app/screens/jira_product_discovery_screen/bloc/create_idea/create_idea_form.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/lost_answer/lost_answer.h"
#include "app/core/coro.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/jpd/jpd_api_calls.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

namespace {

const QUrl kCreateForm(u"qrc:/Orvane/screens/jira_product_discovery_screen/view/JpdCreateIdeaForm.qml"_s);

QString translated(const QString &key, const QString &fallback)
{
    const auto l = localization::AppLocalization::current();
    return l ? l->text(key, fallback) : fallback;
}

// Jira's error texts of a refused create: the "errors" values, then the
// "errorMessages"; without them (or for a gateway's status) the words of the
// status and the site's text.
QString refusalText(const network::ApiResponse &response)
{
    QStringList parts;
    auto parsed = json::JsonValue::parse(response.body);
    if (parsed.isRight() && parsed.rightValue().node().isObject()) {
        const json::Node body = parsed.rightValue().node();
        try {
            body.with("errors", [&](const json::Node &errors) {
                if (errors.isObject())
                    errors.forEachMember([&](std::string_view, const json::Node &m) {
                        if (m.isText())
                            parts << m.toText();
                    });
            });
            body.with("errorMessages", [&](const json::Node &messages) {
                if (messages.isList())
                    for (const QString &m : messages.items([](const json::Node &i) { return i.isText() ? i.toText() : QString(); }))
                        if (!m.isEmpty())
                            parts << m;
            });
        } catch (const std::exception &) {
        }
    }
    // A gateway's status is named beside its text; without Jira's texts the
    // status is told in words, never the raw body.
    if (!parts.isEmpty() && !network::isGatewayStatus(response.statusCode))
        return parts.join(u"\n"_s);
    return network::replyWords(response.statusCode, response.body);
}

} // namespace

qint64 ideaTypeIdOf(const QList<ideas::JPDIssueType> &types)
{
    for (const ideas::JPDIssueType &t : types) {
        if (t.hierarchyLevel != 0)
            continue;
        const QString id = t.id.value_or(u"0"_s);
        bool ok = false;
        const qint64 n = id.toLongLong(&ok);
        if (!ok)
            throw std::invalid_argument("the idea type id \"" + id.toStdString() + "\" is not a number");
        return n;
    }
    return 0;
}

JpdCreateIdeaForm::JpdCreateIdeaForm(QList<ideas::JPDIssueType> types, qint64 projectId, QObject *parent)
    : QObject(parent), m_types(std::move(types)), m_projectId(projectId)
{
    m_showFailure = [](QString title, QString text) { CommonFunctions::alertDialogForAdvanced(title, text, {}); };
}

void JpdCreateIdeaForm::create(const QString &summary)
{
    if (m_creating)
        return;
    runDetached(createTask(summary), u"creating an idea"_s);
}

QCoro::Task<> JpdCreateIdeaForm::createTask(QString summary)
{
    auto self = guard(this);
    const bool ok = co_await submit(summary);
    if (self && ok)
        Q_EMIT created();
}

QCoro::Task<bool> JpdCreateIdeaForm::submit(QString summary)
{
    if (m_creating)
        co_return false;
    auto self = guard(this);
    m_creating = true;
    Q_EMIT changed();
    QString failure;
    bool ok = false;
    const lost_answer::WriteWatch watch(u"/issue"_s);
    try {
        const qint64 typeId = ideaTypeIdOf(m_types);
        const auto response = co_await network::JpdApiCalls::createNewJPDIdea(typeId, m_projectId, summary);
        if (!response && watch.answerLost())
            failure = network::answerLostWords();
        else if (!response)
            failure = translated(u"jpdNoConnection"_s, u"No connection to the site. Check the network and try again."_s);
        else if (response->statusCode >= 200 && response->statusCode < 300)
            ok = true;
        else
            failure = refusalText(*response);
    } catch (const std::exception &e) {
        failure = network::failureWords(QString::fromUtf8(e.what()));
    }
    if (!self)
        co_return false;
    m_creating = false;
    Q_EMIT changed();
    // The request may have reached the site: it may hold the idea, so
    // nothing says it was not created.
    if (!ok && m_showFailure && network::tellsLostAnswer(failure))
        m_showFailure(translated(u"somethingWentWrong"_s, u"Oops! Something went wrong"_s), network::issueNotCreated(failure));
    else if (!ok && m_showFailure)
        m_showFailure(translated(u"ideaCouldntBeCreated"_s, u"Oops! Idea couldn't be created"_s), failure);
    co_return ok;
}

QCoro::Task<> createIdeaFlow(JiraProductDiscoveryBloc &bloc, JpdFlowRequest)
{
    if (auto *analytics = AnalyticsManager::instance())
        analytics->logEvent(AnalyticsEventKey::jpdCreateIdea);
    QPointer<JiraProductDiscoveryBloc> guarded(&bloc);
    QPointer<JpdCreateIdeaForm> form =
        new JpdCreateIdeaForm(bloc.board().issueTypes, bloc.board().projectId.value_or(0), &bloc);
    const QVariantMap properties{{u"form"_s, QVariant::fromValue<QObject *>(form.data())}};
    CommonFunctions::DialogOptions options;
    options.dialogMinHeight = 150;
    const QVariant content(kCreateForm);
    const QVariant result = co_await CommonFunctions::showDialogOrBottomsheet(content, properties, QString(), options);
    if (form)
        form->deleteLater();
    if (!guarded || !result.toMap().value(u"created"_s).toBool())
        co_return;
    // The new idea shows once the project is read again; the view stays.
    const auto projectId = guarded->board().projectId;
    if (projectId)
        guarded->load(*projectId, guarded->projectTitle());
}

} // namespace orvane::jpd_screen

#include "moc_create_idea_form.cpp"
