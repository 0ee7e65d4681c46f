#include "app/screens/advance_search_screen/bloc/advance_search_bloc.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/core_widgets/seach_bottom_sheet/array_search_bottom_sheet.h"
#include "app/local_data/preference_store.h"
#include "app/app_util/navigation/app_navigator.h"
#include "app/network/app_service/active_account.h"
#include "app/network/app_service/api_service.h"
#include "app/network/extensions/autocomplete/autocomplete_api_calls.h"
#include "app/network/extensions/issues/issues_endpoints.h"
#include "app/screens/issue_list_screen/view/issue_list_screen_controller.h"

#include <QJSEngine>
#include <QLoggingCategory>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcAdvanceSearch, "orvane.advancesearch")

namespace orvane::advance_search {

namespace {

using fields::CreateTextFieldModel;
using fields::FieldItem;
using fields::FieldItems;
using fields::FieldModelPtr;
using fields::MultiSelectFieldModel;
using network::ApiResponse;
using network::ApiService;
using network::AutocompleteApiCalls;
using VT = FieldValueTypeEnum;

const QString kContainTextId = u"Key, summary or description"_s;

QString textOf(const QString &key, const QString &fallback)
{
    const auto l10n = localization::AppLocalization::current();
    return l10n ? l10n->text(key, fallback) : fallback;
}

std::optional<AdvanceSearchBloc::Presenter> &presenterOverride()
{
    static std::optional<AdvanceSearchBloc::Presenter> presenter;
    return presenter;
}

QCoro::Task<> pushPage(QUrl page, QVariantMap properties)
{
    if (AppNavigator *navigator = AppNavigator::instance())
        co_await navigator->push(page, properties);
}

AdvanceSearchBloc::Presenter presenter()
{
    if (presenterOverride())
        return *presenterOverride();
    AdvanceSearchBloc::Presenter p;
    p.advancedAlert = [](const QString &title, const QString &message) {
        CommonFunctions::alertDialogForAdvanced(title, message, [] {});
    };
    p.alert = [](const QString &title, const QString &message) {
        CommonFunctions::alertDialog(title, message, [] {});
    };
    p.push = [](const QUrl &page, const QVariantMap &properties) {
        runDetached(pushPage(page, properties), u"advanced search result"_s);
    };
    p.popToFirst = [] {
        AppNavigator *navigator = AppNavigator::instance();
        for (int i = 0; navigator && navigator->canPop() && i < 64; ++i) {
            if (!navigator->pop())
                break;
        }
    };
    return p;
}

QString upperFirst(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

template <class T>
FieldItems itemsOf(const QList<T> &list)
{
    FieldItems out;
    for (const T &entry : list)
        out.append(FieldItem(entry.toJson()));
    return out;
}

std::shared_ptr<MultiSelectFieldModel> choiceField(const QString &id, const QString &label, const QString &placeholder,
                                                   VT kind, FieldItems items)
{
    fields::MultiSelectFieldSettings s;
    s.items = std::move(items);
    s.isLocalSearch = true;
    s.selectFieldParam = fields::SelectFieldParam(placeholder, std::nullopt);
    return std::make_shared<MultiSelectFieldModel>(id, label, kind, std::move(s));
}

std::optional<QString> memberText(const FieldItem &item, std::string_view key)
{
    const json::JsonValue value = fields::fieldItemToJson(item);
    if (!value.node().isObject())
        return value.node().isText() && key.empty() ? std::optional<QString>(value.node().toText()) : std::nullopt;
    const auto member = value.node().optValue(key);
    if (!member)
        return std::nullopt;
    if (member->node().isText())
        return member->node().toText();
    if (member->node().isInteger())
        return QString::number(member->node().toInt());
    return std::nullopt;
}

QStringList chosen(const std::shared_ptr<MultiSelectFieldModel> &model, std::string_view key)
{
    QStringList out;
    if (!model || !model->selectedItems)
        return out;
    for (const FieldItem &item : std::as_const(*model->selectedItems)) {
        if (const auto text = memberText(item, key); text && !text->isEmpty())
            out << *text;
    }
    return out;
}

QStringList chosenOrderNames(const std::shared_ptr<MultiSelectFieldModel> &model)
{
    QStringList out;
    if (!model || !model->selectedItems)
        return out;
    for (const FieldItem &item : std::as_const(*model->selectedItems)) {
        const json::JsonValue value = fields::fieldItemToJson(item);
        if (!value.node().isObject())
            continue;
        const auto names = value.node().optValue("clauseNames");
        if (names && names->node().isList() && names->node().size() > 0) {
            const QList<QString> all = names->node().items([](const json::Node &n) {
                return n.isText() ? n.toText() : QString();
            });
            if (!all.first().isEmpty())
                out << all.first();
        }
    }
    return out;
}

bool hasChoice(const std::shared_ptr<MultiSelectFieldModel> &model)
{
    return model && model->selectedItems && !model->selectedItems->isEmpty();
}

// The JQL name of a further field: the model's value (suggestions) or its
// field id (text).
QString jqlNameOf(const FieldModelPtr &model)
{
    if (auto choice = std::dynamic_pointer_cast<MultiSelectFieldModel>(model))
        return choice->value.toString();
    return model ? model->fieldId() : QString();
}

QString kindOf(const AdvanceSearchState &state)
{
    switch (state.index()) {
    case 0: return u"AdvanceSearchInitial"_s;
    case 1: return u"LoadAdvancedSearchData"_s;
    case 2: return u"AdvancedSearchDataLoaded"_s;
    case 3: return u"ErrorLoadAdvancedSearchData"_s;
    default: return u"LoadingSearchIssue"_s;
    }
}

} // namespace

void AdvanceSearchBloc::setPresenterForTests(std::optional<Presenter> p) { presenterOverride() = std::move(p); }

AdvanceSearchBloc::AdvanceSearchBloc(QObject *parent) : Bloc(AdvanceSearchInitial{}, parent)
{
    on<GetAllAdvancedSearchData>(&AdvanceSearchBloc::onLoad);
    on<AddNewField>(&AdvanceSearchBloc::onAddNewField);
    on<RemoveSavedEvent>(&AdvanceSearchBloc::onRemoveSaved);
    on<RemoveSingleSavedEvent>(&AdvanceSearchBloc::onRemoveSingleSaved);
    on<SearchEvent>(&AdvanceSearchBloc::onSearch);
    publishInitial();
}

AdvanceSearchBloc::~AdvanceSearchBloc() = default;

void AdvanceSearchBloc::setSortOrder(const QString &order)
{
    const QString next = order == u"DESC"_s ? u"DESC"_s : u"ASC"_s;
    if (next == m_sortOrder)
        return;
    m_sortOrder = next;
    Q_EMIT sortOrderChanged();
}

QString AdvanceSearchBloc::currentAccountKey()
{
    const auto account = network::CurrentAccount::get();
    return account ? account->baseUrl + u'_' + account->username : QString();
}

double AdvanceSearchBloc::startShare(double width)
{
    if (width <= 640)
        return 1.0;
    return width < 780 ? 0.4 : 0.25;
}

// ---- the form -----------------------------------------------------------------

AdvancedSearchFormInput AdvanceSearchBloc::formInput() const
{
    const auto account = network::CurrentAccount::get();
    const bool cloud = account && account->isCloud;
    AdvancedSearchFormInput form;
    if (m_containTextModel && m_containTextModel->textEditingController)
        form.containText = m_containTextModel->textEditingController->text();
    form.projectKeys = chosen(m_projectField, "key");
    form.statusNames = chosen(m_statusField, "name");
    form.typeNames = chosen(m_typeField, "name");
    for (const FieldModelPtr &model : m_otherFieldList) {
        AdvancedSearchOtherClause clause;
        clause.name = jqlNameOf(model);
        if (auto choice = std::dynamic_pointer_cast<MultiSelectFieldModel>(model)) {
            clause.values = chosen(choice, "value");
        } else if (auto text = std::dynamic_pointer_cast<CreateTextFieldModel>(model)) {
            clause.isText = true;
            clause.text = text->textEditingController ? text->textEditingController->text() : QString();
        }
        form.otherFields << clause;
    }
    form.assigneeIds = chosen(m_assigneeField, cloud ? "accountId" : "name");
    form.orderNames = chosenOrderNames(m_orderByField);
    form.sortOrder = m_sortOrder;
    return form;
}

QString AdvanceSearchBloc::getProjectJql()
{
    m_jqlText = AdvanceSearchJql::getProjectJql(formInput());
    return m_jqlText;
}

QString AdvanceSearchBloc::getText() const
{
    if (!m_containTextModel || !m_containTextModel->textEditingController)
        return QString();
    return AdvanceSearchJql::getText(m_containTextModel->textEditingController->text());
}

bool AdvanceSearchBloc::noCriterion() const
{
    if (hasChoice(m_projectField) || hasChoice(m_assigneeField) || hasChoice(m_typeField) || hasChoice(m_statusField)
        || hasChoice(m_orderByField))
        return false;
    const AdvancedSearchFormInput form = formInput();
    for (const AdvancedSearchOtherClause &clause : form.otherFields) {
        if (clause.isText ? !clause.text.isEmpty() : !clause.values.isEmpty())
            return false;
    }
    return true;
}

FieldModelPtr AdvanceSearchBloc::suggestionsField(const QString &label, const QString &placeholder,
                                                  const QString &value, const QString &searchName,
                                                  const OtherFieldResponse &suggestions)
{
    const auto account = network::CurrentAccount::get();
    const QString base = account ? account->baseUrl : QString();
    fields::MultiSelectFieldSettings s;
    s.fieldType = FieldType::SearchNumberField;
    s.apiType = FieldApiTypeEnum::GetDataAuto;
    s.autoCompleteUrl = base + u"/rest/api/2/jql/autocompletedata/suggestions?fieldName="_s
                        + QString::fromLatin1(QUrl::toPercentEncoding(searchName)) + u"&fieldValue="_s;
    s.isLocalSearch = false;
    s.items = itemsOf(suggestions.results.value_or(QList<responses::other_field_response::ResultOtherField>{}));
    s.selectFieldParam = fields::SelectFieldParam(placeholder, std::nullopt);
    s.value = value;
    s.removeAnotherFieldFunction = removeAction(value);
    return std::make_shared<MultiSelectFieldModel>(u"otherField"_s, label, VT::otherFieldSearch, std::move(s));
}

FieldModelPtr AdvanceSearchBloc::textField(const QString &label, const QString &fieldId)
{
    fields::CreateTextFieldSettings s;
    s.labelText = label;
    s.fieldType = FieldType::SearchTextField;
    s.removeAnotherFieldFunction = removeAction(fieldId);
    return std::make_shared<CreateTextFieldModel>(fieldId, std::move(s));
}

std::function<void()> AdvanceSearchBloc::removeAction(const QString &value)
{
    QPointer<AdvanceSearchBloc> self(this);
    return [self, value] {
        if (self)
            self->add(RemoveSingleSavedEvent{value});
    };
}

AdvancedSearchDataLoaded AdvanceSearchBloc::loadedCopy(const AdvancedSearchDataLoaded &from)
{
    AdvancedSearchDataLoaded next = from;
    next.serial = nextSerial();
    next.searchResultView = {};
    next.containTextModel = m_containTextModel;
    next.projectField = m_projectField;
    next.typeField = m_typeField;
    next.statusField = m_statusField;
    next.orderByField = m_orderByField;
    next.otherFieldList = m_otherFieldList;
    return next;
}

// ---- loading --------------------------------------------------------------------

QCoro::Task<> AdvanceSearchBloc::onLoad(GetAllAdvancedSearchData event, EmitterType out)
{
    auto self = guard(this);
    LoadAdvancedSearchData loading;
    loading.serial = nextSerial();
    out(loading);
    try {
        const auto account = network::CurrentAccount::get();
        const QString base = account ? account->baseUrl : QString();
        const bool cloud = account && account->isCloud;

        fields::CreateTextFieldSettings text;
        text.labelText = textOf(u"containText"_s, u"Contain text"_s);
        text.fieldType = FieldType::SearchTextField;
        m_containTextModel = std::make_shared<CreateTextFieldModel>(kContainTextId, std::move(text));

        QList<network::AdvancedSearchApiCalls::AdvancedSearchProject> projectList;
        try {
            projectList = co_await m_repositories.getAdvancedSearchProject();
            if (!self)
                co_return;
            m_projectField = choiceField(u"project"_s, textOf(u"project"_s, u"Project"_s),
                                         textOf(u"selectAProject"_s, u"Select a project"_s), VT::SearchPageValue,
                                         itemsOf(projectList));
        } catch (const std::exception &e) {
            if (!self)
                co_return;
            qCInfo(lcAdvanceSearch) << "projects:" << e.what();
            projectList.clear();
        }

        QList<network::AdvancedSearchApiCalls::AdvancedSearchType> issueTypeList;
        try {
            issueTypeList = co_await m_repositories.getAdvancedSearchType();
            if (!self)
                co_return;
            m_typeField = choiceField(u"type"_s, textOf(u"type"_s, u"Type"_s), textOf(u"selectAType"_s, u"Select a type"_s),
                                      VT::SelectType, itemsOf(issueTypeList));
        } catch (const std::exception &e) {
            if (!self)
                co_return;
            qCInfo(lcAdvanceSearch) << "issue types:" << e.what();
            issueTypeList.clear();
        }

        QList<network::AdvancedSearchApiCalls::AdvancedSearchStatus> statusList;
        try {
            statusList = co_await m_repositories.getAdvancedSearchStatus();
            if (!self)
                co_return;
            m_statusField = choiceField(u"status"_s, textOf(u"status"_s, u"Status"_s),
                                        textOf(u"selectAStatus"_s, u"Select a status"_s), VT::SearchStatus,
                                        itemsOf(statusList));
        } catch (const std::exception &e) {
            if (!self)
                co_return;
            qCInfo(lcAdvanceSearch) << "statuses:" << e.what();
            statusList.clear();
        }

        {
            fields::MultiSelectFieldSettings s;
            s.apiType = FieldApiTypeEnum::GetCustomUser;
            s.autoCompleteUrl = base + u"/rest/api/2/user/picker?query="_s;
            s.isLocalSearch = false;
            s.selectFieldParam = fields::SelectFieldParam(textOf(u"selectValue"_s, u"Select a value"_s), std::nullopt);
            m_assigneeField = std::make_shared<MultiSelectFieldModel>(
                u"assignee"_s, textOf(u"assignee"_s, u"Assignee"_s), cloud ? VT::UserAdvancedSearch : VT::User,
                std::move(s));
        }

        QList<network::AdvancedSearchApiCalls::AdvancedSearchField> orderByFieldList;
        try {
            orderByFieldList = co_await m_repositories.getAdvancedSearchByOrder();
            if (!self)
                co_return;
            m_orderByField = choiceField(u"orderBy"_s, textOf(u"orderBy"_s, u"Order By"_s),
                                         textOf(u"selectAField"_s, u"Select a field"_s), VT::OrderBy,
                                         itemsOf(orderByFieldList));
        } catch (const std::exception &e) {
            if (!self)
                co_return;
            qCInfo(lcAdvanceSearch) << "order fields:" << e.what();
            orderByFieldList.clear();
        }

        try {
            FieldsSearchResponse response = co_await AutocompleteApiCalls::getFilterSearch();
            if (!self)
                co_return;
            m_fieldsSearchResponse = std::move(response);
        } catch (const std::exception &e) {
            if (!self)
                co_return;
            qCInfo(lcAdvanceSearch) << "autocomplete data:" << e.what();
            m_fieldsSearchResponse.reset();
        }

        // The saved further fields of this account, in stored order.
        m_otherFieldList = {};
        try {
            fields::FieldModelList restored;
            FieldModelPtr last;
            const auto stored = local_data::PreferenceStore::instance().textValue(saveFieldModelKey(event.accountKey));
            const QList<ListSaveModel> entries = stored ? ListSaveModel::decode(*stored) : QList<ListSaveModel>{};
            for (const ListSaveModel &entry : entries) {
                if (entry.key != event.accountKey)
                    continue;
                for (const SaveFieldModel &field : entry.saveFieldModel.value_or(QList<SaveFieldModel>{})) {
                    const QString label = upperFirst(field.fieldName.value_or(QString()));
                    FieldModelPtr model;
                    if (field.autoSuggest == u"true"_s) {
                        const QString name = field.cfid.value_or(field.value.value_or(QString()));
                        OtherFieldResponse suggestions = co_await AutocompleteApiCalls::otherFieldResponse(name);
                        if (!self)
                            co_return;
                        m_lastSuggestions = suggestions;
                        model = suggestionsField(label, textOf(u"selectAField"_s, u"Select a field"_s) + u' ' + label,
                                                 field.value.value_or(QString()), name, suggestions);
                    } else if (!field.autoSuggest) {
                        model = textField(label, field.value.value_or(u"otherField"_s));
                    } else {
                        continue;
                    }
                    restored.append(model);
                    last = model;
                }
            }
            m_otherFieldList = restored;
            if (last)
                m_lastOtherField = last;
        } catch (const std::exception &e) {
            if (!self)
                co_return;
            qCInfo(lcAdvanceSearch) << "saved further fields:" << e.what();
            m_otherFieldList = {};
        }

        AdvancedSearchDataLoaded loaded;
        loaded.serial = nextSerial();
        loaded.projectList = projectList;
        loaded.issueTypeList = issueTypeList;
        loaded.statusList = statusList;
        loaded.orderByFieldList = orderByFieldList;
        loaded.fieldsSearchResponse = m_fieldsSearchResponse;
        loaded.containTextModel = m_containTextModel;
        loaded.projectField = m_projectField;
        loaded.typeField = m_typeField;
        loaded.statusField = m_statusField;
        loaded.assigneeField = m_assigneeField;
        loaded.orderByField = m_orderByField;
        loaded.otherFields = m_lastOtherField;
        loaded.otherFieldList = m_otherFieldList;
        out(loaded);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        ErrorLoadAdvancedSearchData error;
        error.serial = nextSerial();
        error.message = QString::fromUtf8(e.what());
        out(error);
    }
}

// ---- further fields ---------------------------------------------------------------

QCoro::Task<> AdvanceSearchBloc::onAddNewField(AddNewField event, EmitterType out)
{
    auto self = guard(this);
    const QString displayName = event.displayName.value_or(QString());
    const QString label = upperFirst(displayName);
    FieldModelPtr model;
    if (event.autoSuggest == u"true"_s) {
        const QString name = event.cfid.value_or(event.value.value_or(QString()));
        OtherFieldResponse suggestions;
        try {
            suggestions = co_await AutocompleteApiCalls::otherFieldResponse(name);
        } catch (const std::exception &e) {
            if (self)
                qCInfo(lcAdvanceSearch) << "suggestions:" << e.what();
            co_return;
        }
        if (!self)
            co_return;
        m_lastSuggestions = suggestions;
        model = suggestionsField(label, textOf(u"selectAField"_s, u"Select a field"_s) + u' ' + displayName,
                                 event.value.value_or(QString()), name, suggestions);
    } else if (!event.autoSuggest) {
        model = textField(label, event.value.value_or(u"otherField"_s));
    } else {
        co_return;
    }
    m_otherFieldList.append(model);
    m_lastOtherField = model;
    if (const auto *loaded = std::get_if<AdvancedSearchDataLoaded>(&state())) {
        AdvancedSearchDataLoaded next = loadedCopy(*loaded);
        next.otherFields = model;
        out(next);
    }
}

QList<VisibleFieldNames> AdvanceSearchBloc::offers() const
{
    QList<VisibleFieldNames> out;
    if (!m_fieldsSearchResponse)
        return out;
    QSet<QString> inForm;
    for (const FieldModelPtr &model : m_otherFieldList)
        inForm.insert(model->getLabelText().toLower());
    for (const VisibleFieldNames &entry : m_fieldsSearchResponse->visibleFieldNames) {
        if (entry.displayName == u"assignee"_s)
            continue;
        if (!entry.autoSuggest && !entry.types.contains(u"java.lang.String"_s)
            && !entry.types.contains(u"java.lang.Number"_s))
            continue;
        if (inForm.contains(entry.displayName.value_or(QString()).toLower()))
            continue;
        out << entry;
    }
    return out;
}

QVariantList AdvanceSearchBloc::offerList() const
{
    QVariantList out;
    for (const VisibleFieldNames &entry : offers()) {
        QVariantMap m;
        m[u"displayName"_s] = entry.displayName.value_or(QString());
        m[u"value"_s] = entry.value.value_or(QString());
        m[u"cfid"_s] = entry.cfid ? QVariant(*entry.cfid) : QVariant();
        m[u"auto"_s] = entry.autoSuggest ? QVariant(*entry.autoSuggest) : QVariant();
        m[u"types"_s] = QStringList(entry.types);
        out << m;
    }
    return out;
}

void AdvanceSearchBloc::addAnotherField()
{
    AnalyticsManager::instance()->logEvent(AnalyticsEventKey::searchPageAddAnotherField);
    runDetached(showFieldSheet(offers()), u"field sheet"_s);
}

QCoro::Task<> AdvanceSearchBloc::showFieldSheet(QList<VisibleFieldNames> entries)
{
    auto params = std::make_shared<fields::ArraySearchBottomSheetParams>();
    params->hintText = textOf(u"selectAField"_s, u"Select a field"_s);
    params->isLocalSearch = true;
    FieldItems items;
    for (const VisibleFieldNames &entry : entries)
        items.append(FieldItem(entry.toJson()));
    params->searchArray = items;
    QPointer<AdvanceSearchBloc> self(this);
    params->onClick = [self](const fields::SheetChoice &choice) {
        const auto *item = std::get_if<FieldItem>(&choice);
        if (!self || !item)
            return;
        const json::JsonValue value = fields::fieldItemToJson(*item);
        try {
            self->otherFieldTap(value.toVariant().toMap());
        } catch (const std::exception &e) {
            qCWarning(lcAdvanceSearch) << "field choice:" << e.what();
        }
    };
    co_await fields::ArraySearchBottomSheet::showSearchArrayBottomSheet(params);
}

void AdvanceSearchBloc::otherFieldTap(const QVariantMap &entry)
{
    auto text = [&entry](const QString &key) -> std::optional<QString> {
        const QVariant v = entry.value(key);
        if (!v.isValid() || v.isNull())
            return std::nullopt;
        return v.toString();
    };
    AddNewField event{text(u"displayName"_s), text(u"auto"_s), text(u"cfid"_s), text(u"value"_s)};
    add(event);
    const QStringList types = entry.value(u"types"_s).toStringList();
    SaveFieldModel field{event.displayName, event.cfid,
                         types.isEmpty() ? std::nullopt : std::optional<QString>(types.first()), event.autoSuggest,
                         event.value};
    storeField(field);
}

void AdvanceSearchBloc::storeField(const SaveFieldModel &field)
{
    const QString accountKey = currentAccountKey();
    const QString key = saveFieldModelKey(accountKey);
    auto &store = local_data::PreferenceStore::instance();
    QList<ListSaveModel> list;
    try {
        if (const auto stored = store.textValue(key))
            list = ListSaveModel::decode(*stored);
    } catch (const std::exception &e) {
        // A text that is not the saved-field list is left as it is.
        qCWarning(lcAdvanceSearch) << "saved further fields not readable; the field is not stored:" << e.what();
        return;
    }
    bool appended = false;
    for (ListSaveModel &entry : list) {
        if (entry.key == accountKey) {
            if (!entry.saveFieldModel)
                entry.saveFieldModel = QList<SaveFieldModel>{};
            entry.saveFieldModel->append(field);
            appended = true;
            break;
        }
    }
    if (!appended)
        list.append(ListSaveModel{accountKey, QList<SaveFieldModel>{field}});
    store.setText(key, ListSaveModel::encode(list));
}

QCoro::Task<> AdvanceSearchBloc::onRemoveSaved(RemoveSavedEvent, EmitterType out)
{
    local_data::PreferenceStore::instance().remove(saveFieldModelKey(currentAccountKey()));
    m_otherFieldList = {};
    if (const auto *loaded = std::get_if<AdvancedSearchDataLoaded>(&state()))
        out(loadedCopy(*loaded));
    co_return;
}

QCoro::Task<> AdvanceSearchBloc::onRemoveSingleSaved(RemoveSingleSavedEvent event, EmitterType out)
{
    m_otherFieldList.removeIf([&](const FieldModelPtr &model) { return jqlNameOf(model) == event.value; });
    const QString key = saveFieldModelKey(currentAccountKey());
    auto &store = local_data::PreferenceStore::instance();
    try {
        if (const auto stored = store.textValue(key)) {
            QList<ListSaveModel> list = ListSaveModel::decode(*stored);
            qsizetype entryAt = -1;
            qsizetype fieldAt = -1;
            for (qsizetype e = 0; e < list.size(); ++e) {
                const auto &saved = list.at(e).saveFieldModel;
                if (!saved)
                    continue;
                for (qsizetype f = 0; f < saved->size(); ++f) {
                    if (saved->at(f).value == event.value) {
                        entryAt = e;
                        fieldAt = f;
                        break;
                    }
                }
            }
            if (entryAt >= 0) {
                list[entryAt].saveFieldModel->removeAt(fieldAt);
                store.setText(key, ListSaveModel::encode(list));
            }
        }
    } catch (const std::exception &e) {
        qCWarning(lcAdvanceSearch) << "saved further fields not readable; left as they are:" << e.what();
    }
    if (const auto *loaded = std::get_if<AdvancedSearchDataLoaded>(&state()))
        out(loadedCopy(*loaded));
    co_return;
}

// ---- searching --------------------------------------------------------------------

void AdvanceSearchBloc::setSearching(bool on)
{
    if (on == m_searching)
        return;
    m_searching = on;
    Q_EMIT searchingChanged();
}

void AdvanceSearchBloc::present(const QVariantMap &view, const EmitterType &out) { present(view, out, state()); }

void AdvanceSearchBloc::present(const QVariantMap &view, const EmitterType &out, AdvanceSearchState base)
{
    std::visit(
        [&](auto &s) {
            s.serial = nextSerial();
            s.searchResultView = view;
        },
        base);
    out(base);
}

void AdvanceSearchBloc::showResult(const QVariantMap &view, bool desktopLarge, const EmitterType &out, bool popFirst)
{
    if (desktopLarge) {
        present(view, out);
        return;
    }
    const Presenter p = presenter();
    if (popFirst && p.popToFirst)
        p.popToFirst();
    if (p.push)
        p.push(view.value(u"source"_s).toUrl(), view.value(u"properties"_s).toMap());
}

QVariantMap AdvanceSearchBloc::listView(const QString &jql, const QString &titleKey, bool windowWide)
{
    const QVariantMap properties{{u"title"_s, titleKey}, {u"jql"_s, jql}, {u"skipHomePageSave"_s, true}};
    QVariantMap view = issue_list::IssueListOpener::open(properties, windowWide);
    view[u"source"_s] = view.value(u"source"_s).toUrl();
    view[u"viewKey"_s] = ++m_viewKey;
    return view;
}

QVariantMap AdvanceSearchBloc::issueView(const QString &key)
{
    const QVariantMap issue{{u"key"_s, key}};
    return {{u"source"_s, issue_list::IssueListScreenController::detailsPage()},
            {u"properties"_s, QVariantMap{{u"issue"_s, issue}}},
            {u"viewKey"_s, ++m_viewKey}};
}

QCoro::Task<> AdvanceSearchBloc::onSearch(SearchEvent event, EmitterType out)
{
    auto self = guard(this);
    const Presenter p = presenter();
    if (event.tabIndex == 0) {
        const QString jql = getProjectJql();
        if (jql.isEmpty() && getText().isEmpty()) {
            if (p.advancedAlert)
                p.advancedAlert(textOf(u"alert"_s, u"Alert"_s), textOf(u"fillAtLeastOneField"_s, u"fill at least one field"_s));
            co_return;
        }
        AnalyticsManager::instance()->logEvent(AnalyticsEventKey::searchPageSearchButton);
        setSearching(true);
        try {
            co_await searchIssue(event, out);
        } catch (const std::exception &e) {
            if (self)
                qCInfo(lcAdvanceSearch) << "search ended:" << e.what();
        }
        if (self)
            setSearching(false);
        co_return;
    }
    if (event.tabIndex == 1) {
        if (event.typedJql.isEmpty()) {
            if (p.alert)
                p.alert(textOf(u"alert"_s, u"Alert"_s),
                        textOf(u"pleaseEnterJqlStatement"_s, u"Please, Enter JQL Statement"_s));
            co_return;
        }
        AnalyticsManager::instance()->logEvent(AnalyticsEventKey::searchPageSearchButton);
        const QVariantMap view = listView(event.typedJql, u"advancedSearch"_s, event.windowWide);
        if (event.isDesktopLarge) {
            setSearching(true);
            present(view, out);
            setSearching(false);
        } else {
            showResult(view, false, out);
        }
    }
}

QCoro::Task<bool> AdvanceSearchBloc::searchIssue(SearchEvent event, EmitterType out)
{
    auto self = guard(this);
    const QString text = getText();
    const QString key = text.toUpper();
    const QString jql = getProjectJql();

    // Only a text that can be an issue key or id is looked up.
    std::optional<ApiResponse> response;
    QString failure = u"not an issue key"_s;
    if (!text.isEmpty() && network::isIssueKeyOrId(key)) {
        const auto account = network::CurrentAccount::get();
        const QString url = (account ? account->baseUrl : QString()) + u"/rest/api/2/issue/"_s
                            + QString::fromLatin1(QUrl::toPercentEncoding(key));
        network::GetOptions options;
        options.className = u"AdvanceSearchBloc"_s;
        options.queryParameters = {{u"expand"_s, u"renderedFields,names,schema,operations"_s},
                                   {u"fields"_s, u"*all"_s},
                                   {u"updateHistory"_s, u"true"_s},
                                   {u"properties"_s, u"*all"_s}};
        options.onErrorCallbackFunction = &ApiService::throwFailureText;
        options.reasonWithoutResponse = true;
        auto captured = std::make_shared<std::optional<ApiResponse>>();
        auto onSuccess = [captured](const QVariant &v) -> QVariant {
            if (v.metaType() == QMetaType::fromType<ApiResponse>())
                *captured = v.value<ApiResponse>();
            return QVariant();
        };
        try {
            co_await ApiService::get(url, onSuccess, options);
            response = *captured;
            if (!response)
                failure = u"no response"_s;
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
        if (!self)
            co_return false;
    }

    if (!response) {
        if (jql.isEmpty())
            throw network::CallbackError(failure);
        AnalyticsManager::instance()->logEvent(AnalyticsEventKey::searchPageSearchButton);
        // The results of the issue-search form are titled after it; "Advanced
        // Search" names the JQL tab, which the user did not use.
        showResult(listView(jql, u"issueSearch"_s, event.windowWide), event.isDesktopLarge, out, true);
        co_return true;
    }

    if (response->statusCode != 200) {
        const Presenter p = presenter();
        if (p.alert)
            p.alert(textOf(u"alert"_s, u"Alert"_s), u"Error "_s + response->statusMessage);
        throw network::CallbackError(u"Error123 "_s + response->statusMessage);
    }

    if (noCriterion()) {
        const QVariantMap view = issueView(key);
        if (event.isDesktopLarge) {
            const AdvanceSearchState previous = state();
            LoadingSearchIssue loading;
            loading.serial = nextSerial();
            out(loading);
            present(view, out, previous);
        } else {
            showResult(view, false, out);
        }
        co_return true;
    }

    showResult(listView(jql, u"issueSearch"_s, event.windowWide), event.isDesktopLarge, out);
    co_return true;
}

// ---- the QML view -----------------------------------------------------------------

QVariant AdvanceSearchBloc::handleFor(const FieldModelPtr &model) const
{
    if (!model)
        return QVariant();
    QPointer<fields::FieldModelHandle> &slot = m_handles[model.get()];
    if (!slot || slot->model() != model) {
        slot = new fields::FieldModelHandle(model, const_cast<AdvanceSearchBloc *>(this));
        QJSEngine::setObjectOwnership(slot, QJSEngine::CppOwnership);
    }
    return QVariant::fromValue(slot.data());
}

void AdvanceSearchBloc::pruneHandles() const
{
    QSet<const fields::MainFieldsInterface *> live;
    for (const FieldModelPtr &m : {FieldModelPtr(m_containTextModel), FieldModelPtr(m_projectField),
                                   FieldModelPtr(m_typeField), FieldModelPtr(m_statusField),
                                   FieldModelPtr(m_assigneeField), FieldModelPtr(m_orderByField), m_lastOtherField})
        if (m)
            live.insert(m.get());
    for (const FieldModelPtr &m : m_otherFieldList)
        live.insert(m.get());
    if (const auto *loaded = std::get_if<AdvancedSearchDataLoaded>(&state())) {
        for (const FieldModelPtr &m : loaded->otherFieldList)
            live.insert(m.get());
    }
    for (auto it = m_handles.begin(); it != m_handles.end();) {
        if (!live.contains(it.key()) || !it.value()) {
            if (it.value())
                it.value()->deleteLater();
            it = m_handles.erase(it);
        } else {
            ++it;
        }
    }
}

QVariantMap AdvanceSearchBloc::toMap(const AdvanceSearchState &state) const
{
    QVariantMap m;
    m[u"kind"_s] = kindOf(state);
    std::visit(
        [&](const auto &s) {
            m[u"serial"_s] = s.serial;
            m[u"searchResultView"_s] = s.searchResultView;
        },
        state);
    if (const auto *loaded = std::get_if<AdvancedSearchDataLoaded>(&state)) {
        m[u"containText"_s] = handleFor(loaded->containTextModel);
        m[u"projectField"_s] = handleFor(loaded->projectField);
        m[u"typeField"_s] = handleFor(loaded->typeField);
        m[u"statusField"_s] = handleFor(loaded->statusField);
        m[u"assigneeField"_s] = handleFor(loaded->assigneeField);
        m[u"orderByField"_s] = handleFor(loaded->orderByField);
        QVariantList others;
        for (const FieldModelPtr &model : loaded->otherFieldList) {
            others << QVariantMap{{u"handle"_s, handleFor(model)},
                                  {u"isText"_s, bool(std::dynamic_pointer_cast<CreateTextFieldModel>(model))},
                                  {u"name"_s, jqlNameOf(model)}};
        }
        m[u"otherFieldList"_s] = others;
        m[u"hasOtherFields"_s] = bool(loaded->otherFields);
        m[u"hasFieldsSearch"_s] = loaded->fieldsSearchResponse.has_value();
        m[u"projectCount"_s] = loaded->projectList.size();
        m[u"typeCount"_s] = loaded->issueTypeList.size();
        m[u"statusCount"_s] = loaded->statusList.size();
    } else if (const auto *error = std::get_if<ErrorLoadAdvancedSearchData>(&state)) {
        m[u"message"_s] = error->message;
    }
    pruneHandles();
    return m;
}

} // namespace orvane::advance_search

#include "moc_advance_search_bloc.cpp"

template class orvane::bloc::Bloc<orvane::advance_search::AdvanceSearchBloc::EventType, orvane::advance_search::AdvanceSearchBloc::StateType>;
