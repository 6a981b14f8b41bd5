#pragma once
// RegisterGameTypes: registers the engine's reflected types and then those of every game folder
// (one Register<Folder>Types(engine::TypeRegistry&) per folder, called from GameTypes.cpp).
// Call once at start-up (the app, test fixtures, tools) before loading any scene; calling it
// again does nothing more.
void RegisterGameTypes();
