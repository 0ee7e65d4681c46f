#pragma once

// The link-issue page: links the open issue to the issues picked with one of
// the site's link types, and adds an optional comment to the open issue.
// One bloc per dialog; it ends with the dialog.
//
// Entries: each type gives an entry for its inward text and, when its outward
// text differs, one more for the outward text right after it. The outward
// entry keeps that text in its outward slot with no inward text, so the link
// made with it reads "this issue <outward text> picked issue" and the one made
// with an inward entry "this issue <inward text> picked issue".
//
// A second Link after a partial failure sends only the tickets not linked
// yet, and the comment only when it has not been added yet.

#include "app/app_util/lost_answer/write_wait.h"
#include "app/core/bloc/bloc.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/markdown_field_model.h"
#include "app/network/responses/issue_link_types.h"
#include "app/network/responses/issue_picker.h"
#include "app/screens/create_screen/issue_picker_bottom_sheet/bloc/issue_picker_bloc.h"

#include <QCoro/QCoroQmlTask>

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <variant>

namespace orvane::issue_link {

using IssueLinkType = responses::issue_link_types::IssueLinkType;
using IssuePickerTicket = responses::issue_picker::IssuePickerTicket;

struct LoadIssueLink {
    QString issueKey;
};
struct SelectIssueLinkType {
    IssueLinkType linkType;
};
struct SelectIssues {
    QList<IssuePickerTicket> issues;
};
struct RemoveIssue {
    IssuePickerTicket issue;
};
// The comment as the comment field's model holds it when Link is tapped.
struct LinkComment {
    std::optional<QString> value;
    std::optional<bool> internal;
    std::optional<QString> visibility;

    // The editor's document as it stands (its markup, not waiting for the
    // field's delayed write-back), else the model's plain text.
    static LinkComment fromModel(fields::MarkdownFieldModel &model);
};
struct LinkIssue {
    LinkComment comment;
};
using IssueLinkEvent = std::variant<LoadIssueLink, SelectIssueLinkType, SelectIssues, RemoveIssue, LinkIssue>;

struct IssueLinkInitial {
    int revision = 0;
    friend bool operator==(const IssueLinkInitial &, const IssueLinkInitial &) = default;
};
struct IssueLinkLoaded {
    QList<IssueLinkType> linkTypes;
    QList<IssuePickerTicket> pickedIssues;
    // "fillTheMissing", "success", "linkFailed" (some links failed) or absent.
    std::optional<QString> status;
    int failedCount = 0;
    // With "linkFailed": why the site refused them, in words (each reason once).
    QString failure;
    bool linking = false;
    // The links wait for the site's answer (not while the site is read back).
    bool waiting = false;
    // With "linkFailed": the user stopped waiting, so the links the site does
    // not hold yet may still be taken.
    bool waitStopped = false;
    int revision = 0;
    // Every state is delivered: a change in place still brings a new revision.
    friend bool operator==(const IssueLinkLoaded &a, const IssueLinkLoaded &b) { return a.revision == b.revision; }
};
// The link types could not be read: the reason in words; Retry loads again.
struct IssueLinkError {
    QString message;
    int revision = 0;
    friend bool operator==(const IssueLinkError &, const IssueLinkError &) = default;
};
using IssueLinkState = std::variant<IssueLinkInitial, IssueLinkLoaded, IssueLinkError>;

class IssueLinkBloc : public bloc::Bloc<IssueLinkEvent, IssueLinkState>
{
    Q_OBJECT
    QML_ELEMENT
    // The picker of this dialog, made beside this bloc by the page.
    Q_PROPERTY(orvane::create_screen::IssuePickerBloc *pickerBloc READ pickerBloc WRITE setPickerBloc NOTIFY
                   pickerBlocChanged)
    // The plain text of the comment field.
    Q_PROPERTY(orvane::fields::TextEditingController *commentController READ commentController CONSTANT)
    // The comment field's model, for the rich-text field on the page.
    Q_PROPERTY(orvane::fields::FieldModelHandle *commentField READ commentField CONSTANT)

public:
    explicit IssueLinkBloc(QObject *parent = nullptr);

    // The entries offered for the site's types, all unchosen.
    static QList<IssueLinkType> entriesFor(const QList<IssueLinkType> &types);
    // The text shown for an entry: inward, else outward, else empty.
    static QString entryText(const IssueLinkType &entry);

    const QString &issueKey() const { return m_issueKey; }
    const QList<IssueLinkType> &linkTypes() const { return m_linkTypes; }
    const QList<IssuePickerTicket> &pickedIssues() const { return m_pickedIssues; }
    fields::MarkdownFieldModel &commentModel() { return *m_commentModel; }

    create_screen::IssuePickerBloc *pickerBloc() const { return m_pickerBloc; }
    void setPickerBloc(create_screen::IssuePickerBloc *bloc);
    fields::TextEditingController *commentController() const { return m_commentModel->textEditingController.get(); }
    fields::FieldModelHandle *commentField() const { return m_commentField; }

    // For the page.
    Q_INVOKABLE void load(const QString &issueKey);
    // Pull-to-refresh: the types again; picks, chosen type and comment forgotten.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void selectType(int index);
    // Drops the picked issue there, also from the picker's ticks.
    Q_INVOKABLE void removeIssue(int index);
    Q_INVOKABLE void link();
    // Cancel on a long wait of Link: stops waiting, not the links; the
    // issue's links are then read back.
    Q_INVOKABLE void stopWaiting();
    // Whether a comment is typed (not blank) and not added to the issue yet.
    Q_INVOKABLE bool commentWaits() const;
    // The issue picker for the open issue; its selection becomes the picks.
    Q_INVOKABLE QCoro::QmlTask pickIssues();
    // The list of entries under the title "This issue".
    Q_INVOKABLE QCoro::QmlTask showLinkTypes();

Q_SIGNALS:
    void pickerBlocChanged();

protected:
    QVariantMap toMap(const IssueLinkState &state) const override;

private:
    using Emitter = bloc::Emitter<IssueLinkState>;

    QCoro::Task<> onLoad(LoadIssueLink event, Emitter emitter);
    QCoro::Task<> onSelectType(SelectIssueLinkType event, Emitter emitter);
    QCoro::Task<> onSelectIssues(SelectIssues event, Emitter emitter);
    QCoro::Task<> onRemoveIssue(RemoveIssue event, Emitter emitter);
    QCoro::Task<> onLink(LinkIssue event, Emitter emitter);
    QCoro::Task<> pickIssuesTask();
    QCoro::Task<> showLinkTypesTask();

    IssueLinkLoaded loaded(std::optional<QString> status = std::nullopt, bool linking = false, int failed = 0);

    QString m_issueKey;
    QList<IssueLinkType> m_linkTypes;
    QList<IssuePickerTicket> m_pickedIssues;
    bool m_commentAdded = false;
    bool m_linking = false;
    std::shared_ptr<lost_answer::WriteWait> m_wait; // the wait of the links under way
    quint64 m_loadGeneration = 0;
    int m_revision = 0;
    std::shared_ptr<fields::MarkdownFieldModel> m_commentModel;
    fields::FieldModelHandle *m_commentField = nullptr;
    QPointer<create_screen::IssuePickerBloc> m_pickerBloc;
};

} // namespace orvane::issue_link

extern template class orvane::bloc::Bloc<orvane::issue_link::IssueLinkBloc::EventType, orvane::issue_link::IssueLinkBloc::StateType>;
