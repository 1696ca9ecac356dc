// What lies under a long press at (x, y) of the top document: the image's address and the
// nearest link's. Inside a frame the point is taken in the frame's own coordinates. A frame
// of another origin cannot be read: both come back empty.
(function (x, y) {
    var found = { imgUrl: '', hrefUrl: '' };
    try {
        var e = document.elementFromPoint(x, y);
        while (e && e.tagName == 'IFRAME') {
            var box = e.getBoundingClientRect();
            x -= box.left + e.clientLeft;
            y -= box.top + e.clientTop;
            e = e.contentWindow.document.elementFromPoint(x, y);
        }
        if (e && e.tagName == 'IMG' && e.src) found.imgUrl = e.src;
        while (e) {
            if (typeof e.href == 'string' && e.href) {
                found.hrefUrl = e.href;
                break;
            }
            e = e.parentNode;
        }
    } catch (error) {
        found = { imgUrl: '', hrefUrl: '' };
    }
    return found;
})
