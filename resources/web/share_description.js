// Gives the page `myFunction`, which answers the content of the last meta element named
// "description" (in any letter case), or the empty text when the page has none.
(function () {
  var script = document.createElement('script');
  script.type = 'text/javascript';
  script.text = 'function myFunction() {' +
    ' var metas = document.getElementsByTagName("meta"), text = "";' +
    ' for (var i = 0; i < metas.length; i++) {' +
    '  var name = metas[i].getAttribute("name");' +
    '  if (name && name.toLowerCase() == "description") text = metas[i].getAttribute("content") || "";' +
    ' }' +
    ' return text; }';
  var head = document.getElementsByTagName('head')[0] || document.documentElement;
  head.appendChild(script);
})();
