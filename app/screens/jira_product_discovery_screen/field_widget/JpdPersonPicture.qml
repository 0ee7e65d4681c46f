import QtQuick
import Orvane

// The person silhouette, tinted black.
SvgPicture {
    width: 20
    height: 20
    svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30.917 27.696"><path d="M15.46 0a6.9 6.9 0 1 1 0 13.8 6.9 6.9 0 0 1 0-13.8ZM0 27.7c0-6.1 6.9-10.6 15.46-10.6s15.46 4.5 15.46 10.6Z"/></svg>'
    tint: "black"
}
