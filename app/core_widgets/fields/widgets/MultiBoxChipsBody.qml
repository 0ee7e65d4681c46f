import QtQuick
import QtQuick.Controls
import Orvane

// One chip of the multi-choice row: the item's round avatar (when it has
// one), its label on at most `maxLines` lines with the full text in a tool
// tip shown on a tap, and a close icon. A tap anywhere but on the label
// removes the item.
Rectangle {
    TabStop.onActivated: chip.remove()
    id: chip
    objectName: "multiBoxChip"

    property string text
    property string imageUrl
    property int maxLines: 1
    property var removeAction: null

    readonly property bool hasAvatar: imageUrl.length > 0

    implicitWidth: content.implicitWidth + 16
    implicitHeight: Math.max(28, content.implicitHeight + 8)
    radius: height / 2
    color: Theme.color(ColorKey.SelectedChip)

    function remove() {
        if (typeof chip.removeAction === "function")
            chip.removeAction()
    }

    MouseArea {
        objectName: "multiBoxChipTap"
        anchors.fill: parent
        onClicked: chip.remove()
    }

    Row {
        id: content
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6

        Item {
            visible: chip.hasAvatar
            width: visible ? 18 : 0
            height: 18
            anchors.verticalCenter: parent.verticalCenter
            Image {
                id: avatar
                objectName: "multiBoxChipAvatar"
                anchors.fill: parent
                property bool asSvg: false
                source: chip.hasAvatar ? SiteImages.source(chip.imageUrl, { circle: true, cover: true, svg: asSvg }) : ""
                sourceSize: Qt.size(Math.ceil(18 * Screen.devicePixelRatio), Math.ceil(18 * Screen.devicePixelRatio))
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                cache: true
                onStatusChanged: if (status === Image.Error && !asSvg) asSvg = true
            }
            KestronaGlyph {
                visible: avatar.status !== Image.Ready
                anchors.fill: parent
                code: avatar.asSvg ? 0xE964 : 0xE81D
                size: 18
                color: "white"
            }
        }

        Text {
            TabStop.onActivated: tip.visible = true
            id: label
            objectName: "multiBoxChipLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, ScreenUtil.sw(0.4))
            text: chip.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            wrapMode: chip.maxLines > 1 ? Text.Wrap : Text.NoWrap
            maximumLineCount: chip.maxLines
            font.family: "Montserrat"
            font.pixelSize: 12
            color: Theme.color(ColorKey.PrimaryText)

            TapHandler { onTapped: tip.visible = true }
            PlainToolTip {
                id: tip
                objectName: "multiBoxChipTip"
                text: chip.text
                timeout: 2000
            }
        }

        Item {
            TabStop.onActivated: chip.remove()
            objectName: "multiBoxChipRemove"
            width: 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter
            Repeater {
                model: [45, -45]
                Rectangle {
                    required property int modelData
                    anchors.centerIn: parent
                    width: 12
                    height: 2
                    radius: 1
                    rotation: modelData
                    color: Theme.color(ColorKey.ActionsGray)
                }
            }
            TapHandler { onTapped: chip.remove() }
        }
    }
}
