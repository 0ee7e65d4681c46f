#pragma once

// The data sources of the search sheets, by lookup kind. A source reads what
// the sheet hands it (the field's search URL, the typed text, the form's
// project and issue type) and writes its answer back into the sheet through
// SingleSearchSink. Each family of lookups (Jira, Tempo, and the app fields)
// contributes one table of its kinds; searchSourceFor() looks a kind up in all
// of them.
//
// Every request of a sheet carries the sheet's generation number. The sheet
// ignores an answer older than its latest request, and every answer once it
// has closed, so a slow answer to an older text never replaces a newer one.

#include "app/core_widgets/fields/models/field_item.h"
#include "app/core_widgets/fields/models/main_fields_interface.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/enum/field_api_type_enum.h"
#include "app/enum/screens_enum.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace orvane::fields {

class FieldFormScope;

// What a source writes into the single-choice sheet. Every call names the
// generation of the request it answers; a superseded or closed sheet drops it.
class SingleSearchSink
{
public:
    virtual ~SingleSearchSink() = default;
    // The answer replaces the result list and ends the loading state, in one refresh.
    virtual void showResults(quint64 generation, FieldItems items) = 0;
    // The request failed or its answer was not of the expected shape: the
    // loading state ends and the rows shown before stay.
    virtual void endLoading(quint64 generation) = 0;
    // The first epics load (the first epic list's entries).
    virtual void showEpics(quint64 generation, FieldItems epics) = 0;
    // The sprint picker's answer: group name to a list of sprint maps.
    virtual void showSprints(quint64 generation, json::JsonValue groups) = 0;
};

// What the form that opened a sheet tells the sources: read from the form
// named by the field's screen type (create, edit, else transition).
struct SearchFormValues {
    std::optional<QString> projectId;
    std::optional<QString> issueTypeId;
    FieldModelList fieldList;
    // The create or the edit form: the only ones whose fields narrow an
    // Insight search by "parentKeys".
    bool narrowsInsight = false;

    static SearchFormValues of(const FieldFormScope *scope, std::optional<ScreensEnum> screensType);
};

// One request of a source, taken by value by the source coroutine.
struct SourceCall {
    // The sheet; the sink is used only while it is alive.
    QPointer<QObject> sheet;
    SingleSearchSink *sink = nullptr;
    quint64 generation = 0;
    QString url;
    QString text;
    std::optional<FieldApiTypeEnum> apiType;
    ApiParam apiParam;
    std::optional<QStringList> references;
    SearchFormValues form;

    SingleSearchSink *liveSink() const { return sheet ? sink : nullptr; }
};

using SourceFunction = QCoro::Task<> (*)(SourceCall call);

struct SearchSource {
    // Runs when the sheet opens (the epic and sprint first loads included).
    SourceFunction opening = nullptr;
    // Runs when the search text changes; none: typing runs nothing.
    SourceFunction typed = nullptr;
    // True: the typed source waits for a 500 ms pause in typing; false: it runs on every change.
    bool debounced = true;
    // The opening neither sets nor ends the loading state (the epic and sprint first loads).
    bool openingIsQuiet = false;
};

using SearchSourceTable = QList<std::pair<FieldApiTypeEnum, SearchSource>>;

// The single-choice sources of each family.
const SearchSourceTable &jiraSingleChoiceSources();
const SearchSourceTable &tempoSingleChoiceSources();

// The source of a lookup kind in the single-choice sheet; kinds without an
// entry of their own use the generic Jira autocomplete source.
SearchSource singleChoiceSourceFor(FieldApiTypeEnum apiType);

// The text appended to a search URL: percent-encoded as a query value, so
// "&", "#", "+" and "?" reach the site as text.
QString searchUrlWithText(const QString &url, const QString &text);

} // namespace orvane::fields
