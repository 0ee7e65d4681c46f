import QtQuick
import Orvane

// A user as a chip: `chipLabel` as its label, else a row with 6 pixels of
// space around it: the round 36-pixel avatar (a generic person when there is
// none or it does not load), a gap of 16 and the display name. A second line
// and a down arrow are the sections' own additions.
Rectangle {
    TabStop.onActivated: chip.tapped()
    TabStop.enabled: chip.opens
    id: chip

    property string avatarUrl: ""
    property string displayName: ""
    property Component chipLabel: null
    property string subtitle: ""
    property bool arrow: false
    property string nameObjectName: ""
    property string tapObjectName: ""
    property real maxWidth: 100000
    property bool opens: false

    signal tapped()

    readonly property color chipColor: {
        const c = Theme.color(ColorKey.LightGrayText)
        return Qt.rgba(c.r, c.g, c.b, 0.12)
    }

    implicitWidth: Math.min(labelLoader.implicitWidth + (chipLabel ? 0 : 12), maxWidth)
    implicitHeight: labelLoader.implicitHeight + (chipLabel ? 0 : 12)
    radius: 24
    color: chipColor

    Component {
        id: defaultLabel
        Row {
            spacing: 16
            Item {
                width: 36
                height: 36
                anchors.verticalCenter: parent.verticalCenter
                Image {
                    id: avatarImage
                    anchors.fill: parent
                    source: chip.avatarUrl.length ? SiteImages.source(chip.avatarUrl, { circle: true, cover: true }) : ""
                    sourceSize: Qt.size(72, 72)
                }
                SvgPicture {
                    anchors.fill: parent
                    anchors.margins: 2
                    visible: !chip.avatarUrl.length || avatarImage.status === Image.Error
                    svg: ShellIcons.svg("person")
                    tint: "#9E9E9E"
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: chip.nameObjectName
                    text: chip.displayName
                    textFormat: Text.PlainText
                    width: Math.min(implicitWidth, chip.maxWidth - 110)
                    elide: Text.ElideRight
                    color: Theme.color(ColorKey.ScreenTitle)
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.Medium
                }
                Text {
                    visible: chip.subtitle.length > 0
                    text: chip.subtitle
                    textFormat: Text.PlainText
                    width: Math.min(implicitWidth, chip.maxWidth - 110)
                    elide: Text.ElideRight
                    color: Theme.color(ColorKey.LightGrayText)
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
            Text {
                visible: chip.arrow
                anchors.verticalCenter: parent.verticalCenter
                text: "\u25BE"
                color: Theme.color(ColorKey.LightGrayText)
                font.pixelSize: 16
            }
            Item { width: 4; height: 1 }
        }
    }
    Loader {
        id: labelLoader
        x: chip.chipLabel ? 0 : 6
        y: chip.chipLabel ? 0 : 6
        sourceComponent: chip.chipLabel ? chip.chipLabel : defaultLabel
    }
    MouseArea {
        objectName: chip.tapObjectName
        anchors.fill: parent
        enabled: chip.opens
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: chip.tapped()
    }
}
