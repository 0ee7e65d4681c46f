#pragma once

// The lookups of the app fields: Assets attribute values and objects, Insight
// (Assets) objects of issue fields, Elements Connect options and vLinks
// issues, for both sheets. Besides the source tables, the request bodies and
// answer readings are here, shared with the field builders and the read-only
// Elements Connect view.

#include "app/core/json/json.h"
#include "app/core_widgets/fields/models/main_fields_interface.h"
#include "app/core_widgets/seach_bottom_sheet/sources/multi_choice_sources.h"
#include "app/core_widgets/seach_bottom_sheet/sources/search_source.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace orvane::fields {

// The single-choice and multi-choice sources of the app-field lookup kinds.
const SearchSourceTable &appFieldSingleChoiceSources();
const MultiSearchSourceTable &appFieldMultiChoiceSources();

namespace app_fields {

// ---- Insight and vLinks bodies ----------------------------------------------

// The Data Center Insight body: {"query": text}, with "parentKeys" when the
// first reference names a field of `fieldList` whose value holds object keys
// (the keys of a list joined with `separator`). A reference that is missing,
// matches no field, or a value without keys leaves "parentKeys" out.
json::JsonValue insightDataCenterBody(const QString &text, const std::optional<QStringList> &references,
                                      const FieldModelList &fieldList, const QString &separator);
// The Cloud Insight body: {"query": text, "fieldValueMap": {"pid", "issuetype"}}.
json::JsonValue insightCloudBody(const QString &text, const SearchFormValues &form);
// {"search": text, "formData": {"pid", "issuetype"}}, the ids as texts.
json::JsonValue vlinksBody(const QString &text, const SearchFormValues &form);
// The issues of a vLinks answer without the leading "totalNumber" count entry.
FieldItems vlinksIssues(const json::JsonValue &answer);

// ---- Elements Connect ---------------------------------------------------------

// ElementConnectApiCalls::getOptions, a failed request read as the empty map.
QCoro::Task<json::JsonValue> getOptionsOrEmpty(json::JsonValue body, QString className);
// True for an absent or empty answer map (what a failed request gives).
bool isEmptyAnswer(const json::JsonValue &answer);

// {"inputValues":[value]} as compact JSON, written by the JSON writer.
QString inputValuesText(const QString &value);
// The one value a dependency sends for a field's server value: the empty text
// when absent, a text itself, a list's first element as text, a map's
// "name", else "value", else "id", else "key".
QString dependencyValue(const ServerValue &value);
// Writes one "formData" entry per reference that names a field of
// `fieldList`: that field's id to [inputValuesText(dependencyValue(..))].
// References naming no field are skipped.
void writeFormData(QVariantMap &apiParam, const QStringList &references, const FieldModelList &fieldList);

// The options of an answer, each a map; an option whose first value holds an
// <img> gets "iconUrl": `baseUrl` and the image's "src". Absent when the
// answer has no "options" list.
std::optional<FieldItems> optionsWithIcons(const json::JsonValue &answer, const QString &baseUrl);
// One {"name", "id"} row per option: the name is one line per value, the
// column's name, " : " and the value, joined by newlines (`firstValueOnly`:
// the first value unchanged); the id is the option's id as text. Absent when
// the answer has no "options" list.
std::optional<FieldItems> optionRows(const json::JsonValue &answer, bool firstValueOnly = false);
// The number of entries of the answer's "columnNames".
int columnCount(const json::JsonValue &answer);

} // namespace app_fields

} // namespace orvane::fields
