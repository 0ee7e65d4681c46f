import QtQuick
import Orvane

// One line under a list naming the items of the reply that could not be read
// and were left out ("1 issue could not be shown: KEY-1"); takes no room when
// every item was shown. `names` is the list of their keys or ids; the texts
// are the translation keys and English fallbacks for one item and for
// several, each with "%1" (and "%2" for several) for the count and names.
AppBodyText {
    id: root

    property var names: []
    property string oneKey
    property string oneFallback
    property string manyKey
    property string manyFallback

    readonly property int count: names ? names.length : 0

    visible: count > 0
    height: visible ? implicitHeight : 0
    width: parent ? parent.width : implicitWidth
    maxWidth: width
    maxLines: 3
    padding: 8
    textSize: 13
    color: Theme.color(ColorKey.GrayText)
    text: count === 0 ? ""
        : count === 1 ? L.text(oneKey, oneFallback).arg(names[0])
        : L.text(manyKey, manyFallback).arg(count).arg(names.join(", "))
}
