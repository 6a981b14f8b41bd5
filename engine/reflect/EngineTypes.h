#pragma once
// RegisterEngineTypes: registers every reflected type of the engine, folder by folder, installs
// the by-name method invoker, then runs the registrations queued by the NESTWORK_REGISTER lines
// of the libraries linked in (the template's and the game's classes). Call once at start-up (the app, test
// fixtures, tools) before loading any scene; calling it again does nothing more.
namespace engine {
void RegisterEngineTypes();
}  // namespace engine
