#pragma once

// The text of one input, kept by a field model so that what the user typed
// outlives the editor row that shows it. QML binds an input to `text`.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::fields {

class TextEditingController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by field models")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit TextEditingController(QString text = {}, QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    Q_INVOKABLE void clear() { setText(QString()); }

signals:
    void textChanged();

private:
    QString m_text;
};

} // namespace orvane::fields
