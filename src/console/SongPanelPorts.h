#pragma once

// What the song panel needs from the library and from the projection.
#include "projection/ProjectionPort.h"
#include "songs/SongLibraryPort.h"
