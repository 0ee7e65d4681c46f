import QtQuick
import QtQuick.Window
import Orvane

// One value of a details row: an optional round picture (the site's image,
// else the same address as an SVG, a glyph while either loads) and the label
// on one unbroken line. A tap runs `onTap` when there is one.
Rectangle {
    TabStop.onActivated: if (typeof chip.onTap === "function") chip.onTap()
    id: chip
    objectName: "detailsChip"

    property string label
    property var onTap: null
    property string image
    property bool showImage: false
    property color textColor: Theme.color(ColorKey.LightGrayText)
    // The screen's shortest side: over 600 gives the larger text.
    property real shortestSide: Math.min(Window.width, Window.height)
    property real screenWidth: Window.width

    readonly property string shownLabel: (label || "").replace(/ /g, "\u00a0")
    readonly property int fontSize: shortestSide > 600 ? 16 : 14
    readonly property bool svgFallback: bitmap.status === Image.Error

    implicitWidth: row.implicitWidth + 8
    implicitHeight: Math.max(row.implicitHeight, 28) + 8
    radius: height / 2
    color: Qt.rgba(chip.textColor.r, chip.textColor.g, chip.textColor.b, 0.12)

    Row {
        id: row
        x: 4
        anchors.verticalCenter: parent.verticalCenter

        Item {
            objectName: "detailsChipPicture"
            visible: chip.showImage
            width: visible ? 28 : 0
            height: 28
            anchors.verticalCenter: parent.verticalCenter
            Rectangle {
                anchors.fill: parent
                radius: 14
                color: "transparent"
                clip: true
                Image {
                    id: bitmap
                    objectName: "detailsChipImage"
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    fillMode: Image.PreserveAspectCrop
                    visible: !chip.svgFallback
                    source: chip.showImage && chip.image.length ? SiteImages.source(chip.image, { circle: true, cover: true }) : ""
                }
                Image {
                    id: vector
                    objectName: "detailsChipSvg"
                    anchors.centerIn: parent
                    width: 30
                    height: 20
                    fillMode: Image.PreserveAspectFit
                    visible: chip.svgFallback
                    source: chip.svgFallback && chip.image.length ? SiteImages.source(chip.image, { circle: false, svg: true }) : ""
                }
            }
            KestronaGlyph {
                anchors.centerIn: parent
                code: 59669
                color: "white"
                size: chip.svgFallback ? 25 : 20
                visible: (chip.svgFallback ? vector.status : bitmap.status) === Image.Loading
            }
        }
        Text {
            objectName: "detailsChipLabel"
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: AppBlocValues.isRightToLeft ? 0 : 5
            rightPadding: (AppBlocValues.isRightToLeft ? 2 : 0) + 5
            width: Math.min(implicitWidth, chip.screenWidth * 0.7)
            text: chip.shownLabel
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            color: chip.textColor
            font.family: Theme.fontFamily
            font.pixelSize: chip.fontSize
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: if (typeof chip.onTap === "function") chip.onTap()
    }
}
