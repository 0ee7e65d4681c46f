#include "app/screens/create_screen/widgets/field_row_resolver.h"

#include "app/app_util/html/html_document.h"
#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/attachment_field_model.h"
#include "app/core_widgets/fields/models/cascade_field_model.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/core_widgets/fields/models/linked_issue_field_model.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/fields/models/date_time_field_model.h"
#include "app/core_widgets/fields/models/element_connect_field_model.h"
#include "app/core_widgets/fields/models/element_connect_read_only_model.h"
#include "app/core_widgets/fields/models/linked_issue_field_model.h"
#include "app/core_widgets/fields/models/multi_level_cascade_field_model.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/fields/models/markdown_field_model.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/core_widgets/fields/models/time_tracking_model.h"

#include <typeindex>
#include <typeinfo>
#include <unordered_map>

using namespace Qt::Literals::StringLiterals;

namespace orvane::create_screen {

namespace {

QUrl fieldView(const QString &path) { return QUrl(u"qrc:/Orvane/core_widgets/fields/"_s + path); }

// The one table of editors by model class. A class that is not here gets the
// empty row.
const std::unordered_map<std::type_index, FieldRowResolver::Editor> &editorTable()
{
    using F = FieldRowResolver::Fresh;
    static const std::unordered_map<std::type_index, FieldRowResolver::Editor> table{
        {typeid(fields::SelectFieldModel),
         {fieldView(u"widgets/SelectField.qml"_s), u"model"_s, u"index"_s, u"scope"_s, F::Always}},
        {typeid(fields::CreateTextFieldModel),
         {fieldView(u"widgets/TextInputField.qml"_s), u"model"_s, QString(), QString(), F::Never}},
        {typeid(fields::DateTimeFieldModel),
         {fieldView(u"configs/CreateDateTimeField.qml"_s), u"model"_s, u"position"_s, u"formScope"_s,
          F::WithTabsOnly}},
        {typeid(fields::TimeTrackingModel),
         {fieldView(u"configs/TimeTrackingField.qml"_s), u"model"_s, QString(), QString(), F::Never}},
        {typeid(fields::MultiSelectFieldModel),
         {fieldView(u"widgets/MultiBoxBottomSheetSelect.qml"_s), u"model"_s, u"index"_s, u"scope"_s, F::Always}},
        {typeid(fields::CascadeFieldModel),
         {fieldView(u"widgets/CascadeField.qml"_s), u"model"_s, u"index"_s, u"scope"_s, F::Always}},
        {typeid(fields::LinkedIssueFieldModel),
         {fieldView(u"widgets/LinkedIssueField.qml"_s), u"model"_s, u"index"_s, u"scope"_s, F::Always}},
        {typeid(fields::MultiLevelCascadeFieldModel),
         {fieldView(u"widgets/MultiLevelCascade.qml"_s), u"model"_s, u"index"_s, u"scope"_s, F::Always}},
        {typeid(fields::MarkdownFieldModel),
         {fieldView(u"widgets/MarkdownBaseWidget.qml"_s), u"model"_s, u"index"_s, u"scope"_s, F::Never}},
        {typeid(fields::ElementConnectFieldModel),
         {fieldView(u"configs/ElementConnectFieldConfig.qml"_s), u"model"_s, u"index"_s, u"scope"_s, F::Always}},
        {typeid(fields::ElementConnectReadOnlyModel),
         {fieldView(u"configs/ElementConnectReadOnlyConfig.qml"_s), u"model"_s, u"index"_s, u"scope"_s, F::Always}},
        {typeid(fields::AttachmentFieldModel),
         {fieldView(u"configs/AttachmentField.qml"_s), u"model"_s, u"position"_s, u"formScope"_s, F::Always}},
    };
    return table;
}

} // namespace

std::optional<FieldRowResolver::Editor> FieldRowResolver::editorFor(const fields::MainFieldsInterface *model)
{
    if (!model)
        return std::nullopt;
    const auto &table = editorTable();
    const auto found = table.find(std::type_index(typeid(*model)));
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

QVariantMap FieldRowResolver::editorProperties(const Editor &editor, fields::FieldModelHandle *handle, int index,
                                               fields::FieldFormScope *scope)
{
    QVariantMap out;
    if (!editor.modelProperty.isEmpty())
        out.insert(editor.modelProperty, QVariant::fromValue<QObject *>(handle));
    if (!editor.indexProperty.isEmpty())
        out.insert(editor.indexProperty, index);
    if (!editor.scopeProperty.isEmpty())
        out.insert(editor.scopeProperty, QVariant::fromValue<QObject *>(scope));
    return out;
}

bool FieldRowResolver::freshOnBuild(const Editor &editor, bool tabbed)
{
    return editor.fresh == Fresh::Always || (editor.fresh == Fresh::WithTabsOnly && tabbed);
}

int FieldRowResolver::tabRowModel(const FieldOrder &order, int tab, int row, const fields::FieldModelList &fields)
{
    if (!order.sortedTabs || tab < 0 || tab >= order.sortedTabs->size() || row < 0 || !order.fields)
        return -1;
    const std::optional<QString> tabLabel = order.sortedTabs->at(tab).label;
    int seen = 0;
    std::optional<QString> fieldId;
    for (const auto &field : *order.fields) {
        if (!field.tab || !field.tab->label || field.tab->label != tabLabel)
            continue;
        if (seen++ == row) {
            fieldId = field.id;
            break;
        }
    }
    if (!fieldId)
        return -1;
    for (qsizetype i = fields.size() - 1; i >= 0; --i)
        if (fields.at(i) && fields.at(i)->fieldId() == *fieldId)
            return int(i);
    return -1;
}

std::optional<QString> FieldRowResolver::descriptionFromEditHtml(const QString &editHtml)
{
    const auto doc = html::HtmlDocument::parse(editHtml);
    const html::HtmlNode description = doc.root().selectFirst(u".description");
    if (!description)
        return std::nullopt;
    const QString decoded = html::decodeEntities(description.innerHtml());
    const auto inner = html::HtmlDocument::parse(decoded);
    if (const html::HtmlNode p = inner.root().selectFirst(u"p"))
        return p.innerHtml();
    return decoded;
}

void FieldRowResolver::prepareCreateRow(fields::MainFieldsInterface &model, const std::optional<FieldOrder> &order,
                                        bool useRequestTypeFields)
{
    model.setScreensType(ScreensEnum::CreateScreen);
    if (!order || useRequestTypeFields || !order->fields || order->fields->isEmpty())
        return;
    for (const auto &field : *order->fields) {
        if (field.id != model.fieldId())
            continue;
        if (field.editHtml && !field.editHtml->isEmpty())
            model.setDescription(descriptionFromEditHtml(*field.editHtml));
        return;
    }
}

} // namespace orvane::create_screen
