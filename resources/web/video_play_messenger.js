// Tells the app when a <video> of the page starts to play, so that the native player can
// take over. Only the address is sent; the app decides what to do with it.
(function () {
  if (window.__appshellVideoMessenger) {
    return;
  }
  window.__appshellVideoMessenger = true;
  document.addEventListener('play', function (event) {
    var video = event.target;
    if (!video || video.tagName !== 'VIDEO') {
      return;
    }
    var url = video.currentSrc || video.src || '';
    if (!url) {
      return;
    }
    try {
      window.webkit.messageHandlers.VideoIsPlaying.postMessage({url: url});
    } catch (e) {
      // No handler in this frame: nothing to tell.
    }
  }, true);
})();
