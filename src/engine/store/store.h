#pragma once
// The saved-state store: everything the game remembers between runs is a key holding a
// 32-bit int, a 32-bit float or a string in one PreferenceStore. Reads are served from an
// in-memory copy; the file-backed store commits every set to an SQLite database in WAL
// mode under the player's data directory before the set returns (so a killed game loses
// nothing), has a worker take it to the disk by the end of the next frame (so a power cut
// loses nothing older than a frame), sets a damaged file aside instead of deleting it,
// serves a file it may not write without saving the run's changes, and falls back to a
// memory-only store when the disk cannot be used, so the game always runs. In the browser
// the database keeps a rollback journal in a data folder that the page keeps in IndexedDB
// (store_platform.h, web_store.web.js). A scratch layer (scratch_store.h) reads a store as
// it is and keeps its own sets to itself, for play that must leave no trace.

#include "engine/store/data_dir.h"
#include "engine/store/preference_store.h"
#include "engine/store/scratch_store.h"
