// The page around the game's canvas, made to behave like a phone game's screen:
//
// - the canvas fills the page and nothing of the page moves under a finger: no scroll,
//   zoom, text selection, long-press menu or pull-to-refresh;
// - the keys a browser would act on (arrows and Space scrolling, Backspace going back,
//   F11, Tab) are kept from it while the game has the keys;
// - the first press is the gesture a browser waits for: the sound starts (a browser
//   starts the game's AudioContext suspended), a phone goes fullscreen and locks to
//   landscape where it can, and iOS asks the player for the motion sensors;
// - the page hidden (another tab, the phone's home screen) silences the sound, which
//   comes back with the page;
// - the page's visibility, its leaving (pagehide) and the window's blur and focus are told
//   to the game (web_page_web.cpp), which makes them the window's focus.
//
// Numbers told to the game: PageFocus::Event (engine/platform/page_focus.h).
//
// Each function runs on the page's own thread ('sync' proxying), so a threaded build
// whose game runs off it reaches the page too; what comes back to the game only pushes
// events to SDL's queue, which any thread may do.

var KerbsidePageLibrary = {
  $KerbsidePage: {
    callback: 0,
    userData: 0,
    // A press has come: the browser lets the sound play.
    unlocked: false,
    gone: false,

    tell: function(kind) {
      if (KerbsidePage.callback) {{{ makeDynCall('vii', 'KerbsidePage.callback') }}}(kind, KerbsidePage.userData);
    },

    canvas: function() {
      return Module['canvas'] || document.getElementById('canvas');
    },

    // The AudioContext SDL's audio made, once it has made it.
    audio: function() {
      var sdl = Module['SDL2'];
      return sdl && sdl.audioContext;
    },

    // Sound plays once the browser allows it and while the page is seen.
    sound: function() {
      var context = KerbsidePage.audio();
      if (!context) return;
      var on = KerbsidePage.unlocked && !document.hidden && !KerbsidePage.gone;
      var done = function() {};
      if (on && context.state === 'suspended') context.resume().then(done, done);
      if (!on && context.state === 'running') context.suspend().then(done, done);
    },

    style: function() {
      var css = document.createElement('style');
      css.id = 'kerbside-page-style';
      css.textContent =
          'html,body{margin:0;padding:0;width:100%;height:100%;overflow:hidden;background:#000;' +
          'overscroll-behavior:none;-webkit-text-size-adjust:100%;}' +
          'body{-webkit-user-select:none;user-select:none;-webkit-touch-callout:none;' +
          '-webkit-tap-highlight-color:transparent;}' +
          // !important: SDL writes the canvas's CSS size on itself when the device's pixel
          // ratio is not 1; the page, not SDL, says how large it is.
          '#canvas{position:fixed;left:0;top:0;width:100vw !important;height:100vh !important;' +
          'width:100dvw !important;height:100dvh !important;display:block;border:0;outline:none;' +
          'touch-action:none;-webkit-user-select:none;user-select:none;-webkit-touch-callout:none;}' +
          '#kerbside-safe-area{position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;' +
          'pointer-events:none;padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
          'env(safe-area-inset-bottom) env(safe-area-inset-left);}';
      document.head.appendChild(css);
      // The page is laid out at the phone's own width, never zoomed, and reaches under a
      // notch (the game keeps its controls out of it through the safe area).
      var viewport = document.querySelector('meta[name=viewport]');
      if (!viewport) {
        viewport = document.createElement('meta');
        viewport.name = 'viewport';
        document.head.appendChild(viewport);
      }
      viewport.content = 'width=device-width,initial-scale=1,maximum-scale=1,user-scalable=no,viewport-fit=cover';
      var probe = document.createElement('div');
      probe.id = 'kerbside-safe-area';
      document.body.appendChild(probe);
    },

    // Keys the page itself would act on, by KeyboardEvent.code.
    kPageKeys: ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space', 'Backspace', 'Tab', 'F11',
                'PageUp', 'PageDown', 'Home', 'End'],

    keepKeys: function() {
      window.addEventListener('keydown', function(e) {
        // A page field being typed into has its own keys (text_field.web.js).
        var target = e.target;
        if (target && (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA')) return;
        if (KerbsidePage.kPageKeys.indexOf(e.code) >= 0) e.preventDefault();
      }, {capture: true});
    },

    keepPage: function() {
      var canvas = KerbsidePage.canvas();
      var stop = function(e) {
        if (e.cancelable) e.preventDefault();
      };
      // Touches on the canvas are the game's (SDL reads them there); a move anywhere on
      // the page would scroll it or pull to refresh, two fingers would zoom.
      document.addEventListener('touchmove', function(e) {
        if (e.target !== document.getElementById('kerbside-text-field')) stop(e);
      }, {passive: false});
      if (canvas) {
        canvas.addEventListener('touchstart', stop, {passive: false});
        canvas.addEventListener('touchend', stop, {passive: false});
        canvas.addEventListener('contextmenu', stop);
        canvas.setAttribute('tabindex', '-1');
      }
      document.addEventListener('contextmenu', stop);
      document.addEventListener('selectstart', function(e) {
        if (e.target !== document.getElementById('kerbside-text-field')) stop(e);
      });
      document.addEventListener('dblclick', stop, {passive: false});
      // Safari's own pinch.
      ['gesturestart', 'gesturechange', 'gestureend'].forEach(function(type) {
        document.addEventListener(type, stop, {passive: false});
      });
    },

    // The first press that a browser counts as the player's own (a touch ending, a
    // click, a key: a touch starting does not count).
    firstPress: function(e) {
      KerbsidePage.unlocked = true;
      KerbsidePage.sound();
      var done = function() {};
      var touch = e.type === 'touchend';
      if (touch) {
        var root = document.documentElement;
        var request = root.requestFullscreen || root.webkitRequestFullscreen;
        var inFullscreen = document.fullscreenElement || document.webkitFullscreenElement;
        // The whole page rather than the canvas, so the typing field stays on screen.
        if (request && !inFullscreen) {
          var asked = request.call(root, {navigationUI: 'hide'});
          if (asked && asked.then) asked.then(KerbsidePage.lockLandscape, done);
          else KerbsidePage.lockLandscape();
        } else {
          KerbsidePage.lockLandscape();
        }
      }
      // iOS 13 and later give motion events only to a page the player allowed.
      [window.DeviceMotionEvent, window.DeviceOrientationEvent].forEach(function(kind) {
        if (kind && typeof kind.requestPermission === 'function') kind.requestPermission().then(done, done);
      });
      ['touchend', 'click', 'keydown'].forEach(function(type) {
        window.removeEventListener(type, KerbsidePage.firstPress, true);
      });
    },

    lockLandscape: function() {
      // Desktops and iOS refuse; that is how they are, not a fault.
      var orientation = screen.orientation;
      if (orientation && orientation.lock) orientation.lock('landscape').then(function() {}, function() {});
    },

    listen: function() {
      var tellVisibility = function() {
        KerbsidePage.tell(document.hidden ? 0 : 1);
        KerbsidePage.sound();
      };
      document.addEventListener('visibilitychange', tellVisibility);
      window.addEventListener('pagehide', function() {
        KerbsidePage.gone = true;
        KerbsidePage.tell(2);
        KerbsidePage.sound();
      });
      window.addEventListener('pageshow', function() {
        KerbsidePage.gone = false;
        KerbsidePage.tell(3);
        KerbsidePage.sound();
      });
      window.addEventListener('blur', function() { KerbsidePage.tell(4); });
      window.addEventListener('focus', function() { KerbsidePage.tell(5); });
      var pressed = function() { KerbsidePage.tell(6); };
      ['touchstart', 'mousedown', 'keydown'].forEach(function(type) {
        window.addEventListener(type, pressed, {capture: true, passive: true});
      });
      ['touchend', 'click', 'keydown'].forEach(function(type) {
        window.addEventListener(type, KerbsidePage.firstPress, true);
      });
      if (document.hidden) KerbsidePage.tell(0);
    }
  },

  // SDL's Web Audio code calls these two of emscripten's own, which a link leaves out
  // unless something asks for them: without them the sound device fails to open.
  kerbside_page_style__deps: ['$KerbsidePage', '$autoResumeAudioContext', '$dynCall'],
  kerbside_page_style__proxy: 'sync',
  kerbside_page_style__sig: 'v',
  kerbside_page_style: function() {
    if (!document.getElementById('kerbside-page-style')) KerbsidePage.style();
  },

  kerbside_page_open__deps: ['$KerbsidePage'],
  kerbside_page_open__proxy: 'sync',
  kerbside_page_open__sig: 'vii',
  kerbside_page_open: function(callback, userData) {
    KerbsidePage.callback = callback;
    KerbsidePage.userData = userData;
    KerbsidePage.keepKeys();
    KerbsidePage.keepPage();
    KerbsidePage.listen();
    // The canvas takes its new size from the page now, not at the next resize.
    window.dispatchEvent(new Event('resize'));
  },

  kerbside_page_close__deps: ['$KerbsidePage'],
  kerbside_page_close__proxy: 'sync',
  kerbside_page_close__sig: 'v',
  kerbside_page_close: function() {
    KerbsidePage.callback = 0;
  },

  // The page's safe-area insets (left, top, right, bottom) in the canvas's pixels.
  kerbside_page_safe_area__deps: ['$KerbsidePage'],
  kerbside_page_safe_area__proxy: 'sync',
  kerbside_page_safe_area__sig: 'ii',
  kerbside_page_safe_area: function(out) {
    var probe = document.getElementById('kerbside-safe-area');
    var canvas = KerbsidePage.canvas();
    if (!probe || !canvas) return 0;
    var style = getComputedStyle(probe);
    var box = canvas.getBoundingClientRect();
    var scale = box.width > 0 ? canvas.width / box.width : (window.devicePixelRatio || 1);
    var sides = [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom];
    for (var i = 0; i < 4; ++i) {
      var px = parseFloat(sides[i]) || 0;
      {{{ makeSetValue('out', 'i * 4', 'px * scale', 'float') }}};
    }
    return 1;
  },
};

mergeInto(LibraryManager.library, KerbsidePageLibrary);
