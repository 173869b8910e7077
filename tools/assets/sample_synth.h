// sample_synth.h -- the sample synthesiser: the tune's instruments computed into 8-bit signed samples.
#pragma once

#include "mod_writer.h"

// Each instrument is tuned to sound its written note: the pitched ones sound C at "C-2" (the bass an octave
// lower than the others), the drums are made for the note that the arrangement plays them at.

// A celesta-like bell: a bright struck attack that settles into a soft sustained tone (looped).
ModSample SynthCelesta();

// A plucked string with a short ring, for the arpeggiated chords.
ModSample SynthPluck();

// A round bass with a plucked attack and a sustained body (looped).
ModSample SynthBass();

// A kick drum: a falling sine thump, made to be played at "C-3".
ModSample SynthKick();

// A snare drum: a noise burst over a short tone, made to be played at "C-3".
ModSample SynthSnare();

// Sleigh bells: a shake of many small metallic jingles, made to be played at "B-3".
ModSample SynthSleighBells();
