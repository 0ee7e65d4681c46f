/*
 * Keeps the project shown in the closed field apart from the one the owner set, and filters the
 * owner's list for the search sheet. Picks and clears are signalled to the owner and change only
 * the shown project; m_owner changes only through setOwnerProject().
 */
#include "app/screens/tempo_time_sheets_screen/plan_time/project_picker/project_picker_controller.h"

#include "app/app_util/common_functions.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::tempo {

namespace {

QString projectPickerKeyOf(const QVariantMap &project) { return project.value(u"key"_s).toString(); }

// The record a picked project travels as: key, name, avatar and id only.
QVariantMap projectRecord(const QVariantMap &project)
{
    // Values are turned into text, so a numeric id 10000 travels as "10000". Members the project
    // lacks stay absent.
    QVariantMap out;
    for (const QString &member : {u"key"_s, u"summary"_s, u"iconUrl"_s, u"id"_s}) {
        if (project.contains(member))
            out.insert(member, project.value(member).toString());
    }
    return out;
}

} // namespace

ProjectPickerController::ProjectPickerController(QObject *parent) : QObject(parent) {}

// If the owner holds A and the user picked B, setting A again leaves B shown. The first call
// passes even with an empty project. Emptiness is compared too, because a project without a key
// and no project both give an empty key.
void ProjectPickerController::setOwnerProject(const QVariantMap &project)
{
    // Only a project of another key (or none after one) replaces the shown one.
    const bool same = m_ownerSet && projectPickerKeyOf(project) == projectPickerKeyOf(m_owner) && project.isEmpty() == m_owner.isEmpty();
    m_owner = project;
    if (m_ownerSet && same)
        return;
    m_ownerSet = true;
    m_shown = project.isEmpty() ? QVariantMap() : projectRecord(project);
    Q_EMIT shownChanged();
}

void ProjectPickerController::setProjects(const QVariantList &projects)
{
    m_projects = projects;
    // The current search is applied again, so a list that arrives while the user is typing stays
    // filtered.
    m_shownProjects = filter(m_projects, m_searchText);
    Q_EMIT sheetChanged();
}

void ProjectPickerController::openSheet()
{
    m_searchText.clear();
    m_shownProjects = m_projects;
    Q_EMIT sheetChanged();
}

QVariantList ProjectPickerController::filter(const QVariantList &projects, const QString &text)
{
    if (text.isEmpty())
        return projects;
    const QString wanted = text.toLower();
    QVariantList out;
    for (const QVariant &entry : projects) {
        const QVariantMap project = entry.toMap();
        // Entries without a name never match a search; they show only while the text is empty.
        const QVariant name = project.value(u"summary"_s);
        if (name.isValid() && !name.isNull() && name.toString().toLower().contains(wanted))
            out.append(entry);
    }
    return out;
}

void ProjectPickerController::search(const QString &text)
{
    m_searchText = text;
    m_shownProjects = filter(m_projects, text);
    Q_EMIT sheetChanged();
}

void ProjectPickerController::clearSearch()
{
    m_searchText.clear();
    Q_EMIT sheetChanged();
}

void ProjectPickerController::pick(const QVariantMap &project)
{
    const QVariantMap record = projectRecord(project);
    Q_EMIT picked(record);
    m_shown = record;
    Q_EMIT shownChanged();
}

void ProjectPickerController::clear()
{
    Q_EMIT cleared();
    m_shown.clear();
    Q_EMIT shownChanged();
}

QString ProjectPickerController::iconSource(const QString &iconUrl)
{
    // Asks for the large variant by swapping the size word in the address; one without "xsmall"
    // stays as getImageUrl() returned it.
    return CommonFunctions::getImageUrl(iconUrl).replace(u"xsmall"_s, u"xxxlarge"_s);
}

} // namespace orvane::tempo

#include "moc_project_picker_controller.cpp"
