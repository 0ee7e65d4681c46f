#include "app/app_util/handle_fields_screen/handle_fields_screen.h"

#include "app/analytics/analytics_manager.h"
#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"
#include "app/app_util/dynamic_item_builder/dynamic_item_builder.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core/coro.h"
#include "app/core_widgets/fields/functions/server_values.h"
#include "app/core_widgets/fields/models/attachment_field_model.h"
#include "app/core_widgets/fields/models/cascade_field_model.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/core_widgets/fields/models/date_time_field_model.h"
#include "app/core_widgets/fields/models/linked_issue_field_model.h"
#include "app/core_widgets/fields/models/markdown_field_model.h"
#include "app/core_widgets/fields/widgets/markdown_field_editor.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"
#include "app/core_widgets/fields/models/time_tracking_model.h"
#include "app/local_data/shared_preference_wrapper.h"
#include "app/network/extensions/element_connect/element_connect_api_calls.h"
#include "app/app_util/rich_text/html_to_delta.h"

#include <QLoggingCategory>

#include <exception>
#include <utility>

using namespace Qt::Literals::StringLiterals;

Q_LOGGING_CATEGORY(lcFieldRules, "orvane.fieldrules")

namespace orvane::app_util {

using fields::CreateTextFieldModel;
using fields::FieldItem;
using fields::FieldItems;
using fields::FieldModelList;
using fields::FieldModelPtr;
using fields::MultiSelectFieldModel;
using fields::SelectFieldModel;
using fields::SelectFieldParam;
using fields::ServerValue;
using json::JsonValue;
using json::Node;
using location::LocationData;
using location::LocationPermission;

namespace {

QString tr(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

// A coordinate as text: the shortest form that reads back as the same number.
QString coordinateText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

JsonValue single(std::string_view key, const JsonValue &value)
{
    json::ObjectWriter w;
    w.add(key, value);
    return std::move(w).build();
}

// A record member as text (absent: the empty text).
QString memberText(const JsonValue &record, std::string_view key)
{
    const Node n = record.node();
    if (!n.isObject() || !n.present(key))
        return QString();
    return fields::textForm(n.with(key, [](const Node &m) { return m.toValue(); })).value_or(QString());
}

// A prefill "value" or "wantedValue" that must be a text.
QString requiredText(const std::optional<JsonValue> &value, const char *what)
{
    if (!value || !value->node().isText())
        throw json::JsonError(QString::fromUtf8(what), u"expected a text"_s);
    return value->node().toText();
}

FieldItems itemsOf(const std::optional<QList<JsonValue>> &values)
{
    FieldItems out;
    if (values) {
        out.reserve(values->size());
        for (const auto &v : *values)
            out.push_back(v);
    }
    return out;
}

// The elements of a list value as items; anything but a list fails.
FieldItems listItems(const JsonValue &value, const char *what)
{
    if (!value.node().isList())
        throw json::JsonError(QString::fromUtf8(what), u"expected a list, found "_s + json::kindName(value.kind()));
    FieldItems out;
    for (const auto &e : value.node().items([](const Node &n) { return n.toValue(); }))
        out.push_back(e);
    return out;
}

struct CurrentUser {
    QString displayName;
    QString avatarUrl;
    JsonValue asValue;
};

std::optional<CurrentUser> currentUser()
{
    const auto &user = AppBlocValues::currentUser();
    if (!user)
        return std::nullopt;
    CurrentUser c;
    c.displayName = user->displayName.value_or(QString());
    c.avatarUrl = user->avatarURL.value_or(QString());
    c.asValue = user->isCloud ? single("accountId", JsonValue::fromText(user->accountId.value_or(QString())))
                              : single("name", JsonValue::fromText(user->username.value_or(QString())));
    return c;
}

std::optional<QString> schemaText(const SingleIssueField &field, std::string_view key)
{
    if (!field.schema || !field.schema->node().isObject())
        return std::nullopt;
    return field.schema->node().with(key, [](const Node &n) {
        return n.isText() ? std::optional<QString>(n.toText()) : std::nullopt;
    });
}

} // namespace

json::JsonValue getPriorityValue(const SingleIssueField &field)
{
    try {
        if (!field.allowedValues || field.allowedValues->isEmpty())
            return JsonValue::fromText(QString());
        const auto &values = *field.allowedValues;
        for (const auto &v : values) {
            if (v.node().isObject() && memberText(v, "name") == u"Medium"_s)
                return v;
        }
        const JsonValue &middle = values.at(values.size() / 2);
        return middle.node().isObject() ? middle : JsonValue::fromText(QString());
    } catch (const std::exception &) {
        return JsonValue::fromText(QString());
    }
}

QString getSelectTypeDefaultValues(const json::JsonValue &defaultValue)
{
    JsonValue value = defaultValue;
    if (value.node().isList()) {
        if (value.node().size() == 0)
            return QString();
        value = value.node().items([](const Node &n) { return n.toValue(); }).first();
    }
    if (!value.node().isObject())
        return QString();
    if (value.node().has("value"))
        return memberText(value, "value");
    if (value.node().has("name"))
        return memberText(value, "name");
    return QString();
}

struct HandleFieldsScreen::State : std::enable_shared_from_this<State> {
    HandleFieldsInputs in;
    HandleFieldsServices services;
    std::shared_ptr<const PrefillMap> prefill;
    DispatchContext context;

    // The list while it is built; afterwards the form holds it.
    std::shared_ptr<FieldModelList> building = std::make_shared<FieldModelList>();
    std::weak_ptr<FieldModelList> posted;

    QString elementConnectQuery;
    std::shared_ptr<ElementConnectConfigurations> configurations = std::make_shared<ElementConnectConfigurations>();

    // Location fields.
    QVariantMap locationSettings; // the first record; empty: none
    std::weak_ptr<CreateTextFieldModel> latitudeModel;
    std::weak_ptr<CreateTextFieldModel> longitudeModel;
    std::optional<LocationData> lastPosition;
    std::optional<LocationPermission> lastPermission;

    std::shared_ptr<FieldModelList> list() const { return building ? building : posted.lock(); }

    int positionOf(const FieldModelPtr &model) const
    {
        const auto l = list();
        return l ? int(l->indexOf(model)) : -1;
    }

    void postUpdate(const FieldModelPtr &model)
    {
        const int position = positionOf(model);
        if (position < 0 || !in.scope)
            return;
        if (auto *form = in.scope->form(in.screenType))
            form->updateField(position, model);
    }

    void post(std::optional<QList<SortedTabs>> sortedTabs)
    {
        auto result = std::move(building);
        building.reset();
        posted = result;
        if (!in.scope)
            return;
        auto *sink = dynamic_cast<FieldRulesSink *>(in.scope->form(in.screenType));
        if (!sink) {
            qCWarning(lcFieldRules) << "no form to receive the fields";
            return;
        }
        if (in.screenType == ScreensEnum::TransitionFieldsScreens)
            sink->buildFields(result, std::nullopt, {});
        else if (in.screenType == ScreensEnum::EditScreen)
            sink->buildFields(result, std::move(sortedTabs), in.onAiEditDescription);
        else
            sink->buildFields(result, std::move(sortedTabs), {});
    }

    void append(FieldModelPtr model)
    {
        if (building)
            building->push_back(std::move(model));
    }

    ServerValue defaultWhenSet(const SingleIssueField &field) const
    {
        return field.hasDefaultValue.value_or(false) ? field.defaultValue : std::nullopt;
    }

    QString idOf(const SingleIssueField &field) const { return effectiveFieldId(field).value_or(QString()); }

    // The field-order entry of a field, for the Assets and vLinks builders.
    std::optional<FieldOrderEntry> orderEntry(const SingleIssueField &field) const
    {
        const auto &order = in.transitionFieldOrderResponse ? in.transitionFieldOrderResponse : in.fieldOrder;
        if (!order || !order->fields)
            return std::nullopt;
        const QString id = field.schemaKey == u"com.atlassian.jira.plugins.cmdb:cmdb-object-cftype"_s
                               ? idOf(field)
                               : field.fieldId.value_or(QString());
        for (const auto &entry : *order->fields) {
            if (entry.id == id)
                return entry;
        }
        return std::nullopt;
    }

    // ---- builders -----------------------------------------------------------

    void selectType(const SingleIssueField &field, const FieldBuildSettings &s)
    {
        const QString id = idOf(field);
        fields::SelectFieldSettings settings;
        settings.labelText = field.name;
        settings.isRequired = field.required.value_or(false);
        settings.isLocalSearch = s.localSearch;
        settings.apiType = s.apiType;
        settings.selectFieldParam = fields::selectValuePlaceholder(QString());
        if (s.onOffItems) {
            json::ObjectWriter on;
            on.add("value", u"on"_s).add("id", u"on"_s);
            json::ObjectWriter off;
            off.add("value", u"off"_s).add("id", u"off"_s);
            settings.items = FieldItems{std::move(on).build(), std::move(off).build()};
        } else {
            settings.items = itemsOf(field.allowedValues);
        }
        settings.autoCompleteUrl = s.url;
        settings.valueType = s.valueType;
        settings.isNeedActionLabel = s.needActionLabel;
        settings.actionLabelText = s.actionLabelText;
        settings.fieldType = s.fieldType.value_or(FieldType::SelectField);
        settings.defaultValue = field.schemaType == u"project"_s ? std::nullopt : defaultWhenSet(field);
        auto model = std::make_shared<SelectFieldModel>(id, std::move(settings));

        const QString system = schemaText(field, "system").value_or(QString());
        if (system == u"priority"_s)
            model->setDefaultValue(std::nullopt);

        const QString key = field.schemaKey.value_or(QString());
        if ((key == u"reporter"_s || key == u"raiseOnBehalfOf"_s) && !in.projectId.isEmpty()) {
            if (const auto user = currentUser()) {
                model->setDisplayValue(SelectFieldParam(user->displayName, user->avatarUrl));
                model->setServerValue(user->asValue);
            }
        }
        if (key == u"assignee"_s) {
            std::weak_ptr<SelectFieldModel> weakModel = model;
            std::shared_ptr<State> self = shared_from_this();
            model->onActionLabelClick = [weakModel, self] {
                const auto m = weakModel.lock();
                const auto user = currentUser();
                if (!m || !user)
                    return;
                m->setServerValue(user->asValue);
                m->setDisplayValue(SelectFieldParam(user->displayName, user->avatarUrl));
                self->postUpdate(m);
            };
        }

        const bool noDefault = !field.defaultValue || field.schemaType == u"switch"_s || field.schemaType == u"project"_s;
        if (noDefault) {
            if (system == u"priority"_s && field.allowedValues && !field.allowedValues->isEmpty()) {
                const JsonValue priority = getPriorityValue(field);
                if (priority.node().isObject() && priority.node().size() > 0) {
                    model->setDisplayValue(SelectFieldParam(memberText(priority, "name"),
                                                            CommonFunctions::getImageUrl(memberText(priority, "iconUrl"))));
                    model->setServerValue(single("id", JsonValue::fromText(memberText(priority, "id"))));
                }
            }
        } else {
            const JsonValue &value = *field.defaultValue;
            const QString name = DynamicItemBuilder::checkTypeAndReturnName(value);
            if (name != u"-1"_s) {
                // The default's own icon (its "iconUrl", else its avatar).
                model->setDisplayValue(SelectFieldParam(name, DynamicItemBuilder::buildImageUrlBasedOnClassType(value)));
                model->setServerValue(value);
            }
        }

        if (const PrefillRecord *entry = prefill->record(id)) {
            QString text;
            if (entry->value && entry->value->node().isObject())
                text = memberText(*entry->value, "name");
            else if (entry->value)
                text = fields::textForm(*entry->value).value_or(QString());
            model->setDisplayValue(SelectFieldParam(text, entry->image.value_or(QString())));
            model->setServerValue(entry->wantedValue);
        }
        append(model);
    }

    void multiSelectType(const SingleIssueField &field, const FieldBuildSettings &s)
    {
        const QString id = idOf(field);
        std::optional<FieldItems> chosen;
        if (const PrefillRecord *entry = prefill->record(id)) {
            chosen = listItems(entry->wantedValue.value_or(JsonValue()), "wantedValue");
            if (s.valueType == FieldValueTypeEnum::Labels) {
                for (auto &item : *chosen) {
                    json::ObjectWriter w;
                    w.add("label", fields::fieldItemToJson(item)).add("isSelected", true);
                    item = std::move(w).build();
                }
            }
        } else if (const auto d = defaultWhenSet(field)) {
            chosen = listItems(*d, "defaultValue");
        }
        fields::MultiSelectFieldSettings settings;
        settings.isRequired = field.required.value_or(false);
        settings.isLocalSearch = s.localSearch;
        settings.apiType = s.apiType;
        settings.selectFieldParam = fields::selectValuePlaceholder(QString());
        settings.items = itemsOf(field.allowedValues);
        settings.autoCompleteUrl = s.url;
        settings.fieldType = s.fieldType.value_or(FieldType::MultiSelectField);
        settings.defaultValues = std::move(chosen);
        append(std::make_shared<MultiSelectFieldModel>(id, field.name, s.valueType, std::move(settings)));
    }

    void multiUserPickerType(const SingleIssueField &field, const FieldBuildSettings &s)
    {
        const QString id = idOf(field);
        const PrefillRecord *entry = prefill->record(id);
        std::optional<FieldItems> chosen;
        if (entry)
            chosen = listItems(entry->wantedValue.value_or(JsonValue()), "wantedValue");
        else if (const auto d = defaultWhenSet(field))
            chosen = listItems(*d, "defaultValue");
        fields::MultiSelectFieldSettings settings;
        settings.isRequired = field.required.value_or(false);
        settings.isLocalSearch = false;
        settings.apiType = s.apiType;
        settings.selectFieldParam = fields::selectValuePlaceholder(QString());
        settings.items = itemsOf(field.allowedValues);
        settings.autoCompleteUrl = s.url;
        settings.defaultValues = std::move(chosen);
        auto model = std::make_shared<MultiSelectFieldModel>(id, field.name, s.valueType, std::move(settings));
        if (field.defaultValue) {
            const JsonValue &d = *field.defaultValue;
            QString icon;
            if (d.node().isList())
                icon = d.node().size() > 0 ? memberText(d.node().items([](const Node &n) { return n.toValue(); }).first(),
                                                        "iconUrl")
                                           : QString();
            else
                icon = memberText(d, "iconUrl");
            model->selectFieldParam = SelectFieldParam(getSelectTypeDefaultValues(d), CommonFunctions::getImageUrl(icon));
            model->setServerValue(d);
        }
        if (entry) {
            model->selectFieldParam =
                SelectFieldParam(entry->value ? fields::textForm(*entry->value).value_or(QString()) : QString(), QString());
            model->setServerValue(entry->wantedValue);
        }
        append(model);
    }

    bool isLocationField(const SingleIssueField &field) const
    {
        if (locationSettings.isEmpty() || !locationSettings.value(u"isGpsEnabled"_s).toBool() || !field.fieldId)
            return false;
        return *field.fieldId == locationSettings.value(u"latitudeFieldId"_s).toString() ||
               *field.fieldId == locationSettings.value(u"longitudeFieldId"_s).toString();
    }

    fields::CreateTextFieldSettings textSettings(const SingleIssueField &field, const FieldBuildSettings &s) const
    {
        fields::CreateTextFieldSettings settings;
        settings.labelText = field.name;
        settings.isRequired = field.required.value_or(false);
        settings.isNumber = s.isNumber;
        settings.isFloat = s.isFloat;
        settings.fieldType = std::nullopt;
        settings.items = itemsOf(field.allowedValues);
        settings.defaultValue = defaultWhenSet(field);
        settings.errorMessages = QStringList{QString()};
        settings.onWidgetTap = [] {};
        return settings;
    }

    static void setTextFieldsValues(const QString &text, const ServerValue &serverValue, CreateTextFieldModel &model)
    {
        model.textEditingController->setText(text);
        model.setServerValue(serverValue);
    }

    void stringType(const SingleIssueField &field, const FieldBuildSettings &s)
    {
        if (isLocationField(field)) {
            locationStringType(field, s);
            return;
        }
        const QString id = idOf(field);
        auto model = std::make_shared<CreateTextFieldModel>(id, textSettings(field, s));
        if (const PrefillRecord *entry = prefill->record(id)) {
            if (s.isNumber) {
                QString text = entry->value ? fields::textForm(*entry->value).value_or(QString()) : QString();
                const QStringList parts = text.split(u'.');
                if (parts.size() > 1 && parts.at(1) == u"0"_s)
                    text = parts.at(0);
                const QString wanted =
                    entry->wantedValue ? fields::textForm(*entry->wantedValue).value_or(QString()) : QString();
                setTextFieldsValues(text, JsonValue::fromText(wanted), *model);
            } else {
                setTextFieldsValues(requiredText(entry->value, "value"),
                                    JsonValue::fromText(requiredText(entry->wantedValue, "wantedValue")), *model);
            }
        }
        append(model);
    }

    void dateType(const SingleIssueField &field, const FieldBuildSettings &s)
    {
        const QString id = idOf(field);
        fields::DateTimeFieldSettings settings;
        settings.labelText = field.name;
        settings.items = itemsOf(field.allowedValues);
        settings.fieldType = s.isDateTime ? FieldType::DateTimeField : FieldType::DateField;
        settings.defaultValue = defaultWhenSet(field);
        auto model = std::make_shared<fields::DateTimeFieldModel>(id, s.isDateTime, field.required.value_or(false),
                                                                  std::move(settings));
        if (const PrefillRecord *entry = prefill->record(id)) {
            model->selectFieldParam = SelectFieldParam(requiredText(entry->value, "value"), QString());
            model->setServerValue(entry->wantedValue);
        }
        append(model);
    }

    void markdownType(const SingleIssueField &field)
    {
        const QString id = idOf(field);
        fields::MarkdownFieldSettings settings;
        settings.defaultValue = defaultWhenSet(field);
        settings.isRequired = field.required.value_or(false);
        settings.items = itemsOf(field.allowedValues);
        auto model = std::make_shared<fields::MarkdownFieldModel>(id, field.name, std::move(settings));
        if (const PrefillRecord *entry = prefill->record(id)) {
            rich_text::ConvertContext convert;
            convert.isCloud = context.isCloud;
            convert.baseUrl = context.baseUrl;
            const rich_text::HtmlToDelta toDelta(convert);
            if (entry->value && entry->value->node().isText()) {
                model->textEditingController->setText(entry->value->node().toText());
                const rich_text::Delta read = toDelta.convert(entry->value->node().toText());
                model->storedDelta = read.toJson();
                // The stored wiki text (the value the update request takes):
                // an edit changes only its edited lines.
                if (entry->wantedValue && entry->wantedValue->node().isText()) {
                    rich_text::editor::RichTextController scratch;
                    scratch.setIsCloud(convert.isCloud);
                    scratch.setDocument(read);
                    model->storedText = entry->wantedValue->node().toText();
                    model->storedTextAsRead = fields::MarkdownFieldEditor::serverTextOf(scratch);
                }
            } else if (entry->value && entry->value->node().isObject()) {
                model->textEditingController->setText(memberText(*entry->value, "message"));
                model->storedDelta = toDelta.convert(memberText(*entry->value, "markdownValue")).toJson();
            }
            model->setServerValue(entry->wantedValue);
        }
        append(model);
    }

    void timeTrackingField(const SingleIssueField &field)
    {
        const QString id = idOf(field);
        const JsonValue *raw = prefill->raw(id);
        append(std::make_shared<fields::TimeTrackingModel>(raw ? ServerValue(*raw) : std::nullopt,
                                                            field.fieldId.value_or(u"timetracking"_s),
                                                            field.name.value_or(u"Time Tracking"_s)));
    }

    void cascadeSelectType(const SingleIssueField &field)
    {
        const QString id = idOf(field);
        const JsonValue *raw = prefill->raw(id);
        append(std::make_shared<fields::CascadeFieldModel>(raw ? ServerValue(*raw) : field.defaultValue, id,
                                                            field.required.value_or(false),
                                                            itemsOf(field.allowedValues), field.name));
    }

    void buildAttachmentField(const SingleIssueField &field)
    {
        fields::AttachmentFieldSettings settings;
        settings.labelText = field.name;
        settings.isRequired = field.required.value_or(false);
        settings.items = itemsOf(field.allowedValues);
        append(std::make_shared<fields::AttachmentFieldModel>(idOf(field), std::move(settings)));
    }

    // ---- location fields ----------------------------------------------------

    location::LocationHandler handler(location::PositionCallback callback = {}) const
    {
        auto s = services.location;
        if (!s.logEvent)
            s.logEvent = [](const QString &eventKey, const QVariantMap &properties) {
                AnalyticsManager::instance()->logEvent(eventKey, properties);
            };
        return location::LocationHandler(std::move(s), std::move(callback));
    }

    location::PositionCallback storingCallback(bool withPermission)
    {
        std::weak_ptr<State> weak = weak_from_this();
        return [weak, withPermission](std::optional<LocationData> position, std::optional<LocationPermission> permission) {
            const auto self = weak.lock();
            if (!self)
                return;
            self->lastPosition = position;
            if (withPermission)
                self->lastPermission = permission;
            runDetached(setMyLocation(self, false), u"current location"_s);
        };
    }

    void locationStringType(const SingleIssueField &field, const FieldBuildSettings &s)
    {
        const QString id = idOf(field);
        const bool longitude = field.fieldId == locationSettings.value(u"longitudeFieldId"_s).toString();
        std::weak_ptr<State> weak = weak_from_this();
        fields::CreateTextFieldSettings settings = textSettings(field, s);
        settings.isNumber = false;
        settings.isFloat = true;
        settings.fieldType = FieldType::LocationFields;
        settings.disableTextField = true;
        settings.trailingWidget = fields::TrailingView{QString(), true};
        settings.clearLocationFields = [weak] {
            if (const auto self = weak.lock())
                self->clearLocationFields();
        };
        settings.onWidgetTap = [weak] {
            if (const auto self = weak.lock())
                runDetached(openMapScreen(self), u"map chooser"_s);
        };
        auto model = std::make_shared<CreateTextFieldModel>(id, std::move(settings));
        model->onCurrentLocationTap = [weak] {
            if (const auto self = weak.lock())
                runDetached(setMyLocation(self, true), u"current location"_s);
        };
        model->onPickOnMapTap = [weak] {
            if (const auto self = weak.lock())
                runDetached(openMapScreen(self), u"map chooser"_s);
        };
        (longitude ? longitudeModel : latitudeModel) = model;

        if (const PrefillRecord *entry = prefill->record(id)) {
            if (s.isNumber) {
                setTextFieldsValues(entry->value ? fields::textForm(*entry->value).value_or(QString()) : QString(),
                                    JsonValue::fromText(entry->wantedValue
                                                            ? fields::textForm(*entry->wantedValue).value_or(QString())
                                                            : QString()),
                                    *model);
            } else {
                setTextFieldsValues(requiredText(entry->value, "value"),
                                    JsonValue::fromText(requiredText(entry->wantedValue, "wantedValue")), *model);
            }
        } else {
            const QString text = lastPosition
                                     ? coordinateText(longitude ? lastPosition->longitude : lastPosition->latitude)
                                     : u"0"_s;
            setTextFieldsValues(text, JsonValue::fromText(text), *model);
        }
        append(model);
        // Not waited for; a granted permission brings the position (and the
        // model is in place by then, however fast the answer comes).
        runDetached(requestPermission(handler(storingCallback(true))), u"location permission"_s);
    }

    QList<std::shared_ptr<CreateTextFieldModel>> locationModels() const
    {
        QList<std::shared_ptr<CreateTextFieldModel>> out;
        if (auto m = latitudeModel.lock())
            out << m;
        if (auto m = longitudeModel.lock())
            out << m;
        return out;
    }

    void refreshSelectedLocationFields()
    {
        for (const auto &m : locationModels())
            postUpdate(m);
    }

    void clearLocationFields()
    {
        const auto models = locationModels();
        if (models.isEmpty())
            return;
        for (const auto &m : models) {
            m->textEditingController->setText(QString());
            m->setServerValue(std::nullopt);
        }
        refreshSelectedLocationFields();
    }

    void setDesktopSelectedLocation(const LocationData &point)
    {
        if (auto m = longitudeModel.lock())
            setTextFieldsValues(coordinateText(point.longitude), JsonValue::fromText(coordinateText(point.longitude)), *m);
        if (auto m = latitudeModel.lock())
            setTextFieldsValues(coordinateText(point.latitude), JsonValue::fromText(coordinateText(point.latitude)), *m);
    }

    static QCoro::Task<> requestPermission(location::LocationHandler h) { co_await h.requestLocationPermission(); }
    static QCoro::Task<> requestService(location::LocationHandler h) { co_await h.requestLocationService(); }

    static QCoro::Task<> setMyLocation(std::shared_ptr<State> self, bool clicked)
    {
        const auto h = self->handler();
        const auto result = co_await h.getCurrentPosition();
        const std::optional<LocationData> fresh = result.isRight() ? result.rightValue() : std::nullopt;
        AnalyticsManager::instance()->logEvent(
            AnalyticsEventKey::getCurrentLocation,
            QVariantMap{{u"latitude"_s, fresh ? coordinateText(fresh->latitude) : QString()},
                        {u"longitude"_s, fresh ? coordinateText(fresh->longitude) : QString()}});
        QString error;
        if (!self->lastPermission) {
            error = tr(u"locationPermissionNotPermitted"_s, u"Location permission denied."_s);
            self->clearLocationFields();
        } else if (!self->lastPosition) {
            error = tr(u"locationServiceNotEnabledErrorMessage"_s, u"Location Service Required."_s);
            self->clearLocationFields();
        } else if ((self->prefill->isEmpty() || clicked) && fresh) {
            self->setDesktopSelectedLocation(*fresh);
        }
        for (const auto &m : self->locationModels())
            m->errorMessages = QStringList{error};
        self->refreshSelectedLocationFields();
    }

    static double startCoordinate(const std::shared_ptr<CreateTextFieldModel> &model, std::optional<double> last)
    {
        QString text;
        if (model && model->getServerValue())
            text = fields::textForm(*model->getServerValue()).value_or(QString());
        else if (last)
            text = coordinateText(*last);
        bool ok = false;
        const double value = text.toDouble(&ok);
        return ok ? value : 0.0;
    }

    static QCoro::Task<> openMapScreen(std::shared_ptr<State> self)
    {
        const auto h = self->handler();
        const bool on = co_await h.requestLocationService();
        if (!on)
            co_return;
        std::optional<LocationData> start = self->lastPosition;
        if (!start) {
            const auto result = co_await h.getCurrentPosition();
            if (result.isRight())
                start = result.rightValue();
        }
        const double latitude = startCoordinate(self->latitudeModel.lock(),
                                                self->lastPosition ? std::optional<double>(self->lastPosition->latitude)
                                                                   : std::nullopt);
        const double longitude = startCoordinate(self->longitudeModel.lock(),
                                                 self->lastPosition ? std::optional<double>(self->lastPosition->longitude)
                                                                    : std::nullopt);
        std::weak_ptr<State> weak = self;
        std::function<void(LocationData)> picked = [weak](LocationData point) {
            if (const auto s = weak.lock()) {
                s->setDesktopSelectedLocation(point);
                s->refreshSelectedLocationFields();
            }
        };
        co_await h.openLocation(start, std::move(picked), latitude, longitude);
    }

    // ---- the walk -----------------------------------------------------------

    QList<SingleIssueField> candidates() const
    {
        const auto &meta = in.screenMetadata;
        if (!meta || !meta->projects || meta->projects->isEmpty())
            return {};
        const auto &project = meta->projects->first();
        if (!project.issuetypes || project.issuetypes->isEmpty())
            return {};
        const auto &type = project.issuetypes->first();
        if (!type.fields)
            return {};
        return in.isVersion9OrUp ? type.fields->toListV9() : type.fields->toList();
    }

    AppFieldRequest appRequest(const SingleIssueField &field, const FieldDispatch &dispatch)
    {
        AppFieldRequest r;
        r.builder = dispatch.builder;
        r.settings = dispatch.settings;
        r.field = field;
        r.prefill = prefill;
        r.fieldOrderEntry = orderEntry(field);
        r.issueContextId = in.issueContextId;
        r.projectId = in.projectId;
        r.fieldsSection = building;
        r.configurations = configurations;
        return r;
    }

    static QCoro::Task<> issueLinksField(std::shared_ptr<State> self, SingleIssueField field)
    {
        AnalyticsManager::instance()->logEvent(AnalyticsEventKey::linkedIssuesCreatePageField);
        const JsonValue *linked = self->prefill->raw(PrefillMap::kCreateLinkedIssue);
        const std::optional<QString> linkedKey =
            linked && linked->node().isText() ? std::optional<QString>(linked->node().toText()) : std::nullopt;
        if (!self->services.appFields)
            co_return;
        QStringList preset;
        if (linkedKey)
            preset << *linkedKey;
        const auto pickers = co_await self->services.appFields->linkedIssuePickers(field, preset);
        if (!pickers || !pickers->linkTypeModel || !pickers->issuesModel)
            co_return;
        const QString id = field.fieldId ? *field.fieldId : schemaText(field, "system").value_or(QString());
        self->append(std::make_shared<fields::LinkedIssueFieldModel>(linkedKey, id, pickers->linkTypeModel,
                                                                     pickers->issuesModel));
    }

    static QCoro::Task<> appField(std::shared_ptr<State> self, SingleIssueField field, FieldDispatch dispatch)
    {
        if (!self->services.appFields)
            co_return;
        if (dispatch.builder == FieldBuilder::ElementConnect && !self->configurations->contains(self->idOf(field)))
            co_return;
        AppFieldRequest request = self->appRequest(field, dispatch);
        const auto model = co_await self->services.appFields->buildAppField(std::move(request));
        if (model && *model)
            self->append(*model);
    }

    // One field through the dispatch to its builder; a failing builder leaves
    // only its own field out.
    static QCoro::Task<> getField(std::shared_ptr<State> self, SingleIssueField field)
    {
        const FieldDispatch dispatch = dispatchField(field, self->context);
        if (dispatch.analytics)
            AnalyticsManager::instance()->logEvent(*dispatch.analytics);
        try {
            switch (dispatch.builder) {
            case FieldBuilder::None:
                break;
            case FieldBuilder::Select:
                self->selectType(field, dispatch.settings);
                break;
            case FieldBuilder::MultiSelect:
                self->multiSelectType(field, dispatch.settings);
                break;
            case FieldBuilder::MultiUserPicker:
                self->multiUserPickerType(field, dispatch.settings);
                break;
            case FieldBuilder::String:
                self->stringType(field, dispatch.settings);
                break;
            case FieldBuilder::Date:
                self->dateType(field, dispatch.settings);
                break;
            case FieldBuilder::Markdown:
                self->markdownType(field);
                break;
            case FieldBuilder::TimeTracking:
                self->timeTrackingField(field);
                break;
            case FieldBuilder::Cascade:
                self->cascadeSelectType(field);
                break;
            case FieldBuilder::Attachment:
                self->buildAttachmentField(field);
                break;
            case FieldBuilder::IssueLinks:
                co_await issueLinksField(self, field);
                break;
            case FieldBuilder::MultiLevelCascade:
            case FieldBuilder::CloudInsight:
            case FieldBuilder::InsightReferenceMulti:
            case FieldBuilder::InsightObject:
            case FieldBuilder::ElementConnect:
            case FieldBuilder::Vlinks:
                co_await appField(self, field, dispatch);
                break;
            }
        } catch (const std::exception &e) {
            qCDebug(lcFieldRules).noquote() << "field" << self->idOf(field) << "left out:" << e.what();
        }
    }

    static QCoro::Task<> walkFields(std::shared_ptr<State> self, QList<SingleIssueField> candidates,
                                    std::optional<QList<FieldOrderEntry>> sortedFields,
                                    std::optional<QList<SortedTabs>> sortedTabs)
    {
        const bool linked = self->prefill->contains(PrefillMap::kCreateLinkedIssue);
        QList<SingleIssueField> walk;
        if (sortedFields && !sortedFields->isEmpty()) {
            for (const auto &entry : std::as_const(*sortedFields)) {
                if (entry.id == u"project"_s || entry.id == u"issuetype"_s)
                    continue;
                const SingleIssueField *match = nullptr;
                for (const auto &c : std::as_const(candidates)) {
                    if (entry.id && effectiveFieldId(c) == entry.id)
                        match = &c;
                }
                if (match)
                    walk.push_back(*match);
            }
        } else {
            walk = candidates;
        }
        for (const auto &field : std::as_const(walk)) {
            if (linked && field.schemaKey == u"issuelinks"_s)
                continue;
            co_await getField(self, field);
        }
        self->post(std::move(sortedTabs));
    }

    static QCoro::Task<> loadConfigurations(std::shared_ptr<State> self)
    {
        if (self->elementConnectQuery.isEmpty())
            co_return;
        try {
            const QString query = self->elementConnectQuery;
            QList<ConfigurationModel> configs;
            if (self->services.elementConnectConfiguration) {
                auto fetch = self->services.elementConnectConfiguration;
                configs = co_await fetch(query);
            } else {
                configs = co_await network::ElementConnectApiCalls::getConfiguration(query);
            }
            for (const auto &c : configs) {
                if (c.customFieldId)
                    self->configurations->insert(*c.customFieldId, c);
            }
        } catch (const std::exception &e) {
            // Those fields are then left out; the rest of the form is built.
            qCWarning(lcFieldRules).noquote() << "Elements Connect configurations not loaded:" << e.what();
        }
    }

    // Steps before the walk, then the walk started.
    static QCoro::Task<> getJiraFields(std::shared_ptr<State> self, std::optional<QList<FieldOrderEntry>> sortedFields,
                                       std::optional<QList<SortedTabs>> sortedTabs)
    {
        const QVariantList settings = local_data::SharedPreferenceWrapper::getLocationFields();
        if (!settings.isEmpty()) {
            self->locationSettings = settings.first().toMap();
            runDetached(requestService(self->handler(self->storingCallback(false))), u"location service"_s);
        }
        if (self->prefill->contains(PrefillMap::kCreateLinkedIssue)) {
            const auto account = AppBlocValues::currentUser();
            co_await getField(self, linkedIssuesField(account ? account->baseUrl.value_or(QString()) : QString()));
        }
        const QList<SingleIssueField> fields = self->candidates();
        for (const auto &f : fields) {
            if (f.schemaKey && isElementConnectKey(*f.schemaKey))
                self->elementConnectQuery += u"&fieldId="_s + self->idOf(f);
        }
        co_await loadConfigurations(self);
        runDetached(walkFields(self, fields, std::move(sortedFields), std::move(sortedTabs)), u"field walk"_s);
    }
};

HandleFieldsScreen::HandleFieldsScreen(HandleFieldsInputs inputs, HandleFieldsServices services)
    : d(std::make_shared<State>())
{
    d->in = std::move(inputs);
    d->services = std::move(services);
    d->prefill = std::make_shared<const PrefillMap>(d->in.prefill);
    const auto &user = AppBlocValues::currentUser();
    d->context.screen = d->in.screenType;
    d->context.isSubTask = d->in.isSubTask;
    d->context.isRequestTypeForm = d->in.isRequestTypeForm;
    d->context.isCloud = user && user->isCloud;
    d->context.baseUrl = user ? user->baseUrl.value_or(QString()) : QString();
    d->context.projectId = d->in.projectId;
    d->context.projectKey = d->in.projectKey;
    d->context.issueContextId = d->in.issueContextId;
    d->context.assignToMeText = tr(u"assignToMe"_s, u"Assign to me"_s);
}

HandleFieldsScreen::~HandleFieldsScreen() = default;

QCoro::Task<> HandleFieldsScreen::showScreenFields()
{
    std::shared_ptr<State> self = d;
    if (self->in.fieldOrder) {
        co_await State::getJiraFields(self, self->in.fieldOrder->fields.value_or(QList<FieldOrderEntry>{}),
                                      self->in.fieldOrder->sortedTabs);
    } else if (self->in.screenMetadata) {
        co_await State::getJiraFields(self, std::nullopt, std::nullopt);
    }
}

SingleIssueField HandleFieldsScreen::linkedIssuesField(const QString &baseUrl)
{
    json::ObjectWriter schema;
    schema.add("type", u"array"_s).add("items", u"issuelinks"_s).add("system", u"issuelinks"_s);
    json::ArrayWriter operations;
    operations.push(u"add"_s);
    json::ObjectWriter w;
    w.add("required", false)
        .add("fieldId", u"issuelinks"_s)
        .add("schema", std::move(schema))
        .add("name", u"Linked Issues"_s)
        .add("key", u"issuelinks"_s)
        .add("autoCompleteUrl",
             baseUrl + u"/rest/api/2/issue/picker?currentProjectId=&showSubTaskParent=true&showSubTasks=true&currentIssueKey=null&query="_s)
        .add("hasDefaultValue", false)
        .add("operations", std::move(operations));
    const JsonValue value = std::move(w).build();
    return SingleIssueField::fromJson(value.node());
}

} // namespace orvane::app_util
