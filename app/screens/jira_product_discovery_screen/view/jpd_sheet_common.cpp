#include "app/screens/jira_product_discovery_screen/view/jpd_sheet_common.h"

#include "app/screens/jira_product_discovery_screen/bloc/jira_product_discovery_bloc.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane::jpd_screen {

QVariantMap fieldIconMap(const JiraProductDiscoveryField &field)
{
    static const char *kinds[] = {"none", "material", "svg"};
    const JpdFieldIcon icon = getIconOfField(field);
    return {{u"kind"_s, QString::fromLatin1(kinds[int(icon.kind)])},
            {u"name"_s, icon.name},
            {u"style"_s, icon.style},
            {u"width"_s, icon.width},
            {u"height"_s, icon.height}};
}

QVariantMap fieldRowMap(const JiraProductDiscoveryField &field)
{
    return {{u"key"_s, field.key.value_or(QString())},
            {u"name"_s, field.name.value_or(QString())},
            {u"icon"_s, fieldIconMap(field)}};
}

bool nameLess(const ProjectField &a, const ProjectField &b)
{
    const QString left = a ? a->name.value_or(QString()) : QString();
    const QString right = b ? b->name.value_or(QString()) : QString();
    return QStringView(left).compare(QStringView(right), Qt::CaseSensitive) < 0;
}

void sortByName(QList<ProjectField> &fields) { std::stable_sort(fields.begin(), fields.end(), nameLess); }

bool nameContains(const JiraProductDiscoveryField &field, const QString &text)
{
    return field.name.value_or(QString()).toLower().contains(text.toLower());
}

bool clauseNamesContain(const JiraProductDiscoveryField &field, QStringView name)
{
    return field.clauseNames && field.clauseNames->contains(name);
}

bool typeIsOneOf(const JiraProductDiscoveryField &field, std::initializer_list<const char16_t *> types)
{
    if (!field.type)
        return false;
    return std::any_of(types.begin(), types.end(), [&](const char16_t *t) { return *field.type == QStringView(t); });
}

ProjectField fieldWithKey(const QList<ProjectField> &fields, const QString &key)
{
    for (const ProjectField &f : fields)
        if (f && f->key == key)
            return f;
    return nullptr;
}

JpdSheet::JpdSheet(JiraProductDiscoveryBloc *bloc, QObject *parent) : QObject(parent), m_bloc(bloc) {}

void JpdSheet::apply()
{
    if (m_bloc)
        m_bloc->add(FilterFieldsJiraProductDiscovery{});
}

JpdBoardState *JpdSheet::board() const { return m_bloc ? &m_bloc->board() : nullptr; }

} // namespace orvane::jpd_screen

#include "moc_jpd_sheet_common.cpp"
