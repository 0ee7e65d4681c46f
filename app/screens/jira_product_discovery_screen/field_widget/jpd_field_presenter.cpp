/*
 * Turns one field entry into the map its QML cell is drawn from. presentFieldEntry writes the keys
 * common to all kinds, adds those of the entry's kind in a switch, passes the map on to
 * presentDetailsKinds and writes `shown` last. The helpers read numbers, texts and lists out of
 * the JSON value and answer with nothing when it does not fit, so the cases work with defaults.
 * Presenting the same entry twice can give different maps, since viewRequest may hand out a new
 * identity.
 */
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_field_presenter.h"

#include "app/app_util/common_functions.h"
#include "app/screens/jira_product_discovery_screen/bloc/group_by_bloc/group_by_functionality.h"
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_date_format.h"
#include "app/screens/jira_product_discovery_screen/field_widget/details/jpd_details_cells.h"

#include <QFile>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

using Kind = JiraProductDiscoveryFieldFactoryType;

namespace {

// QColor::fromRgb ignores the alpha byte and gives an opaque colour.
const QColor kGrey300 = QColor::fromRgb(0xFFE0E0E0);
const QColor kGrey400 = QColor::fromRgb(0xFFBDBDBD);

// The table is indexed by the enum's number, so its order must follow
// JiraProductDiscoveryFieldFactoryType exactly: status is 18 and names[18] is "status". A kind
// inserted in the enum alone shifts the later names, and one appended there alone reads past the
// end of the table.
QString kindName(Kind kind)
{
    static const char *names[] = {"select",   "date",         "project",          "rating",         "formula",
                                  "slider",   "labels",       "issuekey",         "textfield",      "issuetype",
                                  "boolean",  "resolution",   "interval",         "summary",        "people",
                                  "rank",     "datetime",     "priority",         "status",         "nullField",
                                  "multicheckboxes", "comments", "insights",      "linkedIssues",   "deliveryProgress",
                                  "deliveryStatus",  "documents", "description",  "vote"};
    return QString::fromLatin1(names[int(kind)]);
}

std::optional<double> realOf(const std::optional<json::JsonValue> &value)
{
    if (!value)
        return std::nullopt;
    const json::Node n = value->node();
    if (!n.isNumber())
        return std::nullopt;
    return n.toReal();
}

// JSON null counts as absent, but an empty text does not. For people this means "" is looked up as
// an account id and is not shown as unassigned.
std::optional<QString> jpdFieldPresenterTextOf(const std::optional<json::JsonValue> &value)
{
    if (!value || value->node().isNull())
        return std::nullopt;
    return jsonText(*value);
}

// Without colours the two colour keys are left out altogether, not set to an invalid colour.
QVariantMap jpdFieldPresenterChip(const QString &text, const std::optional<JpdChipColors> &colours)
{
    QVariantMap c{{u"text"_s, text}};
    if (colours) {
        c.insert(u"background"_s, colours->background);
        c.insert(u"foreground"_s, colours->foreground);
    }
    return c;
}

// A value that is not a list is treated like an empty one, so a single text yields no chip.
QList<json::JsonValue> jpdFieldPresenterListOf(const std::optional<json::JsonValue> &value)
{
    if (!value || !value->node().isList())
        return {};
    return value->node().items([](const json::Node &item) { return item.toValue(); });
}

// labels and multi-checkbox: the first chip and the "+N" text.
void optionList(QVariantMap &cell, const JiraProductDiscoveryField &field, const std::optional<json::JsonValue> &value,
                bool multi)
{
    const QList<json::JsonValue> entries = jpdFieldPresenterListOf(value);
    cell.insert(u"count"_s, int(entries.size()));
    // Counts the entries after the first: one entry gives "", three give "+2".
    cell.insert(u"moreText"_s, entries.size() >= 2 ? QString(u"+"_s + QString::number(entries.size() - 1)) : QString());
    cell.insert(u"moreBackground"_s, kGrey300);
    // An empty list leaves the map without a `chip` key.
    if (entries.isEmpty())
        return;
    const json::JsonValue &first = entries.first();
    if (!multi) {
        const ideas::ValueDecoration d = decorationMatching(field, jsonText(first));
        const auto rule = d.ruleValue();
        cell.insert(u"chip"_s, jpdFieldPresenterChip(rule ? jsonText(*rule) : QString(), paletteLookup(d.backgroundColor)));
        return;
    }
    const ideas::Option option = optionOfValue(field, first);
    const ideas::ValueDecoration d = decorationOfOption(field, option);
    // Three outcomes follow: no colour text gives a grey background and no foreground, a colour
    // found in a palette gives both, and a colour in no palette gives neither.
    const bool hasColour = d.backgroundColor && !d.backgroundColor->isEmpty();
    QVariantMap c = jpdFieldPresenterChip(emojiPrefix(d.emoji) + option.value.value_or(QString()),
                         hasColour ? paletteLookup(d.backgroundColor) : std::nullopt);
    if (!hasColour)
        c.insert(u"background"_s, kGrey400);
    cell.insert(u"chip"_s, c);
}

} // namespace

// Cuts towards zero, so 2.7 gives 2 and -2.7 gives -2. Infinities and NaN are turned away first,
// because converting them to an integer is undefined.
std::optional<qint64> wholePart(const std::optional<json::JsonValue> &value)
{
    const auto real = realOf(value);
    if (!real || !std::isfinite(*real))
        return std::nullopt;
    return qint64(std::trunc(*real));
}

RatingDots ratingDots(const JiraProductDiscoveryField &field, const std::optional<json::JsonValue> &value)
{
    RatingDots dots;
    const auto real = realOf(value);
    const auto n = wholePart(value);
    // The test is on the whole part, so 0.5 gets no dots although it is above zero.
    if (!real || !n || *n == 0)
        return dots;
    // Compares with the uncut number, so a started step fills its dot: 2.5 passes for i = 0, 1 and
    // 2 and fills three. Anything above 4 fills all five.
    for (int i = 0; i < 5; ++i)
        if (i < *real)
            ++dots.filled;
    QString colour;
    if (field.configuration && field.configuration->valueDecorations) {
        for (const ideas::ValueDecoration &d : *field.configuration->valueDecorations) {
            qint64 bound = -1;
            if (d.logic && d.logic->node().isObject()) {
                // Reads a rule of the form {"<=": [3, ...]} and takes the first list item as the
                // bound; any other shape leaves the bound unset.
                d.logic->node().with("<=", [&](const json::Node &list) {
                    if (list.isList() && list.size() > 0) {
                        const auto first = list.items([](const json::Node &i) { return i.toValue(); }).first();
                        if (first.node().isNumber())
                            bound = qint64(first.node().toReal());
                    }
                });
            }
            // The bound is tested for equality with the whole part, not as an upper limit. A value
            // of 3.7 takes the colour of the rule with bound 3, and the first such rule wins.
            if (bound == *n) {
                colour = d.backgroundColor.value_or(QString());
                break;
            }
        }
    }
    // A text that is no colour ends as 0x00FFFFFF, whose alpha byte of 00 makes the dots fully
    // transparent.
    dots.colour = colourFromText(colour.isEmpty() ? u"FFFFF"_s : colour).value_or(0x00FFFFFF);
    return dots;
}

// The same resource is spelled in two ways: QFile wants ":/Orvane/...", a QUrl wants
// "qrc:/Orvane/...", hence the prefix without a colon. A view with no such file gives an empty
// URL.
QUrl jpdFieldViewSource(const QString &viewName)
{
    if (viewName.isEmpty())
        return {};
    const QString path = u":/Orvane/screens/jira_product_discovery_screen/field_widget/"_s + viewName + u".qml"_s;
    if (!QFile::exists(path))
        return {};
    return QUrl(u"qrc"_s + path);
}

QVariantMap presentFieldEntry(const JpdBoardState &state, const JpdFieldEntry &entry, const JpdPresentTexts &texts)
{
    QVariantMap cell;
    const Kind kind = entry.fieldKind;
    // Called once and kept, because each call may use up an identity number.
    const auto request = entry.viewRequest();
    const JiraProductDiscoveryField *field = entry.field.get();
    const bool details = entry.isInIdeaDetails.value_or(false);
    const bool inView = field && field->isInView;
    cell.insert(u"kind"_s, kindName(kind));
    cell.insert(u"viewName"_s, request ? request->view.viewName : QString());
    cell.insert(u"source"_s, request ? jpdFieldViewSource(request->view.viewName) : QUrl());
    cell.insert(u"identity"_s, request ? request->identity : 0);
    cell.insert(u"ideaKey"_s, entry.ideaKey.value_or(QString()));
    cell.insert(u"fieldKey"_s, field ? field->key.value_or(QString()) : QString());
    cell.insert(u"label"_s, field ? field->name.value_or(QString()) : QString());
    cell.insert(u"details"_s, details);
    cell.insert(u"editable"_s, field && field->isEditable);
    cell.insert(u"hasValue"_s, entry.value.has_value() && !entry.value->node().isNull());
    cell.insert(u"value"_s, entry.value ? entry.value->toVariant() : QVariant());
    // The starting rule is that a cell shows in the details or when its field is in view. Cases of
    // the switch may override it.
    bool shown = details || inView;

    // An empty field stands in for a missing one, so the helpers below can take a reference
    // without a null test.
    static const JiraProductDiscoveryField noField;
    const JiraProductDiscoveryField &f = field ? *field : noField;
    switch (kind) {
    case Kind::rating: {
        const RatingDots dots = ratingDots(f, entry.value);
        cell.insert(u"filledDots"_s, dots.filled);
        // fromRgba, unlike fromRgb, keeps the alpha byte that ratingDots may have set to 00.
        cell.insert(u"dotColor"_s, QColor::fromRgba(dots.colour));
        break;
    }
    case Kind::slider:
        // Shows the cut number: 42.9 gives "42", and a value that is no number gives "0".
        cell.insert(u"text"_s, QString::number(wholePart(entry.value).value_or(0)));
        break;
    case Kind::boolean:
        // Only a whole part of 1 is checked, so 1.9 is checked and 2 is not.
        cell.insert(u"checked"_s, wholePart(entry.value).value_or(0) == 1);
        break;
    case Kind::summary:
        // A summary shows even when its field is missing or out of view.
        shown = true;
        cell.insert(u"text"_s, jpdFieldPresenterTextOf(entry.value).value_or(QString()));
        break;
    case Kind::textfield: {
        const QString text = jpdFieldPresenterTextOf(entry.value).value_or(QString());
        cell.insert(u"text"_s, text);
        break;
    }
    case Kind::people: {
        const auto id = jpdFieldPresenterTextOf(entry.value);
        cell.insert(u"unassigned"_s, !id.has_value());
        if (id) {
            std::optional<ideas::JPDUsers> user;
            for (const auto &u : state.users)
                if (u && u->accountId == *id) {
                    user = u;
                    break;
                }
            // An id that matches no user gives an empty name and avatar while `unassigned` stays
            // false, so QML can tell it from a missing id. Without an id the `avatarUrl` key is
            // not set.
            cell.insert(u"avatarUrl"_s, user ? user->avatarUrls.extraLarge.value_or(QString()) : QString());
            cell.insert(u"displayName"_s, user ? user->displayName.value_or(QString()) : QString());
        } else {
            cell.insert(u"displayName"_s, texts.unassigned);
        }
        break;
    }
    case Kind::date: {
        // An absent value leaves the label; a value that is no whole number
        // (or out of range) leaves nothing.
        std::optional<QString> text;
        if (entry.value && entry.value->node().isInteger())
            text = formatJpdDate(entry.value->node().toInt());
        // A null value is let through like an absent one; only a present value that gave no text
        // hides the cell.
        if (entry.value && !entry.value->node().isNull() && !text)
            shown = false;
        cell.insert(u"text"_s, text.value_or(QString()));
        break;
    }
    case Kind::issuekey:
        // Without a key the cell is hidden in the details too.
        if (!jpdFieldPresenterTextOf(entry.value))
            shown = false;
        cell.insert(u"text"_s, jpdFieldPresenterTextOf(entry.value).value_or(QString()));
        break;
    case Kind::issuetype: {
        // Whether the field is in view plays no part for this kind.
        shown = details;
        const QString icon = jpdFieldPresenterTextOf(entry.value).value_or(QString());
        // The suffix is added only to a non-empty address, so a missing icon stays empty and QML
        // can test for it.
        cell.insert(u"iconUrl"_s, icon.isEmpty() ? QString() : QString(icon + u"&format=png"_s));
        break;
    }
    case Kind::linkedIssues:
    case Kind::formula:
    case Kind::vote:
        // Missing links read as "0", while a missing formula or vote stays blank.
        cell.insert(u"text"_s, jpdFieldPresenterTextOf(entry.value).value_or(kind == Kind::linkedIssues ? u"0"_s : QString()));
        break;
    case Kind::labels:
        optionList(cell, f, entry.value, false);
        break;
    case Kind::multicheckboxes:
        optionList(cell, f, entry.value, true);
        break;
    case Kind::select:
        // Without a value there is no `chip` key. A value that matches no option still gets a
        // chip, with an empty text.
        if (entry.value && !entry.value->node().isNull()) {
            const ideas::Option option = optionOfValue(f, *entry.value);
            cell.insert(u"chip"_s, jpdFieldPresenterChip(option.value.value_or(QString()),
                                        paletteLookup(decorationOfOption(f, option).backgroundColor)));
        }
        break;
    case Kind::status: {
        const auto id = jpdFieldPresenterTextOf(entry.value);
        // Outside the details a missing status hides the cell; in the details it stays, with an
        // empty text.
        if (!id && !details)
            shown = false;
        std::optional<ideas::JPDStatus> status;
        if (id)
            for (const auto &s : state.statuses)
                if (s.id == *id) {
                    status = s;
                    break;
                }
        // -1 stands for an unknown status, a status without a category and a category without an
        // id, so the colour functions must accept it.
        const qint64 category = status && status->statusCategory ? status->statusCategory->id.value_or(-1) : -1;
        cell.insert(u"text"_s, status ? status->name.value_or(QString()).toUpper() : QString());
        cell.insert(u"background"_s, CommonFunctions::getStatusColorBackground(int(category)));
        cell.insert(u"foreground"_s, CommonFunctions::getStatusColorForeground(int(category)));
        break;
    }
    default:
        break;
    }
    // Runs for every kind, including those that fell to the default label. `shown` enters the map
    // only afterwards, so a key of that name set during this call would be overwritten.
    presentDetailsKinds(state, entry, cell, shown);
    cell.insert(u"shown"_s, shown);
    return cell;
}

} // namespace orvane::jpd_screen
