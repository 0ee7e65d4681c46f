import QtQuick
import Orvane

// A start-aligned heading of up to three lines in the medium Montserrat face,
// size 14, line height 1.4, ending in an ellipsis; at most the window's size.
Text {
    id: root
    textFormat: Text.PlainText
    color: Theme.color(ColorKey.PrimaryText)
    font.family: "Montserrat"
    font.pixelSize: 14
    font.weight: Font.Medium
    lineHeight: 1.4
    horizontalAlignment: AppBlocValues.isRightToLeft ? Text.AlignRight : Text.AlignLeft
    wrapMode: Text.Wrap
    maximumLineCount: 3
    elide: Text.ElideRight
    width: Math.min(implicitWidth, ScreenUtil.sw(1))
    height: Math.min(implicitHeight, ScreenUtil.sh(1))
}
