/*
 * Offers the items of a single-choice field, turns a pick into the model's shown text and server
 * value, and clears them again. Items come from the model or, with apiCallOnInit, from a wait
 * begun by startWaiting(), which follows a pending list or looks up the text for a value already
 * held. Picks go through a SelectFieldPick that the sheet's callbacks copy, so they do not depend
 * on the controller. setModel resets the loading state before it starts a wait, and setScope tries
 * again because the lookup needs a scope as well as a model.
 */
#include "app/core_widgets/fields/widgets/select_field_controller.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/dynamic_item_builder/dynamic_item_builder.h"
#include "app/core/coro.h"
#include "app/core_widgets/fields/functions/field_functions.h"
#include "app/core_widgets/fields/functions/server_values.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/seach_bottom_sheet/array_search_bottom_sheet.h"
#include "app/core_widgets/seach_bottom_sheet/sources/search_source.h"
#include "app/network/app_service/active_account.h"
#include "app/network/extensions/element_connect/element_connect_api_calls.h"

#include <QRegularExpression>

#include <typeinfo>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

namespace {

using app_util::DynamicItemBuilder;
using responses::jira_tempo_user_data_response::JiraTempoUser;
using responses::jira_user::JiraUser;

bool selectFieldAccountIsCloud()
{
    // No current account gives false, so the server value is then built as for an account that is
    // not cloud.
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

// A value the row offers to clear: present, and neither the empty map nor the
// placeholder map {"value": "Select a Value"}.
bool hasClearableValue(const ServerValue &value)
{
    if (!value || value->isNull())
        return false;
    const json::Node node = value->node();
    // An empty text or list is no choice (a form with no issue type chosen
    // yet holds ""): there is nothing to clear.
    if (node.isText())
        return !node.toText().isEmpty();
    if (node.isList())
        return node.size() > 0;
    // Numbers and booleans count as a choice, including 0 and false.
    if (!node.isObject())
        return true;
    if (node.size() == 0)
        return false;
    // The placeholder is recognised only when "value" is the sole member; with an "id" beside it
    // the map counts as a real choice.
    return !(node.size() == 1 && node.optText("value") == u"Select a Value"_s);
}

// Only the first reference makes a field dependent: with references ["a", "b"] it follows "a" and
// not "b".
bool firstReferenceIs(const std::optional<QStringList> &references, const QString &fieldId)
{
    return references && !references->isEmpty() && references->first() == fieldId;
}

// The first entry of a value: a list's first element, else the value itself.
std::optional<json::JsonValue> firstEntry(const ServerValue &value)
{
    if (!value || value->isNull())
        return std::nullopt;
    const json::Node node = value->node();
    if (!node.isList())
        return *value;
    // An empty list has no first entry, and calling first() on it would be invalid.
    if (node.size() == 0)
        return std::nullopt;
    return node.items([](const json::Node &n) { return n.toValue(); }).first();
}

} // namespace

void SelectFieldPick::post() const
{
    FieldFunctions::updateUi(scope, model, index);
}

// Clears the single and multiple choice fields whose first reference is this field. It works only
// on the create and edit screens and needs a live scope to find the form.
void SelectFieldPick::clearDependents(bool relayout) const
{
    if (!model || !scope)
        return;
    const std::optional<ScreensEnum> screen = model->screensType();
    if (screen != ScreensEnum::CreateScreen && screen != ScreensEnum::EditScreen)
        return;
    FieldForm *form = scope->form(*screen);
    if (!form)
        return;
    // Dependent single-choice models are gathered here and cleared after the loop, whereas the
    // multi-choice ones are cleared as they are met.
    QList<std::shared_ptr<SelectFieldModel>> singles;
    // A local copy, since relayout() may be called on the form while the loop is running.
    const FieldModelList list = form->fieldList();
    for (const FieldModelPtr &entry : list) {
        if (!entry)
            continue;
        const MainFieldsInterface &ref = *entry;
        // An exact type match: classes derived from SelectFieldModel are passed over, which a
        // dynamic cast would let in. It also makes the static cast below valid.
        if (typeid(ref) == typeid(SelectFieldModel)) {
            auto single = std::static_pointer_cast<SelectFieldModel>(entry);
            if (firstReferenceIs(single->references, model->fieldId()))
                singles.append(single);
        } else if (typeid(ref) == typeid(MultiSelectFieldModel)) {
            auto multi = std::static_pointer_cast<MultiSelectFieldModel>(entry);
            if (firstReferenceIs(multi->references, model->fieldId())) {
                multi->clearValue();
                if (relayout)
                    form->relayout();
            }
        }
    }
    for (const auto &single : std::as_const(singles))
        single->clearValue();
}

void SelectFieldPick::onItemTapped(const FieldItem &item) const
{
    if (!model)
        return;
    // A model with its own tap handler keeps its values here; the pick then only posts and
    // refreshes.
    if (!model->onWidgetTap) {
        const auto *tempoUser = std::get_if<JiraTempoUser>(&item);
        // When a listener for these users is set it takes over entirely, and neither the display
        // value nor the server value is written here.
        if (onTempoUserPicked && tempoUser) {
            onTempoUserPicked(*tempoUser);
        } else {
            std::optional<QString> text;
            if (std::holds_alternative<JiraUser>(item) || tempoUser) {
                text = DynamicItemBuilder::checkTypeAndReturnDisplayName(item);
            } else {
                const QString name = DynamicItemBuilder::checkTypeAndReturnName(item);
                // Users are shown by display name. Other items use their name and fall back to
                // their values when the name is empty.
                text = name.isEmpty() ? DynamicItemBuilder::checkTypeAndReturnValues(item) : name;
            }
            model->setDisplayValue(SelectFieldParam(text, DynamicItemBuilder::buildImageUrlBasedOnClassType(item)));
            if (model->apiType() == FieldApiTypeEnum::GetInsightDefaults)
                clearDependents(true);
            model->setServerValue(chosenItemServerValue(item, model->valueType, model->apiType(), model->fieldType(),
                                                        selectFieldAccountIsCloud()));
            // Only items that are plain JSON text are reported to this listener; for objects it
            // stays silent.
            const json::JsonValue *raw = fieldItemJson(item);
            if (model->onDisplayValueChanged && raw && raw->node().isText())
                model->onDisplayValueChanged(SelectFieldParam(raw->node().toText(), std::nullopt));
            // Called after the new value is stored and given what the model now holds. In a
            // multi-level cascade this call is what adds or drops the deeper levels.
            if (model->onSetServerValue)
                model->onSetServerValue(model->getServerValue());
        }
    }
    // With updateBlock false, posting is left to the owner that listens through onSetServerValue.
    if (model->updateBlock)
        post();
    if (handle)
        handle->refresh();
}

SelectFieldController::SelectFieldController(QObject *parent) : QObject(parent) {}

void SelectFieldController::setModel(FieldModelHandle *handle)
{
    if (handle == m_handle)
        return;
    // Otherwise the previous handle's changes would still signal stateChanged here.
    QObject::disconnect(m_follow);
    m_handle = handle;
    m_model = handle ? std::dynamic_pointer_cast<SelectFieldModel>(handle->model()) : nullptr;
    // A pick handed over by the sheet refreshes the handle: the clear button follows.
    if (handle)
        m_follow = connect(handle, &FieldModelHandle::changed, this, &SelectFieldController::stateChanged);
    // These three describe the wait of the previous model. m_started in particular must be false
    // again, or startWaiting() would return at once for the new one.
    m_loadedItems.reset();
    m_loading = false;
    m_started = false;
    emit modelChanged();
    startWaiting();
    emit stateChanged();
}

void SelectFieldController::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    emit modelChanged();
}

void SelectFieldController::setScope(FieldFormScope *scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    emit modelChanged();
    // The display lookup reads the form's field list.
    startWaiting();
}

bool SelectFieldController::showClear() const
{
    if (!m_model || !m_model->showClearButton)
        return false;
    if (hasClearableValue(m_model->getServerValue()))
        return true;
    // A cascade field that does not load on init shows the button even when its value holds
    // nothing to clear.
    return !m_model->apiCallOnInit && m_model->fieldType() == FieldType::CascadeField;
}

SelectFieldPick SelectFieldController::pick() const
{
    return SelectFieldPick{m_model, m_index, m_scope, m_onTempoUserPicked, m_handle};
}

FieldItems SelectFieldController::offeredItems() const
{
    if (!m_model)
        return {};
    // After loading, only the loaded list counts, and it is empty if none arrived. While loading
    // is still under way the model's own items are offered.
    if (m_model->apiCallOnInit && !m_loading)
        return m_loadedItems.value_or(FieldItems());
    return m_model->items();
}

void SelectFieldController::openAction()
{
    if (!m_model)
        return;
    // The model's own handler replaces the sheet altogether.
    if (m_model->onWidgetTap) {
        m_model->onWidgetTap();
        return;
    }
    auto params = std::make_shared<ArraySearchBottomSheetParams>();
    params->hintText = localization::AppLocalization::current()->getTranslatedValues(u"searchHintText"_s);
    params->searchArray = offeredItems();
    params->apiParam = m_model->apiParam;
    std::weak_ptr<SelectFieldModel> weakModel = m_model;
    params->onRightIconClicked = [weakModel] {
        if (auto model = weakModel.lock())
            model->clearValue();
    };
    // One snapshot serves both callbacks below. It holds the model strongly, so a pick still lands
    // there after the row has been replaced.
    const SelectFieldPick handler = pick();
    params->itemBuilder = DynamicItemBuilder::buildDynamicItemBuilder<FieldItem>(
        *params->searchArray, [handler](const FieldItem &item) { handler.onItemTapped(item); }, false);
    params->isLocalSearch = m_model->isLocalSearch;
    params->url = m_model->autoCompleteUrl;
    params->apiType = m_model->apiType();
    params->onClick = [handler](const SheetChoice &choice) {
        // Reports that carry a list are ignored, as this row holds a single choice.
        if (const auto *item = std::get_if<FieldItem>(&choice))
            handler.onItemTapped(*item);
    };
    params->defaultValue = m_model->defaultValue();
    params->references = m_model->references;
    runDetached(ArraySearchBottomSheet::showSearchArrayBottomSheet(params, m_scope, m_model), u"select sheet"_s);
}

void SelectFieldController::clearAction()
{
    if (!m_model)
        return;
    // Taken before anything is cleared and used for all the steps below, so they act on the same
    // model, index and scope.
    const SelectFieldPick handler = pick();
    m_model->clearValue();
    handler.clearDependents(false);
    if (!m_model->apiCallOnInit) {
        // For this value type the clear stays local: the row is redrawn and the form is not posted
        // to.
        if (m_model->valueType == FieldValueTypeEnum::IssuesLinks) {
            redraw();
            return;
        }
        // The empty map goes through the normal pick path so that onSetServerValue fires. In a
        // cascade it has no "children", so the deeper levels are dropped.
        if (!m_model->updateBlock) {
            // The owner's onSetServerValue hears the clear.
            handler.onItemTapped(FieldItem(json::ObjectWriter().build()));
            // The pick above has just set a display text derived from the empty map, so it is
            // blanked again here.
            m_model->setDisplayValue(SelectFieldParam(std::nullopt, std::nullopt));
            redraw();
        }
    }
    handler.post();
    redraw();
}

void SelectFieldController::actionLabelTapped()
{
    if (m_model && m_model->onActionLabelClick)
        m_model->onActionLabelClick();
    redraw();
}

void SelectFieldController::redraw()
{
    if (m_handle)
        m_handle->refresh();
    emit stateChanged();
}

void SelectFieldController::startWaiting()
{
    // Reached from both setModel and setScope; m_started lets the wait begin only once per model.
    if (!m_model || !m_model->apiCallOnInit || m_started)
        return;
    // A pending list takes precedence over the lookup and needs no scope. If it has already
    // finished, its items are taken at once without a coroutine.
    if (m_model->itemsFuture) {
        m_started = true;
        m_loading = !m_model->itemsFuture->isFinished();
        if (!m_loading) {
            m_loadedItems = m_model->itemsFuture->items();
        } else {
            runDetached(awaitItems(m_model->itemsFuture), u"select field items"_s);
        }
        emit stateChanged();
        return;
    }
    // Leaves m_started false, so the call from setScope can still begin the lookup once a scope is
    // set.
    if (!m_model->apiParam || !m_scope)
        return;
    m_started = true;
    m_loading = true;
    // Every screen type other than create, an unset one included, reads the edit form.
    const ScreensEnum screen =
        m_model->screensType() == ScreensEnum::CreateScreen ? ScreensEnum::CreateScreen : ScreensEnum::EditScreen;
    runDetached(elementConnectDisplayLookup(m_model, SearchFormValues::of(m_scope, screen)),
                u"Elements Connect display value"_s);
    emit stateChanged();
}

QCoro::Task<> SelectFieldController::awaitItems(std::shared_ptr<PendingFieldItems> pending)
{
    auto self = guard(this);
    std::optional<FieldItems> items = co_await PendingFieldItems::await(pending);
    // The row may have been destroyed or given another model during the wait. The items then
    // belong to a list it no longer shows, and m_loading must be left to the newer wait.
    if (!self || m_model == nullptr || m_model->itemsFuture != pending)
        co_return;
    m_loadedItems = std::move(items);
    m_loading = false;
    emit stateChanged();
}

// Both arguments are passed by value, so the coroutine keeps the model and the form values through
// the request even if the row moves on.
QCoro::Task<> SelectFieldController::elementConnectDisplayLookup(std::shared_ptr<SelectFieldModel> model,
                                                                 SearchFormValues form)
{
    // A reference into the model, not a copy: the formData and userInput entries written below
    // stay in apiParam, which openAction() later hands to the sheet.
    QVariantMap &params = *model->apiParam;
    bool referenceFound = true;
    if (model->references && !model->references->isEmpty()) {
        // From here a referenced field has to be found in the form; if it is not, no request is
        // made and the display value stays as it was.
        referenceFound = false;
        for (const FieldModelPtr &field : std::as_const(form.fieldList)) {
            if (!field || field->fieldId() != model->references->first())
                continue;
            referenceFound = true;
            const std::optional<json::JsonValue> entry = firstEntry(field->getServerValue());
            json::ArrayWriter values;
            // The referenced field's first entry is sent as text, and the text null stands for no
            // entry. An entry whose text is 10001 becomes {"inputValues":["10001"]}.
            values.push(entry ? textForm(*entry).value_or(u"null"_s) : u"null"_s);
            json::ObjectWriter input;
            input.add("inputValues", std::move(values));
            const QString text = QString::fromUtf8(std::move(input).build().serialize());
            QVariantMap formData = params.value(u"formData"_s).toMap();
            // The JSON object is sent as serialized text inside a one-element list, keyed by the
            // referenced field's id. toMap() gave a copy, so the map has to be put back into
            // params afterwards.
            formData.insert(field->fieldId(), QVariantList{text});
            params.insert(u"formData"_s, formData);
            break;
        }
    }
    std::optional<QString> shown;
    if (referenceFound) {
        params.insert(u"userInput"_s, QString());
        const json::JsonValue body = json::JsonValue::fromVariant(params);
        auto self = guard(this);
        const json::JsonValue reply = co_await network::ElementConnectApiCalls::getOptions(body, u"SelectField"_s);
        // If the row was destroyed during the request the reply is dropped, and the model's
        // display value is not touched.
        if (!self)
            co_return;
        // Read after the reply, so the match is made against the value the model holds now, not
        // the one it had when the request went out.
        const std::optional<json::JsonValue> wanted = firstEntry(model->getServerValue());
        const std::optional<QString> wantedId = wanted ? textForm(*wanted) : std::nullopt;
        const json::Node root = reply.node();
        const auto options = root.isObject() ? root.optValue("options") : std::nullopt;
        if (wantedId && options && options->node().isList()) {
            for (const json::JsonValue &option : options->node().items([](const json::Node &n) { return n.toValue(); })) {
                if (!option.node().isObject())
                    continue;
                const auto id = option.node().optValue("id");
                // Ids are compared in text form, and options without an id are skipped.
                if (!id || textForm(*id) != wantedId)
                    continue;
                const auto values = option.node().optValue("values");
                if (values && values->node().isList() && values->node().size() > 0) {
                    // The first element of "values" is the label; if it is not text the label
                    // becomes empty.
                    QString text = values->node().items([](const json::Node &n) { return n.toValue(); }).first().node().isText()
                                       ? values->node().items([](const json::Node &n) { return n.toText(); }).first()
                                       : QString();
                    // Only labels containing something tag-like are converted: "<b>Red</b>" is,
                    // while "a < b" has no closing bracket and stays as it is.
                    static const QRegularExpression tag(u"<([^>]+)>"_s);
                    if (tag.match(text).hasMatch())
                        text = app_util::dynamic_item_detail::htmlText(text);
                    shown = text;
                }
                // The search ends at the first matching id, even when that option carries no
                // values.
                break;
            }
        }
    }
    // Without a match the display value already in the model stays.
    if (shown)
        model->setDisplayValue(SelectFieldParam(shown, std::nullopt));
    // The display value belongs to the model and is set regardless, but the loading state is the
    // row's and may by now describe another model.
    if (m_model == model) {
        m_loading = false;
        // The lookup yields a text and no items, so offeredItems() gives an empty list from here
        // on.
        m_loadedItems.reset();
        redraw();
    }
}

} // namespace orvane::fields

#include "moc_select_field_controller.cpp"
