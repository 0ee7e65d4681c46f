/*
 * Checks typed input and answers with a hint about the expected form. unreadableInputs walks a
 * form's fields and asks unreadableInputHint about each one, which recognises number and
 * time-tracking models by their run-time type. Other models have no check here and yield no hint.
 */
#include "app/core_widgets/fields/functions/unreadable_input.h"

#include "app/app_localization/app_localization.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/core_widgets/fields/models/time_tracking_model.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

namespace {

QString text(const QString &key, const QString &fallback)
{
    return localization::AppLocalization::current()->text(key, fallback);
}

// The estimate `key` of a time-tracking value as typed; empty when absent.
QString estimateText(const ServerValue &value, std::string_view key)
{
    if (!value || value->kind() != json::Kind::Object)
        return QString();
    return value->node()
        .with(key, [](const json::Node &v) -> std::optional<QString> {
            // An estimate held as anything but text, such as a number, reads as empty and so
            // raises no hint.
            return v.isText() ? std::optional<QString>(v.toText()) : std::nullopt;
        })
        .value_or(QString());
}

bool unreadableEstimate(const QString &typed)
{
    // Blank input means no estimate was given, which is allowed; isDuration alone would reject it.
    return !typed.trimmed().isEmpty() && !isDuration(typed);
}

} // namespace

bool isDuration(const QString &text)
{
    // The anchors make the whole text count. "2w4d" and "1.5h" match; "5" lacks a unit, ".5h"
    // lacks a leading digit, and "2H" fails because units are lower case. Order and repetition of
    // units are not checked.
    static const QRegularExpression re(u"^\\s*([0-9]+([.][0-9]+)?[wdhm])(\\s*[0-9]+([.][0-9]+)?[wdhm])*\\s*$"_s);
    return re.match(text).hasMatch();
}

QString wholeNumberHint() { return text(u"enterAWholeNumber"_s, u"Enter a whole number, for example 5"_s); }

QString numberHint() { return text(u"enterANumber"_s, u"Enter a number, for example 2.5"_s); }

QString durationHint() { return text(u"enterADuration"_s, u"Enter a duration such as 2w 4d 6h 45m"_s); }

std::optional<QString> unreadableInputHint(const MainFieldsInterface &model)
{
    if (const auto *number = dynamic_cast<const CreateTextFieldModel *>(&model)) {
        if (!number->holdsUnreadableNumber())
            return std::nullopt;
        return number->isFloat ? numberHint() : wholeNumberHint();
    }
    if (const auto *tracking = dynamic_cast<const TimeTrackingModel *>(&model)) {
        const ServerValue value = tracking->getServerValue();
        // One bad estimate is enough, and two still give a single hint.
        if (unreadableEstimate(estimateText(value, "originalEstimate")) ||
            unreadableEstimate(estimateText(value, "remainingEstimate")))
            return durationHint();
    }
    return std::nullopt;
}

QStringList unreadableInputs(const FieldModelList &fields)
{
    QStringList found;
    for (const auto &field : fields) {
        // Null entries in the list are skipped, since the next step dereferences the field.
        if (!field)
            continue;
        if (const auto hint = unreadableInputHint(*field))
            found << field->getLabelText() + u": "_s + *hint;
    }
    return found;
}

} // namespace orvane::fields
