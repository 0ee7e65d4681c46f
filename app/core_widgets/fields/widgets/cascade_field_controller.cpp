#include "app/core_widgets/fields/widgets/cascade_field_controller.h"

#include "app/app_localization/app_localization.h"
#include "app/core_widgets/fields/functions/field_functions.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

namespace {

QString placeholderText()
{
    return localization::AppLocalization::current()->text(u"selectValue"_s, u"Select a value"_s);
}

std::optional<QString> cascadeFieldTextMember(const ServerValue &value, std::string_view key)
{
    if (!value || !value->node().isObject())
        return std::nullopt;
    const auto member = value->node().optValue(key);
    if (!member || !member->node().isText())
        return std::nullopt;
    return member->node().toText();
}

std::optional<QString> childText(const ServerValue &value)
{
    if (!value || !value->node().isObject())
        return std::nullopt;
    const auto child = value->node().optValue("child");
    return child ? cascadeFieldTextMember(*child, "value") : std::nullopt;
}

bool isEmptyMap(const ServerValue &value)
{
    return !value || value->node().isNull() || (value->node().isObject() && value->node().size() == 0);
}

// The "children" of the option whose "value" is `value`; absent when no option has it.
std::optional<FieldItems> childrenOf(const FieldItems &options, const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    for (const FieldItem &option : options) {
        const json::JsonValue *raw = fieldItemJson(option);
        if (!raw || cascadeFieldTextMember(*raw, "value") != value)
            continue;
        FieldItems out;
        const auto children = raw->node().optValue("children");
        if (children && children->node().isList()) {
            for (auto &child : children->node().items([](const json::Node &n) { return n.toValue(); }))
                out.append(FieldItem(std::move(child)));
        }
        return out;
    }
    return std::nullopt;
}

json::JsonValue choiceValue(const QString &parent, const std::optional<QString> &child)
{
    json::ObjectWriter w;
    w.add("value", parent);
    if (child) {
        json::ObjectWriter c;
        c.add("value", *child);
        w.add("child", std::move(c));
    }
    return std::move(w).build();
}

} // namespace

bool isRealChoiceText(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return false;
    if (text->toLower() == u"select a value"_s)
        return false;
    return *text != placeholderText()
           && *text != localization::AppLocalization::current()->text(u"selectValue"_s, u"Select a Value"_s);
}

// What the rows' callbacks reach; it outlives the editor while a row's sheet
// still holds the row model.
struct CascadeFieldController::State : Place {
    std::shared_ptr<CascadeFieldModel> cascade;
    std::weak_ptr<SelectFieldModel> parentRow;
    std::weak_ptr<SelectFieldModel> childRow;
    QPointer<CascadeFieldController> editor;
    // While the parent's pick clears the child, the child posts nothing.
    bool quiet = false;

    void setServerValue()
    {
        const auto parent = parentRow.lock();
        const auto child = childRow.lock();
        const std::optional<QString> parentText = parent && parent->getDisplayValue() ? parent->getDisplayValue()->value()
                                                                                       : std::nullopt;
        const std::optional<QString> childShown = child && child->getDisplayValue() ? child->getDisplayValue()->value()
                                                                                     : std::nullopt;
        json::JsonValue value = json::ObjectWriter().build();
        if (isRealChoiceText(parentText))
            value = choiceValue(*parentText, isRealChoiceText(childShown) ? childShown : std::nullopt);
        // A parent row showing its placeholder chose nothing: the empty map,
        // never the placeholder text as an option.
        cascade->setServerValue(value);
        cascade->setDefaultValue(value);
        cascade->setIsUpdated(true);
    }

    void post()
    {
        FieldFunctions::updateUi(scope, cascade, index);
        if (editor)
            QMetaObject::invokeMethod(editor, [e = editor] { if (e) e->build(); }, Qt::QueuedConnection);
    }

    void onParentSetValue(const ServerValue &value)
    {
        const auto child = childRow.lock();
        if (child) {
            if (auto children = childrenOf(cascade->items(), cascadeFieldTextMember(value, "value")))
                child->setItems(std::move(*children));
            quiet = true;
            child->clearValue();
            quiet = false;
        }
        setServerValue();
        post();
    }

    void onChildSetValue()
    {
        if (quiet)
            return;
        setServerValue();
        post();
    }
};

CascadeFieldController::CascadeFieldController(QObject *parent) : FieldRowsController(parent) {}

CascadeFieldController::~CascadeFieldController() = default;

void CascadeFieldController::build()
{
    FieldModelHandle *handle = model();
    auto cascade = handle ? std::dynamic_pointer_cast<CascadeFieldModel>(handle->model()) : nullptr;
    FieldModelHandle *oldParent = m_parentHandle;
    FieldModelHandle *oldChild = m_childHandle;
    m_parentHandle = nullptr;
    m_childHandle = nullptr;
    m_state.reset();
    setPlace(nullptr);
    if (cascade) {
        auto state = std::make_shared<State>();
        state->cascade = cascade;
        setPlace(state);
        state->editor = this;

        const ServerValue value = cascade->getServerValue();
        const ServerValue fallback = cascade->defaultValue();
        const std::optional<QString> parentValue = cascadeFieldTextMember(value, "value");
        const std::optional<QString> childValue = childText(value);
        const bool defaultParent = isRealChoiceText(cascadeFieldTextMember(fallback, "value"));
        const bool defaultChild = isRealChoiceText(childText(fallback));

        SelectFieldSettings parentSettings;
        parentSettings.isUpdated = true;
        parentSettings.showClearButton = (!isEmptyMap(value) && isRealChoiceText(parentValue)) || defaultParent;
        parentSettings.updateBlock = false;
        parentSettings.labelText = cascade->labelText();
        parentSettings.isRequired = cascade->isRequired();
        parentSettings.selectFieldParam =
            SelectFieldParam(isRealChoiceText(parentValue) ? *parentValue : placeholderText(), QString());
        parentSettings.items = cascade->items();
        parentSettings.fieldType = FieldType::CascadeField;
        std::weak_ptr<State> weak = state;
        parentSettings.onSetServerValue = [weak](const ServerValue &picked) {
            if (auto s = weak.lock())
                s->onParentSetValue(picked);
        };
        auto parentRow = std::make_shared<SelectFieldModel>(cascade->fieldId(), std::move(parentSettings));

        SelectFieldSettings childSettings;
        childSettings.isUpdated = true;
        childSettings.showClearButton = (!isEmptyMap(value) && isRealChoiceText(childValue)) || defaultChild;
        childSettings.updateBlock = false;
        childSettings.labelText = QString();
        childSettings.fieldType = FieldType::CascadeField;
        childSettings.selectFieldParam =
            SelectFieldParam(isRealChoiceText(childValue) ? *childValue : placeholderText(), std::nullopt);
        childSettings.onSetServerValue = [weak](const ServerValue &) {
            if (auto s = weak.lock())
                s->onChildSetValue();
        };
        auto childRow = std::make_shared<SelectFieldModel>(cascade->fieldId(), std::move(childSettings));

        if (fallback && !fallback->node().isNull()) {
            if (!isRealChoiceText(parentRow->getDisplayValue()->value())) {
                // The default (an edit form's current value as Jira gave it) is the value until a change.
                cascade->setServerValue(fallback);
                const std::optional<QString> shown = cascadeFieldTextMember(fallback, "value");
                parentRow->setDisplayValue(SelectFieldParam(shown.value_or(placeholderText()), QString()));
                if (const auto child = childText(fallback))
                    childRow->setDisplayValue(SelectFieldParam(*child, std::nullopt));
            }
            if (auto children = childrenOf(cascade->items(), cascadeFieldTextMember(fallback, "value")))
                childRow->setItems(std::move(*children));
        }
        parentRow->setScreensType(cascade->screensType());
        childRow->setScreensType(cascade->screensType());
        state->parentRow = parentRow;
        state->childRow = childRow;
        m_state = state;
        m_parentHandle = new FieldModelHandle(parentRow, this);
        m_childHandle = new FieldModelHandle(childRow, this);
    }
    emit rowsChanged();
    if (oldParent)
        oldParent->deleteLater();
    if (oldChild)
        oldChild->deleteLater();
}

} // namespace orvane::fields

#include "moc_cascade_field_controller.cpp"
