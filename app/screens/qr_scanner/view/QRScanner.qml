import QtQuick
import QtQuick.Controls
import QtMultimedia
import Orvane

// The QR scanner page of the Assets lists, pushed full screen: the camera's
// viewfinder under the scanning frame with its corner marks, the outside
// darkened, and at the top right a flash button and a camera-switch button,
// each drawn only when the running camera offers it (a light; a second
// camera). A machine without a camera gets a line saying so in the frame.
Rectangle {
    id: page
    objectName: "qrScannerScreen"
    color: "black"

    // The frame: 300 on a window at least 400 by 400, else 70 % of its width.
    function frameSide(w, h) { return (w >= 400 && h >= 400) ? 300 : w * 0.7 }
    property real windowWidth: Window.width
    property real windowHeight: Window.height
    readonly property real side: frameSide(windowWidth, windowHeight)

    MediaDevices { id: devices }
    // The machine's cameras, as the system reports them now.
    readonly property bool hasCamera: devices.videoInputs.length > 0
    // The started camera's failure, empty while there is none.
    readonly property string cameraError: viewfinderLoader.item ? viewfinderLoader.item.errorText : ""
    // The camera in use: the default one until the switch button picks the next.
    property int cameraIndex: -1
    readonly property var cameraDevice: cameraIndex >= 0 && cameraIndex < devices.videoInputs.length
                                        ? devices.videoInputs[cameraIndex] : devices.defaultVideoInput
    readonly property var camera: viewfinderLoader.item ? viewfinderLoader.item.camera : null
    // A light the camera can keep on while scanning (its torch), else its flash.
    readonly property bool hasTorch: camera !== null && camera.active && camera.isTorchModeSupported(Camera.TorchOn)
    readonly property bool hasFlash: camera !== null && camera.active
                                     && (hasTorch || camera.isFlashModeSupported(Camera.FlashOn))
    readonly property bool lightOn: camera !== null && (hasTorch ? camera.torchMode === Camera.TorchOn
                                                                 : camera.flashMode === Camera.FlashOn)
    readonly property bool canSwitchCamera: hasCamera && devices.videoInputs.length > 1

    function toggleLight() {
        if (!hasFlash)
            return
        if (hasTorch)
            camera.torchMode = lightOn ? Camera.TorchOff : Camera.TorchOn
        else
            camera.flashMode = lightOn ? Camera.FlashOff : Camera.FlashOn
    }
    function switchCamera() {
        const inputs = devices.videoInputs
        if (inputs.length < 2)
            return
        let at = cameraIndex
        if (at < 0)
            for (let i = 0; i < inputs.length; ++i)
                if (inputs[i].id === devices.defaultVideoInput.id)
                    at = i
        cameraIndex = (Math.max(0, at) + 1) % inputs.length
    }

    Rectangle {
        id: appBar
        objectName: "qrScannerAppBar"
        width: parent.width
        height: 56
        color: "white"
        z: 2
        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: 4
            spacing: 0
            ToolButton {
                objectName: "qrScannerClose"
                width: 44
                height: 44
                onClicked: AppNavigator.popRoute(page)
                Text {
                    anchors.centerIn: parent
                    text: "close"
                    font.family: "Material Icons"
                    font.pixelSize: 24
                    color: Theme.color(ColorKey.PrimaryText)
                }
            }
            Text {
                objectName: "qrScannerTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: L.text("qrScanner", "Qr Scanner")
                font.family: Theme.fontFamily
                font.pixelSize: 20
                color: Theme.color(ColorKey.PrimaryText)
            }
        }
    }

    Item {
        id: cameraArea
        objectName: "qrCameraArea"
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        readonly property real fx: (width - page.side) / 2
        readonly property real fy: (height - page.side) / 2
        readonly property color dim: Qt.rgba(0, 0, 0, 0xB0 / 255)

        Rectangle { anchors.fill: parent; color: "black" }

        // The default camera's picture, only where there is a camera.
        Loader {
            id: viewfinderLoader
            anchors.fill: parent
            active: page.hasCamera
            sourceComponent: Item {
                readonly property string errorText: camera.error === Camera.NoError ? "" : camera.errorString
                readonly property alias camera: camera
                CaptureSession {
                    camera: Camera {
                        id: camera
                        cameraDevice: page.cameraDevice
                        active: true
                    }
                    videoOutput: viewfinder
                }
                VideoOutput {
                    id: viewfinder
                    objectName: "qrViewfinder"
                    anchors.fill: parent
                    fillMode: VideoOutput.PreserveAspectCrop
                }
            }
        }

        Rectangle { x: 0; y: 0; width: parent.width; height: Math.max(0, cameraArea.fy); color: cameraArea.dim }
        Rectangle { x: 0; y: cameraArea.fy + page.side; width: parent.width; height: Math.max(0, parent.height - y); color: cameraArea.dim }
        Rectangle { x: 0; y: cameraArea.fy; width: Math.max(0, cameraArea.fx); height: page.side; color: cameraArea.dim }
        Rectangle { x: cameraArea.fx + page.side; y: cameraArea.fy; width: Math.max(0, parent.width - x); height: page.side; color: cameraArea.dim }

        Item {
            id: frame
            objectName: "qrScanFrame"
            x: cameraArea.fx
            y: cameraArea.fy
            width: page.side
            height: page.side
            // The corner marks: 30 long, 10 wide, round corners of 10.
            Repeater {
                model: 4
                Item {
                    required property int index
                    width: 30
                    height: 30
                    x: (index % 2) ? frame.width - width + 5 : -5
                    y: index >= 2 ? frame.height - height + 5 : -5
                    Rectangle { width: 30; height: 10; radius: 5; y: parent.index >= 2 ? 20 : 0; color: Theme.color(ColorKey.AccentColor) }
                    Rectangle { width: 10; height: 30; radius: 5; x: (parent.index % 2) ? 20 : 0; color: Theme.color(ColorKey.AccentColor) }
                }
            }
        }

        // The camera's own buttons, at the top right, where it offers them.
        Row {
            objectName: "qrCameraButtons"
            visible: page.hasFlash || page.canSwitchCamera
            anchors.top: parent.top
            anchors.right: parent.right
            z: 1
            ToolButton {
                objectName: "qrFlashButton"
                visible: page.hasFlash
                width: 56
                height: 56
                onClicked: page.toggleLight()
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: page.lightOn ? "flash_on" : "flash_off"
                    font.family: "Material Icons"
                    font.pixelSize: 26
                    color: "white"
                }
            }
            ToolButton {
                objectName: "qrCameraButton"
                visible: page.canSwitchCamera
                width: 56
                height: 56
                onClicked: page.switchCamera()
                Text {
                    anchors.centerIn: parent
                    text: "flip_camera_android"
                    font.family: "Material Icons"
                    font.pixelSize: 26
                    color: "white"
                }
            }
        }

        // No camera, or one that could not start: said in the frame.
        Text {
            objectName: "qrCameraMessage"
            visible: !page.hasCamera || page.cameraError !== ""
            x: cameraArea.fx + 16
            width: page.side - 32
            anchors.verticalCenter: frame.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: !page.hasCamera ? L.text("noCameraFound", "No camera was found on this computer.")
                                  : L.text("cameraCouldNotStart", "The camera could not be started: %1").arg(page.cameraError)
            font.family: Theme.fontFamily
            font.pixelSize: 16
            color: "white"
        }
    }
}
