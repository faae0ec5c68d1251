// Plays the game's mix on the audio thread. The mixer itself runs on the
// page's thread (the game's memory is there), so this processor keeps a small
// queue of interleaved stereo chunks and asks the page for more whenever the
// queue runs low. An empty queue plays silence, never old sound.
'use strict';

class MarelPull extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.ahead = (options.processorOptions && options.processorOptions.aheadFrames) || 4096;
    this.queue = [];
    this.offset = 0; // frames of queue[0] already played
    this.queued = 0; // frames queued, counting the unplayed part of queue[0]
    this.asked = 0; // frames asked for and not yet here
    this.port.onmessage = (e) => {
      const chunk = e.data;
      const frames = chunk.length >> 1;
      this.asked = Math.max(0, this.asked - frames);
      if (frames === 0) return;
      this.queue.push(chunk);
      this.queued += frames;
    };
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const left = out[0];
    const right = out.length > 1 ? out[1] : null;
    const n = left.length;
    let i = 0;
    while (i < n && this.queue.length) {
      const chunk = this.queue[0];
      const frames = chunk.length >> 1;
      const take = Math.min(n - i, frames - this.offset);
      for (let k = 0; k < take; ++k) {
        const j = 2 * (this.offset + k);
        left[i + k] = chunk[j];
        if (right) right[i + k] = chunk[j + 1];
      }
      i += take;
      this.offset += take;
      this.queued -= take;
      if (this.offset === frames) {
        this.queue.shift();
        this.offset = 0;
      }
    }
    for (; i < n; ++i) {
      left[i] = 0;
      if (right) right[i] = 0;
    }
    const want = this.ahead - this.queued - this.asked;
    if (want >= n) {
      this.asked += want;
      this.port.postMessage(want);
    }
    return true;
  }
}

registerProcessor('marel-pull', MarelPull);
