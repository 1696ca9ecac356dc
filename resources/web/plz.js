// Page helpers the bridge relies on, installed before any script of the page.
// Pages test for the bridge before they call it; the frame record starts empty so that an
// answer goes to the top page until a child frame has called.
(function () {
  if (window.iframeOJB === undefined) {
    window.iframeOJB = null;
  }
})();
