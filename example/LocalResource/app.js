  function show(id) { return function (text) { document.getElementById(id).textContent = text; }; }
  var onVersion = show('version'), onBuild = show('build'), onFirst = function (t) {
    document.getElementById('first').textContent = t === '1' ? '是' : '否'; };
  var onDevice = show('device');
  function onLocation(text) {
    try { var p = JSON.parse(text); show('location')(p.Latitude + ', ' + p.Longitude); }
    catch (e) { show('location')(text); }
  }
  ZVTJSBridge({methodName: 'getVersion', callbackMethod: 'onVersion'});
  ZVTJSBridge({methodName: 'getBuild', callbackMethod: 'onBuild'});
  ZVTJSBridge({methodName: 'CheckFirstInstall', callbackMethod: 'onFirst'});
  ZVTJSBridge({methodName: 'getDeviceIdentifier', callbackMethod: 'onDevice'});
