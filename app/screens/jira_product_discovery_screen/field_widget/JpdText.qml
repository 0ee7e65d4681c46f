import QtQuick
import Orvane

// One line of text in a Product Discovery style map ({family, weight, size, color}).
Text {
    textFormat: Text.PlainText
    property var textStyle: JPDTheme.jpdFieldsValuesStyle
    property real fallbackSize: 14
    font.family: textStyle.family
    font.weight: textStyle.weight
    font.pixelSize: textStyle.size > 0 ? textStyle.size : fallbackSize
    color: textStyle.color
    elide: Text.ElideRight
    maximumLineCount: 1
    verticalAlignment: Text.AlignVCenter
}
