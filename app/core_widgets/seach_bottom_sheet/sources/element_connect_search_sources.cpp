// The Elements Connect (nFeed) and vLinks lookups of both sheets, and the
// request bodies and answer readings they share with the field builders.

#include "app/core_widgets/seach_bottom_sheet/sources/app_field_sources.h"
#include "app/core_widgets/seach_bottom_sheet/sources/source_helpers.h"

#include "app/app_util/html/html_document.h"
#include "app/core_widgets/fields/functions/server_values.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/network/app_service/active_account.h"
#include "app/network/extensions/element_connect/element_connect_api_calls.h"
#include "app/network/extensions/search/search_api_calls.h"

#include <QLoggingCategory>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

Q_DECLARE_LOGGING_CATEGORY(lcSearchSources)

namespace app_fields {

namespace {

// Anything but a list reads as empty, so callers can loop without a check. Where a missing list
// must differ from an empty one, the caller tests for it first, as optionsOf does.
QList<json::JsonValue> listOf(const json::Node &node)
{
    if (!node.isList())
        return {};
    return node.items([](const json::Node &n) { return n.toValue(); });
}

// Keeps absent and empty apart: {"options": []} gives an empty list, which clears the sheet's
// rows, while {} gives absent, which leaves them.
std::optional<QList<json::JsonValue>> optionsOf(const json::JsonValue &answer)
{
    if (!answer.node().isObject())
        return std::nullopt;
    const auto options = answer.node().optValue("options");
    if (!options || !options->node().isList())
        return std::nullopt;
    return listOf(options->node());
}

// An option that is no map, or has no list under "values", counts as having no values, so it still
// yields a row.
QList<json::JsonValue> valuesOf(const json::JsonValue &option)
{
    if (!option.node().isObject())
        return {};
    const auto values = option.node().optValue("values");
    return values ? listOf(values->node()) : QList<json::JsonValue>();
}

QString idText(const json::JsonValue &option)
{
    if (!option.node().isObject())
        return QString();
    const auto id = option.node().optValue("id");
    return id ? textForm(*id).value_or(QString()) : QString();
}

} // namespace

QCoro::Task<json::JsonValue> getOptionsOrEmpty(json::JsonValue body, QString className)
{
    try {
        co_return co_await network::ElementConnectApiCalls::getOptions(body, className);
    } catch (const std::exception &e) {
        qCDebug(lcSearchSources) << "Elements Connect options failed:" << e.what();
    }
    // Reached only after a caught failure. The empty map is what isEmptyAnswer looks for, so the
    // sources end the loading and keep their rows.
    co_return json::ObjectWriter().build();
}

bool isEmptyAnswer(const json::JsonValue &answer)
{
    const json::Node node = answer.node();
    // A null answer counts too. A list does not, even an empty one; optionsOf turns that down
    // later because it is no map.
    return node.isNull() || (node.isObject() && node.size() == 0);
}

// For the value a"b the result is {"inputValues":["a\"b"]}. Going through the writer gives the
// escaping that pasting the text together would miss.
QString inputValuesText(const QString &value)
{
    json::ArrayWriter values;
    values.push(value);
    json::ObjectWriter input;
    input.add("inputValues", std::move(values));
    return QString::fromUtf8(std::move(input).build().serialize());
}

QString dependencyValue(const ServerValue &value)
{
    if (!value)
        return QString();
    const json::Node node = value->node();
    if (node.isText())
        return node.toText();
    if (node.isList()) {
        // Only the first element is used, through its plain text form; the member search below is
        // not applied to it.
        const QList<json::JsonValue> items = listOf(node);
        return items.isEmpty() ? QString() : textForm(items.first()).value_or(QString());
    }
    if (node.isObject()) {
        // The order is the priority: {"id":"7","value":"Red"} gives "Red". The first member
        // present decides, so if it has no text form the result is empty and later names are not
        // tried.
        for (const std::string_view key : {"name", "value", "id", "key"}) {
            if (const auto member = node.optValue(key))
                return textForm(*member).value_or(QString());
        }
        return QString();
    }
    return textForm(*value).value_or(QString());
}

void writeFormData(QVariantMap &apiParam, const QStringList &references, const FieldModelList &fieldList)
{
    // Starts from the entries already in the request map, so those of other fields survive and an
    // entry with the same id is replaced.
    QVariantMap formData = apiParam.value(u"formData"_s).toMap();
    for (const QString &reference : references) {
        // The referenced field, or the form's first field when it is not on the form.
        FieldModelPtr source = fieldList.isEmpty() ? nullptr : fieldList.first();
        for (const FieldModelPtr &field : fieldList) {
            if (field && field->fieldId() == reference) {
                source = field;
                break;
            }
        }
        if (source)
            formData.insert(source->fieldId(), QVariantList{inputValuesText(dependencyValue(source->getServerValue()))});
    }
    // toMap() gave a copy, so the changed map has to be put back.
    apiParam.insert(u"formData"_s, formData);
}

std::optional<FieldItems> optionsWithIcons(const json::JsonValue &answer, const QString &baseUrl)
{
    const auto options = optionsOf(answer);
    if (!options)
        return std::nullopt;
    FieldItems out;
    out.reserve(options->size());
    for (const json::JsonValue &option : *options) {
        const QList<json::JsonValue> values = valuesOf(option);
        // Only the first value is looked at, and the cheap text test spares plain options the HTML
        // parsing.
        if (!values.isEmpty() && values.first().node().isText() && values.first().node().toText().contains(u"<img"_s)) {
            const auto doc = html::HtmlDocument::parse(values.first().node().toText());
            const html::HtmlNode img = doc.root().selectFirst(u"img");
            if (img) {
                // A plain join with no slash added: base "B" and src "/i.png" give "B/i.png", and
                // an image without a "src" gives the base alone.
                out.append(FieldItem(json::withMember(option, "iconUrl", json::JsonValue::fromText(baseUrl + img.attribute(u"src").value_or(QString())))));
                continue;
            }
        }
        // Also reached when the text holds "<img" but the parser finds no such element. The option
        // is kept unchanged, so every option yields one item in the answer's order.
        out.append(FieldItem(option));
    }
    return out;
}

std::optional<FieldItems> optionRows(const json::JsonValue &answer, bool firstValueOnly)
{
    const auto options = optionsOf(answer);
    if (!options)
        return std::nullopt;
    // A column name without a text form still adds an empty entry, because names and values are
    // paired by position.
    QStringList columns;
    if (answer.node().isObject()) {
        if (const auto names = answer.node().optValue("columnNames"))
            for (const json::JsonValue &n : listOf(names->node()))
                columns << textForm(n).value_or(QString());
    }
    FieldItems out;
    out.reserve(options->size());
    for (const json::JsonValue &option : *options) {
        const QList<json::JsonValue> values = valuesOf(option);
        QString name;
        if (firstValueOnly) {
            name = values.isEmpty() ? QString() : textForm(values.first()).value_or(QString());
        } else {
            QStringList lines;
            // Columns ["Code","Colour"] with values ["7","Red"] give "Code : 7" and "Colour : Red"
            // on two lines. value(i) returns an empty text past the end, so a surplus value gets
            // the line " : x" instead of reading outside the list.
            for (qsizetype i = 0; i < values.size(); ++i)
                lines << columns.value(i) + u" : "_s + textForm(values.at(i)).value_or(QString());
            name = lines.join(u'\n');
        }
        json::ObjectWriter row;
        row.add("name", name).add("id", idText(option));
        out.append(FieldItem(std::move(row).build()));
    }
    return out;
}

int columnCount(const json::JsonValue &answer)
{
    if (!answer.node().isObject())
        return 0;
    const auto names = answer.node().optValue("columnNames");
    // A "columnNames" that is missing or no list counts as 0.
    return names && names->node().isList() ? int(names->node().size()) : 0;
}

json::JsonValue vlinksBody(const QString &text, const SearchFormValues &form)
{
    json::ObjectWriter formData;
    // A missing id is sent as an empty text, so both members are present in the body.
    formData.add("pid", form.projectId.value_or(QString())).add("issuetype", form.issueTypeId.value_or(QString()));
    json::ObjectWriter body;
    body.add("search", text).add("formData", std::move(formData));
    return std::move(body).build();
}

FieldItems vlinksIssues(const json::JsonValue &answer)
{
    QList<json::JsonValue> issues = listOf(answer.node());
    // Only the first entry is tested: [{"key":"totalNumber"},{"key":"A-1"}] gives just A-1, while
    // a list starting with an issue is kept whole.
    if (!issues.isEmpty() && issues.first().node().isObject() &&
        issues.first().node().optValue("key") == json::JsonValue::fromText(u"totalNumber"_s))
        issues.removeFirst();
    FieldItems out;
    out.reserve(issues.size());
    for (json::JsonValue &issue : issues)
        out.append(FieldItem(std::move(issue)));
    return out;
}

} // namespace app_fields

namespace {

using namespace app_fields;
using namespace sources;

constexpr char16_t kElementConnectSearchSourcesMultiSheetClass[] = u"MultiBoxSearchBottomSheet";

QString baseUrl()
{
    const auto account = network::CurrentAccount::get();
    // Without an account the base is empty, and icon URLs are then just the image's "src".
    return account ? account->baseUrl : QString();
}

// The request map the field shares with its sheet; a fresh one when it has none.
QVariantMap &paramsOf(ApiParam &apiParam)
{
    // The pointer is taken by reference so that a new map is stored in the caller's call. That way
    // getElementConnectData and askOptions work on the same map.
    if (!apiParam)
        apiParam = std::make_shared<QVariantMap>();
    return *apiParam;
}

// Asks for the field's options in the request map the field shares with its
// sheet. The typed text becomes "userInput"; an empty text does so only when
// `keepLastText` is false, else the last search's text is asked again.
QCoro::Task<json::JsonValue> askOptions(ApiParam &apiParam, const QString &text, const char16_t *callerClass,
                                        bool keepLastText)
{
    // `apiParam` and `text` are references into the caller's frame, so a caller must await this
    // task while its call is alive. The map is read and written only before the wait.
    QVariantMap &params = paramsOf(apiParam);
    // After a search for "ab", an empty text asks for "ab" again when `keepLastText` is set, and
    // overwrites it with the empty text when it is not.
    if (!text.isEmpty() || !keepLastText || !params.contains(u"userInput"_s))
        params.insert(u"userInput"_s, text);
    const json::JsonValue body = json::JsonValue::fromVariant(params);
    const QString caller = QString::fromUtf16(callerClass);
    const json::JsonValue answer = co_await getOptionsOrEmpty(body, caller);
    co_return answer;
}

QCoro::Task<> getElementConnectData(SourceCall call)
{
    // Must come before askOptions, which turns the map into the request body; "formData" written
    // later would miss this request.
    if (call.references)
        writeFormData(paramsOf(call.apiParam), *call.references, call.form.fieldList);
    const json::JsonValue answer = co_await askOptions(call.apiParam, call.text, kSingleSheetClass, false);
    SingleSearchSink *sink = call.liveSink();
    if (!sink)
        co_return;
    // An answer with an empty "options" list is still present and clears the rows. Only an empty
    // answer, or one without the list, keeps them.
    std::optional<FieldItems> options = isEmptyAnswer(answer) ? std::nullopt : optionsWithIcons(answer, baseUrl());
    if (options)
        sink->showResults(call.generation, std::move(*options));
    else
        sink->endLoading(call.generation);
}

QCoro::Task<> getElementConnectTableData(SourceCall call)
{
    // Keeps the last text when the input is empty, unlike getElementConnectData, and writes no
    // "formData" of its own.
    const json::JsonValue answer = co_await askOptions(call.apiParam, call.text, kSingleSheetClass, true);
    SingleSearchSink *sink = call.liveSink();
    if (!sink)
        co_return;
    std::optional<FieldItems> rows = isEmptyAnswer(answer) ? std::nullopt : optionRows(answer);
    if (rows)
        sink->showResults(call.generation, std::move(*rows));
    else
        sink->endLoading(call.generation);
}

QCoro::Task<> getElementConnect(MultiSourceCall call)
{
    const json::JsonValue answer = co_await askOptions(call.apiParam, call.text, kElementConnectSearchSourcesMultiSheetClass, true);
    MultiSearchSink *sink = call.liveSink();
    if (!sink)
        co_return;
    // The call does not own the field model, so it may be gone by now. The lock keeps it alive to
    // the end of this function; without it the rows are still built, with all their values.
    const auto model = call.fieldModel.lock();
    std::optional<FieldItems> rows;
    if (!isEmptyAnswer(answer)) {
        // optionRows puts each value on its own line, and the model gets the column count as its
        // line limit. Set before showAnswer so that the limit is in place when the rows arrive.
        if (model)
            model->chipMaxLines = columnCount(answer);
        // For an HTML field the name is the first value alone, without column names, so its markup
        // stays unbroken.
        rows = optionRows(answer, model && model->isHtml);
    }
    if (rows)
        sink->showAnswer(call.generation, std::move(*rows));
    else
        sink->endLoading(call.generation);
}

QCoro::Task<std::optional<json::JsonValue>> vlinksAnswer(QString url, json::JsonValue body, QString className)
{
    try {
        // Awaited inside the try so that a failed request ends here as an absent answer.
        co_return co_await network::SearchApiCalls::searchVlinksInBottomSheet(className, url, body);
    } catch (const std::exception &e) {
        qCDebug(lcSearchSources) << "vLinks search failed:" << e.what();
        co_return std::nullopt;
    }
}

QCoro::Task<> getVlinksData(SourceCall call)
{
    const json::JsonValue body = vlinksBody(call.text, call.form);
    const QString caller = QString::fromUtf16(kSingleSheetClass);
    const auto answer = co_await vlinksAnswer(call.url, body, caller);
    SingleSearchSink *sink = call.liveSink();
    if (!sink)
        co_return;
    // The list test has to stay here: vlinksIssues reads anything else as an empty list, which
    // would clear the rows after an unexpected answer. A list holding only the count entry does
    // clear them.
    if (answer && answer->node().isList())
        sink->showResults(call.generation, vlinksIssues(*answer));
    else
        sink->endLoading(call.generation);
}

QCoro::Task<> getVlinksDataMulti(MultiSourceCall call)
{
    const json::JsonValue body = vlinksBody(call.text, call.form);
    const QString caller = QString::fromUtf16(kElementConnectSearchSourcesMultiSheetClass);
    const auto answer = co_await vlinksAnswer(call.url, body, caller);
    MultiSearchSink *sink = call.liveSink();
    if (!sink)
        co_return;
    // The same test as in getVlinksData, with the rows going to the multi-choice sink.
    if (answer && answer->node().isList())
        sink->showAnswer(call.generation, vlinksIssues(*answer));
    else
        sink->endLoading(call.generation);
}

} // namespace

namespace app_fields::detail {

void addElementConnectSingle(SearchSourceTable &table)
{
    using K = FieldApiTypeEnum;
    // Each kind uses one function in both places, so its opening request and its later searches
    // follow the same path.
    table.append({K::GetElementConnect, SearchSource{getElementConnectData, getElementConnectData, false, false}});
    table.append(
        {K::GetTableElementConnect, SearchSource{getElementConnectTableData, getElementConnectTableData, false, false}});
    table.append({K::VLinksAPI, SearchSource{getVlinksData, getVlinksData, false, false}});
}

// Called once, while appFieldMultiChoiceSources builds its table. GetElementConnect here gives the
// text rows of optionRows, where the single-choice source of that kind gives options with icons.
void addElementConnectMulti(MultiSearchSourceTable &table)
{
    using K = FieldApiTypeEnum;
    table.append({K::GetElementConnect, MultiSearchSource{getElementConnect, false, getElementConnect, false}});
    table.append({K::VLinksAPI, MultiSearchSource{getVlinksDataMulti, false, getVlinksDataMulti, false}});
}

} // namespace app_fields::detail

} // namespace orvane::fields
