// music_webaudio.js -- the page's audio output for the music calls: an audio context at the tune's rate whose node
// asks the page's thread for the tune chunk by chunk (an AudioWorklet where the browser has one, else a
// ScriptProcessorNode), and closes for good at the end.
mergeInto(LibraryManager.library, {
  $VzAudio: {
    context: null,  // the page's AudioContext, null when the output is closed
    node: null,     // the node that plays the chunks, null until it is made
    playing: false, // the tune is asked for (BASSMOD_MusicPlay)
    buffer: 0,      // the chunk the tune is rendered into, in the program's memory
    view: null,     // that chunk as floats, made again when the program's memory has grown
    frames: 2048,   // stereo frames per chunk (46 ms)
    ahead: 4,       // chunks handed to the worklet ahead of what it plays
    queued: 0,      // chunks the worklet holds that it has not finished
    spare: [],      // chunks the worklet has played and handed back, to be filled again
    // Renders one chunk of the tune into an interleaved Float32Array (a spare one where there is one) and returns it.
    render: function() {
      if (!VzAudio.buffer) VzAudio.buffer = _malloc(VzAudio.frames * 8);
      Module['_WebRenderTune'](VzAudio.buffer, VzAudio.frames);
      if (!VzAudio.view || VzAudio.view.buffer !== HEAPF32.buffer)
        VzAudio.view = HEAPF32.subarray(VzAudio.buffer >> 2, (VzAudio.buffer >> 2) + VzAudio.frames * 2);
      var chunk = VzAudio.spare.pop() || new Float32Array(VzAudio.frames * 2);
      chunk.set(VzAudio.view);
      if (Module['tuneTap']) Module['tuneTap'](chunk.slice());
      return chunk;
    },
    // Tops the worklet's queue up to the chunks it should hold ahead.
    feed: function() {
      while (VzAudio.node && VzAudio.playing && VzAudio.queued < VzAudio.ahead) {
        var chunk = VzAudio.render();
        VzAudio.queued++;
        VzAudio.node.port.postMessage(chunk, [chunk.buffer]);
      }
    },
    // The worklet's processor: plays the queued chunks, silence when it has none, and hands each one back when it is
    // used up.
    workletSource: "registerProcessor('vz-tune', class extends AudioWorkletProcessor {" +
      "constructor() { super(); this.chunks = []; this.at = 0; this.port.onmessage = (e) => this.chunks.push(e.data); }" +
      "process(inputs, outputs) { var left = outputs[0][0], right = outputs[0][1];" +
      "for (var i = 0; i < left.length; i++) { var c = this.chunks[0];" +
      "if (!c) { left[i] = right[i] = 0; continue; }" +
      "left[i] = c[this.at]; right[i] = c[this.at + 1]; this.at += 2;" +
      "if (this.at >= c.length) { this.chunks.shift(); this.at = 0; this.port.postMessage(c, [c.buffer]); } }" +
      "return true; } });",
    // Makes the ScriptProcessorNode that renders on the page's thread where there is no AudioWorklet.
    makeScriptNode: function(context) {
      var node = context.createScriptProcessor(4096, 0, 2);
      node.onaudioprocess = function(e) {
        var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
        for (var at = 0; at < left.length; at += VzAudio.frames) {
          var chunk = VzAudio.playing ? VzAudio.render() : null;
          for (var i = 0; i < VzAudio.frames && at + i < left.length; i++) {
            left[at + i] = chunk ? chunk[2 * i] : 0;
            right[at + i] = chunk ? chunk[2 * i + 1] : 0;
          }
        }
      };
      node.connect(context.destination);
      VzAudio.node = node;
    },
    // Makes the worklet node once its processor is loaded; a browser that refuses it gets the ScriptProcessorNode.
    makeWorkletNode: function(context) {
      var url = URL.createObjectURL(new Blob([VzAudio.workletSource], {type: 'application/javascript'}));
      context.audioWorklet.addModule(url).then(function() {
        if (VzAudio.context !== context) return;
        var node = new AudioWorkletNode(context, 'vz-tune', {numberOfInputs: 0, outputChannelCount: [2]});
        node.port.onmessage = function(e) {
          VzAudio.queued--;
          if (e.data.length === VzAudio.frames * 2) VzAudio.spare.push(e.data);
          VzAudio.feed();
        };
        node.connect(context.destination);
        VzAudio.node = node;
        VzAudio.feed();
      }, function() {
        if (VzAudio.context === context) VzAudio.makeScriptNode(context);
      });
    },
  },

  // Opens the page's audio context at this rate; 0 when the browser has none or refuses it.
  WebAudioOpen__deps: ['$VzAudio', 'malloc'],
  WebAudioOpen: function(rate) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var context;
    try {
      context = new Context({sampleRate: rate});
    } catch (e) {
      return 0;
    }
    VzAudio.context = context;
    Module['audioContext'] = context;
    // a context made without the viewer's act stays suspended; the start screen's act lets it run
    if (context.state !== 'running' && context.resume) context.resume().catch(function() {});
    if (context.audioWorklet && window.AudioWorkletNode) VzAudio.makeWorkletNode(context);
    else VzAudio.makeScriptNode(context);
    return 1;
  },

  // Starts (1) or stops (0) asking for the tune.
  WebAudioPlay__deps: ['$VzAudio'],
  WebAudioPlay: function(play) {
    VzAudio.playing = !!play;
    if (VzAudio.node && VzAudio.node.port) VzAudio.feed();
  },

  // Closes the audio context for good: no sound and no more requests for the tune.
  WebAudioClose__deps: ['$VzAudio'],
  WebAudioClose: function() {
    VzAudio.playing = false;
    if (VzAudio.node) VzAudio.node.disconnect();
    VzAudio.node = null;
    if (VzAudio.context) VzAudio.context.close().catch(function() {});
    VzAudio.context = null;
  },
});
