import QtQuick
import Orvane

// The body of a field row drawn from its model (a FieldModelHandle): the
// leading picture, the value text filling the width, an optional extra view
// (a clear button) and the model's trailing icon. Pictures load through the
// site image provider, which sends the account's credential only to the
// account's own site.
Item {
    id: root

    property FieldModelHandle model
    // An extra view between the value text and the trailing icon.
    property Component extraTrailing: null
    // A drawn leading view (the calendar of date rows) before the model's picture.
    property Component leadingComponent: null

    signal trailingTapped()

    implicitHeight: Math.max(44, content.implicitHeight + 16)

    Row {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        Loader {
            id: drawnLeading
            objectName: "fieldRowDrawnLeading"
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.leadingComponent
            width: item ? item.implicitWidth + 8 : 0
            height: item ? item.implicitHeight : 0
        }

        Item {
            id: leading
            objectName: "fieldRowLeading"
            visible: root.model !== null && root.model.hasLeading
            width: visible ? root.model.leadingSize + 8 : 0
            height: visible ? root.model.leadingSize : 0
            anchors.verticalCenter: parent.verticalCenter

            readonly property int side: root.model ? root.model.leadingSize : 0

            // The picture, cropped round; a bitmap that does not decode is
            // fetched again as an SVG picture. The placeholder shows until
            // one has loaded.
            Image {
                id: picture
                objectName: "fieldRowPicture"
                width: leading.side
                height: leading.side
                property bool asSvg: false
                readonly property string url: leading.visible ? root.model.leadingImageUrl : ""
                readonly property bool ready: status === Image.Ready
                onUrlChanged: asSvg = false
                source: url.length ? SiteImages.source(url, { circle: true, cover: true, svg: asSvg, updateUrl: false }) : ""
                sourceSize: Qt.size(Math.ceil(leading.side * Screen.devicePixelRatio),
                                    Math.ceil(leading.side * Screen.devicePixelRatio))
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                cache: true
                onStatusChanged: if (status === Image.Error && !asSvg) asSvg = true
            }
            Loader {
                objectName: "fieldRowPlaceholder"
                active: !picture.ready
                width: leading.side
                height: leading.side
                sourceComponent: {
                    if (!root.model)
                        return null
                    switch (root.model.leadingPlaceholder) {
                    case "issueType": return issueTypePlaceholder
                    case "glyph": return glyphPlaceholder
                    default: return projectPlaceholder
                    }
                }
            }
        }

        // Fills the width; a cascade row's text stops at its share of the screen.
        Item {
            id: middleBox
            readonly property real room: Math.max(0, content.width - drawnLeading.width - leading.width - extra.width - trailing.width)
            width: room
            height: middle.implicitHeight
            anchors.verticalCenter: parent.verticalCenter

            AppBodyText {
                id: middle
                objectName: "fieldRowText"
                visible: root.model !== null && !root.model.middleShowsChips
                readonly property real share: root.model ? root.model.middleMaxWidthShare : 0
                width: share > 0 ? Math.min(middleBox.room, ScreenUtil.sw(share)) : middleBox.room
                maxWidth: width
                text: root.model ? root.model.middleText : ""
                textSize: 15
                fontWeight: 400
                textAlign: Text.AlignLeft
                maxLines: share > 0 ? 1 : 10
                color: root.model && root.model.middleIsHint ? Theme.color(ColorKey.Hint) : Theme.color(ColorKey.GrayText)
            }
        }

        Loader {
            id: extra
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.extraTrailing
            width: item ? item.implicitWidth : 0
        }

        Item {
            TabStop.onActivated: root.trailingTapped()
            id: trailing
            objectName: "fieldRowTrailing"
            visible: root.model !== null && root.model.trailingIcon.length > 0
            width: visible ? 28 : 0
            height: 28
            anchors.verticalCenter: parent.verticalCenter
            KestronaSvgIcon {
                anchors.centerIn: parent
                width: 16
                height: 16
                name: root.model ? root.model.trailingIcon : ""
            }
            MouseArea {
                objectName: "fieldRowTrailingTap"
                anchors.fill: parent
                onClicked: root.trailingTapped()
            }
        }
    }

    Component {
        id: projectPlaceholder
        KestronaSvgIcon { name: "projectsSVG" }
    }
    Component {
        id: glyphPlaceholder
        KestronaGlyph { code: 0xE81D; size: leading.side; color: Theme.color(ColorKey.Hint) }
    }
    // The built-in issue-type icon: a light-blue rounded square with a white tick.
    Component {
        id: issueTypePlaceholder
        Rectangle {
            radius: 4
            color: "#4BADE8"
            Canvas {
                anchors.fill: parent
                onPaint: {
                    const c = getContext("2d")
                    c.reset()
                    c.strokeStyle = "white"
                    c.lineWidth = Math.max(2, width / 8)
                    c.lineCap = "round"
                    c.beginPath()
                    c.moveTo(width * 0.27, height * 0.52)
                    c.lineTo(width * 0.44, height * 0.69)
                    c.lineTo(width * 0.74, height * 0.34)
                    c.stroke()
                }
            }
        }
    }
}
