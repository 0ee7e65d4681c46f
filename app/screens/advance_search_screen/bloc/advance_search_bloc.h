#pragma once

// The app-wide state of the advanced search: loads the form's field models
// from the site (projects, issue types, statuses, the assignee picker, the
// order fields, the JQL autocomplete data and the account's saved further
// fields), adds, keeps and removes further fields, turns the form into JQL,
// and runs a search: an issue key alone opens the issue, anything else a
// list, shown beside the form on a wide screen and pushed on a narrow one.

#include "app/core/bloc/bloc.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/network/repositories/jira_repositories.h"
#include "app/network/responses/fields_search_response.h"
#include "app/network/responses/other_field_response.h"
#include "app/screens/advance_search_screen/bloc/advance_search_jql.h"
#include "app/screens/advance_search_screen/bloc/save_field_model.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace orvane::advance_search {

using responses::fields_search_response::FieldsSearchResponse;
using responses::fields_search_response::VisibleFieldNames;
using responses::other_field_response::OtherFieldResponse;

struct GetAllAdvancedSearchData {
    QString accountKey;
};
struct AddNewField {
    std::optional<QString> displayName;
    std::optional<QString> autoSuggest; // "auto"
    std::optional<QString> cfid;
    std::optional<QString> value;
};
struct RemoveSavedEvent {};
struct RemoveSingleSavedEvent {
    QString value;
};
struct SearchEvent {
    int tabIndex = 0;          // 0 the form, 1 the JQL tab
    QString typedJql;          // the JQL tab's text
    bool isDesktopLarge = false; // the search screen is wider than 640
    bool windowWide = false;   // the window's shortest side exceeds 600
};
using AdvanceSearchEvent =
    std::variant<GetAllAdvancedSearchData, AddNewField, RemoveSavedEvent, RemoveSingleSavedEvent, SearchEvent>;

// Every state carries the serial of its emission, so each emitted state is new,
// and the result a search shows beside the form ({source, properties, viewKey};
// empty: none).
struct AdvanceSearchStateBase {
    quint64 serial = 0;
    QVariantMap searchResultView;
    friend bool operator==(const AdvanceSearchStateBase &, const AdvanceSearchStateBase &) = default;
};
struct AdvanceSearchInitial : AdvanceSearchStateBase {
    friend bool operator==(const AdvanceSearchInitial &, const AdvanceSearchInitial &) = default;
};
struct LoadAdvancedSearchData : AdvanceSearchStateBase {
    friend bool operator==(const LoadAdvancedSearchData &, const LoadAdvancedSearchData &) = default;
};
struct AdvancedSearchDataLoaded : AdvanceSearchStateBase {
    QList<network::AdvancedSearchApiCalls::AdvancedSearchProject> projectList;
    QList<network::AdvancedSearchApiCalls::AdvancedSearchType> issueTypeList;
    QList<network::AdvancedSearchApiCalls::AdvancedSearchStatus> statusList;
    QList<network::AdvancedSearchApiCalls::AdvancedSearchField> orderByFieldList;
    std::optional<FieldsSearchResponse> fieldsSearchResponse;
    std::shared_ptr<fields::CreateTextFieldModel> containTextModel;
    std::shared_ptr<fields::MultiSelectFieldModel> projectField;
    std::shared_ptr<fields::MultiSelectFieldModel> typeField;
    std::shared_ptr<fields::MultiSelectFieldModel> statusField;
    std::shared_ptr<fields::MultiSelectFieldModel> assigneeField;
    std::shared_ptr<fields::MultiSelectFieldModel> orderByField;
    fields::FieldModelPtr otherFields;
    fields::FieldModelList otherFieldList;
    friend bool operator==(const AdvancedSearchDataLoaded &, const AdvancedSearchDataLoaded &) = default;
};
struct ErrorLoadAdvancedSearchData : AdvanceSearchStateBase {
    QString message;
    friend bool operator==(const ErrorLoadAdvancedSearchData &, const ErrorLoadAdvancedSearchData &) = default;
};
struct LoadingSearchIssue : AdvanceSearchStateBase {
    friend bool operator==(const LoadingSearchIssue &, const LoadingSearchIssue &) = default;
};
using AdvanceSearchState = std::variant<AdvanceSearchInitial, LoadAdvancedSearchData, AdvancedSearchDataLoaded,
                                        ErrorLoadAdvancedSearchData, LoadingSearchIssue>;

class AdvanceSearchBloc : public bloc::Bloc<AdvanceSearchEvent, AdvanceSearchState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AdvanceSearchBloc comes from the bloc registry")
    Q_PROPERTY(QString sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)

public:
    // What a search shows outside the bloc: alerts and pages. Tests record them.
    struct Presenter {
        std::function<void(const QString &title, const QString &message)> advancedAlert;
        std::function<void(const QString &title, const QString &message)> alert;
        std::function<void(const QUrl &page, const QVariantMap &properties)> push;
        std::function<void()> popToFirst;
    };
    static void setPresenterForTests(std::optional<Presenter> presenter);

    explicit AdvanceSearchBloc(QObject *parent = nullptr);
    ~AdvanceSearchBloc() override;

    QString sortOrder() const { return m_sortOrder; }
    void setSortOrder(const QString &order);
    bool searching() const { return m_searching; }
    const fields::FieldModelList &otherFieldList() const { return m_otherFieldList; }
    const OtherFieldResponse &lastSuggestions() const { return m_lastSuggestions; }
    const QString &jqlText() const { return m_jqlText; }

    // The current account's key: base URL, "_" and user name.
    static QString currentAccountKey();
    // Share of the form at a screen width: 1 up to 640, 0.4 below 780, then 0.25.
    Q_INVOKABLE static double startShare(double width);
    Q_INVOKABLE static bool isDesktopLarge(double width) { return width > 640; }

    // --- for views ---
    Q_INVOKABLE void loadAdvancedSearch() { add(GetAllAdvancedSearchData{currentAccountKey()}); }
    Q_INVOKABLE void removeSaved() { add(RemoveSavedEvent{}); }
    Q_INVOKABLE void search(int tabIndex, const QString &typedJql, bool desktopLarge, bool windowWide)
    {
        add(SearchEvent{tabIndex, typedJql, desktopLarge, windowWide});
    }
    // The form's JQL now (also kept as jqlText).
    Q_INVOKABLE QString getProjectJql();
    // The contain text, a pasted issue URL reduced to its key.
    Q_INVOKABLE QString getText() const;
    // The JQL autocomplete entries "Add another field" offers now, in the
    // site's order: {displayName, value, cfid, auto, types}.
    Q_INVOKABLE QVariantList offerList() const;
    // Opens the field sheet over the offers; a choice goes to otherFieldTap.
    Q_INVOKABLE void addAnotherField();
    // A chosen entry: adds the field to the form and stores it for the account.
    Q_INVOKABLE void otherFieldTap(const QVariantMap &entry);

    // What the form holds, as the JQL builder reads it.
    AdvancedSearchFormInput formInput() const;

protected:
    QVariantMap toMap(const AdvanceSearchState &state) const override;

private:
    QCoro::Task<> onLoad(GetAllAdvancedSearchData event, EmitterType out);
    QCoro::Task<> onAddNewField(AddNewField event, EmitterType out);
    QCoro::Task<> onRemoveSaved(RemoveSavedEvent event, EmitterType out);
    QCoro::Task<> onRemoveSingleSaved(RemoveSingleSavedEvent event, EmitterType out);
    QCoro::Task<> onSearch(SearchEvent event, EmitterType out);
    QCoro::Task<bool> searchIssue(SearchEvent event, EmitterType out);
    QCoro::Task<> showFieldSheet(QList<VisibleFieldNames> offers);

    quint64 nextSerial() { return ++m_serial; }
    void setSearching(bool on);
    // The current state again, with a new serial and this result view.
    void present(const QVariantMap &view, const EmitterType &out);
    // Emits `base` with the result view and a new serial.
    void present(const QVariantMap &view, const EmitterType &out, AdvanceSearchState base);
    void showResult(const QVariantMap &view, bool desktopLarge, const EmitterType &out, bool popFirst = false);
    QVariantMap listView(const QString &jql, const QString &titleKey, bool windowWide);
    QVariantMap issueView(const QString &key);
    // The loaded state with the bloc's current models, copying the rest from `from`.
    AdvancedSearchDataLoaded loadedCopy(const AdvancedSearchDataLoaded &from);
    fields::FieldModelPtr suggestionsField(const QString &label, const QString &placeholder, const QString &value,
                                           const QString &searchName, const OtherFieldResponse &suggestions);
    fields::FieldModelPtr textField(const QString &label, const QString &fieldId);
    std::function<void()> removeAction(const QString &value);
    bool noCriterion() const;
    QList<VisibleFieldNames> offers() const;
    // Stores an added field among the account's saved fields.
    void storeField(const SaveFieldModel &field);

    QVariant handleFor(const fields::FieldModelPtr &model) const;
    void pruneHandles() const;

    network::JiraRepositories m_repositories;
    OtherFieldResponse m_lastSuggestions;
    fields::FieldModelList m_otherFieldList;
    QString m_jqlText;
    QString m_sortOrder = QStringLiteral("ASC");
    fields::FieldModelPtr m_lastOtherField;
    std::shared_ptr<fields::MultiSelectFieldModel> m_assigneeField;
    std::shared_ptr<fields::MultiSelectFieldModel> m_projectField;
    std::shared_ptr<fields::MultiSelectFieldModel> m_typeField;
    std::shared_ptr<fields::MultiSelectFieldModel> m_statusField;
    std::shared_ptr<fields::MultiSelectFieldModel> m_orderByField;
    std::shared_ptr<fields::CreateTextFieldModel> m_containTextModel;
    std::optional<FieldsSearchResponse> m_fieldsSearchResponse;
    bool m_searching = false;
    quint64 m_serial = 0;
    quint64 m_viewKey = 0;
    mutable QHash<const fields::MainFieldsInterface *, QPointer<fields::FieldModelHandle>> m_handles;

Q_SIGNALS:
    void sortOrderChanged();
    void searchingChanged();
};

} // namespace orvane::advance_search

extern template class orvane::bloc::Bloc<orvane::advance_search::AdvanceSearchBloc::EventType, orvane::advance_search::AdvanceSearchBloc::StateType>;
