/*
 * Builds choice-field models from QML maps or JSON text and hands each one to QML in a handle that
 * belongs to the fixture. One scope holds two recording forms, for the create and the edit screen,
 * and each model is given its screen type before QML sees it. The linked-issue model comes from a
 * coroutine, so a test calls buildLinked and then polls linked until it is no longer null. The
 * remaining methods read a model back after an editor has worked on it.
 */
#include "tests/qml/choice_field_fixtures.h"

#include "app/app_util/dynamic_item_builder/dynamic_item_builder.h"
#include "app/core/coro.h"
#include "app/core_widgets/fields/integrations/app_field_integrations.h"
#include "app/core_widgets/fields/integrations/multi_level_cascade_field.h"
#include "app/core_widgets/fields/models/cascade_field_model.h"
#include "app/core_widgets/fields/models/linked_issue_field_model.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/network/app_service/active_account.h"
#include "tests/qml/fixture_enums.h"

#include <QMetaEnum>
#include <QPointer>
#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;
using namespace orvane::fields;

namespace orvane::test {

namespace {

FieldItems itemsOf(const QVariant &list)
{
    FieldItems out;
    // A key missing from the settings arrives as an invalid variant and gives an empty list.
    for (const QVariant &v : list.toList())
        out.append(FieldItem(json::JsonValue::fromVariant(v)));
    return out;
}

QString siteUrl(const QString &path)
{
    const auto account = network::CurrentAccount::get();
    // The two parts are joined as they are, so the path has to bring its own leading slash. With
    // no current account the path comes back alone.
    return account ? account->baseUrl + path : path;
}

FieldModelHandle *handleOf(FieldModelPtr model, QObject *owner)
{
    auto *handle = new FieldModelHandle(std::move(model), owner);
    // The handle is a child of the owner, so the JavaScript collector must not delete it. Handles
    // pile up until the fixture itself goes.
    QQmlEngine::setObjectOwnership(handle, QQmlEngine::CppOwnership);
    return handle;
}

responses::create_meta_response::SingleIssueField fieldOf(const QString &json)
{
    return responses::create_meta_response::SingleIssueField::fromJson(
        json::JsonValue::parse(json.toUtf8()).rightValue().node());
}

// The parameters are taken by value because they have to live in the coroutine's frame across the
// await; references to the caller's temporaries would dangle by then.
QCoro::Task<> buildLinkedField(QPointer<ChoiceFieldFixtures> self, responses::create_meta_response::SingleIssueField field,
                               QString linkedKey, std::function<void(FieldModelPtr)> done)
{
    AppFieldIntegrations builders;
    QStringList preset;
    if (!linkedKey.isEmpty())
        preset << linkedKey;
    const auto pickers = co_await builders.linkedIssuePickers(field, preset);
    // The fixture may be gone when the await resumes. If it is, or if no pickers came back, done
    // is not called and linked stays null.
    if (!self || !pickers)
        co_return;
    // An empty key means no linked issue and becomes nullopt here, just as it left the preset list
    // empty above.
    auto model = std::make_shared<LinkedIssueFieldModel>(linkedKey.isEmpty() ? std::nullopt : std::optional<QString>(linkedKey),
                                                         u"issuelinks"_s, pickers->linkTypeModel, pickers->issuesModel);
    model->setScreensType(ScreensEnum::CreateScreen);
    done(model);
}

} // namespace

void ChoiceFieldFixtures::install(QQmlEngine *engine)
{
    Q_UNUSED(engine);
    // The static pointer makes a repeated install register the same object again.
    static auto *fixtures = new ChoiceFieldFixtures();
    qmlRegisterSingletonInstance("OrvaneTest", 1, 0, "ChoiceFixtures", fixtures);
}

ChoiceFieldFixtures::ChoiceFieldFixtures()
{
    // The scope is a plain member and not a heap object, so the engine must never try to delete
    // it.
    QQmlEngine::setObjectOwnership(&m_scope, QQmlEngine::CppOwnership);
    m_scope.setForm(ScreensEnum::CreateScreen, &m_create);
    m_scope.setForm(ScreensEnum::EditScreen, &m_edit);
}

void ChoiceFieldFixtures::reset()
{
    m_create.posts.clear();
    m_edit.posts.clear();
    emit postsChanged();
}

FieldModelHandle *ChoiceFieldFixtures::multi(const QVariantMap &s)
{
    MultiSelectFieldSettings settings;
    settings.apiType = enumOf<FieldApiTypeEnum>(s.value(u"apiType"_s));
    settings.isLocalSearch = s.value(u"local"_s, false).toBool();
    if (s.contains(u"url"_s))
        settings.autoCompleteUrl = siteUrl(s.value(u"url"_s).toString());
    settings.items = itemsOf(s.value(u"items"_s));
    if (s.contains(u"defaults"_s))
        settings.defaultValues = itemsOf(s.value(u"defaults"_s));
    // Labels need the field type switched as well as the API type; the test is made on the key
    // name passed from QML.
    if (s.value(u"apiType"_s).toString() == u"GetLabels"_s)
        settings.fieldType = FieldType::LabelField;
    auto model = std::make_shared<MultiSelectFieldModel>(s.value(u"fieldId"_s, u"customfield_1"_s).toString(),
                                                         s.value(u"label"_s, u"Field"_s).toString(),
                                                         enumOf<FieldValueTypeEnum>(s.value(u"valueType"_s)),
                                                         std::move(settings));
    // The test may choose the screen here, while the other builders always use CreateScreen.
    model->setScreensType(enumOf<ScreensEnum>(s.value(u"screen"_s, u"CreateScreen"_s)));
    return handleOf(model, this);
}

FieldModelHandle *ChoiceFieldFixtures::cascade(const QVariantMap &s)
{
    ServerValue value;
    if (s.contains(u"value"_s))
        value = json::JsonValue::fromVariant(s.value(u"value"_s));
    auto model = std::make_shared<CascadeFieldModel>(value, s.value(u"fieldId"_s, u"customfield_4"_s).toString(),
                                                     s.value(u"required"_s, false).toBool(), itemsOf(s.value(u"items"_s)),
                                                     s.value(u"label"_s, u"Area"_s).toString());
    model->setScreensType(ScreensEnum::CreateScreen);
    return handleOf(model, this);
}

FieldModelHandle *ChoiceFieldFixtures::multiLevel(const QString &fieldJson)
{
    auto model = MultiLevelCascadeField(fieldOf(fieldJson), nullptr).getMultiLevelCascadeField();
    model->setScreensType(ScreensEnum::CreateScreen);
    return handleOf(model, this);
}

void ChoiceFieldFixtures::buildLinked(const QString &fieldJson, const QString &linkedKey)
{
    // Cleared first, so that polling can't pick up the model of an earlier call. The old handle
    // stays alive as a child of the fixture.
    m_linked = nullptr;
    QPointer<ChoiceFieldFixtures> self(this);
    runDetached(buildLinkedField(self, fieldOf(fieldJson), linkedKey,
                                 [self](FieldModelPtr model) {
                                     if (self)
                                         self->m_linked = handleOf(std::move(model), self);
                                 }),
                u"linked-issue field"_s);
}

QString ChoiceFieldFixtures::serverValue(FieldModelHandle *handle) const
{
    // A null handle and a model without a value both read "absent", which differs from the text of
    // a JSON null.
    const ServerValue value = handle ? handle->model()->getServerValue() : std::nullopt;
    return value ? QString::fromUtf8(value->serialize()) : u"absent"_s;
}

QStringList ChoiceFieldFixtures::chosenNames(FieldModelHandle *handle) const
{
    QStringList out;
    // A handle around another kind of model fails the cast and gives an empty list.
    auto model = handle ? std::dynamic_pointer_cast<MultiSelectFieldModel>(handle->model()) : nullptr;
    if (model) {
        for (const FieldItem &item : std::as_const(*model->selectedItems))
            out << app_util::DynamicItemBuilder::checkTypeAndReturnName(item);
    }
    return out;
}

bool ChoiceFieldFixtures::isUpdated(FieldModelHandle *handle) const
{
    return handle && handle->model()->isUpdated();
}

} // namespace orvane::test
