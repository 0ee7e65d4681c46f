#include "tests/qml/field_row_fixtures.h"

#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/fields/models/select_field_model.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QMutex>
#include <QQmlEngine>
#include <QQuickImageProvider>

using namespace Qt::Literals::StringLiterals;
using namespace orvane::fields;

namespace orvane::test {

namespace {

QMutex requestsLock;
QStringList requests;

class RecordingSiteProvider : public QQuickImageProvider
{
public:
    RecordingSiteProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString &id, QSize *size, const QSize &requested) override
    {
        {
            QMutexLocker lock(&requestsLock);
            requests.append(id);
        }
        QImage image(requested.isValid() && !requested.isEmpty() ? requested : QSize(44, 44), QImage::Format_ARGB32);
        image.fill(QColor(u"#E5484D"_s));
        if (size)
            *size = image.size();
        return image;
    }
};

std::optional<SelectFieldParam> paramOf(const QVariantMap &s)
{
    if (!s.contains(u"text"_s) && !s.contains(u"imageUrl"_s))
        return std::nullopt;
    const QVariant text = s.value(u"text"_s);
    return SelectFieldParam(text.isNull() ? std::nullopt : std::optional<QString>(text.toString()),
                            s.value(u"imageUrl"_s).toString());
}

} // namespace

void FieldRowFixtures::install(QQmlEngine *engine)
{
    engine->addImageProvider(u"site"_s, new RecordingSiteProvider());
    static FieldRowFixtures *fixtures = new FieldRowFixtures();
    qmlRegisterSingletonInstance("OrvaneTest", 1, 0, "FieldFixtures", fixtures);
}

QStringList FieldRowFixtures::requestedImages() const
{
    QMutexLocker lock(&requestsLock);
    return requests;
}

FieldModelHandle *FieldRowFixtures::wrap(std::shared_ptr<FieldModelBase> model, const QVariantMap &s)
{
    model->setLabelText(s.value(u"label"_s, u"Priority"_s).toString());
    model->setIsRequired(s.value(u"required"_s).toBool());
    if (s.contains(u"description"_s))
        model->setDescription(s.value(u"description"_s).toString());
    if (s.contains(u"disabled"_s))
        model->setIsDisabled(s.value(u"disabled"_s).toBool());
    if (s.value(u"removable"_s).toBool()) {
        model->setRemoveAnotherFieldFunction([this] {
            ++m_removeCalls;
            emit removeCallsChanged();
        });
    }
    auto *handle = new FieldModelHandle(std::move(model));
    QQmlEngine::setObjectOwnership(handle, QQmlEngine::JavaScriptOwnership);
    return handle;
}

FieldModelHandle *FieldRowFixtures::select(const QVariantMap &s)
{
    SelectFieldSettings settings;
    settings.selectFieldParam = paramOf(s);
    if (s.value(u"cascade"_s).toBool())
        settings.fieldType = FieldType::CascadeField;
    return wrap(std::make_shared<SelectFieldModel>(s.value(u"fieldId"_s, u"priority"_s).toString(),
                                                   std::move(settings)),
                s);
}

FieldModelHandle *FieldRowFixtures::multi(const QVariantMap &s)
{
    MultiSelectFieldSettings settings;
    settings.selectFieldParam = paramOf(s);
    return wrap(std::make_shared<MultiSelectFieldModel>(s.value(u"fieldId"_s, u"labels"_s).toString(), std::nullopt,
                                                        FieldValueTypeEnum::Labels, std::move(settings)),
                s);
}

FieldModelHandle *FieldRowFixtures::text(const QVariantMap &s)
{
    return wrap(std::make_shared<CreateTextFieldModel>(s.value(u"fieldId"_s, u"summary"_s).toString()), s);
}

QString FieldRowFixtures::disabledFlag(FieldModelHandle *handle) const
{
    if (!handle)
        return QString();
    const auto flag = handle->model()->isDisabled();
    return !flag ? u"absent"_s : (*flag ? u"true"_s : u"false"_s);
}

QString FieldRowFixtures::pngPath(const QString &name) const
{
    const QString dir = qEnvironmentVariable("ORVANE_PNG_DIR");
    return dir.isEmpty() ? QString() : QDir(dir).filePath(name);
}

} // namespace orvane::test
