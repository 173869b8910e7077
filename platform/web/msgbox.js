// msgbox.js -- the page's modal message box: a dialog with the box's caption, text, icon and buttons over the demo
// (inside the fullscreen element when there is one), that holds the program until it is answered.
mergeInto(LibraryManager.library, {
  // The box's look, put into the page once.
  $VzBoxStyle: {css: '.vz-box-layer{position:fixed;inset:0;display:flex;align-items:center;justify-content:center;' +
    'background:rgba(0,0,0,.35);z-index:10;font:14px sans-serif}' +
    '.vz-box{min-width:280px;max-width:90%;background:#f0f0f0;color:#000;border:1px solid #555;' +
    'box-shadow:0 4px 18px rgba(0,0,0,.6)}' +
    '.vz-box-caption{background:#2b4f8a;color:#fff;padding:4px 8px;font-weight:bold}' +
    '.vz-box-body{display:flex;align-items:center;gap:14px;padding:16px 18px}' +
    '.vz-box-icon{flex:none;width:32px;height:32px;border-radius:50%;display:flex;align-items:center;' +
    'justify-content:center;font-weight:bold;font-size:20px;color:#fff;background:#2b6fd6}' +
    '.vz-box-icon-16{background:#c62828}.vz-box-icon-48{background:#e0a800;color:#000}' +
    '.vz-box-text{margin:0;white-space:pre-line}' +
    '.vz-box-buttons{display:flex;justify-content:flex-end;gap:8px;padding:0 12px 12px}' +
    '.vz-box-buttons button{min-width:76px;padding:4px 10px}'},
  // Shows the box and wakes the program with the answer: IDYES (6) or IDOK (1) on Return, Y or the Yes/OK button,
  // IDNO (7) on Escape, N or the No button (Escape and N answer OK in an OK box).
  WebShowMessageBox__deps: ['$VzBoxStyle'],
  WebShowMessageBox: function(text, caption, yesNo, icon) {
    var message = UTF8ToString(text), title = UTF8ToString(caption);
    return Asyncify.handleSleep(function(wakeUp) {
      var yes = yesNo ? 6 : 1, no = yesNo ? 7 : 1;
      if (!document.getElementById('vz-box-style')) {
        var style = document.createElement('style');
        style.id = 'vz-box-style';
        style.textContent = VzBoxStyle.css;
        document.head.appendChild(style);
      }
      var layer = document.createElement('div');
      layer.className = 'vz-box-layer';
      var box = document.createElement('div');
      box.className = 'vz-box';
      box.setAttribute('role', 'alertdialog');
      box.setAttribute('aria-modal', 'true');
      var head = document.createElement('div');
      head.className = 'vz-box-caption';
      head.textContent = title;
      var body = document.createElement('div');
      body.className = 'vz-box-body';
      var signs = {16: '\u2716', 32: '?', 48: '!', 64: 'i'};
      if (signs[icon]) {
        var sign = document.createElement('span');
        sign.className = 'vz-box-icon vz-box-icon-' + icon;
        sign.textContent = signs[icon];
        body.appendChild(sign);
      }
      var words = document.createElement('p');
      words.className = 'vz-box-text';
      words.textContent = message;
      body.appendChild(words);
      var row = document.createElement('div');
      row.className = 'vz-box-buttons';
      box.appendChild(head);
      box.appendChild(body);
      box.appendChild(row);
      layer.appendChild(box);
      box.setAttribute('aria-label', title);

      var answered = false;
      function answer(result) {
        if (answered) return;
        answered = true;
        window.removeEventListener('keydown', onKey, true);
        window.removeEventListener('keypress', holdKey, true);
        layer.remove();
        wakeUp(result);
      }
      function button(label, result) {
        var b = document.createElement('button');
        b.type = 'button';
        b.textContent = label;
        b.addEventListener('click', function(e) {
          e.stopPropagation();
          answer(result);
        });
        row.appendChild(b);
        return b;
      }
      var first = yesNo ? button('Yes', yes) : button('OK', yes);
      if (yesNo) button('No', no);
      // the keys go to the box alone while it is open, not to the demo's window (key releases still reach the
      // window, so that no key stays held there)
      function onKey(e) {
        e.stopImmediatePropagation();
        e.preventDefault();
        if (e.repeat) return;
        var key = e.key.length === 1 ? e.key.toLowerCase() : e.key;
        if (key === 'Enter' || key === 'y' || (!yesNo && key === ' ')) answer(yes);
        else if (key === 'Escape' || key === 'n') answer(no);
      }
      function holdKey(e) {
        e.stopImmediatePropagation();
        e.preventDefault();
      }
      window.addEventListener('keydown', onKey, true);
      window.addEventListener('keypress', holdKey, true);
      (document.fullscreenElement || document.body).appendChild(layer);
      first.focus({preventScroll: true});
    });
  },
});
