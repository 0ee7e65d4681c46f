#include "app/app_util/app_clock.h"
#include "app/core_widgets/fields/configs/create_date_time_field_editor.h"
#include "app/core_widgets/fields/configs/date_time_formats.h"
#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/date_time_field_model.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::fields;
using json::JsonValue;

namespace {

// The process runs in the given zone while the object lives.
class ScopedZone
{
public:
    explicit ScopedZone(const char *zone) : m_old(qgetenv("TZ")), m_hadOld(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedZone()
    {
        if (m_hadOld)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_hadOld;
};

class DateTimeFieldEditorRecordingForm : public QObject, public FieldForm
{
public:
    QList<std::pair<int, FieldModelPtr>> updates;
    void updateField(int position, FieldModelPtr model) override { updates.append({position, std::move(model)}); }
    FieldModelList fieldList() const override { return {}; }
    std::optional<QString> projectId() const override { return std::nullopt; }
    std::optional<QString> issueTypeId() const override { return std::nullopt; }
    std::optional<QString> issueKey() const override { return std::nullopt; }
    void relayout() override {}
};

std::optional<QString> serverText(const DateTimeFieldModel &model)
{
    const ServerValue &value = model.getServerValue();
    return value ? std::optional<QString>(value->node().toText()) : std::nullopt;
}

} // namespace

TEST(DateTimeFormatsTest, PickedTimesCarryTheOffsetTheyAreShownIn)
{
    struct Case {
        const char *zone;
        QString sent;
    };
    const Case cases[] = {
        {"UTC", u"2024-05-17T14:30:00.000+0000"_s},
        {"Europe/Berlin", u"2024-05-17T14:30:00.000+0200"_s},
        {"America/St_Johns", u"2024-05-17T14:30:00.000-0230"_s},
    };
    for (const Case &c : cases) {
        ScopedZone zone(c.zone);
        const QDateTime picked(QDate(2024, 5, 17), QTime(14, 30), Qt::LocalTime);
        EXPECT_EQ(dateTimeServerText(picked, true), c.sent) << c.zone;
        EXPECT_EQ(dateTimeDisplayText(picked, true), u"5/17/2024 2:30 PM"_s) << c.zone;
        EXPECT_EQ(dateTimeServerText(picked, false), u"2024-05-17"_s) << c.zone;
        EXPECT_EQ(dateTimeDisplayText(picked, false), u"5/17/2024"_s) << c.zone;
        // The same instant read back is the one picked.
        const auto back = readDateDefault(JsonValue::fromText(c.sent));
        ASSERT_TRUE(back) << c.zone;
        EXPECT_EQ(back->toMSecsSinceEpoch(), picked.toMSecsSinceEpoch()) << c.zone;
    }
}

TEST(DateTimeFieldEditorTest, DefaultsUnderTwoZones)
{
    struct Case {
        const char *zone;
        ServerValue defaultValue;
        bool isDateAndTime;
        std::optional<QString> sent;
        QString shown;
    };
    const Case cases[] = {
        {"UTC", JsonValue::fromInt(0), true, u"1970-01-01T00:00:00.000+0000"_s, u"1/1/1970 12:00 AM"_s},
        {"Europe/Berlin", JsonValue::fromInt(0), true, u"1970-01-01T01:00:00.000+0100"_s, u"1/1/1970 1:00 AM"_s},
        {"Europe/Berlin", JsonValue::fromText(u"2024-05-17"_s), false, u"2024-05-17"_s, u"5/17/2024"_s},
        {"Europe/Berlin", JsonValue::fromText(u"2024-05-17"_s), true, u"2024-05-17T00:00:00.000+0200"_s,
         u"5/17/2024 12:00 AM"_s},
        // A default with an offset keeps its UTC fields.
        {"Europe/Berlin", JsonValue::fromText(u"2024-05-17T14:30:00.000+0200"_s), true,
         u"2024-05-17T12:30:00.000+0000"_s, u"5/17/2024 12:30 PM"_s},
        {"UTC", JsonValue::fromText(u"2024-05-17T14:30:00Z"_s), true, u"2024-05-17T14:30:00.000+0000"_s,
         u"5/17/2024 2:30 PM"_s},
        {"UTC", JsonValue::fromText(u"next tuesday"_s), true, std::nullopt, u"Select a date"_s},
        {"UTC", JsonValue::fromFlag(true), false, std::nullopt, u"Select a date"_s},
    };
    for (const Case &c : cases) {
        ScopedZone zone(c.zone);
        auto model = std::make_shared<DateTimeFieldModel>(u"duedate"_s, c.isDateAndTime, false,
                                                          DateTimeFieldSettings{.defaultValue = c.defaultValue});
        FieldModelHandle handle(model);
        CreateDateTimeFieldEditor editor;
        editor.setModel(&handle);
        EXPECT_EQ(serverText(*model), c.sent) << c.zone << " " << c.shown.toStdString();
        EXPECT_EQ(handle.middleText(), c.shown) << c.zone;
        EXPECT_EQ(handle.middleIsHint(), !c.sent) << c.zone;
        EXPECT_EQ(editor.showClear(), c.sent.has_value()) << c.zone;
    }

    // A value already set wins over the default.
    auto prefilled = std::make_shared<DateTimeFieldModel>(
        u"duedate"_s, false, false, DateTimeFieldSettings{.defaultValue = JsonValue::fromText(u"2024-05-17"_s)});
    prefilled->setServerValue(JsonValue::fromText(u"2023-01-02"_s));
    FieldModelHandle handle(prefilled);
    CreateDateTimeFieldEditor editor;
    editor.setModel(&handle);
    EXPECT_EQ(serverText(*prefilled), u"2023-01-02"_s);
}

TEST(DateTimeFieldEditorTest, PicksAndClearsArePosted)
{
    ScopedZone zone("Europe/Berlin");
    DateTimeFieldEditorRecordingForm form;
    FieldFormScope scope;
    scope.setForm(ScreensEnum::EditScreen, &form);

    auto model = std::make_shared<DateTimeFieldModel>(u"customfield_3"_s, true, true);
    model->setScreensType(ScreensEnum::EditScreen);
    FieldModelHandle handle(model);
    CreateDateTimeFieldEditor editor;
    editor.setModel(&handle);
    editor.setFormScope(&scope);
    editor.setProperty("position", 4);
    EXPECT_EQ(editor.initialYear(), AppClock::today().year()) << "today when nothing is remembered";

    editor.pick(2024, 5, 17, 14, 30);
    EXPECT_EQ(serverText(*model), u"2024-05-17T14:30:00.000+0200"_s);
    EXPECT_EQ(handle.middleText(), u"5/17/2024 2:30 PM"_s);
    EXPECT_FALSE(handle.middleIsHint());
    ASSERT_EQ(form.updates.size(), 1);
    EXPECT_EQ(form.updates[0].first, 4);
    EXPECT_EQ(form.updates[0].second.get(), model.get());
    EXPECT_EQ(editor.initialDay(), 17);
    EXPECT_EQ(editor.initialHour(), 14);

    // A cancelled time picker: the day at midnight; the time picked before stays remembered.
    editor.pick(2024, 6, 1);
    EXPECT_EQ(serverText(*model), u"2024-06-01T00:00:00.000+0200"_s);
    EXPECT_EQ(editor.initialHour(), 14);
    EXPECT_EQ(editor.initialMonth(), 6);

    EXPECT_TRUE(editor.showClear());
    editor.clear();
    EXPECT_FALSE(model->getServerValue());
    EXPECT_EQ(handle.middleText(), u"Select a date"_s);
    EXPECT_TRUE(handle.middleIsHint());
    EXPECT_FALSE(editor.showClear());
    EXPECT_EQ(form.updates.size(), 3);

    // A date field ignores any time.
    auto date = std::make_shared<DateTimeFieldModel>(u"duedate"_s, false, false);
    FieldModelHandle dateHandle(date);
    CreateDateTimeFieldEditor dateEditor;
    dateEditor.setModel(&dateHandle);
    dateEditor.pick(2024, 5, 17, 9, 5);
    EXPECT_EQ(serverText(*date), u"2024-05-17"_s);
    EXPECT_EQ(dateHandle.middleText(), u"5/17/2024"_s);
    dateEditor.pick(2024, 2, 30);
    EXPECT_EQ(serverText(*date), u"2024-05-17"_s) << "no such day";
}

TEST(DateTimeFieldModelTest, textFormEqualityAndHashFollowTheComparedFields)
{
    auto make = [] {
        DateTimeFieldSettings settings;
        settings.fieldType = FieldType::DateField;
        settings.labelText = u"Due"_s;
        DateTimeFieldModel model(u"duedate"_s, false, true, settings);
        model.setScreensType(ScreensEnum::CreateScreen);
        model.setServerValue(JsonValue::fromText(u"2024-05-17"_s));
        model.selectFieldParam = SelectFieldParam(u"2024-05-17"_s, QString());
        return model;
    };
    const DateTimeFieldModel base = make();
    EXPECT_EQ(base.toString(),
              u"DateTimeFieldModel(isDateAndTime: false, defaultSelectFieldParam: Name : Select a date, "
              u"errorMessages: [], fieldType: FieldType.DateField, id: duedate, isRequired: true, items: [], "
              u"labelText: Due, leadingWidget: null, middleWidget: null, onWidgetTap: null, "
              u"selectFieldParam: Name : 2024-05-17, serverValue: 2024-05-17, trailingWidget: null, "
              u"screensType: ScreensEnum.CreateScreen)"_s);

    struct Case {
        const char *name;
        std::function<void(DateTimeFieldModel &)> change;
        bool equal;
    };
    const QList<Case> cases{
        {"nothing", [](DateTimeFieldModel &) {}, true},
        {"description is not compared", [](DateTimeFieldModel &m) { m.setDescription(u"help"_s); }, true},
        {"disabled is not compared", [](DateTimeFieldModel &m) { m.setIsDisabled(true); }, true},
        {"day and time", [](DateTimeFieldModel &m) { m.isDateAndTime = true; }, false},
        {"kind", [](DateTimeFieldModel &m) { m.setFieldType(FieldType::DateTimeField); }, false},
        {"label", [](DateTimeFieldModel &m) { m.setLabelText(u"Start"_s); }, false},
        {"value", [](DateTimeFieldModel &m) { m.setServerValue(JsonValue::fromText(u"2024-05-18"_s)); }, false},
        {"no value", [](DateTimeFieldModel &m) { m.setServerValue(std::nullopt); }, false},
        {"form", [](DateTimeFieldModel &m) { m.setScreensType(ScreensEnum::EditScreen); }, false},
        {"errors", [](DateTimeFieldModel &m) { m.errorMessages = {u"bad"_s}; }, false},
        {"shown pair", [](DateTimeFieldModel &m) { m.selectFieldParam = selectDatePlaceholder(); }, false},
    };
    for (const Case &c : cases) {
        DateTimeFieldModel other = make();
        c.change(other);
        EXPECT_EQ(other == base, c.equal) << c.name;
        if (c.equal)
            EXPECT_EQ(qHash(other), qHash(base)) << c.name;
        else
            EXPECT_NE(qHash(other), qHash(base)) << c.name;
    }
}
