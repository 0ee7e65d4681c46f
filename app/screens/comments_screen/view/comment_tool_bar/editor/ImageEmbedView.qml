import QtQuick
import Orvane

// An image, 200 wide, placed by the embed's alignment and set in by its
// margin. Pictures from the web load through the site image provider, which
// sends the account's credential only to the account's own site.
Item {
    id: root
    objectName: "imageEmbed"
    property var embed
    readonly property var element: EditorRules.elementAttributes(embed ? embed.attributes : ({}), Window.width, Window.height)
    readonly property real margin: element.margin >= 0 ? element.margin : 0
    readonly property var source: EditorRules.imageSource(embed ? String(embed.data) : "")
    readonly property url imageUrl: source.kind === "base64" ? "data:image/png;base64," + source.source
                                  : source.kind === "network" ? SiteImages.source(source.source, { circle: false, updateUrl: false })
                                  : source.kind === "asset" ? PageElements.assetUrl(source.source)
                                  : "file://" + source.source

    Image {
        id: image
        objectName: "imageEmbedPicture"
        x: root.margin + (root.width - 2 * root.margin - width) * root.element.x
        y: root.margin + (root.height - 2 * root.margin - height) * root.element.y
        width: 200
        height: root.height - 2 * root.margin
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        source: root.imageUrl
    }
    Text {
        textFormat: Text.PlainText
        objectName: "imageEmbedError"
        visible: image.status === Image.Error
        anchors.fill: parent
        anchors.margins: root.margin
        wrapMode: Text.Wrap
        color: "black"
        text: L.text("imageLoadError", "Error while loading an image: ") + root.errorText
    }
    // What went wrong, asked once the picture failed.
    property string errorText: ""
    Connections {
        target: image
        function onStatusChanged() {
            if (image.status === Image.Error)
                EditorRules.imageError(root.source).then(function(text) { root.errorText = text })
        }
    }
    // A tap on the image goes nowhere.
    TapHandler {}
}
