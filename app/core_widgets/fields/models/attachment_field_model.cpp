#include "app/core_widgets/fields/models/attachment_field_model.h"

#include "app/core/json/json.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

namespace {

json::JsonValue answerJson(const QVariant &answer)
{
    switch (answer.typeId()) {
    case QMetaType::Bool:
        return json::JsonValue::fromFlag(answer.toBool());
    case QMetaType::QString:
        return json::JsonValue::fromText(answer.toString());
    case QMetaType::QVariantMap: {
        // a refusal: its status and reason
        const QVariantMap refusal = answer.toMap();
        json::ObjectWriter w;
        w.add("status", refusal.value(u"status"_s).toInt());
        w.add("reason", refusal.value(u"reason"_s).toString());
        return std::move(w).build();
    }
    default:
        return json::JsonValue::fromInt(answer.toLongLong());
    }
}

QVariant answerOf(const json::JsonValue &value)
{
    const auto &node = value.node();
    if (node.isFlag())
        return node.toFlag();
    if (node.isText())
        return node.toText();
    if (node.isInteger())
        return int(node.toInt());
    if (node.isObject())
        return QVariantMap{{u"status"_s, int(node.optInt("status").value_or(0))},
                           {u"reason"_s, node.optText("reason").value_or(QString())}};
    return false;
}

} // namespace

AttachmentFieldModel::AttachmentFieldModel(QString fieldId, AttachmentFieldSettings s)
    : FieldModelBase(std::move(fieldId))
{
    m_labelText = std::move(s.labelText);
    m_isRequired = s.isRequired.value_or(false);
    if (s.items)
        setItems(*s.items);
}

void AttachmentFieldModel::setEntries(QList<AttachmentWidget> entries)
{
    m_entries = std::move(entries);
    for (AttachmentWidget &entry : m_entries)
        entry.isNotBottomSheet = true;
}

void AttachmentFieldModel::appendEntries(const QList<AttachmentWidget> &entries)
{
    for (AttachmentWidget entry : entries) {
        if (!entry.attachment)
            continue;
        entry.isNotBottomSheet = true;
        m_entries.append(std::move(entry));
    }
}

qsizetype AttachmentFieldModel::indexOfKey(quint64 key) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).key == key)
            return i;
    return -1;
}

AttachmentWidget *AttachmentFieldModel::entryWithKey(quint64 key)
{
    const qsizetype i = indexOfKey(key);
    return i < 0 ? nullptr : &m_entries[i];
}

bool AttachmentFieldModel::removeAt(qsizetype index)
{
    if (index < 0 || index >= m_entries.size())
        return false;
    m_entries.removeAt(index);
    return true;
}

void AttachmentFieldModel::replaceAt(qsizetype index, AttachmentWidget entry)
{
    if (index < 0 || index >= m_entries.size() || !entry.attachment)
        return;
    entry.isNotBottomSheet = true;
    m_entries[index] = std::move(entry);
}

FieldItems AttachmentFieldModel::items() const
{
    FieldItems out;
    for (const AttachmentWidget &entry : m_entries) {
        json::ObjectWriter w;
        w.add("data", entry.attachment->file);
        w.add("uploading", entry.uploading);
        w.add("uploaded", entry.uploaded);
        const QVariant &answer = entry.attachment->uploadStatus;
        // false is the answer of a file never sent, unless an attempt has ended.
        if (entry.uploaded || answer.typeId() != QMetaType::Bool)
            w.add("status", answerJson(answer));
        out.append(std::move(w).build());
    }
    return out;
}

void AttachmentFieldModel::setItems(FieldItems items)
{
    QList<AttachmentWidget> next;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const json::JsonValue *raw = fieldItemJson(items.at(i));
        if (!raw)
            continue;
        QString path;
        const json::JsonValue *state = nullptr;
        if (raw->node().isText()) {
            path = raw->node().toText();
        } else if (raw->node().isObject()) {
            path = raw->node().optText("data").value_or(QString());
            state = raw;
        }
        if (path.isEmpty())
            continue;
        const qsizetype at = next.size();
        AttachmentWidget entry = at < m_entries.size() && m_entries.at(at).attachment->file == path
                                     ? m_entries.at(at)
                                     : AttachmentWidget::forFile(path);
        if (state) {
            const auto &node = state->node();
            if (const auto v = node.optValue("uploading"); v && v->node().isFlag())
                entry.uploading = v->node().toFlag();
            if (const auto v = node.optValue("uploaded"); v && v->node().isFlag())
                entry.uploaded = v->node().toFlag();
            if (const auto v = node.optValue("status"))
                entry.attachment->uploadStatus = answerOf(*v);
        }
        entry.isNotBottomSheet = true;
        next.append(std::move(entry));
    }
    m_entries = std::move(next);
}

} // namespace orvane::fields
