#include "app/core_widgets/search_bar_field/anim_search_bar_controller.h"

#include <algorithm>
#include <vector>

namespace orvane::widgets {

namespace {

bool g_open = false;
// Every live bar, told when the shared flag changes.
std::vector<AnimSearchBarController *> g_bars;

} // namespace

AnimSearchBarController::AnimSearchBarController(QObject *parent) : QObject(parent)
{
    g_bars.push_back(this);
    setSharedOpen(false);
}

AnimSearchBarController::~AnimSearchBarController()
{
    std::erase(g_bars, this);
}

bool AnimSearchBarController::sharedOpen()
{
    return g_open;
}

void AnimSearchBarController::setSharedOpen(bool open)
{
    if (g_open == open)
        return;
    g_open = open;
    // A listener may create or destroy bars: notify a copy of the list.
    const auto bars = g_bars;
    for (AnimSearchBarController *bar : bars) {
        if (std::find(g_bars.begin(), g_bars.end(), bar) != g_bars.end())
            emit bar->openChanged();
    }
}

void AnimSearchBarController::setDebounceChanges(bool debounce)
{
    if (m_debounceChanges == debounce)
        return;
    m_debounceChanges = debounce;
    if (!debounce)
        m_debouncer.cancel();
    emit debounceChangesChanged();
}

void AnimSearchBarController::toggle()
{
    if (sharedOpen()) {
        setSharedOpen(false);
        emit keyboardCloseRequested();
        emit runBackward();
    } else {
        setSharedOpen(true);
        emit focusRequested();
        emit runForward();
    }
    emit toggled();
}

void AnimSearchBarController::pressButton()
{
    if (!sharedOpen()) {
        toggle();
        emit opened();
        return;
    }
    toggle();
    if (!sharedOpen())
        emit closed();
}

void AnimSearchBarController::textEdited(const QString &text)
{
    if (!m_debounceChanges) {
        emit textReported(text);
        return;
    }
    m_debouncer.run([this, text] { emit textReported(text); });
}

void AnimSearchBarController::editingFinished()
{
    emit keyboardCloseRequested();
    // The animation is not run back: the next opening shows no spin.
    setSharedOpen(false);
    emit editingCompleted();
}

} // namespace orvane::widgets

#include "moc_anim_search_bar_controller.cpp"
