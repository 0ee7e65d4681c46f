/*
 * Maps type keys to field kinds, field kinds to the QML view that shows them, and view kinds to
 * and from text. An entry's kind leads through jpdFieldViewOf to a view and its input bits, and
 * viewRequest then adds an identity. Unknown input is not an error along this path: it ends in
 * nullField, a table or no view. Apart from the identity counter nothing changes between calls.
 */
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_field_kinds.h"

#include <QHash>

#include <atomic>

namespace orvane::jpd_screen {

using Kind = JiraProductDiscoveryFieldFactoryType;

Kind jpdFieldfromStringToEnum(const std::optional<QString> &typeKey)
{
    // Built once, on the first call, and only read afterwards. Several keys may share a kind:
    // "updated" and "created" both give date, while "assignee", "reporter", "creator" and the
    // custom people key give people. The custom datetime key gives datetime, a kind of its own for
    // which jpdFieldViewOf has no view.
    static const QHash<QString, Kind> kinds{
        {u"description"_qs, Kind::description},
        {u"jira.polaris:votes"_qs, Kind::vote},
        {u"comments"_qs, Kind::comments},
        {u"com.atlassian.jira.plugin.system.customfieldtypes:url"_qs, Kind::documents},
        {u"insights"_qs, Kind::insights},
        {u"deliveryProgress"_qs, Kind::deliveryProgress},
        {u"deliveryStatus"_qs, Kind::deliveryStatus},
        {u"linkedIssues"_qs, Kind::linkedIssues},
        {u"status"_qs, Kind::status},
        {u"priority"_qs, Kind::priority},
        {u"resolution"_qs, Kind::resolution},
        {u"project"_qs, Kind::project},
        {u"issuetype"_qs, Kind::issuetype},
        {u"updated"_qs, Kind::date},
        {u"created"_qs, Kind::date},
        {u"assignee"_qs, Kind::people},
        {u"reporter"_qs, Kind::people},
        {u"creator"_qs, Kind::people},
        {u"issuekey"_qs, Kind::issuekey},
        {u"summary"_qs, Kind::summary},
        {u"labels"_qs, Kind::labels},
        {u"com.pyxis.greenhopper.jira:gh-lexo-rank"_qs, Kind::rank},
        {u"jira.polaris:interval"_qs, Kind::interval},
        {u"com.atlassian.jira.plugin.system.customfieldtypes:multicheckboxes"_qs, Kind::multicheckboxes},
        {u"com.atlassian.jira.plugin.system.customfieldtypes:select"_qs, Kind::select},
        {u"jira.polaris:rating"_qs, Kind::rating},
        {u"jira.polaris:formula"_qs, Kind::formula},
        {u"jira.polaris:slider"_qs, Kind::slider},
        {u"com.atlassian.jira.plugin.system.customfieldtypes:textfield"_qs, Kind::textfield},
        {u"jira.polaris:boolean"_qs, Kind::boolean},
        {u"com.atlassian.jira.plugin.system.customfieldtypes:people"_qs, Kind::people},
        {u"com.atlassian.jira.plugin.system.customfieldtypes:datetime"_qs, Kind::datetime},
    };
    if (!typeKey)
        return Kind::nullField;
    return kinds.value(*typeKey, Kind::nullField);
}

// Only all-lower and all-upper spellings are known, so "Matrix" gives table. The upper-case forms
// are those viewKindVisualizationType produces; "TABLE" has no test of its own and arrives at
// table through the last return.
JiraProductDiscoveryViewEnum fromStringToJiraProductDiscoveryViewEnum(const std::optional<QString> &text)
{
    using V = JiraProductDiscoveryViewEnum;
    if (!text)
        return V::table;
    const QString &t = *text;
    if (t == u"matrix" || t == u"MATRIX")
        return V::matrix;
    if (t == u"timeline" || t == u"TIMELINE")
        return V::timeline;
    if (t == u"board" || t == u"BOARD")
        return V::board;
    if (t == u"section" || t == u"SECTION")
        return V::section;
    return V::table;
}

QString viewKindName(JiraProductDiscoveryViewEnum kind)
{
    switch (kind) {
    case JiraProductDiscoveryViewEnum::table:
        return u"table"_qs;
    case JiraProductDiscoveryViewEnum::board:
        return u"board"_qs;
    case JiraProductDiscoveryViewEnum::matrix:
        return u"matrix"_qs;
    case JiraProductDiscoveryViewEnum::section:
        return u"section"_qs;
    case JiraProductDiscoveryViewEnum::timeline:
        return u"timeline"_qs;
    }
    // Reached only by a value outside the enum, such as one made by a cast. The switch has no
    // default label, so the compiler can warn when a new kind is left out.
    return u"table"_qs;
}

QString viewKindVisualizationType(JiraProductDiscoveryViewEnum kind) { return viewKindName(kind).toUpper(); }

std::optional<JpdFieldView> jpdFieldViewOf(Kind kind)
{
    // The mask is 1 + 2 + 8 + 16 + 64 = 91. It leaves out ValueAsTextInput (4) and
    // DetailsOrFalseInput (32), which are other forms of the value and of the details flag.
    constexpr unsigned all = AllInputs;
    switch (kind) {
    case Kind::select:
        return JpdFieldView{u"JPDSelectFieldWidget"_qs, all};
    case Kind::date:
        return JpdFieldView{u"JPDDateTimeFieldWidget"_qs, all};
    case Kind::rating:
        return JpdFieldView{u"JPDRatingFieldWidget"_qs, all};
    case Kind::formula:
        return JpdFieldView{u"JPDFormulaFieldWidget"_qs, IdeaKeyInput | ValueInput};
    case Kind::slider:
        return JpdFieldView{u"JPDSliderFieldWidget"_qs, all};
    case Kind::labels:
        return JpdFieldView{u"JPDLabelsFieldWidget"_qs, all};
    case Kind::issuekey:
        return JpdFieldView{u"JPDIssuekeyFieldWidget"_qs, all};
    case Kind::textfield:
        return JpdFieldView{u"JPDTextfieldFieldWidget"_qs, all};
    case Kind::issuetype:
        // The one view that gets the value as text and a details flag that is never absent: 4 + 32
        // = 36.
        return JpdFieldView{u"JPDIssuetypeFieldWidget"_qs, ValueAsTextInput | DetailsOrFalseInput};
    case Kind::boolean:
        // The third member asks for a fresh identity; only this view and the interval view set it,
        // the others keep the default false.
        return JpdFieldView{u"JPDBooleanFieldWidget"_qs, all, true};
    case Kind::interval:
        return JpdFieldView{u"JPDIntervalFieldWidget"_qs, all, true};
    case Kind::summary:
        return JpdFieldView{u"JPDSummaryFieldWidget"_qs, IdeaKeyInput | ValueInput | FieldInput | ContextInput};
    case Kind::people:
        return JpdFieldView{u"JPDUserFieldWidget"_qs, all};
    case Kind::status:
        return JpdFieldView{u"JPDStatusFieldWidget"_qs, all};
    case Kind::multicheckboxes:
        return JpdFieldView{u"JPDMulticheckboxFieldWidget"_qs, all};
    case Kind::comments:
        return JpdFieldView{u"JPDCommentsFieldWidget"_qs, all};
    case Kind::insights:
        return JpdFieldView{u"JPDInsightsFieldWidget"_qs, all};
    case Kind::linkedIssues:
        return JpdFieldView{u"JPDIssueLinksFieldWidget"_qs, all};
    case Kind::deliveryProgress:
        return JpdFieldView{u"JPDDeliveryProgressFieldWidget"_qs, all};
    case Kind::deliveryStatus:
        return JpdFieldView{u"JPDDilveryStatusFieldWidget"_qs, all};
    case Kind::documents:
        return JpdFieldView{u"JPDDocumentsFieldWidget"_qs, all};
    case Kind::description:
        return JpdFieldView{u"JPDDescriptionFieldWidget"_qs, ValueInput | ContextInput};
    case Kind::vote:
        return JpdFieldView{u"JPDPlayFieldWidget"_qs, IdeaKeyInput | ValueInput | FieldInput | ContextInput};
    // These kinds are listed one by one instead of under a default label, so that a newly added
    // kind is noticed here.
    case Kind::datetime:
    case Kind::project:
    case Kind::resolution:
    case Kind::priority:
    case Kind::rank:
    case Kind::nullField:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<JpdFieldEntry::ViewRequest> JpdFieldEntry::viewRequest() const
{
    // One counter for the whole process, shared by all entries. Being atomic, it gives calls on
    // different threads different numbers.
    static std::atomic<quint64> lastIdentity{0};
    auto view = jpdFieldViewOf(fieldKind);
    if (!view)
        return std::nullopt;
    ViewRequest request{*view, 0};
    // The increment comes before the read, so the first identity is 1 and 0 keeps its meaning of
    // no identity. Two calls on the same boolean entry give two numbers, so a caller that needs
    // one identity must call once and keep the request.
    if (view->freshIdentity)
        request.identity = ++lastIdentity;
    return request;
}

} // namespace orvane::jpd_screen
