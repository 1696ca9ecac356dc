// A page whose long presses are shielded: a finger resting on it selects no text and drags no
// image or link. Added at the end of every document, in every frame.
(function () {
    var style = document.createElement('style');
    style.textContent =
        'body{-webkit-user-select:none;user-select:none;-webkit-user-drag:none;}';
    (document.head || document.documentElement).appendChild(style);
})();
