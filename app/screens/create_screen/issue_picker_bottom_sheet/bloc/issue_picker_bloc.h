#pragma once

// Issues suggested by Jira's issue picker for a typed text, in the sections
// Jira returns, and the ones the user ticked. A new search keeps the ticks of
// the issues it suggests again (same section, same key); a refresh clears
// them. Only the reply to the latest search is shown. Every state carries a
// new revision, so each one is delivered.

#include "app/core/bloc/bloc.h"
#include "app/network/responses/issue_picker.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <variant>

namespace orvane::create_screen {

using IssuePicker = responses::issue_picker::IssuePicker;
using IssuePickerSection = responses::issue_picker::IssuePickerSection;
using IssuePickerTicket = responses::issue_picker::IssuePickerTicket;

struct LoadIssuePicker {
    QString currentIssueKey;
    QString query;
    bool isRefresh = false;
};
struct SelectUnSelectTicket {
    IssuePickerTicket ticket;
};
using IssuePickerEvent = std::variant<LoadIssuePicker, SelectUnSelectTicket>;

struct IssuePickerInitial {
    int revision = 0;
    friend bool operator==(const IssuePickerInitial &, const IssuePickerInitial &) = default;
};
struct IssuePickerLoaded {
    IssuePicker issuePicker;
    int revision = 0;
    friend bool operator==(const IssuePickerLoaded &a, const IssuePickerLoaded &b) { return a.revision == b.revision; }
};
// The latest search failed; the sheet shows the reason in words and Retry.
struct IssuePickerLoadFailed {
    QString message;
    int revision = 0;
    friend bool operator==(const IssuePickerLoadFailed &, const IssuePickerLoadFailed &) = default;
};
using IssuePickerState = std::variant<IssuePickerInitial, IssuePickerLoaded, IssuePickerLoadFailed>;

class IssuePickerBloc : public bloc::Bloc<IssuePickerEvent, IssuePickerState>
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit IssuePickerBloc(QObject *parent = nullptr);

    Q_INVOKABLE void search(const QString &currentIssueKey, const QString &query, bool isRefresh = false)
    {
        m_lastSearch = LoadIssuePicker{currentIssueKey, query, isRefresh};
        add(LoadIssuePicker{currentIssueKey, query, isRefresh});
    }
    // The sheet's search field changed: a text searches at once; a cleared
    // field sends nothing and keeps the suggestions shown.
    Q_INVOKABLE void searchTyped(const QString &currentIssueKey, const QString &text)
    {
        if (!text.isEmpty())
            search(currentIssueKey, text);
    }
    // Runs the latest search again (Retry after a failure).
    Q_INVOKABLE void retry() { add(m_lastSearch); }
    // Ticks or unticks the ticket shown at that place.
    Q_INVOKABLE void toggle(int section, int row);

    const std::optional<IssuePicker> &issuePicker() const { return m_issuePicker; }
    // The ticked tickets, section by section and in order, each key once.
    QList<IssuePickerTicket> selectedTickets() const;
    // The same as maps {key, summaryText}, for views.
    Q_INVOKABLE QVariantList selectedTicketMaps() const;

    // The ticket picture on the current site.
    static QString imageUrl(const IssuePickerTicket &ticket, const QString &baseUrl);
    // `fresh` with the ticks of `previous` carried over by section id and key.
    static IssuePicker carryTicks(IssuePicker fresh, const IssuePicker &previous);

protected:
    QVariantMap toMap(const IssuePickerState &state) const override;

private:
    QCoro::Task<> onLoad(LoadIssuePicker event, bloc::Emitter<IssuePickerState> emitter);
    QCoro::Task<> onSelect(SelectUnSelectTicket event, bloc::Emitter<IssuePickerState> emitter);

    std::optional<IssuePicker> m_issuePicker;
    quint64 m_searchGeneration = 0;
    int m_revision = 0;
    LoadIssuePicker m_lastSearch;
};

} // namespace orvane::create_screen

extern template class orvane::bloc::Bloc<orvane::create_screen::IssuePickerBloc::EventType, orvane::create_screen::IssuePickerBloc::StateType>;
