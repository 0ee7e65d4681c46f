import QtQuick
import Orvane

// Every shown toast, oldest first, so the newest is drawn on top.
Item {
    id: overlay
    objectName: "toastOverlay"

    Repeater {
        model: DelightToastBars
        delegate: RawDelightToast {
            windowWidth: overlay.width
        }
    }
}
