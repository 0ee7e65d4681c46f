#pragma once

// The choice editors' Qt Quick Tests: multi-choice, cascading, multi-level
// and linked-issue models made from QML, on the site and form that
// SheetFixtures provides (its account is current while a test runs).

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "tests/qml/search_sheet_fixtures.h"

#include <QObject>
#include <QVariantMap>

class QQmlEngine;

namespace orvane::test {

class ChoiceFieldFixtures : public QObject
{
    Q_OBJECT
    // A create form and an edit form that record what their rows post.
    Q_PROPERTY(orvane::fields::FieldFormScope *scope READ scope CONSTANT)
    Q_PROPERTY(QStringList posts READ posts NOTIFY postsChanged)

public:
    static void install(QQmlEngine *engine);
    ChoiceFieldFixtures();

    fields::FieldFormScope *scope() { return &m_scope; }
    QStringList posts() const { return m_create.posts + m_edit.posts; }
    // Forgets what was posted; the edit form edits `issueKey`.
    Q_INVOKABLE void reset();

    // A multi-choice model on the create form. Settings: fieldId, label,
    // apiType and valueType (enum key names), url (a path on the current
    // site), local, items and defaults (lists of maps or texts), screen
    // ("CreateScreen" or "EditScreen").
    Q_INVOKABLE orvane::fields::FieldModelHandle *multi(const QVariantMap &settings);
    // A cascading select on the create form: fieldId, label, items, value (its default).
    Q_INVOKABLE orvane::fields::FieldModelHandle *cascade(const QVariantMap &settings);
    // A multi-level cascade built from the field's metadata (a JSON text).
    Q_INVOKABLE orvane::fields::FieldModelHandle *multiLevel(const QString &fieldJson);
    // The linked-issues field built from its metadata against the current
    // site; `linkedKey` non-empty: a create form opened to link that issue.
    // Null until the link types have loaded: poll `linkedReady`.
    Q_INVOKABLE void buildLinked(const QString &fieldJson, const QString &linkedKey);
    Q_INVOKABLE orvane::fields::FieldModelHandle *linked() const { return m_linked; }
    Q_INVOKABLE QString serverValue(orvane::fields::FieldModelHandle *handle) const;
    Q_INVOKABLE QStringList chosenNames(orvane::fields::FieldModelHandle *handle) const;
    Q_INVOKABLE bool isUpdated(orvane::fields::FieldModelHandle *handle) const;

signals:
    void postsChanged();

private:
    orvane::fields::FieldModelHandle *m_linked = nullptr;
    RecordingForm m_create;
    RecordingForm m_edit;
    fields::FieldFormScope m_scope;
};

} // namespace orvane::test
