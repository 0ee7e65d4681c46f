#pragma once

// The search sheet's Qt Quick Tests: a fake Jira site on 127.0.0.1 made the
// current account, single-choice field models made from QML, and a form that
// records what its rows post.

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/network/app_service/active_account.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QQmlEngine;

namespace orvane::fake {
class FakeJira;
}

namespace orvane::test {

class RecordingForm : public QObject, public fields::FieldForm
{
    Q_OBJECT
public:
    void updateField(int position, fields::FieldModelPtr model) override;
    fields::FieldModelList fieldList() const override { return list; }
    std::optional<QString> projectId() const override { return QStringLiteral("10001"); }
    std::optional<QString> issueTypeId() const override { return QStringLiteral("10004"); }
    std::optional<QString> issueKey() const override { return std::nullopt; }
    void relayout() override { ++relayouts; }

    fields::FieldModelList list;
    QStringList posts; // "position fieldId"
    int relayouts = 0;
};

class SearchSheetFixtures : public QObject
{
    Q_OBJECT
    Q_PROPERTY(orvane::fields::FieldFormScope *scope READ scope CONSTANT)
    Q_PROPERTY(QStringList posts READ posts NOTIFY postsChanged)
    Q_PROPERTY(int relayouts READ relayouts NOTIFY postsChanged)

public:
    static void install(QQmlEngine *engine);
    SearchSheetFixtures();
    ~SearchSheetFixtures() override;

    // Starts the site (once) with no routes, forgets its requests and the
    // form's posts, and makes it the current account of the given kind.
    Q_INVOKABLE void start(bool cloud);
    // Gives the previous account back.
    Q_INVOKABLE void stop();
    // A GET route; `query` empty matches any query.
    Q_INVOKABLE void route(const QString &path, const QString &body, const QString &query = QString(), int delayMs = 0);
    // A PNG picture (a filled circle of `color`) at `path`.
    Q_INVOKABLE void pictureRoute(const QString &path, const QString &color);
    // "path?query" of every request received, in order.
    Q_INVOKABLE QStringList requests() const;
    Q_INVOKABLE QString siteUrl(const QString &pathAndQuery) const;

    // A single-choice model on the create form. Settings: fieldId, label,
    // apiType and valueType (enum key names), url (a path on the site),
    // local, items (list of maps), projects ([{key, name, section}]),
    // sections, updateBlock, references, widgetTap (counts taps).
    Q_INVOKABLE orvane::fields::FieldModelHandle *select(const QVariantMap &settings);
    // Puts the handles' models into the form's list, in order.
    Q_INVOKABLE void setFormFields(const QVariantList &handles);
    Q_INVOKABLE QString serverValue(orvane::fields::FieldModelHandle *handle) const;
    Q_INVOKABLE QString displayText(orvane::fields::FieldModelHandle *handle) const;
    Q_INVOKABLE int widgetTaps() const { return m_widgetTaps; }
    Q_INVOKABLE QString pngPath(const QString &name) const;

    fields::FieldFormScope *scope() { return &m_scope; }
    QStringList posts() const { return m_form.posts; }
    int relayouts() const { return m_form.relayouts; }

signals:
    void postsChanged();

private:
    std::unique_ptr<fake::FakeJira> m_jira;
    RecordingForm m_form;
    fields::FieldFormScope m_scope;
    std::optional<network::ActiveAccount> m_previous;
    bool m_started = false;
    int m_widgetTaps = 0;
    QList<QObject *> m_handles;
};

} // namespace orvane::test
