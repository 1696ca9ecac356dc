// The example's pages. A button with `data-m` sends that command over the bridge, with the
// keys of its `data-a` (JSON), and shows what the page hears back beneath it. `data-quiet`
// marks the commands that never answer the page: they show that they were sent. What a button
// with `data-stop` started (sensors, a watch) is stopped with that command when the page goes.
// Rows with `data-fact` are filled once from a command's answer when the page loads.
// A text key that starts with `@` names a file of the app's bundle and is sent as its full
// address; the photo browser and the share commands take a bundle picture by its bare name.
(function () {
  'use strict';
  var root = new URL('..', document.currentScript.src).href;
  var answers = {};
  window.demo = answers;
  var next = 0;

  function clock() {
    var d = new Date();
    return [d.getHours(), d.getMinutes(), d.getSeconds()].map(function (n) {
      return (n < 10 ? '0' : '') + n;
    }).join(':');
  }

  // JSON answers are shown indented; texts as they came.
  function readable(text) {
    if (text === '') return '（空文本）';
    var first = String(text).trim().charAt(0);
    if (first === '{' || first === '[') {
      try { return JSON.stringify(JSON.parse(text), null, 2); } catch (e) { /* not JSON */ }
    }
    return String(text);
  }

  function show(box, label, text, waiting) {
    box.className = 'answer shown' + (waiting ? ' waiting' : '');
    box.previousSibling.classList.add('answered');
    box.innerHTML = '<small></small><pre></pre>';
    box.firstChild.textContent = label;
    box.lastChild.textContent = text;
  }

  function callbackFor(box) {
    var name = 'a' + (++next), count = 0;
    answers[name] = function (text) {
      count += 1;
      show(box, '回答' + (count > 1 ? ' · 第 ' + count + ' 次' : '') + ' · ' + clock(), readable(text));
    };
    return 'demo.' + name;
  }

  function resolved(value) {
    if (typeof value === 'string' && value.charAt(0) === '@') return root + value.slice(1);
    if (Array.isArray(value)) return value.map(resolved);
    if (value && typeof value === 'object') {
      var copy = {};
      Object.keys(value).forEach(function (key) { copy[key] = resolved(value[key]); });
      return copy;
    }
    return value;
  }

  function keysOf(element) {
    var text = element.getAttribute('data-a');
    if (!text) return {};
    try { return JSON.parse(text); } catch (e) { return {}; }
  }

  function send(method, keys, callback) {
    var message = {methodName: method};
    if (callback) message.callbackMethod = callback;
    Object.keys(keys).forEach(function (key) { message[key] = keys[key]; });
    ZVTJSBridge(message);
  }

  function summary(method, keys) {
    var names = Object.keys(keys);
    if (!names.length) return method;
    return method + ' ' + names.map(function (key) {
      var value = keys[key];
      return key + ': ' + (typeof value === 'string' ? value : JSON.stringify(value));
    }).join(', ');
  }

  var stops = {};
  window.addEventListener('pagehide', function () {
    Object.keys(stops).forEach(function (method) { send(method, {}); });
  });

  function wire(button) {
    var method = button.getAttribute('data-m'), keys = keysOf(button);
    var quiet = button.hasAttribute('data-quiet');
    // Keys named in `data-json` travel as JSON texts, as those commands read them.
    var asText = (button.getAttribute('data-json') || '').split(' ').filter(Boolean);
    var title = button.textContent.trim();
    button.innerHTML = '<span class="text"><b></b><code></code></span><span class="go">运行</span>';
    button.querySelector('b').textContent = title;
    button.querySelector('code').textContent = summary(method, keys);
    var box = document.createElement('div');
    box.className = 'answer';
    button.parentNode.insertBefore(box, button.nextSibling);
    var callback = quiet ? null : callbackFor(box);
    button.addEventListener('click', function () {
      if (quiet) {
        show(box, '已发送 · ' + clock(), button.getAttribute('data-quiet') || '此命令不回答页面');
      } else {
        show(box, '已发送 · ' + clock(), '等待回答…', true);
      }
      var sent = resolved(keys);
      asText.forEach(function (key) { sent[key] = JSON.stringify(sent[key]); });
      send(method, sent, callback);
      if (button.hasAttribute('data-stop')) stops[button.getAttribute('data-stop')] = true;
    });
  }

  function fill(row) {
    var span = row.querySelector('span');
    var name = 'f' + (++next);
    var yesNo = row.hasAttribute('data-yes-no');
    answers[name] = function (text) {
      span.textContent = yesNo ? (text === '1' ? '是' : '否') : (text === '' ? '—' : text);
    };
    send(row.getAttribute('data-fact'), keysOf(row), 'demo.' + name);
  }

  Array.prototype.forEach.call(document.querySelectorAll('button[data-m]'), wire);
  Array.prototype.forEach.call(document.querySelectorAll('[data-fact]'), fill);

  // A feature page turns the bar's left button into a back button while it is shown.
  if (document.body.hasAttribute('data-back')) send('ctrlNavLeftBtnFun', {funcNum: '6'});
}());
