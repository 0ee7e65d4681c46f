import QtQuick

// The list every page uses. None of them draws a highlight, but a ListView
// keeps an item for one on its current row and eases it after that row at
// 400 px/s whenever the row moves: when a row above it changes height, when
// the view's estimate of the rows it has not laid out shifts as it scrolls, or
// when the list itself is resized. Nothing on screen changes, yet the window
// goes on drawing frames until the item arrives (seconds, far down a long
// list). Here it follows at once.
ListView {
    highlightMoveDuration: 0
    highlightResizeDuration: 0
}
