// The page around the game: the command line from the address, the data
// folder on the browser's storage (IndexedDB), the back gesture, and the end
// of a run. Runs before the game's own code.
(function () {
  'use strict';
  var query = new URLSearchParams(location.search);
  var status = document.getElementById('status');

  // Options a page address may give, passed on as the command line does.
  var args = [];
  var valueOptions = { lang: /^(zh|en)$/, seed: /^[0-9]{1,19}$/, consent: /^(yes|no)$/,
                       scene: /^[A-Za-z0-9_]{1,64}$/, frames: /^[0-9]{1,9}$/ };
  Object.keys(valueOptions).forEach(function (name) {
    var v = query.get(name);
    if (v === null) return;
    if (valueOptions[name].test(v)) args.push('--' + name, v);
    else console.warn('makeover: ignored ?' + name + '=' + v.slice(0, 40));
  });
  if (query.has('lucky-bags')) args.push('--lucky-bags');
  var promo = query.get('promo-server');
  if (promo !== null && /^https?:\/\/[^\s]{1,2000}$/i.test(promo)) args.push('--promo-server', promo);

  // Each data folder is a name of its own on the browser's storage: a
  // script plays from a fresh one, a player keeps "progress".
  var dataName = query.get('data') || 'progress';
  if (!/^[A-Za-z0-9_-]{1,64}$/.test(dataName)) dataName = 'progress';
  var dataDir = '/data/' + dataName;
  args.push('--data-dir', dataDir);

  // A script (and a channel file) from this page's own server only.
  var fetched = [];
  function sameOrigin(path) {
    try { return new URL(path, location.href).origin === location.origin; } catch (e) { return false; }
  }
  // Kept under their own names, so a failing line is named as natively.
  ['script', 'channel'].forEach(function (option) {
    var path = query.get(option);
    if (path === null) return;
    if (!sameOrigin(path)) { console.warn('makeover: ' + option + ' only from this page\'s server'); return; }
    var name = decodeURIComponent(path.split(/[?#]/)[0].split('/').pop()).replace(/[^A-Za-z0-9_.-]/g, '_');
    var pair = [option, '/files/' + option + '/' + (name.replace(/^\.+/, '') || option)];
    args.push('--' + option, pair[1]);
    fetched.push(fetch(path).then(function (r) {
      if (!r.ok) throw new Error(path + ': HTTP ' + r.status);
      return r.arrayBuffer();
    }).then(function (bytes) { return [pair[1], new Uint8Array(bytes)]; }));
  });
  Module.arguments = args;

  function removeTree(path) {
    var FS = Module.FS;
    FS.readdir(path).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var child = path + '/' + name;
      if (FS.isDir(FS.stat(child).mode)) { removeTree(child); FS.rmdir(child); }
      else FS.unlink(child);
    });
  }

  // The data folder is read from IndexedDB before the game starts, so the
  // first scene finds the player's progress.
  Module.preRun = Module.preRun || [];
  // Each folder is a database of its own, so a page reads only its own
  // folder and two tabs with different folders never overwrite each other.
  // The art as drawn (core/platform/ArtCache.h, under HOME's .cache) is
  // kept in the browser too, so that a later visit need not draw it again.
  var artDir = '/home/web_user/.cache/makeover/art';
  var keepArt = query.get('art-cache') !== 'off';
  Module.preRun.push(function () {
    var FS = Module.FS;
    FS.mkdirTree(dataDir);
    FS.mount(Module.IDBFS, {}, dataDir);
    if (keepArt) {
      FS.mkdirTree(artDir);
      FS.mount(Module.IDBFS, {}, artDir);
    }
    Module.addRunDependency('makeover-data');
    var loaded = new Promise(function (resolve) {
      FS.syncfs(true, function (err) {
        if (err) console.error('makeover: the saved progress could not be read (' + err + ')');
        resolve();
      });
    });
    Promise.all([loaded].concat(fetched)).then(function (results) {
      if (query.get('fresh') === '1') removeTree(dataDir);
      results.slice(1).forEach(function (file) {
        var folder = file[0].slice(0, file[0].lastIndexOf('/'));
        FS.mkdirTree(folder);
        FS.writeFile(file[0], file[1]);
      });
      Module.removeRunDependency('makeover-data');
    }, function (err) {
      console.error('makeover: ' + err.message);
      Module.onGameEnd(2);
    });
  });

  // Copies one folder (a mount of its own) to IndexedDB.
  function copyToBrowser(path, done) {
    Module.IDBFS.syncfs(Module.FS.lookupPath(path).node.mount, false, done);
  }

  // The art cache is copied when the drawing has stopped for a while (a
  // start draws dozens of pictures), on its own, never in the way of the
  // data folder's copies; a failed copy only means drawing again next time.
  var artTimer = null, artCopying = false;
  Module.keepArt = function () {
    if (!keepArt) return;
    if (artTimer) clearTimeout(artTimer);
    artTimer = setTimeout(function () {
      artTimer = null;
      if (artCopying) { Module.keepArt(); return; }
      artCopying = true;
      copyToBrowser(artDir, function (err) {
        artCopying = false;
        if (err) console.warn('makeover: the art cache was not kept (' + err + ')');
      });
    }, 1500);
  };

  // Copies the data folder to IndexedDB: one copy at a time, one more when
  // something was saved meanwhile, again after a failure. Until a copy
  // succeeds the progress is not called kept.
  var syncing = false, again = false, retry = null;
  Module.dataKept = true;
  Module.keepData = function () {
    Module.dataKept = false;
    if (syncing) { again = true; return; }
    if (retry) { clearTimeout(retry); retry = null; }
    syncing = true;
    again = false;
    // Only the data folder: the art cache must never hold the progress up.
    copyToBrowser(dataDir, function (err) {
      syncing = false;
      if (err) {
        console.warn('makeover: progress not kept in the browser yet (' + err + '); trying again in 2 s');
        retry = setTimeout(function () { retry = null; Module.keepData(); }, 2000);
        return;
      }
      if (again) { Module.keepData(); return; }
      Module.dataKept = true;
    });
  };
  // A tab closed in the middle of a copy: one last try.
  window.addEventListener('pagehide', function () { if (!Module.dataKept) Module.keepData(); });

  // The game's host, when the page around it supplies one before the game
  // starts (docs/web.md): window.makeoverHost with call(command, text) and,
  // if it has helper classes, callStatic(className, method, text). Its
  // answers are lines of the line protocol, checked by the game as a host
  // program's are; answer(message, text) and quit() write them for it.
  // Without one, the game's own stand-in host answers.
  var pageHost = window.makeoverHost;
  if (pageHost && typeof pageHost.call === 'function') {
    Module.pageHost = pageHost;
    var early = [], ready = false;
    var maxLine = 1 << 20;  // bytes, as for a host program's lines
    var sendLine = function (line) {
      line = String(line);
      if (!ready) {
        if (early.length < 1000) early.push(line);
        else console.warn('makeover: the game is not ready; a host line was dropped');
        return;
      }
      var bytes = lengthBytesUTF8(line);
      if (bytes > maxLine) {
        console.warn('makeover: a host line longer than ' + maxLine + ' bytes was dropped');
        if (typeof pageHost.error === 'function') pageHost.error('longer than ' + maxLine + ' bytes, dropped');
        return;
      }
      var at = Module._malloc(bytes + 1);
      stringToUTF8(line, at, bytes + 1);
      try { Module._makeover_host_line(at); } finally { Module._free(at); }
    };
    var escapeText = function (text) {
      return String(text === undefined || text === null ? '' : text).replace(/[\\\n\r\t]/g, function (c) {
        return { '\\': '\\\\', '\n': '\\n', '\r': '\\r', '\t': '\\t' }[c];
      });
    };
    pageHost.sendLine = sendLine;
    // To the game's message receiver, or to another object by name.
    pageHost.answer = function (message, text, object) {
      sendLine('msg ' + (object || 'ClientIdeMessage') + ' ' + message + ' ' + escapeText(text));
    };
    pageHost.quit = function () { sendLine('quit'); };
    Module.pageHostReady = function () {
      ready = true;
      early.splice(0).forEach(sendLine);
    };
  }

  // The phone's back gesture (and the browser's back button) is the game's
  // back key: the page keeps one history entry of its own to catch it.
  history.pushState({ makeover: true }, '');
  window.addEventListener('popstate', function () {
    history.pushState({ makeover: true }, '');
    if (Module._makeover_back) Module._makeover_back();
  });

  Module.onRuntimeInitialized = function () { if (status) status.remove(); };
  Module.setStatus = function (text) { if (status && text) status.textContent = text; };
  // How a run ended (a script's result), for whoever drives the page.
  Module.onGameEnd = function (code) {
    if (Module.gameStatus !== undefined) return;
    Module.gameStatus = code;
    console.log('makeover: ended with status ' + code);
  };
  Module.onExit = Module.onGameEnd;
})();
