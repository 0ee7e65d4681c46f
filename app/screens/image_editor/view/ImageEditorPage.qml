import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvane

// The image editor: a full page over the picture given as `imageBytes`. Its
// tools are crop (free or at a ratio), brush, blur, emoji, filters, flip,
// rotate and text; Done closes the page with the picture as JPEG bytes, the
// back button closes it with nothing.
Rectangle {
    id: page
    objectName: "imageEditorPage"
    color: "#1E1E1E"
    Material.theme: Material.Dark
    Material.accent: Theme.color(ColorKey.AccentColor)

    property var imageBytes
    // "crop", "brush", "blur", "emoji", "filter", "flip", "rotate" or "text".
    property string tool: "crop"
    property string cropRatio: "free"
    property color brushColor: "#E91E63"
    property string emoji: ""
    property color textColor: "white"
    // A rectangle being dragged out on the picture, in the canvas' coordinates.
    property rect selection: Qt.rect(0, 0, 0, 0)

    function tr(key, fallback) { return session.text(key, fallback) }
    function finish() { AppNavigator.pop(session.toJpeg(90)) }
    function leave() { AppNavigator.pop() }

    ImageEditSession { id: session }
    Component.onCompleted: session.load(page.imageBytes)
    onToolChanged: { selection = Qt.rect(0, 0, 0, 0); stroke.points = [] }

    // Top bar: back, undo, done.
    Item {
        id: topBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 52
        ToolButton {
            objectName: "imageEditorCancel"
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            text: page.tr("cancel", "Cancel")
            contentItem: ControlText {}
            onClicked: page.leave()
        }
        Row {
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            spacing: 4
            ToolButton {
                objectName: "imageEditorUndo"
                text: page.tr("undo", "Undo")
                contentItem: ControlText {}
                enabled: session.canUndo
                    onClicked: session.undo()
            }
            ToolButton {
                objectName: "imageEditorDone"
                text: page.tr("done", "Done")
                contentItem: ControlText {}
                enabled: session.loaded
                font.bold: true
                Material.foreground: Theme.color(ColorKey.AccentColor)
                onClicked: page.finish()
            }
        }
    }

    ImageEditorCanvas {
        id: canvas
        objectName: "imageEditorCanvas"
        session: session
        anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: options.top; margins: 12 }

        Text {
            textFormat: Text.PlainText
            objectName: "imageEditorError"
            anchors.centerIn: parent
            width: parent.width - 40
            visible: !session.loaded
            text: page.tr("imageNotReadable", "This picture cannot be edited.")
            color: "white"
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }

        // The stroke being drawn, shown until the picture takes it.
        Canvas {
            id: stroke
            anchors.fill: parent
            property var points: []
            onPointsChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.clearRect(0, 0, width, height)
                if (points.length === 0)
                    return
                ctx.strokeStyle = page.brushColor
                ctx.lineWidth = 6
                ctx.lineCap = "round"
                ctx.lineJoin = "round"
                ctx.beginPath()
                ctx.moveTo(points[0].x, points[0].y)
                for (let i = 1; i < points.length; ++i)
                    ctx.lineTo(points[i].x, points[i].y)
                ctx.stroke()
            }
        }

        Rectangle {
            objectName: "imageEditorSelection"
            visible: page.selection.width > 0 && page.selection.height > 0
            x: page.selection.x; y: page.selection.y
            width: page.selection.width; height: page.selection.height
            color: "transparent"
            border.color: "white"
            border.width: 2
        }

        // keyboard: drawing and placing on the picture is the pointer's own
        MouseArea {
            id: pointer
            objectName: "imageEditorPointer"
            anchors.fill: parent
            enabled: session.loaded
            property point start

            function clampPoint(p) {
                const r = canvas.pictureRect
                return Qt.point(Math.max(r.x, Math.min(r.x + r.width, p.x)),
                                Math.max(r.y, Math.min(r.y + r.height, p.y)))
            }
            function dragged(p) {
                const a = start, b = clampPoint(p)
                let r = Qt.rect(Math.min(a.x, b.x), Math.min(a.y, b.y), Math.abs(a.x - b.x), Math.abs(a.y - b.y))
                if (page.tool === "crop" && page.cropRatio !== "free")
                    r = canvas.fromPictureRect(session.fitRatio(canvas.toPictureRect(r), page.cropRatio))
                page.selection = r
            }

            onPressed: mouse => {
                start = clampPoint(Qt.point(mouse.x, mouse.y))
                if (page.tool === "brush")
                    stroke.points = [start]
            }
            onPositionChanged: mouse => {
                if (page.tool === "brush")
                    stroke.points = stroke.points.concat([clampPoint(Qt.point(mouse.x, mouse.y))])
                else if (page.tool === "crop" || page.tool === "blur")
                    dragged(Qt.point(mouse.x, mouse.y))
            }
            onReleased: mouse => {
                if (page.tool === "brush") {
                    const picture = stroke.points.map(p => canvas.toPicture(p))
                    session.drawStroke(picture, page.brushColor, 6 / canvas.pictureScale)
                    stroke.points = []
                } else if (page.tool === "blur") {
                    dragged(Qt.point(mouse.x, mouse.y))
                    if (page.selection.width > 2 && page.selection.height > 2)
                        session.blur(canvas.toPictureRect(page.selection), Math.max(2, Math.round(8 / canvas.pictureScale)))
                    page.selection = Qt.rect(0, 0, 0, 0)
                } else if (page.tool === "crop") {
                    dragged(Qt.point(mouse.x, mouse.y))
                }
            }
            onClicked: mouse => {
                const at = canvas.toPicture(Qt.point(mouse.x, mouse.y))
                if (page.tool === "emoji" && page.emoji !== "")
                    session.addEmoji(page.emoji, at, 48 / canvas.pictureScale)
                else if (page.tool === "text" && textInput.text.trim() !== "") {
                    session.addText(textInput.text, at, page.textColor, 28 / canvas.pictureScale)
                    textInput.text = ""
                }
            }
        }
    }

    // The chosen tool's options.
    Item {
        id: options
        anchors { left: parent.left; right: parent.right; bottom: tools.top }
        height: 64

        Row {
            objectName: "imageEditorCropOptions"
            visible: page.tool === "crop"
            anchors.centerIn: parent
            spacing: 6
            Repeater {
                model: session.cropRatios()
                delegate: Button {
                    objectName: "imageEditorRatio_" + modelData
                    required property string modelData
                    text: modelData === "free" ? page.tr("free", "Free") : modelData
                    contentItem: ControlText {}
                    checkable: true
                    checked: page.cropRatio === modelData
                    highlighted: checked
                    onClicked: { page.cropRatio = modelData; page.selection = Qt.rect(0, 0, 0, 0) }
                }
            }
            Button {
                objectName: "imageEditorApplyCrop"
                text: page.tr("apply", "Apply")
                contentItem: ControlText {}
                enabled: page.selection.width > 2 && page.selection.height > 2
                highlighted: true
                onClicked: {
                    session.crop(canvas.toPictureRect(page.selection))
                    page.selection = Qt.rect(0, 0, 0, 0)
                }
            }
        }

        Row {
            objectName: "imageEditorBrushOptions"
            visible: page.tool === "brush" || page.tool === "text"
            anchors.centerIn: parent
            spacing: 10
            TextField {
                id: textInput
                objectName: "imageEditorTextInput"
                visible: page.tool === "text"
                width: 200
                placeholderText: page.tr("typeText", "Type, then tap the picture")
            }
            Repeater {
                model: session.brushColors()
                delegate: Rectangle {
                    required property color modelData
                    required property int index
                    objectName: "imageEditorColor" + index
                    TabStop.onActivated: page.tool === "text" ? page.textColor = modelData : page.brushColor = modelData
                    readonly property bool chosen: Qt.colorEqual(page.tool === "text" ? page.textColor : page.brushColor, modelData)
                    width: 30; height: 30; radius: 15
                    anchors.verticalCenter: parent.verticalCenter
                    color: modelData
                    border.color: chosen ? Theme.color(ColorKey.AccentColor) : "#888888"
                    border.width: chosen ? 3 : 1
                    MouseArea {
                        anchors.fill: parent
                        onClicked: page.tool === "text" ? page.textColor = parent.modelData : page.brushColor = parent.modelData
                    }
                }
            }
        }

        Row {
            objectName: "imageEditorBlurOptions"
            visible: page.tool === "blur"
            anchors.centerIn: parent
            spacing: 10
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: page.tr("blurHint", "Drag over the part to blur")
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            Button {
                objectName: "imageEditorBlurAll"
                text: page.tr("blurAll", "Blur all")
                contentItem: ControlText {}
                onClicked: session.blur(Qt.rect(0, 0, 0, 0), Math.max(2, Math.round(Math.min(session.imageSize.width, session.imageSize.height) / 60)))
            }
        }

        AppListView {
            objectName: "imageEditorEmojiOptions"
            visible: page.tool === "emoji"
            anchors.fill: parent
            anchors.margins: 8
            orientation: ListView.Horizontal
            spacing: 6
            model: session.emojis()
            delegate: Rectangle {
                required property string modelData
                required property int index
                objectName: "imageEditorEmoji" + index
                TabStop.onActivated: page.emoji = modelData
                width: 48; height: 48; radius: 8
                color: page.emoji === modelData ? "#505050" : "transparent"
                Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: parent.modelData; font.pixelSize: 28 }
                MouseArea { anchors.fill: parent; onClicked: page.emoji = parent.modelData }
            }
        }

        Row {
            objectName: "imageEditorFilterOptions"
            visible: page.tool === "filter"
            anchors.centerIn: parent
            spacing: 6
            Repeater {
                model: session.filterNames()
                delegate: Button {
                    required property string modelData
                    objectName: "imageEditorFilter_" + modelData
                    text: page.tr(modelData, modelData.charAt(0).toUpperCase() + modelData.slice(1))
                    contentItem: ControlText {}
                    onClicked: session.applyFilter(modelData)
                }
            }
        }

        Row {
            visible: page.tool === "flip" || page.tool === "rotate"
            anchors.centerIn: parent
            spacing: 10
            Button {
                objectName: page.tool === "flip" ? "imageEditorFlipHorizontal" : "imageEditorRotateLeft"
                text: page.tool === "flip" ? page.tr("flipHorizontal", "Flip horizontally") : page.tr("rotateLeft", "Rotate left")
                contentItem: ControlText {}
                onClicked: page.tool === "flip" ? session.flip(true) : session.rotate(-1)
            }
            Button {
                objectName: page.tool === "flip" ? "imageEditorFlipVertical" : "imageEditorRotateRight"
                text: page.tool === "flip" ? page.tr("flipVertical", "Flip vertically") : page.tr("rotateRight", "Rotate right")
                contentItem: ControlText {}
                onClicked: page.tool === "flip" ? session.flip(false) : session.rotate(1)
            }
        }
    }

    // The tools.
    Row {
        id: tools
        anchors { bottom: parent.bottom; bottomMargin: 8; horizontalCenter: parent.horizontalCenter }
        height: 48
        spacing: 2
        Repeater {
            model: [
                { key: "crop", label: "Crop" }, { key: "brush", label: "Brush" }, { key: "blur", label: "Blur" },
                { key: "emoji", label: "Emoji" }, { key: "filter", label: "Filter" }, { key: "flip", label: "Flip" },
                { key: "rotate", label: "Rotate" }, { key: "text", label: "Text" }
            ]
            delegate: ToolButton {
                required property var modelData
                objectName: "imageEditorTool_" + modelData.key
                height: 48
                enabled: session.loaded
                text: page.tr(modelData.key, modelData.label)
                contentItem: ControlText {}
                checkable: true
                checked: page.tool === modelData.key
                Material.foreground: checked ? Theme.color(ColorKey.AccentColor) : "white"
                onClicked: page.tool = modelData.key
            }
        }
    }
}
