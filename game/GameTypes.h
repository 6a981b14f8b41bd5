#pragma once
// RegisterGameTypes: registers the engine's reflected types and then every template and game
// class (each registers itself with a NESTWORK_REGISTER line next to it). Call once at start-up
// (the app, test fixtures, tools) before loading any scene; calling it again does nothing more.
void RegisterGameTypes();
