// The web host: compiled into marel.js after the module (--post-js), so it
// sees the module's FS, IDBFS, GL and exported functions. It does for the
// browser what the Android activity does on a phone: makes the GL context,
// feeds touches, keys, resizes and lifecycle to the game's entry points,
// pulls the game's sound into Web Audio and keeps the data folder across
// visits.
'use strict';

const MAREL_ASSET_DIR = '/assets';
const MAREL_DATA_DIR = '/data';
const MAREL_BACK_KEY = 6;
const MAREL_TOUCH = { began: 0, moved: 1, ended: 2, cancelled: 3 };
// A frame longer than this (a tab that slept, a debugger pause) counts as
// this long, so the game never jumps ahead by seconds at once.
const MAREL_MAX_FRAME_SECONDS = 0.25;
const MAREL_TEST_FRAME_SECONDS = 1 / 60;
// Frames of sound kept queued in the worklet: about 85 ms at 48 kHz.
const MAREL_AUDIO_AHEAD_FRAMES = 4096;
const MAREL_AUDIO_CHUNK_FRAMES = 1024;

const marelHost = {
  canvas: Module['canvas'],
  testMode: !!Module['marelTestMode'],
  launched: false,
  running: false,
  contextLost: false,
  hidden: false,
  lastTime: 0,
  frames: 0,
  firstFrameMs: null,
  width: 0,
  height: 0,
  tracing: false,
  syncWanted: false,
  syncing: false,
  audio: null,
  pointerIds: new Map(),
  errors: [],
};

function marelFail(text) {
  console.error(text);
  if (Module['marelFailed']) Module['marelFailed'](text);
}

// --- the canvas at the device's pixel ratio --------------------------------

function marelBackingSize() {
  const dpr = window.devicePixelRatio || 1;
  const rect = marelHost.canvas.getBoundingClientRect();
  return [Math.max(1, Math.round(rect.width * dpr)), Math.max(1, Math.round(rect.height * dpr))];
}

function marelFitCanvas() {
  const [w, h] = marelBackingSize();
  if (w === marelHost.width && h === marelHost.height) return false;
  marelHost.width = w;
  marelHost.height = h;
  marelHost.canvas.width = w;
  marelHost.canvas.height = h;
  return true;
}

// --- the data folder kept across visits ------------------------------------

// The game writes its settings through plain file calls: a temporary file
// renamed over the old one. A rename into the data folder is the game's
// flush, so that is when the folder goes to IndexedDB.
function marelWatchFlushes() {
  const rename = FS.rename;
  FS.rename = function (oldPath, newPath) {
    const result = rename.call(FS, oldPath, newPath);
    if (String(newPath).startsWith(MAREL_DATA_DIR + '/')) marelHost.syncWanted = true;
    return result;
  };
}

function marelSyncData() {
  if (!marelHost.syncWanted || marelHost.syncing) return;
  marelHost.syncWanted = false;
  marelHost.syncing = true;
  FS.syncfs(false, (err) => {
    marelHost.syncing = false;
    if (err) console.warn('data folder: cannot store it in the browser (' + err + ')');
    if (marelHost.syncWanted) marelSyncData();
  });
}

function marelLoadData(done) {
  try {
    FS.mkdir(MAREL_DATA_DIR);
  } catch (e) {
    // already there
  }
  FS.mount(IDBFS, {}, MAREL_DATA_DIR);
  FS.syncfs(true, (err) => {
    if (err) console.warn('data folder: cannot read it from the browser (' + err + '); starting afresh');
    done();
  });
}

// --- WebGL 1 ----------------------------------------------------------------

function marelMakeContext() {
  const attrs = {
    majorVersion: 1,
    minorVersion: 0,
    alpha: false,
    depth: false,
    stencil: true,
    antialias: false,
    premultipliedAlpha: false,
    preserveDrawingBuffer: false,
    failIfMajorPerformanceCaveat: false,
    enableExtensionsByDefault: true,
  };
  const handle = GL.createContext(marelHost.canvas, attrs);
  if (!handle) return false;
  GL.makeContextCurrent(handle);
  return true;
}

function marelWatchContext() {
  marelHost.canvas.addEventListener('webglcontextlost', (e) => {
    // Without preventDefault the browser never gives the context back.
    e.preventDefault();
    marelHost.contextLost = true;
  });
  marelHost.canvas.addEventListener('webglcontextrestored', () => {
    marelHost.contextLost = false;
    // The context object is the same, its extensions are not.
    const ctx = GL.currentContext;
    if (ctx) {
      ctx.initExtensionsDone = false;
      GL.initExtensions(ctx);
    }
    _marel_surface_lost();
    marelSchedule();
  });
}

// --- sound ------------------------------------------------------------------

// Browsers start sound only from a user's gesture: the first touch or key
// makes the context, later ones resume it.
function marelStartAudio() {
  const Ctx = window.AudioContext || window.webkitAudioContext;
  if (!Ctx) return;
  if (marelHost.audio) {
    if (marelHost.audio.ctx.state === 'suspended' && !marelHost.hidden) marelHost.audio.ctx.resume();
    return;
  }
  const ctx = new Ctx({ latencyHint: 'interactive' });
  const audio = { ctx, node: null, analyser: ctx.createAnalyser(), buffer: 0, bufferFrames: 0, kind: '' };
  marelHost.audio = audio;
  audio.analyser.fftSize = 2048;
  audio.analyser.connect(ctx.destination);
  if (!_marel_audio_open(ctx.sampleRate | 0, 2)) {
    console.warn('sound: the game cannot mix at ' + ctx.sampleRate + ' Hz');
    return;
  }
  const useProcessor = () => {
    // The old way: the main thread fills each block when it is asked.
    const node = ctx.createScriptProcessor(MAREL_AUDIO_CHUNK_FRAMES * 2, 0, 2);
    node.onaudioprocess = (e) => {
      const out = e.outputBuffer;
      const pcm = marelRenderAudio(out.length);
      const l = out.getChannelData(0);
      const r = out.getChannelData(1);
      for (let i = 0; i < out.length; ++i) {
        l[i] = pcm[2 * i];
        r[i] = pcm[2 * i + 1];
      }
    };
    node.connect(audio.analyser);
    audio.node = node;
    audio.kind = 'ScriptProcessor';
  };
  if (ctx.audioWorklet && typeof AudioWorkletNode === 'function') {
    ctx.audioWorklet.addModule('audio-worklet.js').then(() => {
      const node = new AudioWorkletNode(ctx, 'marel-pull', {
        numberOfInputs: 0,
        numberOfOutputs: 1,
        outputChannelCount: [2],
        processorOptions: { aheadFrames: MAREL_AUDIO_AHEAD_FRAMES },
      });
      // The worklet asks for frames; the game's mixer lives on this thread.
      node.port.onmessage = (e) => {
        const frames = e.data | 0;
        if (frames <= 0) return;
        const pcm = marelRenderAudio(frames).slice();
        node.port.postMessage(pcm, [pcm.buffer]);
      };
      node.connect(audio.analyser);
      audio.node = node;
      audio.kind = 'AudioWorklet';
    }, (err) => {
      console.warn('sound: no audio worklet (' + err + '), using a script processor');
      useProcessor();
    });
  } else {
    useProcessor();
  }
  ctx.resume();
}

// Interleaved stereo from the game's mixer, as a view of the module's memory
// (valid until the next call).
function marelRenderAudio(frames) {
  const audio = marelHost.audio;
  if (audio.bufferFrames < frames) {
    if (audio.buffer) _free(audio.buffer);
    audio.buffer = _malloc(frames * 2 * 4);
    audio.bufferFrames = frames;
  }
  _marel_audio_render(audio.buffer, frames);
  return HEAPF32.subarray(audio.buffer >> 2, (audio.buffer >> 2) + frames * 2);
}

// --- input ------------------------------------------------------------------

// Pointer ids of the browser are large and reused; the game gets small ones,
// the lowest free for each new finger.
function marelTouchId(pointerId, began) {
  if (marelHost.pointerIds.has(pointerId)) return marelHost.pointerIds.get(pointerId);
  if (!began) return -1;
  const used = new Set(marelHost.pointerIds.values());
  let id = 0;
  while (used.has(id)) ++id;
  marelHost.pointerIds.set(pointerId, id);
  return id;
}

function marelPointer(e, phase) {
  if (!marelHost.launched) return;
  const began = phase === MAREL_TOUCH.began;
  if (began && e.pointerType === 'mouse' && e.button !== 0) return;
  const id = marelTouchId(e.pointerId, began);
  if (id < 0) return;
  e.preventDefault();
  const rect = marelHost.canvas.getBoundingClientRect();
  const x = (e.clientX - rect.left) * (marelHost.width / rect.width);
  const y = (e.clientY - rect.top) * (marelHost.height / rect.height);
  if (began) {
    marelStartAudio();
    marelArmBack();
    if (e.pointerType === 'touch') marelFullScreen();
    try {
      marelHost.canvas.setPointerCapture(e.pointerId);
    } catch (err) {
      // a synthetic pointer cannot be captured; it still works
    }
  }
  if (phase === MAREL_TOUCH.ended || phase === MAREL_TOUCH.cancelled) marelHost.pointerIds.delete(e.pointerId);
  _marel_touch(phase, id, x, y);
}

// On a phone or tablet the first finger takes the whole screen, turned
// landscape where the browser lets a page do that (an installed app gets
// both from its manifest).
let marelFullScreenAsked = false;
function marelFullScreen() {
  if (marelFullScreenAsked || marelHost.testMode || document.fullscreenElement) return;
  marelFullScreenAsked = true;
  const root = document.documentElement;
  if (!root.requestFullscreen) return;
  root.requestFullscreen({ navigationUI: 'hide' }).then(() => {
    if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    return null;
  }).catch(() => {
    // Not granted (an embedded frame, a desktop browser's setting): play in the page.
  });
}

// The browser's back (a gesture, a button) is the game's back key: one page
// of history is kept in front of the game, and each back puts it back. It is
// added at the first touch, as browsers only keep entries a user made.
let marelBackArmed = false;
function marelArmBack() {
  if (marelBackArmed || marelHost.testMode) return;
  marelBackArmed = true;
  history.pushState({ marel: true }, '');
  window.addEventListener('popstate', () => {
    history.pushState({ marel: true }, '');
    if (marelHost.launched) _marel_key(MAREL_BACK_KEY);
  });
}

function marelWatchInput() {
  const c = marelHost.canvas;
  c.addEventListener('pointerdown', (e) => marelPointer(e, MAREL_TOUCH.began));
  c.addEventListener('pointermove', (e) => marelPointer(e, MAREL_TOUCH.moved));
  c.addEventListener('pointerup', (e) => marelPointer(e, MAREL_TOUCH.ended));
  c.addEventListener('pointercancel', (e) => marelPointer(e, MAREL_TOUCH.cancelled));
  c.addEventListener('contextmenu', (e) => e.preventDefault());
  window.addEventListener('keydown', () => marelStartAudio());
  window.addEventListener('keyup', (e) => {
    if (e.key === 'Escape' && marelHost.launched) {
      e.preventDefault();
      _marel_key(MAREL_BACK_KEY);
    }
  });
  window.addEventListener('resize', () => {
    if (marelHost.launched && marelFitCanvas()) _marel_resize(marelHost.width, marelHost.height);
  });
}

// --- background and foreground ----------------------------------------------

function marelWatchVisibility() {
  const goBackground = () => {
    if (marelHost.hidden || !marelHost.launched) return;
    marelHost.hidden = true;
    _marel_background();
    if (marelHost.audio) marelHost.audio.ctx.suspend();
    marelSyncData();
  };
  const goForeground = () => {
    if (!marelHost.hidden || !marelHost.launched) return;
    marelHost.hidden = false;
    _marel_foreground();
    if (marelHost.audio) marelHost.audio.ctx.resume();
    marelHost.lastTime = 0;
    marelSchedule();
  };
  document.addEventListener('visibilitychange', () => (document.hidden ? goBackground() : goForeground()));
  // A page being closed gets no later chance to store the settings.
  window.addEventListener('pagehide', goBackground);
}

// --- frames -------------------------------------------------------------------

function marelFrame(seconds) {
  // The test page's trace is stamped as the headless program stamps it: a
  // frame's events at the frame's end, input between frames at the last one.
  if (marelHost.tracing) _marel_web_trace_clock((marelHost.frames + 1) * MAREL_TEST_FRAME_SECONDS);
  _marel_frame(seconds);
  marelHost.frames += 1;
  if (marelHost.tracing) _marel_web_trace_clock(marelHost.frames * MAREL_TEST_FRAME_SECONDS);
  if (marelHost.firstFrameMs === null) {
    marelHost.firstFrameMs = performance.now();
    if (Module['marelStarted']) Module['marelStarted']();
  }
  marelSyncData();
}

function marelTick(now) {
  marelHost.running = false;
  if (marelHost.hidden || marelHost.contextLost) return;
  const seconds = marelHost.lastTime ? Math.min((now - marelHost.lastTime) / 1000, MAREL_MAX_FRAME_SECONDS) : 1 / 60;
  marelHost.lastTime = now;
  marelFrame(seconds);
  marelSchedule();
}

function marelSchedule() {
  if (marelHost.running || marelHost.testMode || marelHost.hidden || marelHost.contextLost) return;
  marelHost.running = true;
  requestAnimationFrame(marelTick);
}

// --- the test page's handle -----------------------------------------------------

// ?test=1: no animation frames; the test steps the game's clock by whole
// 1/60 s frames, as the headless program does, and reads the canvas right
// after drawing (before the browser clears it).
function marelTestApi() {
  return {
    frames: () => marelHost.frames,
    firstFrameMs: () => marelHost.firstFrameMs,
    step(n) {
      for (let i = 0; i < n; ++i) marelFrame(MAREL_TEST_FRAME_SECONDS);
      return marelHost.frames;
    },
    // Steps n frames and gives back the last one as PNG data.
    stepAndShoot(n) {
      for (let i = 0; i < n; ++i) marelFrame(MAREL_TEST_FRAME_SECONDS);
      return marelHost.canvas.toDataURL('image/png');
    },
    size: () => [marelHost.width, marelHost.height],
    // The picture set the game loads, and the one the page fetched for it.
    pictureScale: () => [_marel_web_picture_scale(), Module['marelPictureScale']],
    audio() {
      const a = marelHost.audio;
      if (!a) return { state: 'none', kind: '', peak: 0 };
      const data = new Float32Array(a.analyser.fftSize);
      a.analyser.getFloatTimeDomainData(data);
      let peak = 0;
      for (const v of data) peak = Math.max(peak, Math.abs(v));
      return { state: a.ctx.state, kind: a.kind, rate: a.ctx.sampleRate, peak };
    },
    // Real frames paced by the browser, for the frame-rate figure.
    measureFps(seconds) {
      return new Promise((resolve) => {
        let count = 0;
        let start = 0;
        let last = 0;
        const tick = (now) => {
          if (!start) start = now;
          else marelFrame(Math.min((now - last) / 1000, MAREL_MAX_FRAME_SECONDS));
          last = now;
          if (now - start < seconds * 1000) {
            ++count;
            requestAnimationFrame(tick);
          } else {
            resolve(count / ((now - start) / 1000));
          }
        };
        requestAnimationFrame(tick);
      });
    },
    dataSynced: () => !marelHost.syncWanted && !marelHost.syncing,
    // The game's trace so far, as the headless program's --trace writes it.
    trace: () => UTF8ToString(_marel_web_trace_text()),
    readData(name) {
      try {
        return FS.readFile(MAREL_DATA_DIR + '/' + name, { encoding: 'utf8' });
      } catch (e) {
        return null;
      }
    },
    // Takes the WebGL context away and gives it back, as a browser does when
    // the GPU resets; resolves once the game has been told and drawn again.
    loseAndRestoreContext() {
      const ext = GLctx.getExtension('WEBGL_lose_context');
      if (!ext) return Promise.resolve(false);
      const c = marelHost.canvas;
      return new Promise((resolve) => {
        c.addEventListener('webglcontextlost', () => setTimeout(() => ext.restoreContext(), 0), { once: true });
        c.addEventListener('webglcontextrestored', () => setTimeout(() => resolve(!GLctx.isContextLost()), 0),
                           { once: true });
        ext.loseContext();
      });
    },
  };
}

// --- start -------------------------------------------------------------------------

function marelStart() {
  marelFitCanvas();
  if (!marelMakeContext()) {
    marelFail('This browser cannot show the game: WebGL is turned off or missing.');
    return;
  }
  marelWatchContext();
  marelWatchFlushes();
  marelLoadData(() => marelEnsurePictures(marelLaunch));
}

// The page loaded the picture package its window showed while loading; the
// game picks its set from the size it is launched with. When the two differ
// (the window changed class meanwhile) the game's own set comes first.
function marelEnsurePictures(then) {
  const scaleFor = Module['marelPictureScaleFor'];
  const want = scaleFor ? scaleFor(marelHost.height) : 0;
  if (!want || want === Module['marelPictureScale']) {
    then();
    return;
  }
  Module['marelPictureScale'] = want;
  Module['marelLoadPictures'](want).then(then, (e) => marelFail('The game could not load its pictures: ' + e.message));
}

function marelLaunch() {
  if (Module['marelSeed'] !== null && Module['marelSeed'] !== undefined) _marel_seed(Module['marelSeed']);
  const ok = ccall('marel_launch', 'number', ['string', 'string', 'number', 'number'],
                   [MAREL_ASSET_DIR, MAREL_DATA_DIR, marelHost.width, marelHost.height]);
  if (!ok) {
    marelFail('The game could not start.');
    return;
  }
  marelHost.launched = true;
  marelWatchInput();
  marelWatchVisibility();
  if (marelHost.testMode) {
    window.marelTest = marelTestApi();
    marelHost.tracing = !!_marel_web_trace_start();
    // The first frame, so the page shows something and the figure is taken.
    marelFrame(MAREL_TEST_FRAME_SECONDS);
  } else {
    marelSchedule();
  }
}

Module['onRuntimeInitialized'] = marelStart;
