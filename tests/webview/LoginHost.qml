import QtQuick
import Orvane

// The app's navigator over the whole window, for the web sign-in's run.
AppNavigatorView {
    width: 800
    height: 600
}
