// carol.h -- the carol arrangement: "Jingle Bells" and "Deck the Halls" scored for four tracker channels.
#pragma once

#include <string>

#include "mod_writer.h"

// Builds the whole song: instruments, patterns and order list. Returns false with a reason if the score is faulty.
bool ArrangeCarol(ModSong& song, std::string& reason);
