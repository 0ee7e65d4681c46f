// Saving views and creating views and sections.

#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/jpd/jpd_api_calls.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/bloc/views_bloc/view_filter_entry.h"
#include "app/screens/jira_product_discovery_screen/bloc/views_bloc/views_bloc_extension.h"

namespace orvane::jpd_screen {

using network::JpdApiCalls;

namespace {

// An absent key becomes a null string rather than being skipped, so the payload keeps one key per
// view field. Only "issuekey" is renamed, to "key".
QString payloadKey(const std::optional<QString> &key)
{
    if (!key)
        return QString();
    return *key == u"issuekey" ? u"key"_qs : *key;
}

// data.<mutation>.node of a create answer; none when it has no node.
std::optional<json::JsonValue> createdNode(const json::JsonValue &answer, std::string_view mutation)
{
    // Each optObject wraps its result in another optional, and the two value_or calls peel those
    // layers off. A missing data object, mutation or node therefore all end as nullopt, and an
    // exception while reading ends the same way.
    try {
        const json::Node body = answer.node();
        if (!body.isObject())
            return std::nullopt;
        return body.optObject("data", [&](const json::Node &data) {
                       return data.optObject(mutation, [](const json::Node &m) { return m.optValue("node"); });
                   })
            .value_or(std::nullopt)
            .value_or(std::nullopt);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "a create answer did not read:" << e.what();
        return std::nullopt;
    }
}

// Why the create answer holds no new entry, in words.
QString createRefusal(const std::optional<json::JsonValue> &answer, const lost_answer::WriteWatch &watch)
{
    // Without an answer the words depend on whether the watch saw it get lost. With one, Jira's
    // own error text is preferred and general failure words are used when it is empty.
    if (!answer)
        return network::noAnswerWords(watch.answerLost());
    const QString words = network::jiraErrorText(answer->serialize());
    return words.isEmpty() ? network::failureWords(QString()) : words;
}

} // namespace

// The callers here create the watch before they await the request and ask it about a lost answer
// afterwards.
lost_answer::WriteWatch gatewayWrite() { return lost_answer::WriteWatch(u"/gateway/api/graphql"_s); }

// nullopt means that no refusal was found. The checks go from no answer, through a status outside
// 200 to 299, to the body, so a 200 whose body has "errors" still counts as refused.
std::optional<QString> gatewayRefusal(const std::optional<network::ApiResponse> &answer,
                                      const lost_answer::WriteWatch *watch)
{
    if (!answer)
        return network::noAnswerWords(watch && watch->answerLost());
    if (answer->statusCode < 200 || answer->statusCode > 299)
        return network::failureWords(QVariant::fromValue(*answer));
    // The gateway answers 200 with "errors" when it refuses a mutation.
    auto parsed = json::JsonValue::parse(answer->body);
    if (parsed.isRight() && parsed.rightValue().node().isObject() && parsed.rightValue().node().present("errors")) {
        const QString words = network::jiraErrorText(answer->body);
        return words.isEmpty() ? network::failureWords(QString()) : words;
    }
    return std::nullopt;
}

json::JsonValue JiraProductDiscoveryBloc::getFiltersToUpdateView(const JiraProductDiscoveryField &field) const
{
    return viewFilterEntry(jpdFieldfromStringToEnum(field.type), field);
}

std::optional<json::JsonValue> JiraProductDiscoveryBloc::getGraphQLData(std::optional<QString> name,
                                                                        std::optional<QString> emoji) const
{
    if (!m_board.currentView)
        return std::nullopt;
    return payloadOf(*m_board.currentView, std::move(name), std::move(emoji));
}

// Fields, filters, sorts and grouping come from the board, not from `view`. Passing a view other
// than the current one therefore writes the board's present arrangement into that view's payload.
json::JsonValue JiraProductDiscoveryBloc::payloadOf(const polaris::Views &view, std::optional<QString> name,
                                                    std::optional<QString> emoji) const
{
    QStringList fieldKeys;
    for (const ProjectField &f : m_board.viewFields)
        fieldKeys << payloadKey(f ? f->key : std::nullopt);
    QList<json::JsonValue> filters;
    for (const ProjectField &f : m_board.filteringFields)
        filters.push_back(getFiltersToUpdateView(*f));
    QList<json::JsonValue> sorts;
    for (const ProjectField &f : m_board.sortingFields) {
        json::ObjectWriter entry;
        // A sort without a stated direction is sent as DESC.
        entry.add("order", f->isAscending.value_or(false) ? u"ASC"_qs : u"DESC"_qs);
        entry.add("field", payloadKey(f->key));
        sorts.push_back(std::move(entry).build());
    }
    std::optional<QString> groupByKey;
    if (m_board.groupByField)
        groupByKey = m_board.groupByField->key;
    polaris::Views::PayloadOverrides overrides;
    overrides.name = std::move(name);
    overrides.emoji = std::move(emoji);
    // The clock is copied into the lambda so that it does not capture the bloc.
    const auto now = m_services.now;
    return view.toGraphQLJson(groupByKey, fieldKeys, filters, sorts, view.enabledAutoSave.value_or(false), overrides,
                              [now] { return now(); });
}

// At most one request per view is in flight, and one payload waits behind it. A newer payload
// replaces the waiting one: if A is being sent when B and then C arrive, only A and C go out. This
// keeps an older save from landing after a newer one, and it relies on each payload being complete
// in itself.
void JiraProductDiscoveryBloc::updateView(json::JsonValue payload, std::shared_ptr<polaris::Views> view)
{
    const auto target = view ? view : m_board.currentView;
    if (!target || !target->id) {
        qCWarning(lcJpd) << "a view update without a view id is not sent";
        return;
    }
    PendingSaves &saves = m_viewSaves[*target->id];
    saves.waiting = std::move(payload);
    if (saves.sending)
        return;
    // The flag must be set before the coroutine is created, because a QCoro task starts running at
    // once and clears the flag itself when nothing is left to send.
    saves.sending = true;
    runDetached(sendViewUpdates(*target->id), u"Product Discovery view update"_qs);
}

// Sends one view's payloads in turn until none is waiting. The id is taken by value because the
// coroutine outlives the call that started it.
QCoro::Task<> JiraProductDiscoveryBloc::sendViewUpdates(QString viewId)
{
    auto self = guard(this);
    while (self) {
        // The entry is looked up again in every round, since the map may change while a request is
        // awaited and an iterator kept across the wait could dangle.
        auto it = m_viewSaves.find(viewId);
        if (it == m_viewSaves.end())
            co_return;
        if (!it->waiting) {
            it->sending = false;
            co_return;
        }
        // The payload is taken out before the wait, so one stored during the request is recognised
        // as new and sent in the next round.
        json::JsonValue payload = std::move(*it->waiting);
        it->waiting.reset();
        std::optional<QString> refusal;
        const lost_answer::WriteWatch watch = gatewayWrite();
        try {
            const auto answer = co_await JpdApiCalls::updateJPDView(payload, viewId);
            refusal = gatewayRefusal(answer, &watch);
            if (refusal)
                qCWarning(lcJpd) << "a view update was refused:" << (answer ? answer->statusCode : 0);
        } catch (const std::exception &e) {
            qCWarning(lcJpd) << "a view update failed:" << e.what();
            refusal = network::failureWords(QString::fromUtf8(e.what()));
        }
        // The bloc may have gone during the wait, so `self` is tested before the toast. A refused
        // payload is not sent again, but the loop goes on with a newer one if it is waiting.
        if (self && refusal)
            m_services.showToast(network::failureWithReason(m_texts.viewNotSaved.trimmed(), *refusal));
    }
}

// Creates a section or a view, adds it to the board from the answer, then opens the picker. The
// picker follows failures too, after their toast, and the loading state lasts until it has
// finished. If the bloc goes away during a wait, the coroutine stops without emitting again.
QCoro::Task<> JiraProductDiscoveryBloc::onCreateNewView(CreateNewView e, EmitterT emitter)
{
    auto self = guard(this);
    emitter(loaded(true));
    if (e.viewKind == JiraProductDiscoveryViewEnum::section) {
        const lost_answer::WriteWatch watch = gatewayWrite();
        const auto answer = co_await JpdApiCalls::createJPDViewSet(e.viewSetId);
        if (!self)
            co_return;
        const auto node = answer ? createdNode(*answer, "createPolarisViewSet") : std::nullopt;
        // The sets are fetched after the wait, because a pointer taken earlier could be out of
        // date by now.
        QList<polaris::Viewsets> *sets = m_board.viewSets();
        // The picker lists a project's sections under its first view set,
        // whichever set the request named.
        if (node && sets && !sets->isEmpty()) {
            const auto target = sets->begin();
            if (target->viewsets) {
                polaris::ViewSetsViewsets section;
                section.id = node->node().optText("id");
                section.name = node->node().optText("name");
                section.type = u"SECTION"_qs;
                // The picker sorts by this rank, so the new section stands after views ranked
                // below 100 and before those ranked above it.
                section.rank = 100;
                // The list is set though empty: a view created later in this section is added only
                // where the list is present.
                section.views = QList<std::shared_ptr<polaris::Views>>();
                target->viewsets->push_back(section);
            }
        } else if (!node) {
            qCWarning(lcJpd) << "the new section's answer has no node";
            m_services.showToast(network::failureWithReason(m_texts.sectionNotCreated.trimmed(), createRefusal(answer, watch)));
        }
    } else {
        const lost_answer::WriteWatch watch = gatewayWrite();
        const auto answer =
            co_await JpdApiCalls::createJPDView(viewKindVisualizationType(e.viewKind), e.viewSetId);
        if (!self)
            co_return;
        const auto node = answer ? createdNode(*answer, "createPolarisView") : std::nullopt;
        QList<polaris::Viewsets> *sets = m_board.viewSets();
        if (node && sets) {
            try {
                for (auto &set : *sets) {
                    // The requested id may name a top-level set or a section nested in one, so
                    // both levels are searched. A set without an id never matches, and fromJson
                    // runs only for a match, inside the try because it may throw.
                    if (set.id == e.viewSetId && set.views)
                        set.views->push_back(std::make_shared<polaris::Views>(polaris::Views::fromJson(node->node())));
                    if (set.viewsets)
                        for (auto &nested : *set.viewsets)
                            if (nested.id == e.viewSetId && nested.views)
                                nested.views->push_back(
                                    std::make_shared<polaris::Views>(polaris::Views::fromJson(node->node())));
                }
            } catch (const std::exception &error) {
                qCWarning(lcJpd) << "the new view did not read:" << error.what();
                m_services.showToast(m_texts.viewNotCreated + network::failureWords(QString()));
            }
        } else if (!node) {
            qCWarning(lcJpd) << "the new view's answer has no node";
            m_services.showToast(network::failureWithReason(m_texts.viewNotCreated.trimmed(), createRefusal(answer, watch)));
        }
    }
    JpdFlowRequest picker;
    picker.flow = JpdFlow::ViewPicker;
    co_await runFlow(picker);
    if (!self)
        co_return;
    emitter(loaded(false));
}

} // namespace orvane::jpd_screen
