#pragma once

// Everything the issue view shows about one issue: the load of its field
// order, fields, watchers and voters, the sections built from them, and the
// changes that keep the sections in step. One instance is app-wide (the bloc
// registry); every page or pane that shows an issue may make its own.

#include "app/app_util/issue_changes/issue_change_hub.h"
#include "app/app_util/lost_answer/write_wait.h"
#include "app/core/bloc/bloc.h"
#include "app/network/app_service/api_service.h"
#include "app/network/responses/remote_link.h"
#include "app/network/responses/votes.h"
#include "app/network/responses/watchers.h"
#include "app/screens/issue_details_screen/bloc/issue_details_screen_state.h"
#include "app/screens/issue_details_screen/bloc/issue_sections_model.h"

#include <QStringList>

#include <functional>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane::lost_answer {
class WriteWatch;
}

namespace orvane::local_data {
struct RecentlyViewed;
}

namespace orvane::issue_details {

class IssueDetailsScreenBloc : public bloc::Bloc<IssueDetailsScreenEvent, IssueDetailsState>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::issue_details::IssueSectionsModel *sections READ sections CONSTANT)
    // The issue's web links as the links section shows them:
    // [{id, title, url, summary}], in the site's order.
    Q_PROPERTY(QVariantList remoteLinks READ remoteLinks NOTIFY remoteLinksChanged)

public:
    explicit IssueDetailsScreenBloc(QObject *parent = nullptr);

    // The 24 ids whose sections always come first, in this order.
    static const QStringList &defaultFieldsOrder();
    // The default order, then the server's ids not met before.
    static QStringList mergeFieldOrder(const QStringList &serverOrder);
    // The sections of a details answer in the field order (which may gain the
    // customer-request field); fills the issue's fields and the comment count.
    static QList<IssueFieldsWidget> buildSectionList(const std::shared_ptr<IssuesDetailsResponse> &details,
                                                     QStringList &fieldsOrder, bool cloud,
                                                     responses::issue::Fields &fields,
                                                     const std::optional<responses::votes::VotersResponse> &voters,
                                                     const std::optional<responses::watchers::WatchersResponse> &watchers,
                                                     int &commentsCount);
    // The recently viewed entry a first load writes.
    static local_data::RecentlyViewed recentEntry(const Issue &issue, const QString &baseUrl,
                                                  std::optional<qint64> userId, qint64 nowMs);

    // Where a first load's recent entry goes (default: the app bloc's store).
    using RecentSink = std::function<void(local_data::RecentlyViewed)>;
    static void setRecentSinkForTests(RecentSink sink);

    IssueSectionsModel *sections() { return &m_sections; }
    const QList<IssueFieldsWidget> &stateSections() const { return m_sections.sections(); }
    const Issue &issue() const { return m_issue; }
    const std::optional<responses::votes::VotersResponse> &votersResponse() const { return m_votersResponse; }
    const std::optional<responses::watchers::WatchersResponse> &watchersResponse() const
    {
        return m_watchersResponse;
    }
    std::shared_ptr<const IssuesDetailsResponse> issueDetailsResponse() const { return m_details; }
    QVariantList remoteLinks() const { return remoteLinkRows(m_remoteLinks); }
    // The rows of web links; a link whose address is not http(s) is left out.
    static QVariantList remoteLinkRows(const QList<responses::remote_link::RemoteLink> &links);

    // For views. `issue` is an issue map holding at least "key".
    Q_INVOKABLE void loadDetails(const QVariantMap &issue, bool isRefresh);
    // Stops waiting for a load still running: its answer is dropped and the
    // page shows that it stopped, with Retry. Nothing else changes.
    Q_INVOKABLE void cancelLoad();
    Q_INVOKABLE void updateIssue(const QVariantMap &issue);
    Q_INVOKABLE void updateComments(int commentsCount);
    Q_INVOKABLE void voteFieldRequest() { add(VoteFieldRequest{}); }
    Q_INVOKABLE void updateWatch() { add(UpdateWatch{}); }
    Q_INVOKABLE void updateAttachment() { add(UpdateAttachment{}); }
    // Stops waiting for the issue's writes under way (assign, watch, vote, a
    // link or an attachment deleted): their requests go on, and each is told
    // by what the site, read back, holds.
    Q_INVOKABLE void stopWaitingForWrites();
    // The value of the details field with that id (undefined when absent).
    Q_INVOKABLE QVariant fieldValue(const QString &fieldId) const;
    // The details body of the last load, as the edit form and the AI chat read
    // it (an empty map before the first load).
    Q_INVOKABLE QVariantMap issueDetailsResponseMap() const;
    // The chat button's tour has been shown: later loads carry no tips.
    Q_INVOKABLE void setShowOnboardingTips();
    // The view that tells this one of its changes through events of its own
    // (the list beside it): the hub's copy of such a change is not read again.
    void setPartner(const QObject *partner) { m_partner = partner; }

    // The issue map an opener gets back: the issue's key, id and fields.
    static QVariantMap issueMap(const Issue &issue);
    // An issue from a view's map; absent when the map does not read as one.
    static std::optional<Issue> issueFromMap(const QVariantMap &map);

Q_SIGNALS:
    void remoteLinksChanged();

protected:
    QVariantMap toMap(const IssueDetailsState &state) const override;

private:
    using Emitter = bloc::Emitter<IssueDetailsState>;

    QCoro::Task<> onLoadDetails(LoadDetails event, Emitter emitter);
    QCoro::Task<> onVote(VoteFieldRequest event, Emitter emitter);
    QCoro::Task<> onDeleteIssueLink(DeleteIssueLink event, Emitter emitter);
    QCoro::Task<> onUpdateIssueLinkStatus(UpdateIssueLinkStatus event, Emitter emitter);
    QCoro::Task<> onUpdateEpicIssueLinkStatus(UpdateEpicIssueLinkStatus event, Emitter emitter);
    QCoro::Task<> onUpdateParentStatus(UpdateParentStatus event, Emitter emitter);
    QCoro::Task<> onUpdateAssignee(UpdateAssignee event, Emitter emitter);
    QCoro::Task<> onUpdateWatch(UpdateWatch event, Emitter emitter);
    QCoro::Task<> onUpdateLogwork(UpdateLogwork event, Emitter emitter);
    QCoro::Task<> onUpdateWatchers(UpdateWatchers event, Emitter emitter);
    QCoro::Task<> onUpdateStatus(UpdateStatus event, Emitter emitter);
    QCoro::Task<> onDeleteAttachment(DeleteAttachment event, Emitter emitter);
    QCoro::Task<> onUpdateAttachment(UpdateAttachment event, Emitter emitter);
    QCoro::Task<> onUpdateAttachments(UpdateAttachments event, Emitter emitter);
    QCoro::Task<> onUpdateIssue(UpdateIssue event, Emitter emitter);
    QCoro::Task<> onUpdateComments(UpdateComments event, Emitter emitter);
    QCoro::Task<> onUpdateCustomerRequest(UpdateCustomerRequest event, Emitter emitter);
    QCoro::Task<> onReadIssueAgain(ReadIssueAgain event, Emitter emitter);
    void issueChanged(const orvane::IssueChange &change);

    // The wait of a write about to be sent: it counts in the states emitted
    // until it ends (the write answered or the user stopped waiting, which
    // `watch` then notes).
    std::shared_ptr<lost_answer::WriteWait> beginWriteWait();
    void endWriteWait(const std::shared_ptr<lost_answer::WriteWait> &wait, lost_answer::WriteWatch &watch,
                      bool answered);
    // The key and id of each issue the sections show beside this one.
    QList<std::pair<std::optional<QString>, std::optional<QString>>> relatedIssues() const;

    void buildSections();
    IssueDetailsLoaded loadedState(std::optional<InstanceField> fieldLoading = std::nullopt,
                                   bool isIssueUpdated = false, std::optional<QString> errorMessage = std::nullopt,
                                   bool showLoader = false) const;
    // The details' first field with that schema system key (-1: none).
    qsizetype detailsIndex(const QString &systemKey) const;
    qsizetype detailsIndexOf(const InstanceField &field) const;
    qsizetype sectionIndex(const QString &systemKey) const;
    qsizetype sectionIndexOf(const InstanceField &field) const;
    std::optional<InstanceField> detailsField(const QString &systemKey) const;
    // The details entry becomes a copy with the value; returns the copy.
    std::optional<InstanceField> replaceDetailsValue(qsizetype index, json::JsonValue value);
    void replaceSectionOf(const InstanceField &oldField, const InstanceField &newField);
    void replaceSectionBySystem(const QString &systemKey, const InstanceField &newField);
    // Replaces the details entry equal to `field` and its section; false when absent.
    bool replaceFieldAndSection(const InstanceField &field, json::JsonValue value);
    IssuesDetailsResponse &mutableDetails();
    void syncLoadingRow();
    bool hasLoaded() const;
    // Whether the issue with this key is shown, loaded.
    bool showsIssue(const QString &key) const;
    void setRemoteLinks(QList<responses::remote_link::RemoteLink> links);
    // The recently viewed row of the issue takes its new summary.
    void renameRecent(const QString &key, const std::optional<QString> &summary) const;

    Issue m_issue;
    QStringList m_fieldsOrder;
    std::shared_ptr<IssuesDetailsResponse> m_details;
    std::optional<responses::votes::VotersResponse> m_votersResponse;
    std::optional<responses::watchers::WatchersResponse> m_watchersResponse;
    QList<responses::remote_link::RemoteLink> m_remoteLinks;
    IssueSectionsModel m_sections;
    quint64 m_sectionsList = 0;
    quint64 m_loadGeneration = 0; // a cancelled load's answer is dropped
    QList<std::shared_ptr<lost_answer::WriteWait>> m_writeWaits; // of the writes under way
    int m_commentsCount = 0;
    bool m_showOnboardingTips = false;
    const QObject *m_partner = nullptr;
};

} // namespace orvane::issue_details

extern template class orvane::bloc::Bloc<orvane::issue_details::IssueDetailsScreenBloc::EventType, orvane::issue_details::IssueDetailsScreenBloc::StateType>;
