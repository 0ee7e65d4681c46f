#include "app/core_widgets/fields/models/date_time_field_model.h"

#include "app/app_localization/app_localization.h"
#include "app/core_widgets/fields/functions/server_values.h"

#include <QHashFunctions>
#include <QMetaEnum>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

SelectFieldParam selectDatePlaceholder()
{
    return SelectFieldParam(localization::AppLocalization::current()->text(u"selectADate"_s, u"Select a date"_s),
                            QString());
}

DateTimeFieldModel::DateTimeFieldModel(QString fieldId, bool isDateAndTime_, bool isRequired,
                                       DateTimeFieldSettings s)
    : FieldModelBase(std::move(fieldId))
{
    isDateAndTime = isDateAndTime_;
    m_isRequired = isRequired;
    m_defaultValue = std::move(s.defaultValue);
    m_description = std::move(s.description);
    m_fieldType = s.fieldType;
    m_items = std::move(s.items);
    m_labelText = std::move(s.labelText);
    defaultSelectFieldParam = selectDatePlaceholder();
    selectFieldParam = selectDatePlaceholder();
    trailingIcon = selectFieldRightIconName();
}

void DateTimeFieldModel::clearValue()
{
    m_serverValue.reset();
    selectFieldParam = defaultSelectFieldParam;
}

MiddleView DateTimeFieldModel::getMiddleWidget() const
{
    static const QStringList hints{u"Select a date"_s, u"Select a value"_s, u"Select a Project"_s,
                                   u"Select an IssueType"_s};
    MiddleView view;
    const std::optional<QString> &text = selectFieldParam.value();
    view.text = text.value_or(localization::AppLocalization::current()->text(u"selectValue"_s, u"Select a value"_s));
    view.isHint = !text || hints.contains(*text) || *text == defaultSelectFieldParam.value();
    return view;
}

std::optional<TrailingView> DateTimeFieldModel::getTrailingWidget() const
{
    if (trailingIcon.isEmpty())
        return std::nullopt;
    return TrailingView{trailingIcon};
}

namespace {

const QString kNull = u"null"_s;

template <class E>
QString enumText(const char *prefix, std::optional<E> value)
{
    if (!value)
        return kNull;
    return QString::fromLatin1(prefix) + u'.' +
           QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(static_cast<int>(value.value())));
}

QString valueText(const ServerValue &value)
{
    return value ? textForm(*value).value_or(kNull) : kNull;
}

QString itemsText(const FieldItems &items)
{
    QStringList parts;
    for (const FieldItem &item : items)
        parts.append(textForm(fieldItemToJson(item)).value_or(kNull));
    return u'[' + parts.join(u", "_s) + u']';
}

} // namespace

QString DateTimeFieldModel::toString() const
{
    return u"DateTimeFieldModel(isDateAndTime: "_s + (isDateAndTime ? u"true"_s : u"false"_s) +
           u", defaultSelectFieldParam: "_s + defaultSelectFieldParam.toString() + u", errorMessages: ["_s +
           errorMessages.join(u", "_s) + u"], fieldType: "_s + enumText("FieldType", m_fieldType) + u", id: "_s +
           m_fieldId + u", isRequired: "_s + (m_isRequired ? u"true"_s : u"false"_s) + u", items: "_s +
           itemsText(m_items) + u", labelText: "_s + m_labelText.value_or(kNull) +
           u", leadingWidget: null, middleWidget: null, onWidgetTap: null, selectFieldParam: "_s +
           selectFieldParam.toString() + u", serverValue: "_s + valueText(m_serverValue) +
           u", trailingWidget: null, screensType: "_s + enumText("ScreensEnum", m_screensType) + u')';
}

bool DateTimeFieldModel::operator==(const DateTimeFieldModel &o) const
{
    return isDateAndTime == o.isDateAndTime && m_fieldType == o.m_fieldType && m_fieldId == o.m_fieldId &&
           m_isRequired == o.m_isRequired && m_items == o.m_items && m_labelText == o.m_labelText &&
           m_serverValue == o.m_serverValue && m_screensType == o.m_screensType && errorMessages == o.errorMessages &&
           defaultSelectFieldParam == o.defaultSelectFieldParam && selectFieldParam == o.selectFieldParam;
}

size_t qHash(const DateTimeFieldModel &m, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, m.isDateAndTime);
    seed = combine(seed, m.fieldType() ? int(*m.fieldType()) : -1);
    seed = combine(seed, m.fieldId());
    seed = combine(seed, m.isRequired());
    seed = combine(seed, itemsText(m.items()));
    seed = combine(seed, m.labelText().value_or(kNull));
    seed = combine(seed, valueText(m.getServerValue()));
    seed = combine(seed, m.screensType() ? int(*m.screensType()) : -1);
    seed = combine(seed, m.errorMessages);
    seed = combine(seed, m.defaultSelectFieldParam.toString());
    seed = combine(seed, m.selectFieldParam.toString());
    return seed;
}

} // namespace orvane::fields
