import QtQuick
import QtQuick.Controls
import Orvane

// The dialog that picks a view's emoji: the title "Pick an emoji", a
// scrolling picker 350 by 300 and Close. A pick closes with {emoji: the
// character}; Close or a tap outside closes without a result.
Item {
    id: frame
    objectName: "jpdEmojiDialog"
    anchors.fill: parent

    // Faces, gestures, things and symbols views are often marked with.
    readonly property var emojis: [
        "\u{1F600}", "\u{1F603}", "\u{1F604}", "\u{1F601}", "\u{1F60A}", "\u{1F60D}", "\u{1F60E}", "\u{1F914}",
        "\u{1F642}", "\u{1F643}", "\u{1F609}", "\u{1F60C}", "\u{1F631}", "\u{1F622}", "\u{1F621}", "\u{1F973}",
        "\u{1F44D}", "\u{1F44E}", "\u{1F44F}", "\u{1F64C}", "\u{1F64F}", "\u{1F4AA}", "\u{1F440}", "\u{1F91D}",
        "\u{1F4CB}", "\u{1F4CC}", "\u{1F4CD}", "\u{1F4C8}", "\u{1F4C9}", "\u{1F4CA}", "\u{1F4C5}", "\u{1F4C6}",
        "\u{1F4DD}", "\u{1F4D6}", "\u{1F4DA}", "\u{1F4E6}", "\u{1F4E2}", "\u{1F4E3}", "\u{1F4AC}", "\u{1F4A1}",
        "\u{1F50D}", "\u{1F511}", "\u{1F512}", "\u{1F513}", "\u{1F514}", "\u{1F516}", "\u{1F517}", "\u{1F527}",
        "\u{1F528}", "\u{1F6E0}\u{FE0F}", "\u{2699}\u{FE0F}", "\u{1F9ED}", "\u{1F9EA}", "\u{1F9E9}", "\u{1F3AF}", "\u{1F3C1}",
        "\u{1F3C6}", "\u{1F947}", "\u{1F381}", "\u{1F389}", "\u{1F388}", "\u{1F680}", "\u{2708}\u{FE0F}", "\u{1F697}",
        "\u{1F6A7}", "\u{1F6A6}", "\u{1F5FA}\u{FE0F}", "\u{1F30D}", "\u{1F310}", "\u{1F3E0}", "\u{1F3E2}", "\u{1F3ED}",
        "\u{2B50}", "\u{1F31F}", "\u{2728}", "\u{1F525}", "\u{26A1}", "\u{2600}\u{FE0F}", "\u{1F308}", "\u{2744}\u{FE0F}",
        "\u{1F331}", "\u{1F333}", "\u{1F340}", "\u{1F33B}", "\u{1F34E}", "\u{1F355}", "\u{2615}", "\u{1F36A}",
        "\u{2764}\u{FE0F}", "\u{1F49A}", "\u{1F499}", "\u{1F49B}", "\u{1F49C}", "\u{1F5A4}", "\u{2705}", "\u{274C}",
        "\u{2757}", "\u{2753}", "\u{26A0}\u{FE0F}", "\u{1F6AB}", "\u{1F534}", "\u{1F7E0}", "\u{1F7E1}", "\u{1F7E2}",
        "\u{1F535}", "\u{1F7E3}", "\u{26AA}", "\u{26AB}", "\u{1F4BB}", "\u{1F4F1}", "\u{1F5A5}\u{FE0F}", "\u{2328}\u{FE0F}",
        "\u{1F4B0}", "\u{1F4B3}", "\u{1F4B8}", "\u{1F6D2}", "\u{1F465}", "\u{1F464}", "\u{1F9D1}", "\u{1F916}",
        "\u{1F1E9}\u{1F1EA}", "\u{1F1EB}\u{1F1F7}", "\u{1F1EC}\u{1F1E7}", "\u{1F1FA}\u{1F1F8}", "\u{1F1EF}\u{1F1F5}",
        "\u{1F1EA}\u{1F1F8}", "\u{1F1EE}\u{1F1F9}", "\u{1F1E7}\u{1F1F7}"
    ]

    Rectangle { anchors.fill: parent; color: "#8A000000" }
    // keyboard: a backdrop: Escape closes the dialog as well
    MouseArea { anchors.fill: parent; onClicked: AppNavigator.popRoute(frame) }

    Rectangle {
        id: box
        anchors.centerIn: parent
        width: Math.min(350 + 48, frame.width - 24)
        height: column.implicitHeight + 32
        radius: 12
        color: "white"
        MouseArea { anchors.fill: parent }
        Column {
            id: column
            x: 24; y: 16
            width: box.width - 48
            spacing: 12
            Text {
                objectName: "jpdEmojiDialogTitle"
                text: L.text("pickAnEmoji", "Pick an emoji")
                font.family: "Montserrat"
                font.pixelSize: 18
                font.weight: 500
                color: Theme.color(ColorKey.GrayText)
            }
            GridView {
                id: grid
                objectName: "jpdEmojiPicker"
                width: Math.min(350, column.width)
                height: 300
                clip: true
                cellWidth: width / 8
                cellHeight: cellWidth
                // As in AppListView: the highlight item it keeps (none is
                // drawn) follows the current cell at once, without frames.
                highlightMoveDuration: 0
                model: frame.emojis
                delegate: Item {
                    required property int index
                    required property string modelData
                    objectName: "jpdEmoji_" + index
                    TabStop.onActivated: AppNavigator.popRoute(frame, { emoji: modelData })
                    width: grid.cellWidth
                    height: grid.cellHeight
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: parent.modelData
                        font.pixelSize: 24
                    }
                    TapHandler { onTapped: AppNavigator.popRoute(frame, { emoji: parent.modelData }) }
                }
                ScrollBar.vertical: ScrollBar {}
            }
            Item {
                width: parent.width
                height: 40
                Button {
                    objectName: "jpdEmojiDialogClose"
                    anchors.verticalCenter: parent.verticalCenter
                    x: AppBlocValues.isRightToLeft ? 0 : parent.width - width
                    flat: true
                    text: L.text("close", "Close")
                    onClicked: AppNavigator.popRoute(frame)
                }
            }
        }
    }
}
