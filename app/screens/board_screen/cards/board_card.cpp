#include "app/screens/board_screen/cards/board_card.h"

#include "app/app_util/html/html_document.h"
#include "app/app_util/issue_actions/color_helper.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::board {

using models::board_data::Issue;

BoardCardBuilder::BoardCardBuilder(bool cloud, const QVariantMap &entityData, const QList<Issue> &issues)
    : m_cloud(cloud), m_entityData(entityData), m_hasEntityData(!entityData.isEmpty())
{
    for (const Issue &issue : issues) {
        if (issue.key && !m_summaryByKey.contains(*issue.key))
            m_summaryByKey.insert(*issue.key, issue.summary.value_or(QString()));
    }
}

QString BoardCardBuilder::cut(const QString &text, int limit)
{
    if (text.size() <= limit)
        return text;
    return text.left(limit - 1) + u"…"_s;
}

std::optional<QString> BoardCardBuilder::extraFieldText(const QString &fragment)
{
    if (fragment.isEmpty() || fragment == u"null"_s)
        return std::nullopt;
    const html::HtmlDocument document = html::HtmlDocument::parse(fragment);
    return html::decodeEntities(document.root().textContent());
}

QStringList BoardCardBuilder::extraFieldFragments(const Issue &issue)
{
    QStringList out;
    if (!issue.extraFields)
        return out;
    for (const auto &field : *issue.extraFields) {
        if (out.size() == 3)
            break;
        if (field.text)
            out.append(*field.text);
        else
            out.append(field.html.value_or(QString()).remove(u"&nbsp;"_s));
    }
    return out;
}

std::optional<QColor> BoardCardBuilder::cardColor(const std::optional<QString> &code)
{
    if (!code || !code->startsWith(u'#') || code->size() != 7)
        return std::nullopt;
    bool ok = false;
    const uint rgb = code->mid(1).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

// entityData[map][id][key]: null without entityData, "" when the entry is missing.
QVariant BoardCardBuilder::entity(const QString &map, const QString &id, const QString &key) const
{
    if (!m_hasEntityData)
        return QVariant();
    const QVariantMap entry = m_entityData.value(map).toMap().value(id).toMap();
    const QVariant value = entry.value(key);
    if (!value.isValid() || value.isNull())
        return QString();
    return value;
}

BoardCardData BoardCardBuilder::build(const Issue &issue) const
{
    BoardCardData card;
    card.issueKey = issue.key.value_or(QString());
    card.issueId = issue.id ? QString::number(*issue.id) : QString();
    card.statusId = issue.statusId.value_or(QString());
    card.summary = issue.summary.value_or(QString());
    card.shownSummary = cut(card.summary, 80);
    for (const QString &fragment : extraFieldFragments(issue)) {
        if (auto text = extraFieldText(fragment))
            card.extraFields.append(*text);
    }
    card.flagged = issue.flagged.value_or(false);
    card.borderColor = cardColor(issue.color);
    card.avatarUrl = issue.avatarUrl.value_or(QString());
    card.typeId = issue.typeId.value_or(QString());
    card.projectId = issue.projectId ? QString::number(*issue.projectId) : QString();

    const QString epicId = issue.epicId.value_or(QString());
    if (m_cloud) {
        card.typeUrl = issue.typeUrl.value_or(QString());
        card.priorityUrl = issue.priorityUrl.value_or(QString());
        const auto &epic = issue.epicField;
        const QString code = epic ? epic->epicColor.value_or(QString()) : QString();
        QVariantMap link;
        link.insert(u"text"_s, epic && epic->text ? QVariant(*epic->text) : QVariant());
        link.insert(u"epicKey"_s, issue.epic ? QVariant(*issue.epic) : QVariant());
        const auto textColor = epic && epic->color ? ColorHelper::getColorFromName(*epic->color) : std::nullopt;
        link.insert(u"textColor"_s, textColor ? QVariant(*textColor) : QVariant());
        link.insert(u"color"_s, ColorHelper::getEpicColorFromCode(code, true));
        card.epicLink = link;
    } else {
        card.typeUrl = entity(u"types"_s, card.typeId, u"typeUrl"_s).toString();
        card.priorityUrl = entity(u"priorities"_s, issue.priorityId.value_or(QString()), u"priorityUrl"_s).toString();
        const QVariantMap epicEntry = m_entityData.value(u"epics"_s).toMap().value(epicId).toMap();
        const QVariantMap epicField = epicEntry.value(u"epicField"_s).toMap();
        const QString code = epicField.value(u"epicColor"_s).toString();
        QVariantMap link;
        auto looked = [&](const QString &key, const QVariantMap &in) -> QVariant {
            if (!m_hasEntityData)
                return QVariant();
            const QVariant v = in.value(key);
            return v.isValid() && !v.isNull() ? QVariant(v.toString()) : QVariant(QString());
        };
        link.insert(u"text"_s, looked(u"text"_s, epicField));
        link.insert(u"epicId"_s, issue.epicId ? QVariant(epicId) : QVariant());
        const QVariant key = epicField.contains(u"epicKey"_s) ? looked(u"epicKey"_s, epicField)
                                                               : looked(u"epicKey"_s, epicEntry);
        link.insert(u"epicKey"_s, key);
        link.insert(u"color"_s, ColorHelper::getEpicColorFromCode(code, false));
        card.epicLink = link;
    }
    const QString epicText = card.epicLink.value(u"text"_s).toString();
    card.epicLabel = m_cloud ? epicText.toUpper() : epicText;

    const bool isSubTask = issue.parentKey && !issue.parentKey->isEmpty() && issue.parentKey != issue.epic;
    card.isSubTask = isSubTask;
    if (isSubTask) {
        card.parentKey = *issue.parentKey;
        const QString parentSummary = m_summaryByKey.value(card.parentKey);
        card.parentHeader = cut(card.parentKey + u" :"_s + parentSummary, 50);
        // The inner card of a sub-task offers "Add flag" and shows no lozenge.
        card.epicLabel.clear();
    }
    return card;
}

} // namespace orvane::board
