import QtQuick
import Orvane

// Five dots: the first `filledDots` filled in the decoration's colour, the
// others small. Without a rating the whole row is one edit tap.
JpdFieldRow {
    id: row
    objectName: "jpdRatingField"
    labelTaps: true
    onLabelTapped: editTap()
    readonly property int filled: cell.filledDots || 0
    readonly property bool smallWhite: controller && cell.ideaKey === controller.detailsIdeaKey

    Item {
        TabStop.onActivated: row.editTap()
        width: dots.width
        height: 35
        Row {
            id: dots
            objectName: "jpdRatingDots"
            anchors.verticalCenter: parent.verticalCenter
            Repeater {
                model: 5
                Item {
                    required property int index
                    readonly property bool isFilled: index < row.filled
                    objectName: isFilled ? "jpdRatingDotFilled" : "jpdRatingDotSmall"
                    width: isFilled ? 15 : 13.13
                    height: 10
                    Rectangle {
                        width: parent.isFilled ? 10 : 3.13
                        height: width
                        radius: width / 2
                        anchors.verticalCenter: parent.verticalCenter
                        color: parent.isFilled ? row.cell.dotColor
                                               : (row.smallWhite ? "white" : Theme.color(ColorKey.LightGrayText))
                    }
                }
            }
        }
        MouseArea {
            objectName: "jpdRatingTapArea"
            anchors.fill: parent
            onClicked: row.editTap()
        }
    }
}
