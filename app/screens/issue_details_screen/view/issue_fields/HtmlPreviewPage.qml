import QtQuick
import QtQuick.Controls
import Orvane

// The rendered value of an nFeed field on a page of its own: the field's name
// as title and the HTML in a scrolling view.
Rectangle {
    id: page
    objectName: "htmlPreviewPage"
    color: "white"

    property string title
    property var blocks: []

    function close() { AppNavigator.popRoute(page, undefined) }
    Keys.onEscapePressed: page.close()

    Item {
        id: bar
        width: parent.width
        height: 56
        Row {
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            SVGButton {
                objectName: "htmlPreviewBack"
                anchors.verticalCenter: parent.verticalCenter
                svgWidth: 20
                svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#172b4d" d="M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z"/></svg>'
                onTap: () => page.close()
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: page.title
                textFormat: Text.PlainText
                color: Theme.color(ColorKey.ScreenTitle)
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.weight: Font.DemiBold
            }
        }
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 16
        contentHeight: blockColumn.implicitHeight
        clip: true
        ScrollBar.vertical: ScrollBar {}
        Column {
            id: blockColumn
            width: parent.width
            spacing: 8
            Repeater {
                model: page.blocks
                TextEdit {
                    required property string modelData
                    width: blockColumn.width
                    readOnly: true
                    selectByMouse: true
                    // rich text: the field's HTML after renderedBlocks (pictures only through the site's image provider, no scripts or event attributes)
                    textFormat: TextEdit.RichText
                    wrapMode: TextEdit.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    text: modelData
                }
            }
        }
    }
}
