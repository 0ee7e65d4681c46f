#include "app/screens/create_screen/issue_picker_bottom_sheet/bloc/issue_picker_bloc.h"

#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/network/app_service/failure_words.h"
#include "app/network/data_models/endpoint_url.h"
#include "app/network/extensions/issue_picker/issue_picker_api_calls.h"

#include <QLoggingCategory>
#include <QSet>

Q_LOGGING_CATEGORY(lcIssuePicker, "orvane.issuepicker")

using namespace Qt::Literals::StringLiterals;

namespace orvane::create_screen {

IssuePickerBloc::IssuePickerBloc(QObject *parent) : Bloc(IssuePickerInitial{}, parent)
{
    on<LoadIssuePicker>(&IssuePickerBloc::onLoad);
    on<SelectUnSelectTicket>(&IssuePickerBloc::onSelect);
    publishInitial();
}

IssuePicker IssuePickerBloc::carryTicks(IssuePicker fresh, const IssuePicker &previous)
{
    for (IssuePickerSection &section : fresh.sections) {
        for (const IssuePickerSection &old : previous.sections) {
            if (!(old == section))
                continue;
            for (const IssuePickerTicket &oldTicket : old.issues) {
                for (IssuePickerTicket &ticket : section.issues) {
                    if (ticket.key == oldTicket.key) {
                        ticket = ticket.copyWith(oldTicket.isSelected, oldTicket.isUploadedSuccessfully);
                        break;
                    }
                }
            }
        }
    }
    return fresh;
}

QCoro::Task<> IssuePickerBloc::onLoad(LoadIssuePicker event, bloc::Emitter<IssuePickerState> emitter)
{
    const quint64 generation = ++m_searchGeneration;
    emitter(IssuePickerInitial{++m_revision});
    auto self = guard(this);
    auto result = co_await network::IssuePickerApiCalls::getIssuePicker(event.currentIssueKey, event.query);
    if (!self || generation != m_searchGeneration)
        co_return; // a later search has started; its reply is the one shown
    if (result.isLeft()) {
        qCInfo(lcIssuePicker) << "picker failed:" << result.leftValue().statusCode;
        emitter(IssuePickerLoadFailed{network::failureWords(result.leftValue().message), ++m_revision});
        co_return;
    }
    IssuePicker picker = result.rightValue();
    if (m_issuePicker && !event.isRefresh)
        picker = carryTicks(std::move(picker), *m_issuePicker);
    m_issuePicker = picker;
    emitter(IssuePickerLoaded{picker, ++m_revision});
}

QCoro::Task<> IssuePickerBloc::onSelect(SelectUnSelectTicket event, bloc::Emitter<IssuePickerState> emitter)
{
    emitter(IssuePickerInitial{++m_revision});
    if (m_issuePicker) {
        for (const IssuePickerSection &section : std::as_const(m_issuePicker->sections)) {
            qsizetype at = -1;
            for (qsizetype i = 0; i < section.issues.size(); ++i) {
                if (section.issues.at(i).key == event.ticket.key) {
                    at = i;
                    break;
                }
            }
            if (at < 0)
                continue;
            IssuePickerSection changed = section;
            changed.issues[at] = changed.issues.at(at).copyWith(!event.ticket.isSelected);
            m_issuePicker = m_issuePicker->copyWith(changed);
            break;
        }
    }
    emitter(IssuePickerLoaded{m_issuePicker.value_or(IssuePicker{}), ++m_revision});
    co_return;
}

void IssuePickerBloc::toggle(int section, int row)
{
    if (!m_issuePicker || section < 0 || section >= m_issuePicker->sections.size())
        return;
    const auto &issues = m_issuePicker->sections.at(section).issues;
    if (row < 0 || row >= issues.size())
        return;
    add(SelectUnSelectTicket{issues.at(row)});
}

QList<IssuePickerTicket> IssuePickerBloc::selectedTickets() const
{
    QList<IssuePickerTicket> out;
    if (!m_issuePicker)
        return out;
    QSet<QString> seen;
    for (const auto &section : m_issuePicker->sections) {
        for (const auto &ticket : section.issues) {
            const QString key = ticket.key.value_or(QString());
            if (!ticket.isSelected || seen.contains(key))
                continue;
            seen.insert(key);
            out << ticket;
        }
    }
    return out;
}

QVariantList IssuePickerBloc::selectedTicketMaps() const
{
    QVariantList out;
    for (const auto &ticket : selectedTickets())
        out << QVariantMap{{u"key"_s, ticket.key.value_or(QString())},
                           {u"summaryText"_s, ticket.summaryText.value_or(QString())}};
    return out;
}

QString IssuePickerBloc::imageUrl(const IssuePickerTicket &ticket, const QString &baseUrl)
{
    if (!ticket.img || ticket.img->isEmpty())
        return {};
    return CommonFunctions::getImageUrl(baseUrl + *ticket.img);
}

QVariantMap IssuePickerBloc::toMap(const IssuePickerState &state) const
{
    return std::visit(
        [](const auto &s) -> QVariantMap {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, IssuePickerInitial>) {
                return {{u"kind"_s, u"IssuePickerInitial"_s}, {u"revision"_s, s.revision}};
            } else if constexpr (std::is_same_v<S, IssuePickerLoaded>) {
                const QString base = network::currentBaseUrl();
                QVariantList sections;
                for (const auto &section : s.issuePicker.sections) {
                    QVariantList tickets;
                    for (const auto &t : section.issues)
                        tickets.append(QVariantMap{{u"key"_s, t.key.value_or(QString())},
                                                   {u"summaryText"_s, t.summaryText.value_or(QString())},
                                                   {u"imageUrl"_s, imageUrl(t, base)},
                                                   {u"isSelected"_s, t.isSelected}});
                    sections.append(QVariantMap{{u"label"_s, section.label.value_or(QString())},
                                                {u"tickets"_s, tickets}});
                }
                return {{u"kind"_s, u"IssuePickerLoaded"_s}, {u"sections"_s, sections}, {u"revision"_s, s.revision}};
            } else {
                return {{u"kind"_s, u"IssuePickerLoadFailed"_s}, {u"message"_s, s.message},
                        {u"revision"_s, s.revision}};
            }
        },
        state);
}

} // namespace orvane::create_screen

#include "moc_issue_picker_bloc.cpp"

template class orvane::bloc::Bloc<orvane::create_screen::IssuePickerBloc::EventType, orvane::create_screen::IssuePickerBloc::StateType>;
