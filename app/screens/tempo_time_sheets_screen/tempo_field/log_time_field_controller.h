#pragma once

// The C++ side of LogTimeField, the one entry of the Tempo screens: which
// kind of entry it shows, the value it shows (taken from the form's value
// whenever the form passes a different one), what a tap on its picker row
// opens, and the external list of a work attribute, fetched from the site.

#include <QCoro/QCoroTask>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvane::tempo {

class LogTimeFieldController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString externalUrl MEMBER m_externalUrl NOTIFY parametersChanged)
    Q_PROPERTY(QString attributeType MEMBER m_attributeType NOTIFY parametersChanged)
    Q_PROPERTY(QString issueKey MEMBER m_issueKey NOTIFY parametersChanged)
    Q_PROPERTY(QVariant initialValue READ initialValue WRITE setInitialValue NOTIFY parametersChanged)
    Q_PROPERTY(bool isDate MEMBER m_isDate NOTIFY parametersChanged)
    Q_PROPERTY(bool isTime MEMBER m_isTime NOTIFY parametersChanged)
    Q_PROPERTY(QVariantList listValues MEMBER m_listValues NOTIFY parametersChanged)
    Q_PROPERTY(bool isTextInput MEMBER m_isTextInput NOTIFY parametersChanged)
    // "checkbox", "text" or "picker".
    Q_PROPERTY(QString kind READ kind NOTIFY parametersChanged)
    Q_PROPERTY(bool numeric READ numeric NOTIFY parametersChanged)
    Q_PROPERTY(QVariant shownValue READ shownValue NOTIFY shownValueChanged)
    Q_PROPERTY(bool hasValue READ hasValue NOTIFY shownValueChanged)
    // The shown value as a picker row writes it; empty when there is none.
    Q_PROPERTY(QString shownText READ shownText NOTIFY shownValueChanged)
    // The static list's entries as they are shown.
    Q_PROPERTY(QStringList staticEntries READ staticEntries NOTIFY parametersChanged)

public:
    explicit LogTimeFieldController(QObject *parent = nullptr);

    QVariant initialValue() const { return m_initialValue; }
    void setInitialValue(const QVariant &value);
    QString kind() const;
    bool numeric() const { return m_attributeType == QStringLiteral("INPUT_NUMERIC"); }
    QVariant shownValue() const { return m_shownValue; }
    bool hasValue() const;
    QString shownText() const;
    QStringList staticEntries() const;

    // What a tap on the picker row opens: "date", "time", "static",
    // "external" (the list is fetched; externalListReady follows) or "none".
    Q_INVOKABLE QString tap();
    // The user typed, toggled or picked; the value becomes the shown one.
    Q_INVOKABLE void typed(const QString &text);
    Q_INVOKABLE void pickDate(int year, int month, int day);
    Q_INVOKABLE void pickTime(int hour, int minute);
    Q_INVOKABLE void pickStatic(int index);
    // An entry of the external list (a map with "value").
    Q_INVOKABLE void pickExternal(const QVariant &entry);
    Q_INVOKABLE void clearValue();

    // The request address of the external list, or empty when the list is not
    // to be requested (no placeholder, or an address off the site's origin).
    static QString externalRequestUrl(const QString &externalUrl, const QString &issueKey, const QString &baseUrl);
    // The entries of an external list reply body: "fn(...)" / "fn(...);"
    // unwrapped, read as a JSON object, its "values" array; absent when the
    // body is not such an object.
    static std::optional<QVariantList> externalEntries(const QByteArray &body);

Q_SIGNALS:
    void parametersChanged();
    void shownValueChanged();
    // The entry has a new value (a text, a boolean, a day or time text).
    void valueEdited(const QVariant &value);
    void cleared();
    // The external list arrived; each entry a map whose "value" is shown.
    void externalListReady(const QVariantList &entries);

private:
    void setShown(const QVariant &value);
    QCoro::Task<> fetchExternal(QString url);

    QString m_externalUrl;
    QString m_attributeType;
    QString m_issueKey;
    QVariant m_initialValue;
    bool m_initialSet = false;
    bool m_isDate = false;
    bool m_isTime = false;
    QVariantList m_listValues;
    bool m_isTextInput = false;
    QVariant m_shownValue;
};

} // namespace orvane::tempo
