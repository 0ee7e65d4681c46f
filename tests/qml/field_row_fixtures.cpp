/*
 * Makes single field models from QML maps and runs two local HTTP servers that note whether each
 * request carried credentials. The first install starts both servers and makes one of them the
 * current account's site, while the other plays a foreign host. All builders except timeTracking
 * end in wrap, which applies the common settings and gives QML a handle that the JavaScript engine
 * owns. Callbacks placed on the models count or list taps in this object and emit a signal, so
 * tests can wait for them.
 */
#include "tests/qml/field_row_fixtures.h"

#include "app/bloc/app_bloc_values.h"
#include "app/core_widgets/fields/models/create_text_field_model.h"
#include "app/core_widgets/fields/models/date_time_field_model.h"
#include "app/core_widgets/fields/models/time_tracking_model.h"
#include "app/core_widgets/fields/models/multi_select_field_model.h"
#include "app/core_widgets/fields/models/select_field_model.h"

#include "app/network/app_service/active_account.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QQmlEngine>
#include <QTcpServer>
#include <QTcpSocket>

using namespace Qt::Literals::StringLiterals;
using namespace orvane::fields;

namespace orvane::test {

namespace {

QByteArray redDot()
{
    QImage image(44, 44, QImage::Format_ARGB32);
    image.fill(QColor(u"#E5484D"_s));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

std::optional<SelectFieldParam> paramOf(const QVariantMap &s)
{
    // With neither key there is no param at all. A text of null gives a param without text, while
    // an empty string is kept as a text.
    if (!s.contains(u"text"_s) && !s.contains(u"imageUrl"_s))
        return std::nullopt;
    const QVariant text = s.value(u"text"_s);
    return SelectFieldParam(text.isNull() ? std::nullopt : std::optional<QString>(text.toString()),
                            s.value(u"imageUrl"_s).toString());
}

} // namespace

void FieldRowFixtures::install(QQmlEngine *engine)
{
    Q_UNUSED(engine);
    // The initializer runs once, so a repeated install registers the same object and does not open
    // new servers.
    static FieldRowFixtures *fixtures = [] {
        auto *f = new FieldRowFixtures();
        f->startServers();
        return f;
    }();
    qmlRegisterSingletonInstance("OrvaneTest", 1, 0, "FieldFixtures", fixtures);
}

void FieldRowFixtures::startServers()
{
    m_site = new QTcpServer(this);
    m_cdn = new QTcpServer(this);
    // No port is given, so the system picks a free one for each server. Addresses therefore have
    // to come from siteUrl and cdnUrl.
    m_site->listen(QHostAddress::LocalHost);
    m_cdn->listen(QHostAddress::LocalHost);
    serve(m_site, u"site"_s);
    serve(m_cdn, u"cdn"_s);

    network::ActiveAccount account;
    // Has to follow listen, since the port in the address is not known earlier.
    account.baseUrl = siteUrl(QString());
    account.authentication = u"Basic dGVzdGVyOnRva2Vu"_s;
    account.authenticationType = u"Basic"_s;
    network::CurrentAccount::set(account);
}

void FieldRowFixtures::serve(QTcpServer *server, const QString &name)
{
    connect(server, &QTcpServer::newConnection, this, [this, server, name] {
        // One signal can stand for several waiting connections, so the loop takes them until none
        // is left.
        while (QTcpSocket *socket = server->nextPendingConnection()) {
            // Each connection has its own buffer, because a request head may arrive in several
            // pieces. The lambda's copy keeps it alive as long as the socket's connection exists.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, name, buffer] {
                *buffer += socket->readAll();
                // Nothing is answered until the blank line that ends the head has arrived. A
                // request body is not looked at.
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QList<QByteArray> lines = buffer->left(end).split('\n');
                buffer->clear();
                // "GET /a.svg HTTP/1.1" gives "/a.svg". value() returns an empty path for a
                // malformed line where an index would be out of range.
                const QByteArray path = lines.value(0).split(' ').value(1);
                bool credential = false;
                for (const QByteArray &line : lines) {
                    // Splitting at the line feed leaves a carriage return, which trimmed removes.
                    // Header names ignore case, hence the lower-case comparison.
                    const QByteArray lower = line.trimmed().toLower();
                    credential = credential || lower.startsWith("authorization:") || lower.startsWith("cookie:");
                }
                // An entry reads like "cdn /a.png anonymous", in the order in which the heads were
                // completed.
                m_requests.append(name + u' ' + QString::fromUtf8(path) + u' '
                                  + (credential ? u"credential"_s : u"anonymous"_s));
                emit requestsChanged();
                // Looks at the whole target, so "/a.svg?s=2" does not end in .svg and is answered
                // with the PNG.
                const bool svg = path.endsWith(".svg");
                const QByteArray body = svg ? QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" "
                                                         "height=\"16\"><rect width=\"16\" height=\"16\" "
                                                         "fill=\"#3A7BD5\"/></svg>")
                                            : redDot();
                // no-store keeps a picture out of HTTP caches; a cached one would be shown without
                // a new entry in m_requests.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + QByteArray(svg ? "image/svg+xml" : "image/png")
                              + "\r\nCache-Control: no-store\r\n"
                              "Connection: close\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                // Closes only after the pending bytes are written, so the answer is not cut short.
                socket->disconnectFromHost();
            });
        }
    });
}

QString FieldRowFixtures::siteUrl(const QString &path) const
{
    return u"http://127.0.0.1:"_s + QString::number(m_site->serverPort()) + path;
}

QString FieldRowFixtures::cdnUrl(const QString &path) const
{
    // Another port is another origin.
    return u"http://127.0.0.1:"_s + QString::number(m_cdn->serverPort()) + path;
}

FieldModelHandle *FieldRowFixtures::wrap(std::shared_ptr<FieldModelBase> model, const QVariantMap &s)
{
    // Runs after the model's constructor and replaces its label, with "Priority" when the test
    // names none, whatever the kind of field.
    model->setLabelText(s.value(u"label"_s, u"Priority"_s).toString());
    model->setIsRequired(s.value(u"required"_s).toBool());
    if (s.contains(u"description"_s))
        model->setDescription(s.value(u"description"_s).toString());
    // Set only when the key is present, so that disabledFlag can still report "absent" for a model
    // nobody touched.
    if (s.contains(u"disabled"_s))
        model->setIsDisabled(s.value(u"disabled"_s).toBool());
    if (s.value(u"removable"_s).toBool()) {
        // Capturing this is fine for any model's lifetime, because the fixture that install makes
        // is never deleted.
        model->setRemoveAnotherFieldFunction([this] {
            ++m_removeCalls;
            emit removeCallsChanged();
        });
    }
    auto *handle = new FieldModelHandle(std::move(model));
    // The handle has no parent and is collected once QML drops it, so C++ code must not keep the
    // pointer.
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
    CreateTextFieldSettings settings;
    settings.isNumber = s.value(u"number"_s).toBool();
    settings.isFloat = s.value(u"float"_s).toBool();
    settings.disableTextField = s.value(u"disableTextField"_s).toBool();
    if (s.contains(u"errors"_s))
        settings.errorMessages = s.value(u"errors"_s).toStringList();
    if (s.contains(u"defaultValue"_s))
        settings.defaultValue = json::JsonValue::fromVariant(s.value(u"defaultValue"_s));
    if (s.contains(u"trailingIcon"_s))
        settings.trailingWidget = TrailingView{s.value(u"trailingIcon"_s).toString()};
    const bool locationButtons = s.value(u"locationButtons"_s).toBool();
    // Comes after the icon, so the location buttons win when a test asks for both.
    if (locationButtons)
        settings.trailingWidget = TrailingView{QString(), true};
    // The callback is installed on request only; otherwise the settings keep their own default.
    if (s.value(u"widgetTap"_s).toBool()) {
        settings.onWidgetTap = [this] {
            ++m_widgetTaps;
            emit widgetTapsChanged();
        };
    }
    auto model = std::make_shared<CreateTextFieldModel>(s.value(u"fieldId"_s, u"summary"_s).toString(),
                                                        std::move(settings));
    // These two callbacks belong to the model and not to its settings, so they are set after it is
    // made and before wrap takes it over.
    if (locationButtons) {
        model->onCurrentLocationTap = [this] {
            m_locationTaps << u"current"_s;
            emit locationTapsChanged();
        };
        model->onPickOnMapTap = [this] {
            m_locationTaps << u"map"_s;
            emit locationTapsChanged();
        };
    }
    return wrap(std::move(model), s);
}

FieldModelHandle *FieldRowFixtures::date(const QVariantMap &s)
{
    DateTimeFieldSettings settings;
    if (s.contains(u"defaultValue"_s))
        settings.defaultValue = json::JsonValue::fromVariant(s.value(u"defaultValue"_s));
    return wrap(std::make_shared<DateTimeFieldModel>(s.value(u"fieldId"_s, u"duedate"_s).toString(),
                                                     s.value(u"dateTime"_s).toBool(), false, std::move(settings)),
                s);
}

FieldModelHandle *FieldRowFixtures::timeTracking(const QVariantMap &s)
{
    ServerValue defaults;
    if (s.contains(u"defaultValue"_s))
        defaults = json::JsonValue::fromVariant(s.value(u"defaultValue"_s));
    // Does not pass through wrap, so label, required, description, disabled and removable have no
    // effect here; only defaultValue is read.
    auto model = std::make_shared<TimeTrackingModel>(std::move(defaults), u"timetracking"_s, u"Time Tracking"_s);
    auto *handle = new FieldModelHandle(std::move(model));
    QQmlEngine::setObjectOwnership(handle, QQmlEngine::JavaScriptOwnership);
    return handle;
}

QString FieldRowFixtures::serverValue(FieldModelHandle *handle) const
{
    if (!handle)
        return QString();
    const ServerValue value = handle->model()->getServerValue();
    // A model without a value gives "absent", while a null handle gives an empty string.
    return value ? QString::fromUtf8(value->serialize()) : u"absent"_s;
}

void FieldRowFixtures::setControllerText(FieldModelHandle *handle, const QString &text)
{
    // A null handle or a model that is not a text field is passed over silently.
    if (auto text_model = handle ? std::dynamic_pointer_cast<CreateTextFieldModel>(handle->model()) : nullptr)
        text_model->textEditingController->setText(text);
}

void FieldRowFixtures::setRightToLeft(bool rightToLeft)
{
    AppBlocValues::setIsRightToLeft(rightToLeft);
}

void FieldRowFixtures::setCloud(bool cloud)
{
    // Changes the one flag and keeps the address and credentials of the current account. With no
    // account it starts from a default one.
    auto account = network::CurrentAccount::get().value_or(network::ActiveAccount{});
    account.isCloud = cloud;
    network::CurrentAccount::set(account);
}

QString FieldRowFixtures::disabledFlag(FieldModelHandle *handle) const
{
    if (!handle)
        return QString();
    // The flag has three states, and unset is reported apart from false.
    const auto flag = handle->model()->isDisabled();
    return !flag ? u"absent"_s : (*flag ? u"true"_s : u"false"_s);
}

QString FieldRowFixtures::pngPath(const QString &name) const
{
    const QString dir = qEnvironmentVariable("ORVANE_PNG_DIR");
    // The folder is not created here, so it must exist before a test saves into it.
    return dir.isEmpty() ? QString() : QDir(dir).filePath(name);
}

} // namespace orvane::test
