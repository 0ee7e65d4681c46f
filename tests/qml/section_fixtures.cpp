#include "tests/qml/section_fixtures.h"

#include "app/screens/issue_details_screen/view/issue_fields/value_section_presenter.h"

#include <QQmlEngine>

namespace orvane::test {

namespace {

QCoro::Task<QVariant> answer(QUrl, QVariantMap)
{
    co_return SectionFixtures::instance()->property("dialogAnswer");
}

} // namespace

SectionFixtures *SectionFixtures::instance()
{
    static auto *fixtures = new SectionFixtures();
    return fixtures;
}

void SectionFixtures::install(QQmlEngine *engine)
{
    Q_UNUSED(engine);
    qmlRegisterSingletonInstance("OrvaneTest", 1, 0, "SectionFixtures", instance());
}

void SectionFixtures::record()
{
    m_events.clear();
    m_dialogAnswer = QVariant();
    Q_EMIT eventsChanged();
    issue_details::ValueSectionPresenter::setEventSinkForTests([this](const QString &name, const QVariant &) {
        m_events << name;
        Q_EMIT eventsChanged();
    });
    issue_details::ValueSectionPresenter::setDialogForTests(&answer);
}

void SectionFixtures::stop()
{
    issue_details::ValueSectionPresenter::setEventSinkForTests({});
    issue_details::ValueSectionPresenter::setDialogForTests({});
}

} // namespace orvane::test
