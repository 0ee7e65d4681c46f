#pragma once

// The data sources of the multi-choice search sheet, by lookup kind. A source
// sends the field's search URL (with the typed text, or the opening blank)
// and hands the answer list to the sheet, which turns it into rows. Every
// request carries the sheet's generation; a superseded or closed sheet drops
// the answer.

#include "app/core_widgets/fields/models/field_item.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/core_widgets/seach_bottom_sheet/sources/search_source.h"
#include "app/enum/field_api_type_enum.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

namespace orvane::fields {

// What a source writes into the multi-choice sheet.
class MultiSearchSink
{
public:
    virtual ~MultiSearchSink() = default;
    // The answer's entries become the sheet's rows; the loading state ends.
    virtual void showAnswer(quint64 generation, FieldItems answer) = 0;
    // The request failed or its answer was absent: the loading state ends and the rows stay.
    virtual void endLoading(quint64 generation) = 0;
};

struct MultiSourceCall {
    QPointer<QObject> sheet;
    MultiSearchSink *sink = nullptr;
    quint64 generation = 0;
    QString url;
    // Read when the call is made, so a delayed search carries the latest text.
    QString text;
    std::optional<FieldApiTypeEnum> apiType;
    ApiParam apiParam;
    std::optional<QStringList> references;
    SearchFormValues form;
    // The sheet's field model, for what a source records on it.
    std::weak_ptr<MultiSelectFieldModel> fieldModel;

    MultiSearchSink *liveSink() const { return sheet ? sink : nullptr; }
};

using MultiSourceFunction = QCoro::Task<> (*)(MultiSourceCall call);

struct MultiSearchSource {
    // Runs when the sheet opens; none: the sheet opens on its chosen items.
    MultiSourceFunction opening = nullptr;
    // The opening goes through the shared delay like a keystroke.
    bool openingDelayed = false;
    // Runs when the search text changes.
    MultiSourceFunction typed = nullptr;
    // True: the typed source waits for a 900 ms pause in typing; false: it runs on every change.
    bool debounced = true;
};

using MultiSearchSourceTable = QList<std::pair<FieldApiTypeEnum, MultiSearchSource>>;

// The multi-choice sources Jira itself answers.
const MultiSearchSourceTable &jiraMultiChoiceSources();

// The source of a lookup kind. Kinds without an entry reach the site through
// the field's search URL like a user search, except the Assets, Insight,
// Elements Connect and vLinks kinds, whose sources come with those fields:
// for them the sheet runs nothing.
MultiSearchSource multiChoiceSourceFor(FieldApiTypeEnum apiType);

} // namespace orvane::fields
