import QtQuick
import Orvane

// One labelled block of a details page: a one-line caption (cut with an
// ellipsis at 70 % of the window's width) above the content, 15 below.
Item {
    id: detailsRow

    property string label
    default property alias content: contentHolder.data
    readonly property alias labelItem: caption

    implicitWidth: Math.max(caption.visible ? caption.width : 0, contentHolder.childrenRect.width)
    implicitHeight: column.implicitHeight + 15

    Column {
        id: column
        width: parent.width

        Item {
            width: 1
            height: caption.visible ? 12 : 0
        }
        Text {
            id: caption
            objectName: "caption"
            visible: detailsRow.label.length > 0
            height: visible ? implicitHeight : 0
            width: Math.min(implicitWidth, ScreenUtil.sw(0.7), detailsRow.width)
            text: detailsRow.label
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.SecondaryText)
            font.family: "Montserrat"
            font.pixelSize: 14
            font.weight: 400
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.NoWrap
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Item {
            width: 1
            height: caption.visible ? 12 : 0
        }
        Item {
            id: contentHolder
            objectName: "content"
            width: childrenRect.width
            height: childrenRect.height
        }
    }
}
