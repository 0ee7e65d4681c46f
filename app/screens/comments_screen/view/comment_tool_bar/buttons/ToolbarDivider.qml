import QtQuick
import Orvane

// The thin line between groups of toolbar buttons.
Rectangle {
    width: 1
    height: 22
    color: Theme.color(ColorKey.LightGrayText)
}
