/*
 * Gives the search sheet tests a fake Jira site, field models built from QML maps, and a form that
 * logs what is posted to it. start resets the site and the form and makes the site the current
 * account; a test then adds routes, builds models with select and lists them with setFormFields.
 * Rows reach the recording form through m_scope, and the test reads the outcome back as plain
 * strings. start has to come before route and pictureRoute, which use the site directly.
 */
#include "tests/qml/search_sheet_fixtures.h"

#include "app/core_widgets/fields/functions/server_values.h"
#include "app/core_widgets/fields/models/select_field_model.h"
#include "app/network/app_service/api_service.h"
#include "tests/fake_jira/fake_jira.h"
#include "tests/qml/fixture_enums.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QMetaEnum>
#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;
using namespace orvane::fields;

namespace orvane::test {

namespace {

FieldItem itemOf(const QVariant &value)
{
    return FieldItem(json::JsonValue::fromVariant(value));
}

} // namespace

// Position 2 with a model for customfield_1 is logged as "2 customfield_1". A null model leaves
// the id empty, so the entry ends in the space.
void RecordingForm::updateField(int position, FieldModelPtr model)
{
    posts << QString::number(position) + u' ' + (model ? model->fieldId() : QString());
}

void SearchSheetFixtures::install(QQmlEngine *engine)
{
    Q_UNUSED(engine);
    static auto *fixtures = new SearchSheetFixtures();
    qmlRegisterSingletonInstance("OrvaneTest", 1, 0, "SheetFixtures", fixtures);
}

SearchSheetFixtures::SearchSheetFixtures()
{
    // The scope is a member, so the engine must never delete it. It points at m_form, which is
    // declared before it and is therefore destroyed after it.
    QQmlEngine::setObjectOwnership(&m_scope, QQmlEngine::CppOwnership);
    m_scope.setForm(ScreensEnum::CreateScreen, &m_form);
}

SearchSheetFixtures::~SearchSheetFixtures() = default;

void SearchSheetFixtures::start(bool cloud)
{
    if (!m_jira)
        m_jira = std::make_unique<fake::FakeJira>();
    // Taken once between stops, so a repeated start cannot save the fake account as the one to
    // restore.
    if (!m_started)
        m_previous = network::CurrentAccount::get();
    m_started = true;
    // Drops the routes of an earlier start, so a test adds its own after this call.
    m_jira->setRoutes({});
    m_jira->clearRequests();
    m_form.posts.clear();
    m_form.relayouts = 0;
    m_form.list.clear();
    m_widgetTaps = 0;
    // Covers relayouts too, as both properties notify through this signal.
    emit postsChanged();
    network::ActiveAccount account;
    account.baseUrl = m_jira->httpUrl();
    account.authentication = u"Basic dXNlcjpzM2NyZXQ="_s;
    account.authenticationType = u"Basic"_s;
    account.username = u"user"_s;
    account.isCloud = cloud;
    network::CurrentAccount::set(account);
    network::ApiService service(account.baseUrl);
}

void SearchSheetFixtures::stop()
{
    if (!m_started)
        return;
    m_started = false;
    network::CurrentAccount::set(m_previous);
    if (m_previous)
        network::ApiService service(m_previous->baseUrl);
}

void SearchSheetFixtures::route(const QString &path, const QString &body, const QString &query, int delayMs)
{
    fake::Route r = fake::Route::json(u"GET"_s, path, 200, body.toUtf8());
    if (!query.isEmpty())
        r.query = query;
    r.delayMs = delayMs;
    m_jira->addRoute(r);
}

void SearchSheetFixtures::pictureRoute(const QString &path, const QString &color)
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(color));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(0, 0, 48, 48);
    painter.end();
    // Slashes are flattened so that the file lands directly in the site's folder: /img/a.png is
    // stored as _img_a.png. Paths that differ just in / and _ would share one file. The copy is
    // needed because replace changes the string in place.
    const QString file = m_jira->folder() + u'/' + QString(path).replace(u'/', u'_');
    image.save(file, "PNG");
    fake::Route r;
    r.path = path;
    r.headers = {{u"Content-Type"_s, u"image/png"_s}};
    r.bodyFile = file;
    m_jira->addRoute(r);
}

// Duplicates are dropped and the first occurrence is kept, so the list shows which requests came
// and in what order, not how often. A request without a query still ends in a question mark, as in
// "/rest/x?".
QStringList SearchSheetFixtures::requests() const
{
    QStringList out;
    if (m_jira) {
        for (const auto &r : m_jira->requests())
            out << r.path + u'?' + r.query;
        out.removeDuplicates(); // a request sent again on a closed kept-alive connection
    }
    return out;
}

QString SearchSheetFixtures::siteUrl(const QString &pathAndQuery) const
{
    return m_jira ? m_jira->httpUrl() + pathAndQuery : QString();
}

FieldModelHandle *SearchSheetFixtures::select(const QVariantMap &s)
{
    SelectFieldSettings settings;
    settings.labelText = s.value(u"label"_s, u"Field"_s).toString();
    // An unknown enum name leaves the setting unset instead of failing, so a typo in a test looks
    // the same as leaving the key out.
    settings.apiType = enumOf<FieldApiTypeEnum>(s.value(u"apiType"_s));
    settings.valueType = enumOf<FieldValueTypeEnum>(s.value(u"valueType"_s));
    settings.isLocalSearch = s.value(u"local"_s, false).toBool();
    // The address is built from the running site, so start must come before select; without a site
    // it would be empty.
    if (s.contains(u"url"_s))
        settings.autoCompleteUrl = siteUrl(s.value(u"url"_s).toString());
    for (const QVariant &item : s.value(u"items"_s).toList())
        settings.items.append(itemOf(item));
    for (const QVariant &entry : s.value(u"projects"_s).toList()) {
        const QVariantMap p = entry.toMap();
        responses::project_meta_data::ProjectMetaData project;
        // The id falls back to the key: {key: "DEMO", name: "Demo"} gets the id "DEMO". Projects
        // follow any plain items in the list.
        project.id = p.value(u"id"_s, p.value(u"key"_s)).toString();
        project.key = p.value(u"key"_s).toString();
        project.name = p.value(u"name"_s).toString();
        project.label = p.value(u"section"_s).toString();
        settings.items.append(FieldItem(project));
    }
    if (s.contains(u"sections"_s))
        settings.sections = s.value(u"sections"_s).toStringList();
    if (s.contains(u"references"_s))
        settings.references = s.value(u"references"_s).toStringList();
    settings.updateBlock = s.value(u"updateBlock"_s, true).toBool();
    auto model = std::make_shared<SelectFieldModel>(s.value(u"fieldId"_s, u"customfield_1"_s).toString(),
                                                    std::move(settings));
    // Matches the screen under which the constructor registered the recording form in the scope.
    model->setScreensType(ScreensEnum::CreateScreen);
    if (s.contains(u"serverValue"_s))
        model->setServerValue(json::JsonValue::parse(s.value(u"serverValue"_s).toString().toUtf8()).rightValue());
    if (s.value(u"widgetTap"_s).toBool())
        model->onWidgetTap = [this] { ++m_widgetTaps; };
    // Parented to the fixtures and kept out of JavaScript ownership, so the handle outlives the
    // test that made it; stop does not free it.
    auto *handle = new FieldModelHandle(model, this);
    QQmlEngine::setObjectOwnership(handle, QQmlEngine::CppOwnership);
    return handle;
}

void SearchSheetFixtures::setFormFields(const QVariantList &handles)
{
    m_form.list.clear();
    for (const QVariant &h : handles) {
        // Entries that are not handles are skipped, which closes the gap: [a, null, b] puts b at
        // position 1, not 2.
        if (auto *handle = qobject_cast<FieldModelHandle *>(h.value<QObject *>()))
            m_form.list.append(handle->model());
    }
}

QString SearchSheetFixtures::serverValue(FieldModelHandle *handle) const
{
    const ServerValue value = handle ? handle->model()->getServerValue() : std::nullopt;
    return value ? QString::fromUtf8(value->serialize()) : u"absent"_s;
}

QString SearchSheetFixtures::displayText(FieldModelHandle *handle) const
{
    // Two levels can be missing, the display value and the text inside it, and a null handle
    // counts as the first. Each gives "absent".
    const auto shown = handle ? handle->model()->getDisplayValue() : std::nullopt;
    return shown && shown->value() ? *shown->value() : u"absent"_s;
}

// The name must bring its own extension, since nothing is appended here.
QString SearchSheetFixtures::pngPath(const QString &name) const
{
    const QByteArray dir = qgetenv("ORVANE_PNG_DIR");
    if (dir.isEmpty())
        return QString();
    QDir().mkpath(QString::fromLocal8Bit(dir));
    return QString::fromLocal8Bit(dir) + u'/' + name;
}

} // namespace orvane::test
