import QtQuick
import Orvane

// A label with a small picture before it: a site picture (avatar, issue-type,
// priority, project or status icon) drawn in a circle, or an inline SVG.
// Site pictures come through the "site" image provider with the account's
// credential; one that does not decode as a bitmap is asked again, unchanged,
// as an SVG document.
Item {
    id: row

    property var label                        // text; undefined or null shows as the empty text
    property string imageUrl
    property bool updateUrl: true
    property var iconSize                     // undefined: 15 scaled pixels
    property string svgString                 // markup or a KestronaSVGIcons name
    property var svgIconColor                 // undefined: the SVG's own colours
    property string errorSvg: "projectsSVG"   // shown while loading and when loading fails
    property color textColor: Theme.color(ColorKey.GrayText)
    property int maxLableLines: 3
    property int lableTextOverflow: Text.ElideNone
    property var onClick: null                // a function, or null
    property real padding: 0
    property real leftPadding: padding
    property real rightPadding: padding
    property real topPadding: padding
    property real bottomPadding: padding
    property real paddingBetweenTextAndImage: 8
    // The account row whose credential the picture carries (the account list);
    // undefined: the current account.
    property var account

    readonly property bool hasUrl: imageUrl.length > 0
    readonly property bool hasSvg: !hasUrl && svgString.length > 0
    readonly property real pictureSize: iconSize === undefined || iconSize === null ? ScreenUtil.w(15) : iconSize
    readonly property bool rightToLeft: AppBlocValues.isRightToLeft
    // Gaps around the picture, as left and right of the screen (not mirrored).
    readonly property real gapLeft: hasUrl && rightToLeft ? 8 : 0
    readonly property real gapRight: hasUrl ? 8 : hasSvg ? paddingBetweenTextAndImage : 0
    readonly property alias text: labelText
    readonly property alias picture: sitePicture
    property bool svgRetry: false

    onImageUrlChanged: svgRetry = false
    onAccountChanged: svgRetry = false

    implicitWidth: leftPadding + pictureBox.width + labelText.implicitWidth + rightPadding
    implicitHeight: topPadding + Math.max(pictureBox.height, labelText.implicitHeight) + bottomPadding

    Row {
        id: content
        x: row.leftPadding
        y: row.topPadding
        width: Math.max(0, row.width - row.leftPadding - row.rightPadding)
        height: Math.max(0, row.height - row.topPadding - row.bottomPadding)

        Item {
            id: pictureBox
            objectName: "pictureBox"
            width: row.hasUrl || row.hasSvg ? row.gapLeft + row.pictureSize + row.gapRight : 0
            height: row.hasUrl || row.hasSvg ? row.pictureSize : 0
            anchors.verticalCenter: parent.verticalCenter
            LayoutMirroring.enabled: false

            SvgPicture {
                id: inlineSvg
                objectName: "inlineSvg"
                visible: row.hasSvg
                x: 0
                width: row.pictureSize
                height: row.pictureSize
                svg: row.hasSvg ? row.svgString : ""
                tint: row.svgIconColor
            }

            Image {
                id: sitePicture
                objectName: "sitePicture"
                visible: row.hasUrl
                x: row.gapLeft
                width: row.pictureSize
                height: row.pictureSize
                asynchronous: true
                cache: true
                fillMode: Image.PreserveAspectCrop
                sourceSize: Qt.size(Math.max(1, Math.ceil(row.pictureSize * Screen.devicePixelRatio)),
                                    Math.max(1, Math.ceil(row.pictureSize * Screen.devicePixelRatio)))
                source: !row.hasUrl ? ""
                        : row.svgRetry ? SiteImages.source(row.imageUrl, { svg: true, account: row.account })
                        : SiteImages.source(row.imageUrl, { updateUrl: row.updateUrl, account: row.account })
                onStatusChanged: {
                    if (status === Image.Error && !row.svgRetry)
                        row.svgRetry = true
                }
            }

            SvgPicture {
                objectName: "placeholder"
                visible: row.hasUrl && sitePicture.status !== Image.Ready
                anchors.centerIn: sitePicture
                width: ScreenUtil.w(8)
                height: ScreenUtil.w(8)
                svg: row.errorSvg
            }
        }

        Text {
            TabStop.onActivated: row.onClick()
            TabStop.enabled: typeof row.onClick === "function"
            id: labelText
            objectName: "label"
            width: Math.max(0, content.width - pictureBox.width)
            anchors.verticalCenter: parent.verticalCenter
            text: row.label === undefined || row.label === null ? "" : String(row.label)
            textFormat: Text.PlainText
            color: row.textColor
            font.family: "Montserrat"
            font.pixelSize: 16
            font.weight: 400
            wrapMode: Text.Wrap
            maximumLineCount: row.maxLableLines
            elide: row.lableTextOverflow
            horizontalAlignment: row.rightToLeft ? Text.AlignRight : Text.AlignLeft
            // Keeps the alignment as given when a mirrored layout flips it.
            LayoutMirroring.enabled: false

            TapHandler {
                enabled: typeof row.onClick === "function"
                onTapped: row.onClick()
            }
        }
    }
}
