#include "app/screens/board_screen/cards/board_card_look.h"

#include "app/network/app_service/active_account.h"
#include "app/theme_manager/theme_manager.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::board {

namespace {
QColor themed(theme::ColorKey key) { return QColor::fromRgba(theme::ThemeManager::instance().getColor(key)); }
} // namespace

QColor BoardCardLook::cardFill(bool flagged, bool selected, bool hovered)
{
    if (flagged) {
        if (hovered)
            return QColor::fromRgba(0x25F08686);
        return QColor::fromRgba(selected ? 0x75F08686 : 0x47F08686);
    }
    QColor c = themed(theme::ColorKey::SelectedIssueTablet);
    if (hovered) {
        c.setAlphaF(c.alphaF() * 0.5f);
        return c;
    }
    return selected ? c : QColor(Qt::white);
}

QColor BoardCardLook::subTaskFill(bool flagged)
{
    return flagged ? QColor::fromRgba(0x47F08686) : themed(theme::ColorKey::SubtaskBg);
}

bool BoardCardLook::isCloud() const
{
    const auto account = network::CurrentAccount::get();
    return account && account->isCloud;
}

QString BoardCardLook::moreVertical()
{
    return u"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path fill=\"#000\" d=\"M12 8c1.1 0 2-.9 2-2s-.9-2-2-2-2 .9-2 2 .9 2 2 2zm0 2c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2zm0 6c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2z\"/></svg>"_s;
}

QString BoardCardLook::backlog()
{
    return u"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><rect fill=\"#000\" x=\"3\" y=\"4\" width=\"18\" height=\"3\" rx=\"1\"/><rect fill=\"#000\" x=\"7\" y=\"9\" width=\"14\" height=\"3\" rx=\"1\"/><rect fill=\"#000\" x=\"3\" y=\"14\" width=\"18\" height=\"3\" rx=\"1\"/><rect fill=\"#000\" x=\"3\" y=\"19\" width=\"18\" height=\"3\" rx=\"1\"/></svg>"_s;
}

QString BoardCardLook::arrowBack()
{
    return u"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path fill=\"#000\" d=\"M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z\"/></svg>"_s;
}

QString BoardCardLook::arrowDown()
{
    return u"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path fill=\"#000\" d=\"M7 10l5 5 5-5z\"/></svg>"_s;
}

QString BoardCardLook::checkBox()
{
    return u"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path fill=\"#000\" d=\"M19 3H5c-1.11 0-2 .9-2 2v14c0 1.1.89 2 2 2h14c1.11 0 2-.9 2-2V5c0-1.1-.89-2-2-2zm-9 14l-5-5 1.41-1.41L10 14.17l7.59-7.59L19 8l-9 9z\"/></svg>"_s;
}

QString BoardCardLook::checkBoxBlank()
{
    return u"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path fill=\"#000\" d=\"M19 5v14H5V5h14m0-2H5c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2V5c0-1.1-.9-2-2-2z\"/></svg>"_s;
}

} // namespace orvane::board

#include "moc_board_card_look.cpp"
