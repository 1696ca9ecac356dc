// addNewStyle(css): the app calls this after every finished page with the style sheet that
// the settings add; each call appends one <style> element with the text as it is.
window.addNewStyle = function (css) {
  var style = document.createElement('style');
  style.type = 'text/css';
  style.appendChild(document.createTextNode(String(css)));
  (document.head || document.documentElement).appendChild(style);
};
