import QtQuick
import Orvane

// The delivery bar: one segment per non-zero count (done, in progress, to do),
// widths in the counts' ratio, 5 high; the outer ends rounded.
Item {
    id: bar
    property var segments: []
    height: 10
    readonly property real total: {
        let t = 0
        for (const s of segments) t += s.flex
        return t
    }
    Row {
        anchors.verticalCenter: parent.verticalCenter
        Repeater {
            model: bar.segments
            Item {
                required property var modelData
                objectName: "jpdDeliverySegment_" + modelData.position
                readonly property real share: bar.total > 0 ? bar.width * modelData.flex / bar.total : 0
                width: share
                height: 5
                Rectangle {
                    x: modelData.position === 1 ? 1 : 0
                    width: Math.max(0, parent.width - (modelData.position === 1 ? 2 : 0))
                    height: 5
                    radius: modelData.position === 1 ? 0 : 10
                    color: modelData.color
                    // Square the inner end of an outer segment.
                    Rectangle {
                        visible: modelData.position !== 1
                        width: Math.min(parent.width / 2, 10)
                        height: 5
                        x: modelData.position === 0 ? parent.width - width : 0
                        color: modelData.color
                    }
                }
            }
        }
    }
}
