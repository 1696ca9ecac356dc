// Marks the images of class "zvtImgClick" once the document is there: a tap on one opens the
// app's photo browser on all of them, at the one tapped. Only IMG elements count; other
// elements of the class get no number and no handler. Images added later stay unmarked, and
// a page's own onclick on a marked image is replaced.
(function registerImageClickAction() {
  var imgs = document.getElementsByClassName('zvtImgClick');
  var length = imgs.length;
  var imgUrl = [];
  var j = 0;
  for (var i = 0; i < length; i++) {
    var img = imgs[i];
    if (img.tagName == 'IMG') {
      imgUrl[j] = img.src;
      img.index = j;
      img.onclick = function () {
        var message = {'url': imgUrl, 'index': this.index};
        window.webkit.messageHandlers.browseImg.postMessage(message);
      };
      j++;
    }
  }
})();
