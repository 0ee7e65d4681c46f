import QtQuick
import QtQuick.Controls
import Orvane

// One block of the Markdown view model (see markdown_builder.h), laid out by
// its kind; container kinds hold further blocks.
Item {
    id: root
    property var block: ({ kind: "empty" })
    property var controller: null
    readonly property string kind: block && block.kind ? block.kind : "empty"
    readonly property url selfUrl: Qt.resolvedUrl("MarkdownBlockView.qml")

    // The width an image may take (its view is no wider).
    property real availableWidth: width
    property real naturalWidth: 0
    readonly property real imageWidth: kind !== "image" ? 0
        : Math.max(0, Math.min(block.width !== undefined ? block.width : naturalWidth,
                               availableWidth > 0 ? availableWidth : 1e6))
    implicitWidth: kind === "image" ? imageWidth : 0
    implicitHeight: !loader.item ? 0 : kind === "image" ? loader.item.height : loader.item.implicitHeight
    height: implicitHeight

    function childProps(b, w) { return { block: b, controller: root.controller, width: w, availableWidth: w } }
    function imageProps(b, w) { return { block: b, controller: root.controller, availableWidth: w } }

    Loader {
        id: loader
        width: root.kind === "image" ? root.imageWidth : root.width
        sourceComponent: {
            switch (root.kind) {
            case "text": return textComponent
            case "image": return imageComponent
            case "dataText": return dataTextComponent
            case "code": return codeComponent
            case "column": return columnComponent
            case "wrap": return wrapComponent
            case "quote": return quoteComponent
            case "pre": return preComponent
            case "listItem": return listItemComponent
            case "table": return tableComponent
            case "rule": return ruleComponent
            case "gap": return gapComponent
            default: return emptyComponent
            }
        }
    }

    Component {
        id: textComponent
        TextEdit {
            objectName: "markdownText"
            width: root.width
            readOnly: true
            selectByMouse: true
            // rich text: the Markdown builder's HTML, every text of the source escaped
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            horizontalAlignment: root.block.align === "center" ? TextEdit.AlignHCenter
                               : root.block.align === "right" ? TextEdit.AlignRight : TextEdit.AlignLeft
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: "#1d1b20"
            text: root.block.html
            onLinkActivated: link => { if (root.controller) root.controller.activateLink(link) }
            HoverHandler {
                cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor
            }
        }
    }

    Component {
        id: imageComponent
        Image {
            TabStop.onActivated: if (root.controller) root.controller.activateLinkId(root.block.linkId)
            TabStop.enabled: root.block.linkId >= 0
            objectName: "markdownImage"
            source: root.block.source
            asynchronous: true
            fillMode: Image.PreserveAspectFit
            onSourceSizeChanged: root.naturalWidth = sourceSize.width
            width: root.imageWidth
            height: root.block.height !== undefined ? root.block.height
                  : (sourceSize.width > 0 ? root.imageWidth * sourceSize.height / sourceSize.width : 0)
            BusyIndicator {
                anchors.centerIn: parent
                visible: parent.status === Image.Loading
                running: visible
                width: 24; height: 24
            }
            MouseArea {
                anchors.fill: parent
                enabled: root.block.linkId >= 0
                cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: if (root.controller) root.controller.activateLinkId(root.block.linkId)
            }
        }
    }

    Component {
        id: dataTextComponent
        Text {
            width: root.width
            text: root.block.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
        }
    }

    Component {
        id: codeComponent
        Flickable {
            id: codeFlick
            objectName: "markdownCode"
            width: root.width
            implicitHeight: code.implicitHeight + pad.top + pad.bottom + 10
            height: implicitHeight
            contentWidth: code.implicitWidth + pad.left + pad.right
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            readonly property var pad: root.block.padding
            ScrollBar.horizontal: ScrollBar { objectName: "markdownCodeScrollBar"; policy: ScrollBar.AsNeeded }
            TextEdit {
                id: code
                x: codeFlick.pad.left
                y: codeFlick.pad.top
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.NoWrap
                text: root.block.text
                font.family: "monospace"
                font.pixelSize: root.block.style && root.block.style.fontSize ? root.block.style.fontSize : 13
                color: root.block.style && root.block.style.color ? root.block.style.color : "#1d1b20"
            }
        }
    }

    Component {
        id: columnComponent
        Column {
            id: col
            width: root.width
            Repeater {
                model: root.block.children
                Loader {
                    required property var modelData
                    width: col.width
                    height: item ? item.implicitHeight : 0
                    Component.onCompleted: setSource(root.selfUrl, root.childProps(modelData, col.width))
                }
            }
        }
    }

    Component {
        id: wrapComponent
        Flow {
            id: flow
            width: root.width
            Repeater {
                model: root.block.children
                Loader {
                    required property var modelData
                    width: modelData.kind === "image" ? (item ? item.implicitWidth : 0) : flow.width
                    height: item ? item.implicitHeight : 0
                    Component.onCompleted: setSource(root.selfUrl, modelData.kind === "image"
                                                     ? root.imageProps(modelData, flow.width)
                                                     : root.childProps(modelData, flow.width))
                }
            }
        }
    }

    Component {
        id: quoteComponent
        Rectangle {
            width: root.width
            implicitHeight: inner.implicitHeight + root.block.padding.top + root.block.padding.bottom
            color: root.block.decoration.color
            radius: root.block.decoration.radius
            Column {
                id: inner
                x: root.block.padding.left
                y: root.block.padding.top
                width: parent.width - root.block.padding.left - root.block.padding.right
                Repeater {
                    model: root.block.children
                    Loader {
                        required property var modelData
                        width: inner.width
                        height: item ? item.implicitHeight : 0
                        Component.onCompleted: setSource(root.selfUrl, root.childProps(modelData, inner.width))
                    }
                }
            }
        }
    }

    Component {
        id: preComponent
        Rectangle {
            objectName: "markdownCodeBlock"
            width: root.width
            implicitHeight: preInner.implicitHeight
            color: root.block.decoration.color
            radius: root.block.decoration.radius
            Column {
                id: preInner
                width: parent.width
                Repeater {
                    model: root.block.children
                    Loader {
                        required property var modelData
                        width: preInner.width
                        height: item ? item.implicitHeight : 0
                        Component.onCompleted: setSource(root.selfUrl, root.childProps(modelData, preInner.width))
                    }
                }
            }
        }
    }

    Component {
        id: listItemComponent
        Row {
            width: root.width
            Item {
                id: markerBox
                width: root.block.markerWidth
                height: markerText.implicitHeight
                Text {
                    id: markerText
                    objectName: "markdownListMarker"
                    x: root.block.markerPadding.left
                    width: parent.width - root.block.markerPadding.left - root.block.markerPadding.right
                    horizontalAlignment: root.block.marker === "number" ? Text.AlignRight : Text.AlignHCenter
                    textFormat: Text.PlainText
                    text: root.block.marker === "checkbox" ? (root.block.checked ? "\u2611" : "\u2610") : root.block.markerText
                    font.family: Theme.fontFamily
                    font.pixelSize: root.block.markerStyle.fontSize ? root.block.markerStyle.fontSize : 14
                    color: root.block.markerStyle.color ? root.block.markerStyle.color : "#1d1b20"
                }
            }
            Column {
                id: itemContent
                width: root.width - markerBox.width
                Repeater {
                    model: root.block.children
                    Loader {
                        required property var modelData
                        width: itemContent.width
                        height: item ? item.implicitHeight : 0
                        Component.onCompleted: setSource(root.selfUrl, root.childProps(modelData, itemContent.width))
                    }
                }
            }
        }
    }

    Component {
        id: tableComponent
        Rectangle {
            id: table
            objectName: "markdownTable"
            width: root.width
            implicitHeight: rowsColumn.implicitHeight + 2 * border.width
            color: "transparent"
            border.color: root.block.borderColor
            border.width: root.block.borderWidth
            readonly property real cellWidth: root.block.columns > 0 ? (width - 2 * border.width) / root.block.columns : width
            Column {
                id: rowsColumn
                x: table.border.width
                y: table.border.width
                Repeater {
                    model: root.block.rows
                    Rectangle {
                        id: rowItem
                        required property var modelData
                        required property int index
                        objectName: "markdownTableRow" + index
                        readonly property bool decorated: modelData.decorated
                        width: table.width - 2 * table.border.width
                        color: decorated && root.block.stripe.color ? root.block.stripe.color : "transparent"
                        property real rowHeight: 0
                        height: rowHeight
                        function measure() {
                            let h = 0
                            for (let i = 0; i < cells.count; ++i) {
                                const c = cells.itemAt(i)
                                if (c) h = Math.max(h, c.contentHeight)
                            }
                            rowHeight = h
                        }
                        Row {
                            Repeater {
                                id: cells
                                model: rowItem.modelData.cells
                                Rectangle {
                                    required property var modelData
                                    width: table.cellWidth
                                    height: rowItem.rowHeight
                                    color: "transparent"
                                    border.color: root.block.borderColor
                                    border.width: root.block.borderWidth / 2
                                    readonly property real contentHeight: cellLoader.height + root.block.cellPadding.top + root.block.cellPadding.bottom
                                    onContentHeightChanged: rowItem.measure()
                                    Component.onCompleted: rowItem.measure()
                                    Loader {
                                        id: cellLoader
                                        x: root.block.cellPadding.left
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: parent.width - root.block.cellPadding.left - root.block.cellPadding.right
                                        height: item ? item.implicitHeight : 0
                                        Component.onCompleted: setSource(root.selfUrl, root.childProps(
                                            { kind: "column", children: modelData.children }, width))
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: ruleComponent
        Rectangle {
            width: root.width
            implicitHeight: root.block.decoration.borderWidth
            color: root.block.decoration.borderColor
        }
    }

    Component {
        id: gapComponent
        Item { width: root.width; implicitHeight: root.block.height }
    }

    Component {
        id: emptyComponent
        Item { width: root.width; implicitHeight: 0 }
    }
}
