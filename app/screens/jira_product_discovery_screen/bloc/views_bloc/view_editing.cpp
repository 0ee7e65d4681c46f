// Editing a view from the view picker's menu: renaming a view or a section,
// and giving a view an emoji or taking it away.

#include "app/core/coro.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/extensions/jpd/jpd_api_calls.h"
#include "app/network/jira_product_discovery_responses/jpd_members.h"
#include "app/screens/jira_product_discovery_screen/bloc/get_data_bloc/get_data_bloc_extension.h"
#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"
#include "app/screens/jira_product_discovery_screen/bloc/views_bloc/views_bloc_extension.h"

namespace orvane::jpd_screen {

namespace {

// Every view of the project with the id, top-level and inside sections.
template <class F>
void forEachView(JpdBoardState &board, const QString &id, F &&change)
{
    QList<polaris::Viewsets> *sets = board.viewSets();
    if (!sets)
        return;
    auto visit = [&](std::optional<QList<std::shared_ptr<polaris::Views>>> &views) {
        if (views)
            for (auto &view : *views)
                if (view && view->id == id)
                    change(*view);
    };
    for (auto &set : *sets) {
        visit(set.views);
        if (set.viewsets)
            for (auto &nested : *set.viewsets)
                visit(nested.views);
    }
}

// Every section (nested view set) of the project with the id.
template <class F>
void forEachSection(JpdBoardState &board, const QString &id, F &&change)
{
    QList<polaris::Viewsets> *sets = board.viewSets();
    if (!sets)
        return;
    for (auto &set : *sets)
        if (set.viewsets)
            for (auto &nested : *set.viewsets)
                if (nested.id == id)
                    change(nested);
}

struct EditTarget {
    std::shared_ptr<polaris::Views> view;
    std::optional<QString> sectionName; // set when a section has the id
};

// The last view and the last section with the id.
EditTarget targetOf(JpdBoardState &board, const QString &id)
{
    EditTarget target;
    QList<polaris::Viewsets> *sets = board.viewSets();
    if (!sets || id.isEmpty())
        return target;
    auto visit = [&](const std::optional<QList<std::shared_ptr<polaris::Views>>> &views) {
        if (views)
            for (const auto &view : *views)
                if (view && view->id == id)
                    target.view = view;
    };
    for (const auto &set : *sets) {
        visit(set.views);
        if (set.viewsets)
            for (const auto &nested : *set.viewsets) {
                if (nested.id == id)
                    target.sectionName = nested.name.value_or(QString());
                visit(nested.views);
            }
    }
    return target;
}

// Sends a section's new name: why it was refused, none when the site took it.
QCoro::Task<std::optional<QString>> sendSectionName(QString name, QString sectionId)
{
    std::optional<network::ApiResponse> answer;
    const lost_answer::WriteWatch watch = gatewayWrite();
    try {
        answer = co_await network::JpdApiCalls::updateJPDViewSet(name, sectionId);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "a section rename failed:" << e.what();
        co_return network::failureWords(QString::fromUtf8(e.what()));
    }
    auto refusal = gatewayRefusal(answer, &watch);
    if (refusal)
        qCWarning(lcJpd) << "a section rename was refused:" << (answer ? answer->statusCode : 0);
    co_return refusal;
}

void resetChoices(JpdBoardState &board)
{
    board.filteringFields.clear();
    board.sortingFields.clear();
    board.viewFields.clear();
    board.groupByField.reset();
}

} // namespace

QCoro::Task<> JiraProductDiscoveryBloc::editTargetView(std::shared_ptr<polaris::Views> target, std::optional<QString> name,
                                                       std::optional<QString> emoji,
                                                       std::function<void(polaris::Views &)> change,
                                                       QString refusedText)
{
    auto self = guard(this);
    try {
        // The update carries the target's own fields, filters, sort and
        // grouping, so the board is configured for it while it is built.
        resetChoices(m_board);
        configView(m_board, target);
        configFieldsSortersAndGroupByFields(m_board);
        const json::JsonValue payload = payloadOf(*target, std::move(name), std::move(emoji));
        const QString viewId = target->id.value_or(QString());
        std::optional<QString> refusal;
        if (viewId.isEmpty()) {
            refusal = network::failureWords(QString());
        } else {
            // The picker shows the new name only once the site holds it.
            std::optional<network::ApiResponse> answer;
            const lost_answer::WriteWatch watch = gatewayWrite();
            try {
                answer = co_await network::JpdApiCalls::updateJPDView(payload, viewId);
                refusal = gatewayRefusal(answer, &watch);
            } catch (const std::exception &e) {
                refusal = network::failureWords(QString::fromUtf8(e.what()));
            }
            if (!self)
                co_return;
        }
        if (refusal) {
            qCWarning(lcJpd) << "a view edit was refused";
            m_services.showToast(network::failureWithReason(refusedText.trimmed(), *refusal));
        } else {
            forEachView(m_board, viewId, change);
        }
        JpdFlowRequest picker;
        picker.flow = JpdFlow::ViewPicker;
        co_await runFlow(picker);
        if (!self)
            co_return;
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "a view edit failed:" << e.what();
    }
    try {
        resetChoices(m_board);
        configView(m_board, m_board.currentView);
        configFieldsSortersAndGroupByFields(m_board);
    } catch (const std::exception &e) {
        qCWarning(lcJpd) << "the view on screen could not be configured again:" << e.what();
    }
}

QCoro::Task<> JiraProductDiscoveryBloc::onEditView(EditView e, EmitterT emitter)
{
    auto self = guard(this);
    EditTarget target = targetOf(m_board, e.id);
    if (e.action == u"editEmoji") {
        JpdFlowRequest request;
        request.flow = JpdFlow::PickEmoji;
        request.answer = std::make_shared<QVariantMap>();
        co_await runFlow(request);
        if (!self)
            co_return;
        const QString picked = request.answer->value(u"emoji"_qs).toString();
        if (!picked.isEmpty()) {
            qCInfo(lcJpd).noquote() << "value : " << picked;
            emitter(loaded(true));
            target = targetOf(m_board, e.id);
            if (target.view) {
                // Named first: gcc's coroutines mishandle a temporary made
                // inside the co_await expression (it was freed twice).
                std::function<void(polaris::Views &)> change = [picked](polaris::Views &v) { v.emoji = picked; };
                const std::optional<QString> name = target.view->name;
                const std::optional<QString> emoji = picked;
                const QString refused = m_texts.viewNotSaved;
                co_await editTargetView(target.view, name, emoji, std::move(change), refused);
            }
        }
    } else if (e.action == u"rename") {
        JpdFlowRequest request;
        request.flow = JpdFlow::RenameView;
        request.currentName = target.view ? target.view->name.value_or(QString()) : target.sectionName.value_or(QString());
        request.answer = std::make_shared<QVariantMap>();
        co_await runFlow(request);
        if (!self)
            co_return;
        if (request.answer->contains(u"name"_qs)) {
            const QString name = request.answer->value(u"name"_qs).toString();
            emitter(loaded(true));
            target = targetOf(m_board, e.id);
            if (target.view) {
                std::function<void(polaris::Views &)> change = [this, name](polaris::Views &v) {
                    v.name = name;
                    forEachSection(m_board, v.id.value_or(QString()),
                                   [&](polaris::ViewSetsViewsets &section) { section.name = name; });
                };
                const std::optional<QString> newName = name;
                const std::optional<QString> emoji = target.view->emoji;
                const QString refused = m_texts.viewNotRenamed;
                co_await editTargetView(target.view, newName, emoji, std::move(change), refused);
            } else if (target.sectionName) {
                const auto refusal = co_await sendSectionName(name, e.id);
                if (!self)
                    co_return;
                if (refusal)
                    m_services.showToast(network::failureWithReason(m_texts.viewNotRenamed.trimmed(), *refusal));
                else
                    forEachSection(m_board, e.id, [&](polaris::ViewSetsViewsets &section) { section.name = name; });
                JpdFlowRequest picker;
                picker.flow = JpdFlow::ViewPicker;
                co_await runFlow(picker);
                if (!self)
                    co_return;
            }
        }
    } else if (e.action == u"remove emoji") {
        emitter(loaded(true));
        if (target.view) {
            std::function<void(polaris::Views &)> change = [](polaris::Views &v) { v.emoji.reset(); };
            const std::optional<QString> name = target.view->name;
            const std::optional<QString> noEmoji = QString();
            const QString refused = m_texts.viewNotSaved;
            co_await editTargetView(target.view, name, noEmoji, std::move(change), refused);
        }
    }
    if (!self)
        co_return;
    emitter(loaded(false));
}

} // namespace orvane::jpd_screen
