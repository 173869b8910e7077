// page_start.js -- the page around the program: the start screen whose click or key starts it (a browser plays no
// sound before the viewer acts, and the tune plays before the start question), and the end, where the page says that
// the demo has ended, with its exit status and how to start it again. Joined before the program's own JavaScript.
var VzPage = {
  started: false,   // the program has been started
  ended: false,     // the program has ended; nothing of it runs any more
  lastError: '',    // the program's last line on standard error, shown when it stops on a refusal
  // The overlays' look, put into the page once.
  css: '.vz-screen-card{position:fixed;inset:0;display:flex;flex-direction:column;align-items:center;' +
    'justify-content:center;background:#000;color:#eee;font:16px sans-serif;z-index:5;cursor:pointer;' +
    'text-align:center}.vz-screen-card h1{font:bold 40px sans-serif;letter-spacing:.08em;margin:0 0 18px;' +
    'color:#fff}.vz-screen-card p{margin:6px}.vz-end{cursor:default}.vz-end button{margin-top:16px;' +
    'font:15px sans-serif;padding:6px 18px}',
  // Puts the overlays' look into the page.
  addStyle: function() {
    if (document.getElementById('vz-page-style')) return;
    var style = document.createElement('style');
    style.id = 'vz-page-style';
    style.textContent = VzPage.css;
    document.head.appendChild(style);
  },
  // A full-page card with a heading and lines of text.
  makeCard: function(id, heading, lines) {
    VzPage.addStyle();
    var card = document.createElement('div');
    card.id = id;
    card.className = 'vz-screen-card';
    var title = document.createElement('h1');
    title.textContent = heading;
    card.appendChild(title);
    lines.forEach(function(line) {
      var p = document.createElement('p');
      p.textContent = line;
      card.appendChild(p);
    });
    document.body.appendChild(card);
    return card;
  },
  // Starts the program once, inside the viewer's act, so that its audio context may run.
  start: function() {
    if (VzPage.started) return;
    VzPage.started = true;
    var card = document.getElementById('vz-start');
    if (card) card.remove();
    window.removeEventListener('keydown', VzPage.onStartKey, true);
    Module['callMain']([]);
  },
  // A key on the start screen starts the program and goes no further.
  onStartKey: function(e) {
    e.preventDefault();
    e.stopImmediatePropagation();
    if (!e.repeat) VzPage.start();
  },
  // True when the page's query holds `frame=N` with N a whole number from 1 to 1,000,000 (the frame captures, which
  // the program draws unasked); any other value is passed over, as the program passes it over.
  holdsFrame: function() {
    var value = new URLSearchParams(location.search).get('frame');
    return value !== null && /^[0-9]{1,7}$/.test(value) && +value >= 1 && +value <= 1000000;
  },
  // The start screen: the demo's name and what to do; `?frame=N` skips it.
  showStart: function() {
    if (VzPage.holdsFrame()) {
      VzPage.start();
      return;
    }
    var card = VzPage.makeCard('vz-start', 'VORNAZAVA 2006', ['Click or press a key to start']);
    card.addEventListener('click', function(e) {
      e.stopPropagation();
      VzPage.start();
    });
    window.addEventListener('keydown', VzPage.onStartKey, true);
  },
  // The end: whatever way the program ended, the page says so, with its status (null when it was aborted) and how to
  // start it again; an audio context that an aborted program left open is closed.
  showEnd: function(status, why) {
    if (VzPage.ended) return;
    VzPage.ended = true;
    var audio = Module['audioContext'];
    if (audio && audio.state !== 'closed') audio.close().catch(function() {});
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function() {});
    var lines = [status === null ? 'The demo has ended: it was aborted.' :
                                   'The demo has ended (exit status ' + status + ').'];
    if (why) lines.push(why);
    lines.push('Reload the page, or press the button below, to start it again.');
    var card = VzPage.makeCard('vz-end', 'VORNAZAVA 2006', lines);
    card.className += ' vz-end';
    card.setAttribute('data-status', status === null ? 'aborted' : String(status));
    var again = document.createElement('button');
    again.type = 'button';
    again.textContent = 'Start again';
    again.addEventListener('click', function() {
      location.reload();
    });
    card.appendChild(again);
  },
};

Module['noInitialRun'] = true;
Module['postRun'] = (Module['postRun'] || []).concat([VzPage.showStart]);
(function() {
  // the page's own handlers (its title, its lines under the canvas) run first
  var onExit = Module['onExit'], onAbort = Module['onAbort'];
  Module['onExit'] = function(status) {
    if (onExit) onExit(status);
    VzPage.showEnd(status, '');
  };
  // a refused call or a crash stops the program where it is: its last word on standard error says why
  Module['onAbort'] = function(what) {
    if (onAbort) onAbort(what);
    VzPage.showEnd(null, VzPage.lastError || String(what));
  };
})();
(function() {
  var printErr = Module['printErr'] || console.warn.bind(console);
  Module['printErr'] = function(text) {
    if (String(text).trim()) VzPage.lastError = String(text);
    printErr(text);
  };
})();
