/*
 * Seeds a multi-choice field's selection from its defaults, turns the selection into chips and a
 * server value, and opens the search sheet that edits it. Setting a model runs start(), and later
 * changes go through a MultiBoxChoice, a copyable bundle of model, index, scope and handle. Sheet
 * callbacks hold such a copy instead of the controller, so they can still work on the model after
 * the row has gone. Each change ends in a handle refresh, which makes the row re-read its chips,
 * while post() is the separate step that tells the form.
 */
#include "app/core_widgets/fields/widgets/multi_box_select_controller.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/dynamic_item_builder/dynamic_item_builder.h"
#include "app/core/coro.h"
#include "app/core_widgets/fields/functions/field_functions.h"
#include "app/core_widgets/fields/functions/server_values.h"
#include "app/core_widgets/seach_bottom_sheet/multi_box_search_sheet_controller.h"
#include "app/network/app_service/active_account.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

namespace {

using app_util::DynamicItemBuilder;

const QUrl kPanel(u"qrc:/Orvane/core_widgets/fields/widgets/MultiBoxSheetPanel.qml"_s);

// Returned by reference so that the setter can assign to it and showSheet can test and call the
// same object. There is one for the whole process, not one per row.
std::function<void(MultiBoxSearchSheetController *)> &openedObserver()
{
    static std::function<void(MultiBoxSearchSheetController *)> observer;
    return observer;
}

// With no current account the answer is false, the same as for an account that is not cloud.
bool accountIsCloud()
{
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

// An unset kind equals none of these, so it yields false and items are then matched by "self" or
// "id".
bool isTextKind(std::optional<FieldValueTypeEnum> kind)
{
    return kind == FieldValueTypeEnum::userNFeed || kind == FieldValueTypeEnum::NFeedStandard
           || kind == FieldValueTypeEnum::NFeedString;
}

// A member holding null is reported like a missing one, so {"self": null} makes sameItem fall
// through to "id".
std::optional<json::JsonValue> multiBoxSelectMemberOf(const FieldItem &item, std::string_view key)
{
    const json::JsonValue value = fieldItemToJson(item);
    if (!value.node().isObject())
        return std::nullopt;
    const auto member = value.node().optValue(key);
    if (!member || member->node().isNull())
        return std::nullopt;
    return member;
}

// By "self" when both carry one, else by "id" when both carry one.
bool sameItem(const FieldItem &candidate, const FieldItem &wanted)
{
    const auto selfA = multiBoxSelectMemberOf(candidate, "self");
    const auto selfB = multiBoxSelectMemberOf(wanted, "self");
    // When both have "self" it decides alone: equal ids do not rescue two items whose "self"
    // differs.
    if (selfA && selfB)
        return *selfA == *selfB;
    const auto idA = multiBoxSelectMemberOf(candidate, "id");
    const auto idB = multiBoxSelectMemberOf(wanted, "id");
    return idA && idB && textForm(*idA) == textForm(*idB);
}

} // namespace

// ---- the steps on the model ------------------------------------------------------

void MultiBoxChoice::start() const
{
    if (!model)
        return;
    MultiSelectFieldModel &m = *model;
    // defaultsTaken lives in the model, so a rebuilt row does not bring defaults back. If the
    // default [A] was removed by the user, the selection is empty again but the flag keeps it that
    // way.
    if (!m.defaultsTaken && m.defaultValues && !m.defaultValues->isEmpty() && m.selectedItems->isEmpty()) {
        const FieldItems candidates = m.items();
        // With no local candidates to match against, the defaults are taken as they are. Otherwise
        // the selection is built from the candidates, so it holds the field's own entries.
        if (!m.isLocalSearch || candidates.isEmpty()) {
            *m.selectedItems = *m.defaultValues;
        } else {
            const bool texts = isTextKind(m.valueType);
            // The candidates drive the outer loop, so the selection follows their order:
            // candidates [A, B, C] with defaults [C, A] give [A, C]. A default that matches no
            // candidate is dropped.
            for (const FieldItem &candidate : candidates) {
                const json::JsonValue *raw = fieldItemJson(candidate);
                // For the text kinds only candidates that are plain JSON text qualify, and they
                // are compared whole, since they have no "self" or "id" to go by.
                if (texts && !(raw && raw->node().isText()))
                    continue;
                for (const FieldItem &wanted : std::as_const(*m.defaultValues)) {
                    if (texts ? candidate == wanted : sameItem(candidate, wanted))
                        m.selectedItems->append(candidate);
                }
            }
        }
    }
    m.defaultsTaken = true;
    // An empty selection leaves the model's server value untouched, so merely showing the field
    // does not overwrite it.
    if (!m.selectedItems->isEmpty()) {
        buildChips();
        setServerValue();
    }
}

void MultiBoxChoice::buildChips() const
{
    // chips() returns nothing while this flag is false, so it has to be brought up to date after
    // each change to the selection.
    if (model)
        model->chipsView = !model->selectedItems->isEmpty();
}

void MultiBoxChoice::setServerValue() const
{
    if (!model)
        return;
    model->setServerValue(selectionServerValue(*model->selectedItems, model->valueType, model->apiType(),
                                               model->screensType(), accountIsCloud()));
    model->setIsUpdated(true);
}

void MultiBoxChoice::onItemTapped(const SharedFieldItems &list) const
{
    if (!model || !list)
        return;
    // The pointer is adopted, not the contents copied, so the model and whoever supplied the list
    // share one object from here on. The form is not posted to here; showSheet does that after the
    // panel closes.
    model->selectedItems = list;
    buildChips();
    setServerValue();
    if (model->onSelectionChanged)
        model->onSelectionChanged(*model->selectedItems);
    refresh();
}

void MultiBoxChoice::removeAt(qsizetype position) const
{
    // Positions index selectedItems, in the order chips() lists them. Anything outside 0 to size -
    // 1 is ignored, so with two chips a position of 2 or -1 does nothing.
    if (!model || position < 0 || position >= model->selectedItems->size())
        return;
    model->selectedItems->removeAt(position);
    if (model->onSelectionChanged)
        model->onSelectionChanged(*model->selectedItems);
    setServerValue();
    buildChips();
    refresh();
    post();
    if (model->onSelectionChanged)
        model->onSelectionChanged(*model->selectedItems);
}

void MultiBoxChoice::clear() const
{
    if (!model)
        return;
    model->clearValue();
    // The list is emptied in place instead of being replaced, because an open sheet was given this
    // same list.
    model->selectedItems->clear();
    buildChips();
    refresh();
    post();
}

void MultiBoxChoice::post() const
{
    FieldFunctions::updateUi(scope, model, index);
}

void MultiBoxChoice::refresh() const
{
    // The handle may be destroyed while a sheet is still open; the model has then been changed
    // already and only the redraw is skipped.
    if (handle)
        handle->refresh();
}

// ---- the row --------------------------------------------------------------------

MultiBoxSelectController::MultiBoxSelectController(QObject *parent) : QObject(parent) {}

void MultiBoxSelectController::setOpenedObserver(std::function<void(MultiBoxSearchSheetController *)> observer)
{
    openedObserver() = std::move(observer);
}

void MultiBoxSelectController::setModel(FieldModelHandle *handle)
{
    // Assigning the same handle again must not run start() a second time.
    if (handle == m_handle)
        return;
    // Without this the previous handle's changes would keep signalling chipsChanged on a row that
    // no longer shows it.
    QObject::disconnect(m_follow);
    m_handle = handle;
    // A model of another type gives null here, and the row then has no chips and ignores taps.
    m_model = handle ? std::dynamic_pointer_cast<MultiSelectFieldModel>(handle->model()) : nullptr;
    if (handle)
        m_follow = connect(handle, &FieldModelHandle::changed, this, &MultiBoxSelectController::chipsChanged);
    if (m_model) {
        choice().start();
        handle->refresh();
    }
    emit modelChanged();
    emit chipsChanged();
}

void MultiBoxSelectController::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    emit modelChanged();
}

void MultiBoxSelectController::setScope(FieldFormScope *scope)
{
    if (scope == m_scope)
        return;
    m_scope = scope;
    emit modelChanged();
}

MultiBoxChoice MultiBoxSelectController::choice() const
{
    // A snapshot: a later setIndex or setScope does not reach a sheet that already holds this
    // choice.
    return MultiBoxChoice{m_model, m_index, m_scope, m_handle};
}

QVariantList MultiBoxSelectController::chips() const
{
    QVariantList out;
    if (!m_model || !m_model->chipsView)
        return out;
    const bool displayNames = m_model->apiType() == FieldApiTypeEnum::GetCustomUser;
    for (const FieldItem &item : std::as_const(*m_model->selectedItems)) {
        // A missing display name still yields a chip, with empty text, so chip positions stay
        // equal to positions in selectedItems.
        const QString text = displayNames ? DynamicItemBuilder::checkTypeAndReturnDisplayName(item).value_or(QString())
                                          : DynamicItemBuilder::checkTypeAndReturnName(item);
        // maxLines is at least 1: unset and 0 both give 1, and 3 stays 3.
        out.append(QVariantMap{{u"text"_s, text},
                               {u"imageUrl"_s, DynamicItemBuilder::getImageURL(item)},
                               {u"maxLines"_s, std::max(1, m_model->chipMaxLines.value_or(1))}});
    }
    return out;
}

void MultiBoxSelectController::removeChip(int position)
{
    choice().removeAt(position);
}

void MultiBoxSelectController::openAction()
{
    if (!m_model)
        return;
    runDetached(showSheet(choice()), u"multi-choice sheet"_s);
}

// Static, with the choice passed by value, so the coroutine owns what it needs and uses no
// controller member after the wait.
QCoro::Task<> MultiBoxSelectController::showSheet(MultiBoxChoice choice)
{
    const std::shared_ptr<MultiSelectFieldModel> model = choice.model;
    auto params = std::make_shared<ArraySearchBottomSheetParams>();
    params->hintText = localization::AppLocalization::current()->getTranslatedValues(u"searchHintText"_s);
    params->searchArray = model->items();
    params->selectedItem = model->selectedItems;
    params->isLocalSearch = model->isLocalSearch;
    params->url = model->autoCompleteUrl;
    params->apiType = model->apiType();
    params->onRightIconClicked = [choice] { choice.clear(); };
    std::optional<QString> versionFieldId;
    if (isVersionFieldId(model->fieldId())) {
        params->references = model->references;
        versionFieldId = model->fieldId();
    }
    auto *sheet = new MultiBoxSearchSheetController(params, versionFieldId, model, choice.scope);
    QPointer<MultiBoxSearchSheetController> guarded(sheet);
    // The sheet reports its own selection list, which becomes the model's.
    // The form hears of the changes once, when the panel closes.
    auto changed = std::make_shared<bool>(false);
    // Only list reports count; a single item is ignored. While the sheet lives its own list object
    // is adopted, and after that a fresh list is made from the report. The flag is shared because
    // this callback sets it and the code after the wait reads it.
    params->onClick = [choice, changed, guarded](const SheetChoice &picked) {
        if (!std::holds_alternative<FieldItems>(picked))
            return;
        *changed = true;
        choice.onItemTapped(guarded ? guarded->selectedObjects()
                                    : std::make_shared<FieldItems>(std::get<FieldItems>(picked)));
    };
    // The observer gets the sheet before open() has run on it.
    if (openedObserver())
        openedObserver()(sheet);
    const QVariantMap properties{{u"controller"_s, QVariant::fromValue<QObject *>(sheet)}};
    CommonFunctions::DialogOptions options;
    options.showTitleBar = false;
    options.showDialogOnTablet = true;
    options.dialogMinHeight = 0;
    options.padding = QMarginsF();
    sheet->open();
    // Named arguments: temporaries inside a co_await expression have
    // corrupted the heap with GCC 12.
    const QVariant panel(kPanel);
    const QString noTitle;
    co_await CommonFunctions::showDialogOrBottomsheet(panel, properties, noTitle, options);
    // The sheet may have been destroyed during the wait, hence the guarded pointer.
    if (guarded) {
        guarded->markClosed();
        guarded->deleteLater();
    }
    // Clearing through the right icon does not set the flag, as clear() posts by itself.
    if (*changed)
        choice.post();
}

} // namespace orvane::fields

#include "moc_multi_box_select_controller.cpp"
