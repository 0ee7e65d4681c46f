import QtQuick
import Orvane

JpdOptionChipsRow {
    objectName: "jpdMulticheckboxField"
}
