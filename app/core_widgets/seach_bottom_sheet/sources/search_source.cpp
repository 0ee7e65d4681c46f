/*
 * Chooses the source for a single-choice lookup and runs the request flows those sources share. A
 * source passes a fetch step and a read step to openWithRetry or typedSearch, which build the URL,
 * await the answer and report to the sheet's sink. The sink is looked up again after each await,
 * because the sheet may close meanwhile, and each report carries the call's generation. A live
 * sheet gets either results or the end of its loading state.
 */
#include "app/core_widgets/seach_bottom_sheet/sources/search_source.h"

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/seach_bottom_sheet/sources/app_field_sources.h"
#include "app/core_widgets/seach_bottom_sheet/sources/source_helpers.h"
#include "app/network/extensions/search/search_api_calls.h"

#include <QLoggingCategory>
#include <QUrl>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

Q_LOGGING_CATEGORY(lcSearchSources, "orvane.search_sheet")

SearchFormValues SearchFormValues::of(const FieldFormScope *scope, std::optional<ScreensEnum> screensType)
{
    SearchFormValues out;
    if (!scope)
        return out;
    ScreensEnum screen = ScreensEnum::TransitionFieldsScreens;
    // An empty screensType equals neither value, so the dereference below runs only when there is
    // one. Every other screen reads the transition form and leaves narrowsInsight as it was.
    if (screensType == ScreensEnum::CreateScreen || screensType == ScreensEnum::EditScreen) {
        screen = *screensType;
        out.narrowsInsight = true;
    }
    // Without a form for the screen the ids and field list keep their defaults, though
    // narrowsInsight may already be set.
    if (const FieldForm *form = scope->form(screen)) {
        out.projectId = form->projectId();
        out.issueTypeId = form->issueTypeId();
        out.fieldList = form->fieldList();
    }
    return out;
}

// The text is appended as is after encoding, so the URL must end exactly where the search value
// begins. A blank adds "%20" and "a&b" adds "a%26b", which keeps typed characters from starting a
// new query parameter. The encoded bytes are plain ASCII, so fromLatin1 loses nothing.
QString searchUrlWithText(const QString &url, const QString &text)
{
    return url + QString::fromLatin1(QUrl::toPercentEncoding(text));
}

SearchSource singleChoiceSourceFor(FieldApiTypeEnum apiType)
{
    // Tables are searched in this order and the first match wins, so a Jira entry takes precedence
    // over a later one for the same kind.
    for (const SearchSourceTable *table : {&jiraSingleChoiceSources(), &tempoSingleChoiceSources(), &appFieldSingleChoiceSources()}) {
        for (const auto &[kind, source] : *table) {
            if (kind == apiType)
                return source;
        }
    }
    // Every other kind reaches the site through the field's autocomplete URL.
    for (const auto &[kind, source] : jiraSingleChoiceSources()) {
        if (kind == FieldApiTypeEnum::GetCustomUser)
            return source;
    }
    return {};
}

namespace sources {

QCoro::Task<std::optional<json::JsonValue>> fetchSheetAnswer(QString url)
{
    // The callback shares ownership of the slot, so it can write there without depending on this
    // coroutine's frame. If it never runs, the slot stays empty and the answer is absent.
    auto out = std::make_shared<std::optional<json::JsonValue>>();
    auto onData = [out](const json::JsonValue &entries) { *out = entries; };
    co_await network::SearchApiCalls::searchInBottomSheet(url, onData, QString::fromUtf16(kSingleSheetClass));
    co_return *out;
}

std::optional<FieldItems> readListAsMaps(const json::JsonValue &answer)
{
    const json::Node root = answer.node();
    // An empty list is a successful read with no items, which openWithRetry relies on to decide on
    // its second request. The elements themselves are not checked to be objects.
    if (!root.isList())
        return std::nullopt;
    FieldItems out;
    for (auto &value : root.items([](const json::Node &n) { return n.toValue(); }))
        out.append(FieldItem(std::move(value)));
    return out;
}

namespace {

// The answer read, or absent when the request failed or the answer does not read.
QCoro::Task<std::optional<FieldItems>> fetchAndRead(QString url, Fetch fetch, Read read)
{
    std::optional<json::JsonValue> answer;
    try {
        answer = co_await fetch(url);
    } catch (const std::exception &e) {
        qCDebug(lcSearchSources) << "search failed:" << e.what();
        // The caller sees the same nullopt for a thrown request, an absent answer and one that
        // does not read.
        co_return std::nullopt;
    }
    if (!answer)
        co_return std::nullopt;
    co_return read(*answer);
}

} // namespace

// Awaits the first request itself rather than through fetchAndRead, because it must tell a
// failure, which ends the loading state, from an absent answer, which leads to a second request.
// The call is taken by value so that it lives in the coroutine's frame across the awaits.
QCoro::Task<> openWithRetry(SourceCall call, Fetch fetch, Read read)
{
    std::optional<json::JsonValue> first;
    bool failed = false;
    const QString firstUrl = searchUrlWithText(call.url, u" "_s);
    try {
        first = co_await fetch(firstUrl);
    } catch (const std::exception &e) {
        qCDebug(lcSearchSources) << "first search failed:" << e.what();
        failed = true;
    }
    SingleSearchSink *sink = call.liveSink();
    if (!sink)
        co_return;
    if (failed) {
        sink->endLoading(call.generation);
        co_return;
    }
    if (first) {
        std::optional<FieldItems> items = read(*first);
        // A present answer that does not read is final; asking again is kept for absent and empty
        // ones.
        if (!items) {
            sink->endLoading(call.generation);
            co_return;
        }
        if (!items->isEmpty()) {
            sink->showResults(call.generation, std::move(*items));
            co_return;
        }
    }
    // An absent or empty first answer: ask again with "a", and show that answer even when empty.
    const QString secondUrl = searchUrlWithText(call.url, u"a"_s);
    std::optional<FieldItems> second = co_await fetchAndRead(secondUrl, fetch, read);
    // The earlier pointer may be stale after the second await, so it is replaced before use.
    sink = call.liveSink();
    if (!sink)
        co_return;
    if (second)
        sink->showResults(call.generation, std::move(*second));
    else
        sink->endLoading(call.generation);
}

QCoro::Task<> typedSearch(SourceCall call, Fetch fetch, Read read)
{
    const QString url = searchUrlWithText(call.url, call.text);
    std::optional<FieldItems> items = co_await fetchAndRead(url, fetch, read);
    SingleSearchSink *sink = call.liveSink();
    if (!sink)
        co_return;
    // An empty list still counts as a result and is shown; there is no second request while
    // typing.
    if (items)
        sink->showResults(call.generation, std::move(*items));
    else
        sink->endLoading(call.generation);
}

} // namespace sources

} // namespace orvane::fields
